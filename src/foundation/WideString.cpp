/*
 * Wraps a std::u16string with editing, search and number-formatting helpers; numbers are printed
 * with snprintf and widened byte by byte. Every member calls sync first. After wideBuffer has
 * handed out a raw pointer, sync cuts the text at its first 0 unit, so writes made through that
 * pointer become the string's content. The findToken helper supplies the case-insensitive search
 * behind the replaceAll family. narrow rebuilds an 8-bit copy in a separate cached member on each
 * call.
 */
#include "foundation/WideString.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <functional>

namespace qvx {

namespace {

// Without ignoreCase this defers to find; otherwise it tries every start position and compares
// unit by unit after upperAscii. An empty token matches at `from` when `from` is within the text,
// so callers reject empty tokens first.
std::size_t findToken(std::u16string_view text, std::u16string_view token, std::size_t from, bool ignoreCase)
{
    if (!ignoreCase)
        return text.find(token, from);
    if (token.size() > text.size())
        return std::u16string_view::npos;
    for (std::size_t i = from; i + token.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < token.size() && upperAscii(text[i + k]) == upperAscii(token[k]))
            ++k;
        if (k == token.size())
            return i;
    }
    return std::u16string_view::npos;
}

}  // namespace

std::u16string widenBytes(std::string_view bytes)
{
    std::u16string out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<unsigned char>(bytes[i]);
    return out;
}

std::u16string formatInt(long value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld", value);
    return widenBytes(buf);
}

std::u16string formatUInt(unsigned long value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lu", value);
    return widenBytes(buf);
}

std::u16string formatReal(double value, int decimals)
{
    // The clamp bounds the output: the largest double has 309 integer digits, and with a sign, a
    // point, 30 decimals and the terminator it still fits in 400 chars.
    decimals = std::clamp(decimals, 0, 30);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return widenBytes(buf);
}

WideString::WideString(std::u16string_view text, std::u16string_view appended)
{
    m_text.reserve(text.size() + appended.size());
    m_text.append(text);
    m_text.append(appended);
}

WideString::WideString(const WideString& other)
{
    // Syncing first makes any text written through the other object's raw buffer count before it
    // is copied.
    other.sync();
    m_text = other.m_text;
}

WideString& WideString::operator=(const WideString& other)
{
    if (this != &other)
        assign(other);
    return *this;
}

WideString::WideString(WideString&& other) noexcept
{
    other.sync();
    m_text = std::move(other.m_text);
    // Clearing leaves the moved-from object with a defined empty text rather than an unspecified
    // one.
    other.m_text.clear();
}

WideString& WideString::operator=(WideString&& other) noexcept
{
    if (this != &other) {
        other.sync();
        m_text = std::move(other.m_text);
        // The flag is reset because the old text, and any raw pointer into it, has been replaced
        // by the moved-in text.
        m_rawAccess = false;
        other.m_text.clear();
    }
    return *this;
}

// This is const because the members it touches are mutable. Example: wideBuffer(10) on an empty
// string gives ten 0 units; after the caller writes "abc", the next call resizes to 3. Without a 0
// unit the length stays as it was.
void WideString::sync() const
{
    if (!m_rawAccess)
        return;
    m_rawAccess = false;
    const std::size_t end = m_text.find(u'\0');
    if (end != std::u16string::npos)
        m_text.resize(end);
}

void WideString::assign(std::u16string_view text)
{
    sync();
    m_text.assign(text);  // safe when the view points into m_text
}

void WideString::assign(const WideString& other)
{
    // Both sides are synced so the comparison and the copy see measured texts; a self-assignment
    // only syncs.
    other.sync();
    sync();
    if (this != &other)
        m_text = other.m_text;
}

void WideString::assignNarrow(const char* bytes, std::size_t count)
{
    sync();
    // A null pointer gives an empty text whatever the count.
    m_text = bytes ? widenBytes(std::string_view(bytes, count)) : std::u16string();
}

void WideString::assignJoined(std::u16string_view a, std::u16string_view b, std::u16string_view c,
                              std::u16string_view d)
{
    sync();
    // The join is built in a separate buffer so a-d may view into m_text until it is replaced in
    // one step.
    std::u16string joined;
    joined.reserve(a.size() + b.size() + c.size() + d.size());
    joined.append(a).append(b).append(c).append(d);
    m_text = std::move(joined);
}

