#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qvx {

/// One INI file held as text and changed in place.
///
/// Reading finds a key of a section (both compared ignoring ASCII case, blanks around them
/// ignored); writing replaces only the characters of the value, or adds the key at the end of
/// its section (the section at the end of the file), so every other section, key, comment,
/// blank line, spacing and line end stays byte for byte as it was.
///
/// The file keeps its encoding: 8-bit text (UTF-8 bytes, with or without the mark EF BB BF)
/// or UTF-16LE with the mark FF FE. Values cross this interface as UTF-8.
class IniStore {
public:
    enum class Encoding { Bytes, Utf8WithMark, Utf16 };

    /// Reads the file. False when it is missing or unreadable; the store is then empty
    /// (and a later save creates the file as 8-bit text).
    bool load(const std::string& path);

    /// Takes the file's bytes directly (the same decoding as load).
    void loadBytes(std::string_view bytes);

    /// The value of the first key `key` in the first section `section`, without the blanks
    /// around it; nothing when the section or the key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    /// Sets the value of `key` in `section`, replacing an existing value in place. A line end
    /// in the value would split it into further keys, so the value is cut before it.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    /// Writes the file: first to a temporary file beside it, then renamed over it, so a failed
    /// or interrupted write leaves the old file whole. A symbolic link is written through to
    /// its target. Creates the folder when missing. False when the write failed.
    bool save(const std::string& path) const;

    /// The file's bytes as save writes them.
    std::string bytes() const;

    Encoding encoding() const { return m_encoding; }

private:
    struct Line;
    struct EntryPos;
    std::optional<EntryPos> find(std::string_view section, std::string_view key) const;
    std::u16string toUnits(std::string_view utf8) const;
    std::string fromUnits(std::u16string_view units) const;
    std::u16string_view lineEnd() const;

    // 8-bit files hold one unit per byte; UTF-16 files hold their units without the mark.
    std::u16string m_text;
    Encoding m_encoding = Encoding::Bytes;
};

} // namespace qvx
