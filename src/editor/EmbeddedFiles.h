#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvx {

/// Named data files carried at the end of a program file.
///
/// The container starts with the 32-bit value 0xACDCBABE written twice, then the
/// length of the records, then the records: a 40-byte scrambled name, a checksum
/// of the plain contents, 6 reserved bytes, the 32-bit size and the scrambled
/// contents. All numbers are little-endian.
class EmbeddedFiles {
public:
    static constexpr std::size_t kNameField = 40;
    static constexpr std::size_t kHeaderSize = 54;
    static constexpr std::size_t kSearchBlock = 102400;
    static constexpr std::size_t kMaxKeySize = 5000;

    /// A reader and writer using the program's own key table.
    EmbeddedFiles();
    /// A reader and writer with another key table (empty: no scrambling; at most
    /// kMaxKeySize bytes are kept).
    explicit EmbeddedFiles(std::vector<unsigned char> key);

    /// Offset of the container in an open file: the first signature followed by a
    /// length field that matches the rest of the file.
    static std::optional<std::uint64_t> FindContainer(std::FILE* file);

    /// Size of the named file, 0 when it is absent. Only the first 39 characters
    /// of the name count.
    std::uint32_t EmbeddedFileSize(const std::string& programFile, std::string_view name) const;

    /// Reads the named file into the buffer; returns its size, or 0 when it is
    /// absent, larger than the capacity (nothing is read then) or damaged (its
    /// checksum does not match).
    std::uint32_t ReadEmbeddedFile(const std::string& programFile, std::string_view name, void* buffer,
                                   std::size_t capacity) const;

    /// The bytes of a container holding the given files, to append to a program.
    std::vector<unsigned char> BuildContainer(
        const std::vector<std::pair<std::string, std::vector<unsigned char>>>& files) const;

    /// Checksum of plain contents (Adler-32).
    static std::uint32_t Checksum(const unsigned char* bytes, std::size_t length);

private:
    void scramble(unsigned char* bytes, std::size_t length) const;
    std::vector<unsigned char> nameField(std::string_view name) const;
    /// Walks to the named record; on success the file stands at its contents.
    bool seekRecord(std::FILE* file, std::string_view name, std::uint32_t& size, std::uint32_t& checksum) const;

    std::vector<unsigned char> m_key;
};

/// Whether bytes form an uncompressed Windows bitmap file: at least 38 bytes,
/// starting with "BM", compression field 0, pixel data inside the bytes.
bool isPlainBitmap(const unsigned char* bytes, std::size_t length);

} // namespace qvx