void WideString::append(std::u16string_view text)
{
    sync();
    // std::less_equal gives a total order even for unrelated pointers, so the overlap test is well
    // defined. A view into m_text could dangle if append reallocated, so it is copied first.
    const std::less_equal<const char16_t*> notAfter;
    if (notAfter(m_text.data(), text.data()) && notAfter(text.data(), m_text.data() + m_text.size())) {
        const std::u16string copy(text);
        m_text.append(copy);
        return;
    }
    m_text.append(text);
}

void WideString::append(const WideString& other)
{
    other.sync();
    // When other is *this, the view points into m_text and the overlap test above handles it.
    append(std::u16string_view(other.m_text));
}

void WideString::appendChar(char16_t unit)
{
    sync();
    m_text.push_back(unit);
}

void WideString::prependChar(char16_t unit)
{
    sync();
    m_text.insert(m_text.begin(), unit);
}

void WideString::appendInt(long value) { append(formatInt(value)); }
void WideString::appendUInt(unsigned long value) { append(formatUInt(value)); }

void WideString::appendHexBytes(const std::uint8_t* bytes, std::size_t count)
{
    if (bytes == nullptr)
        return;
    sync();
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    // Counting i down from count with i-- > 0 handles a count of 0 without underflow. Example:
    // bytes {0x12, 0xAB} append "AB12".
    for (std::size_t i = count; i-- > 0;) {
        m_text.push_back(kDigits[bytes[i] >> 4]);
        m_text.push_back(kDigits[bytes[i] & 15]);
    }
}

void WideString::insertReal(double value, int decimals, std::size_t position)
{
    sync();
    m_text.insert(std::min(position, m_text.size()), formatReal(value, decimals));
}

std::size_t WideString::length() const
{
    sync();
    return m_text.size();
}

const char16_t* WideString::text() const
{
    sync();
    return m_text.c_str();
}

std::u16string_view WideString::view() const
{
    sync();
    return m_text;
}

const std::u16string& WideString::str() const
{
    sync();
    return m_text;
}

const char* WideString::narrow() const
{
    sync();
    // m_narrow is rebuilt on every call, so an earlier returned pointer may be invalidated by the
    // next narrow call.
    m_narrow.resize(m_text.size());
    for (std::size_t i = 0; i < m_text.size(); ++i)
        m_narrow[i] = static_cast<char>(static_cast<unsigned char>(m_text[i] & 0xFF));
    return m_narrow.c_str();
}

char16_t* WideString::wideBuffer(std::size_t minimumChars)
{
    sync();
    // The text only grows here; existing content is kept, and the terminator gives one unit of
    // room beyond size().
    if (m_text.size() < minimumChars)
        m_text.resize(minimumChars, u'\0');
    // From now on, every member's sync truncates at the first 0 unit the caller leaves.
    m_rawAccess = true;
    return m_text.data();  // data()[size()] is the terminator, so room is size() + 1 units
}

long WideString::find(std::u16string_view text, std::size_t start) const
{
    sync();
    // A start equal to the length is allowed, so an empty text is found at the end; past the end
    // gives -1.
    if (start > m_text.size())
        return -1;
    const std::size_t at = m_text.find(text, start);
    return at == std::u16string::npos ? -1 : static_cast<long>(at);
}

long WideString::findLastChar(char16_t unit) const
{
    sync();
    const std::size_t at = m_text.rfind(unit);
    return at == std::u16string::npos ? -1 : static_cast<long>(at);
}

std::size_t WideString::matchLength(std::size_t position, std::u16string_view text, std::size_t count,
                                    bool ignoreCase) const
{
    sync();
    std::size_t n = 0;
    const std::size_t limit = std::min(count, text.size());
    // The match stops at the first mismatch, at `limit`, or at the end of this string. Example:
    // "Hello" at 0 against "help" gives 3 with ignoreCase and 0 without ('H' vs 'h').
    while (n < limit && position + n < m_text.size()) {
        char16_t a = m_text[position + n];
        char16_t b = text[n];
        if (ignoreCase) {
            a = upperAscii(a);
            b = upperAscii(b);
        }
        if (a != b)
            break;
        ++n;
    }
    return n;
}

void WideString::substring(const WideString& source, std::size_t start, std::size_t maximum)
{
    source.sync();
    // For a self-substring, the copy gives the source a stable text while m_text is being
    // replaced.
    if (&source == this) {
        const std::u16string copy = m_text;
        substring(std::u16string_view(copy), start, maximum);
        return;
    }
    substring(std::u16string_view(source.m_text), start, maximum);
}

