#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

/// A text file in one of two encodings: 8-bit text, in which every byte is one
/// character (bytes 0-255 map one to one onto units 0-255), or UTF-16
/// little-endian text that starts with the mark FF FE.
///
/// Readers share a file, writers hold it exclusively. The rule is kept among
/// our own processes with advisory locks (flock): an open that would break it
/// fails at once instead of waiting.
///
/// Every failure is a return value (false, 0 or -1); a failed open leaves the
/// object closed. One thread at a time uses an object.
class TextFile {
public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  TextFile(TextFile&& other) noexcept;
  TextFile& operator=(TextFile&& other) noexcept;

  /// Opens an existing file for reading, shared with other readers, and
  /// detects its encoding.
  bool openRead(const std::string& path);
  /// Opens an existing file for reading and writing, exclusively, and detects
  /// its encoding.
  bool openReadWrite(const std::string& path);
  /// Creates the file (or truncates an existing one), exclusively, for reading
  /// and writing. Creates the parent folder first (one level only). A UTF-16
  /// file receives the mark FF FE at once.
  bool create(const std::string& path, bool utf16);
  /// openReadWrite when the file exists (its own mark decides the encoding),
  /// otherwise create with the given encoding.
  bool openOrCreate(const std::string& path, bool utf16ForNewFile);
  void close();

  bool isOpen() const { return m_fd >= 0; }
  bool isUtf16() const { return m_utf16; }
  /// 2 for a UTF-16 file, else 1.
  int charSize() const { return m_utf16 ? 2 : 1; }

  /// The file size in bytes divided by the character size (marks and carriage
  /// returns included). 0 when closed.
  std::int64_t charCount() const;

  /// Reads up to `count` characters from the current position into `dest`,
  /// which must hold `count + 1` units. Carriage returns (13) and 0xFEFF units
  /// are skipped and not counted. A 0 is stored after what was read. Returns
  /// the number of characters stored, or -1 when the first read found the end
  /// of the file. A read error ends the read as the end of the file does.
  std::int64_t readUnits(char16_t* dest, std::size_t count);
  /// The same, into a string resized to what was read (empty on -1).
  std::int64_t readUnits(std::u16string& out, std::size_t count);

  /// Moves to the end of the file and writes the text and "\r\n". Returns the
  /// number of characters written; a short write stops at the failing one.
  std::size_t appendLine(std::u16string_view text);
  /// Writes at the current position: as units in a UTF-16 file, as the low
  /// byte of every unit in an 8-bit file. Returns the characters written.
  std::size_t writeUnits(std::u16string_view text);
  /// Writes at the current position: as bytes in an 8-bit file, each byte
  /// widened to one unit in a UTF-16 file. Returns the characters written.
  std::size_t writeBytes(std::string_view text);

  /// Moves the position to the end minus `chars` characters.
  bool seekBackFromEnd(std::int64_t chars);
  /// Moves to the start of the file and cuts the file there.
  bool truncate();

private:
  bool openExisting(const std::string& path, bool write);
  bool detectEncoding();
  std::size_t writeRaw(const std::string& bytes);

  int m_fd = -1;
  bool m_utf16 = false;
};

/// True when the path names something that can be opened for reading as a
/// file (a folder does not count).
bool fileExists(const std::string& path);
/// True when the path exists and is a folder.
bool isFolder(const std::string& path);
/// Creates the folder and every missing parent. A trailing "/" is accepted.
/// True when the full path exists as a folder at the end.
bool createFolderPath(const std::string& path);
/// Creates the folder named by the text before the last "/" of the path (one
/// level only). True when it exists afterwards, or when the path has no folder
/// part.
bool createParentFolder(const std::string& path);

} // namespace qvx
