#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

/// A growable UTF-16 string with the editing, searching and formatting operations the
/// program uses on text. Positions and counts are in UTF-16 units ("characters").
///
/// The text never has a null pointer: an empty string hands out a terminated empty text.
/// `wideBuffer` gives a writable pointer; after writing, the next operation measures the
/// text up to its first 0 unit (re-synchronisation). Single-threaded; the owner locks.
class WideString {
public:
    WideString() = default;
    /// The first text followed by the optional second.
    explicit WideString(std::u16string_view text, std::u16string_view appended = {});
    explicit WideString(const char16_t* text) : WideString(text ? std::u16string_view(text) : std::u16string_view()) {}
    WideString(const WideString& other);
    WideString& operator=(const WideString& other);
    WideString(WideString&& other) noexcept;
    WideString& operator=(WideString&& other) noexcept;

    void assign(std::u16string_view text);
    void assign(const WideString& other);
    /// Widens every byte by zero extension (no code-page conversion).
    void assignNarrow(const char* bytes, std::size_t count);
    void assignNarrow(std::string_view bytes) { assignNarrow(bytes.data(), bytes.size()); }
    /// Assigns the first text and appends the other three.
    void assignJoined(std::u16string_view a, std::u16string_view b = {}, std::u16string_view c = {},
                      std::u16string_view d = {});

    void append(std::u16string_view text);
    void append(const WideString& other);
    void appendChar(char16_t unit);
    void prependChar(char16_t unit);
    /// Appends "%ld" of the value.
    void appendInt(long value);
    /// Appends "%lu" of the value.
    void appendUInt(unsigned long value);
    /// Appends every byte as "%02X", the last byte first.
    void appendHexBytes(const std::uint8_t* bytes, std::size_t count);
    /// Inserts the value formatted "%.<decimals>f" at the position (clamped to the length).
    void insertReal(double value, int decimals, std::size_t position);

    std::size_t length() const;
    bool empty() const { return length() == 0; }
    /// The terminated UTF-16 text; never null.
    const char16_t* text() const;
    std::u16string_view view() const;
    const std::u16string& str() const;
    /// An 8-bit copy in which every unit is cut to its low 8 bits (units above 255 are not preserved).
    const char* narrow() const;

    /// A writable pointer with room for at least `minimumChars` characters plus a terminator.
    /// The string re-measures itself (up to its first 0 unit) on its next use.
    char16_t* wideBuffer(std::size_t minimumChars);

    /// Index of the text at or after `start`, or -1. An empty text is found at `start` when
    /// start is within the string.
    long find(std::u16string_view text, std::size_t start = 0) const;
    /// Index of the last occurrence of the unit, or -1.
    long findLastChar(char16_t unit) const;
    /// Number of leading characters of `text` (at most `count`) equal to the string from
    /// `position`; with `ignoreCase`, a-z compare as A-Z.
    std::size_t matchLength(std::size_t position, std::u16string_view text, std::size_t count,
                            bool ignoreCase) const;
    /// Assigns at most `maximum` characters of `source` from `start` (0 means to the end);
    /// a start past the end gives an empty string.
    void substring(const WideString& source, std::size_t start, std::size_t maximum = 0);
    void substring(std::u16string_view source, std::size_t start, std::size_t maximum = 0);
    /// Finds the `occurrence`-th (1-based; 0 counts as 1) appearance of `startMarker` at or after
    /// `start` and reports the index just after it in `index` and, in `length`, the distance to
    /// the first `endMarker` after it (to the end when there is none or it is empty). An empty
    /// start marker means index 0. False when the string is empty or the marker is missing.
    bool between(std::size_t start, std::u16string_view startMarker, int occurrence,
                 std::u16string_view endMarker, std::size_t& index, std::size_t& length) const;
    /// Replaces `count` characters at `position` (both clamped) with the text.
    void replaceRange(std::size_t position, std::size_t count, std::u16string_view text);

    /// Replaces every occurrence of the token, resuming after each inserted replacement, so a
    /// replacement containing the token is not replaced again. Returns the count; an empty
    /// token replaces nothing.
    int replaceAll(std::u16string_view token, std::u16string_view replacement);
    /// As replaceAll, comparing after mapping a-z to A-Z.
    int replaceAllNoCase(std::u16string_view token, std::u16string_view replacement);
    /// Replacement given as "%lu" of an unsigned number.
    int replaceAllUInt(std::u16string_view token, unsigned long value, bool ignoreCase = false);
    /// Replacement given as "%d" of a signed number.
    int replaceAllInt(std::u16string_view token, long value, bool ignoreCase = false);
    /// Replacement given as "%.<decimals>f" of a real number.
    int replaceAllReal(std::u16string_view token, double value, int decimals, bool ignoreCase = false);

    /// Copies at most capacity - 1 characters and a terminator; the characters copied, or -1
    /// when the array is missing or the capacity is 0.
    long copyTo(char16_t* array, std::size_t capacity) const;

    friend bool operator==(const WideString& a, const WideString& b) { return a.view() == b.view(); }
    friend bool operator==(const WideString& a, std::u16string_view b) { return a.view() == b; }

private:
    void sync() const;
    int replaceAllImpl(std::u16string_view token, std::u16string_view replacement, bool ignoreCase);

    mutable std::u16string m_text;
    mutable std::string m_narrow;
    mutable bool m_rawAccess = false;
};

/// UTF-16 text of "%ld" / "%lu" / "%.<decimals>f" of a number (ASCII digits, locale-free).
std::u16string formatInt(long value);
std::u16string formatUInt(unsigned long value);
std::u16string formatReal(double value, int decimals);
/// Widens ASCII or 8-bit bytes to UTF-16 by zero extension.
std::u16string widenBytes(std::string_view bytes);
/// Maps a-z to A-Z, leaving every other unit alone.
constexpr char16_t upperAscii(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? char16_t(unit - (u'a' - u'A')) : unit;
}

}  // namespace qvx