void WideString::substring(std::u16string_view source, std::size_t start, std::size_t maximum)
{
    sync();
    if (start >= source.size()) {
        m_text.clear();
        return;
    }
    // A maximum of 0 becomes npos, meaning the rest; substr also clamps a maximum that runs past
    // the end.
    std::u16string part(source.substr(start, maximum == 0 ? std::u16string_view::npos : maximum));
    m_text = std::move(part);
}

bool WideString::between(std::size_t start, std::u16string_view startMarker, int occurrence,
                         std::u16string_view endMarker, std::size_t& index, std::size_t& length) const
{
    sync();
    if (m_text.empty())
        return false;
    std::size_t from = 0;
    if (!startMarker.empty()) {
        if (occurrence < 1)
            occurrence = 1;
        std::size_t at = start;
        // Every match but the last skips past the marker so the next search finds a later
        // occurrence. Example: "a[x]b[y]c", "[" occurrence 2, "]" gives index 6, length 1 ("y").
        for (int n = 0; n < occurrence; ++n) {
            at = at > m_text.size() ? std::u16string::npos : m_text.find(startMarker, at);
            if (at == std::u16string::npos)
                return false;
            if (n + 1 < occurrence)
                at += startMarker.size();
        }
        from = at + startMarker.size();
    }
    // An empty end marker, or one that is not found, runs the range to the end of the text.
    std::size_t end = endMarker.empty() ? std::u16string::npos : m_text.find(endMarker, from);
    if (end == std::u16string::npos)
        end = m_text.size();
    index = from;
    length = end - from;
    return true;
}

void WideString::replaceRange(std::size_t position, std::size_t count, std::u16string_view text)
{
    sync();
    // The copy keeps a view into m_text usable while replace rewrites m_text.
    const std::u16string copy(text);
    position = std::min(position, m_text.size());
    // The count is clamped to what remains after the clamped position, so an oversized count
    // removes to the end.
    m_text.replace(position, std::min(count, m_text.size() - position), copy);
}

int WideString::replaceAllImpl(std::u16string_view token, std::u16string_view replacement, bool ignoreCase)
{
    sync();
    if (token.empty())
        return 0;
    const std::u16string tok(token);
    const std::u16string rep(replacement);
    std::u16string out;
    int count = 0;
    std::size_t from = 0;
    // The result is built in `out` from the gaps and replacements. Searching resumes after each
    // matched token in the original text, so replacement text is never rescanned. Example:
    // "a-b-c", "-" to "--" gives "a--b--c" and 2.
    for (;;) {
        const std::size_t at = findToken(m_text, tok, from, ignoreCase);
        if (at == std::u16string::npos)
            break;
        // Reserving happens only once a match exists, so a search with no match allocates nothing.
        if (count == 0)
            out.reserve(m_text.size());
        out.append(m_text, from, at - from);
        out.append(rep);
        from = at + tok.size();
        ++count;
    }
    // With no match, m_text is left exactly as it was.
    if (count == 0)
        return 0;
    out.append(m_text, from, std::u16string::npos);
    m_text = std::move(out);
    return count;
}

int WideString::replaceAll(std::u16string_view token, std::u16string_view replacement)
{
    return replaceAllImpl(token, replacement, false);
}

int WideString::replaceAllNoCase(std::u16string_view token, std::u16string_view replacement)
{
    return replaceAllImpl(token, replacement, true);
}

int WideString::replaceAllUInt(std::u16string_view token, unsigned long value, bool ignoreCase)
{
    return replaceAllImpl(token, formatUInt(value), ignoreCase);
}

int WideString::replaceAllInt(std::u16string_view token, long value, bool ignoreCase)
{
    return replaceAllImpl(token, formatInt(value), ignoreCase);
}

int WideString::replaceAllReal(std::u16string_view token, double value, int decimals, bool ignoreCase)
{
    return replaceAllImpl(token, formatReal(value, decimals), ignoreCase);
}

long WideString::copyTo(char16_t* array, std::size_t capacity) const
{
    sync();
    if (array == nullptr || capacity == 0)
        return -1;
    // Example: "hello" with capacity 4 copies "hel" and returns 3; capacity 1 writes only the
    // terminator and returns 0.
    const std::size_t n = std::min(capacity - 1, m_text.size());
    std::copy_n(m_text.data(), n, array);
    array[n] = u'\0';
    return static_cast<long>(n);
}

}  // namespace qvx
