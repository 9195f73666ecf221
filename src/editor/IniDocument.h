#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace qvx {

/// An INI or ".properties" document kept as one piece of text.
///
/// Sections and keys are found by searching the text, entries are walked in file
/// order, and a value is changed by replacing only the characters of that value,
/// so that comments, blank lines, spacing, unknown keys and line ends are written
/// back exactly as they were read.
class IniDocument {
public:
    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

    /// Reads a file. A file starting with EF BB BF is read one byte per character
    /// after the mark; one starting with FF FE is read as UTF-16LE (and will be
    /// written back that way); any other file one byte per character. U+FEFF is
    /// dropped wherever it occurs. A missing or empty file fails.
    bool Load(const std::string& path);

    /// Reads a document from memory: UTF-16LE when it starts with the UTF-16 mark,
    /// otherwise one byte per character.
    bool LoadFromMemory(const void* bytes, std::size_t length);

    /// Moves the reading position back to the start of the text.
    void Rewind() { m_position = 0; }

    /// Reads the next section header from the position ("[" at the start of a line,
    /// up to the next "]"); the position moves to the line after it.
    bool NextSection(std::u16string& name, std::size_t capacity = kNoLimit);

    /// Reads the next entry from the position. Empty lines and lines without "="
    /// are skipped. A header line ends the walk when stopAtSection is set (the
    /// position stays on it) and is skipped otherwise. A comment line ("#", ";" or
    /// "!" first) is skipped, or, with withComments, returned with an empty key and
    /// the line without its first character as the value.
    bool NextEntry(std::u16string& key, std::u16string& value, bool stopAtSection,
                   bool withComments, std::size_t keyCapacity = kNoLimit,
                   std::size_t valueCapacity = kNoLimit);

    /// Whether "[name]" occurs anywhere in the text; when it does the position
    /// moves after it.
    bool HasSection(std::u16string_view name);

    /// Value of the first "key=" inside the section (the whole text for an empty
    /// section name). The key is a plain substring search, so "DataPath=" also
    /// answers a search for "Path". Fails when the value is longer than capacity.
    bool GetText(std::u16string_view section, std::u16string_view key, std::u16string& out,
                 std::size_t capacity = kNoLimit) const;
    /// Signed decimal value of a key (at most 20 characters are read).
    bool GetInteger(std::u16string_view section, std::u16string_view key, int& out) const;
    /// False for an empty value or one starting with "0", "n" or "N"; true otherwise.
    bool GetBool(std::u16string_view section, std::u16string_view key, bool& out) const;

    /// Replaces the value of the entry with the given index (0 for the first key
    /// line of the whole text, comments not counted). With trim on only the trimmed
    /// value is replaced, so the blanks around it stay.
    bool SetValueOfKey(int keyIndex, std::u16string_view newText);

    /// Writes the document: UTF-16LE with its mark when it was read as UTF-16,
    /// otherwise one byte per character. In properties mode characters of 256 and
    /// above are written as "\uXXXX". The parent folder is created when missing
    /// and the file is replaced as a whole (written beside it, then renamed).
    /// Returns the number of characters written, or -1 when it could not be written.
    long long Save(const std::string& path) const;

    const std::u16string& text() const { return m_text; }
    void setText(std::u16string text) { m_text = std::move(text); m_position = 0; }
    bool wide() const { return m_wide; }
    bool trim() const { return m_trim; }
    void setTrim(bool on) { m_trim = on; }
    bool properties() const { return m_properties; }
    void setProperties(bool on) { m_properties = on; }

    /// Decodes every "\u" followed by four hexadecimal digits; other backslashes stay.
    static std::u16string DecodeEscapes(std::u16string_view text);
    /// Writes every character of 256 and above as "\u" and four upper-case digits.
    static std::u16string EncodeEscapes(std::u16string_view text);

private:
    struct Line;
    bool readLine(std::size_t from, Line& line) const;
    bool findEntry(int keyIndex, Line& line) const;
    void setFromBytes(const unsigned char* bytes, std::size_t length, bool allowUtf8Mark);

    std::u16string m_text;
    std::size_t m_position = 0;
    bool m_wide = false;
    bool m_trim = false;
    bool m_properties = false;
};

/// True for the blanks trimmed around keys, values and section names.
constexpr bool isIniBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

} // namespace qvx
