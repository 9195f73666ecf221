/*
 * Holds a settings document as one UTF-16 string, and reads and edits it by searching that string.
 * setFromBytes turns file or memory bytes into the text and records whether they were UTF-16, so
 * Save can write them back the same way. readLine splits one line into header, comment or
 * key=value ranges. The cursor m_position is shared by NextSection, NextEntry and HasSection,
 * while GetText and findEntry search independently of it. The trim and properties flags change how
 * later reads and writes treat the text, and Save replaces the file through a temporary file and a
 * rename.
 */
#include "editor/IniDocument.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qvx {

namespace {

// Only the first character of a line is tested, so an indented "#" line is not a comment.
bool isCommentStart(char16_t c) { return c == u'#' || c == u';' || c == u'!'; }

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Narrows [begin, end) to drop blanks at both ends; an all-blank range ends with begin equal to
// end.
void trimRange(const std::u16string& text, std::size_t& begin, std::size_t& end)
{
    while (begin < end && isIniBlank(text[begin]))
        ++begin;
    while (end > begin && isIniBlank(text[end - 1]))
        --end;
}

// A bare name or a path directly under "/" gives an empty folder, so Save creates nothing then.
std::string parentFolder(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return {};
    return path.substr(0, slash);
}

// Loops because write may store fewer bytes than asked. An interrupted call is retried, and any
// other failure or a zero-byte write stops with false.
bool writeAll(int fd, const std::vector<unsigned char>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

/// One line of the text with the parts that matter to the walkers.
struct IniDocument::Line {
    std::size_t begin = 0;      ///< first character of the line
    std::size_t end = 0;        ///< line end (excluded)
    std::size_t next = 0;       ///< first character after the line end
    bool header = false;
    bool comment = false;
    bool entry = false;
    std::size_t keyBegin = 0, keyEnd = 0;
    std::size_t valueBegin = 0, valueEnd = 0;
};

void IniDocument::setFromBytes(const unsigned char* bytes, std::size_t length, bool allowUtf8Mark)
{
    m_text.clear();
    m_position = 0;
    m_wide = false;
    std::size_t start = 0;
    // The UTF-8 mark is skipped only for files; the bytes after it are still widened one per
    // character, not decoded as UTF-8.
    if (allowUtf8Mark && length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        start = 3;
    // start == 0 means a file that began with the UTF-8 mark is never also tested for FF FE.
    if (start == 0 && length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        m_wide = true;
        m_text.reserve((length - 2) / 2);
        // Pairs are read low byte first; an odd final byte is dropped.
        for (std::size_t i = 2; i + 1 < length; i += 2) {
            const auto c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
            if (c != 0xFEFF)
                m_text.push_back(c);
        }
    } else {
        m_text.reserve(length - start);
        for (std::size_t i = start; i < length; ++i)
            m_text.push_back(static_cast<char16_t>(bytes[i]));
    }
    // Escapes are decoded after widening, so properties mode must be on before loading, and Save
    // encodes them again.
    if (m_properties)
        m_text = DecodeEscapes(m_text);
}

bool IniDocument::Load(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char block[65536];
    std::size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // A read error or an empty file fails before setFromBytes, leaving the previous text as it
    // was.
    if (failed || bytes.empty())
        return false;
    setFromBytes(bytes.data(), bytes.size(), true);
    return true;
}

bool IniDocument::LoadFromMemory(const void* bytes, std::size_t length)
{
    if (!bytes || length == 0)
        return false;
    setFromBytes(static_cast<const unsigned char*>(bytes), length, false);
    return true;
}

std::u16string IniDocument::DecodeEscapes(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 5 < text.size() && text[i + 1] == u'u') {
            int code = 0;
            bool valid = true;
            for (std::size_t k = 2; k < 6; ++k) {
                const int d = hexDigit(text[i + k]);
                if (d < 0) {
                    valid = false;
                    break;
                }
                code = code * 16 + d;
            }
            if (valid) {
                out.push_back(static_cast<char16_t>(code));
                i += 5;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::u16string IniDocument::EncodeEscapes(std::u16string_view text)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c < 256) {
            out.push_back(c);
            continue;
        }
        out += u"\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out.push_back(kDigits[(c >> shift) & 0xF]);
    }
    return out;
}

bool IniDocument::readLine(std::size_t from, Line& line) const
{
    if (from >= m_text.size())
        return false;
    line = Line{};
    line.begin = from;
    std::size_t end = from;
    while (end < m_text.size() && m_text[end] != u'\n' && m_text[end] != u'\r')
        ++end;
    line.end = end;
    line.next = end;
    if (line.next < m_text.size()) {
        // CR LF counts as one break and a lone CR or LF as one, so next is always the start of the
        // following line.
        if (m_text[line.next] == u'\r' && line.next + 1 < m_text.size() && m_text[line.next + 1] == u'\n')
            line.next += 2;
        else
            line.next += 1;
    }
    // An empty line comes back with no flags set, so the walkers step over it.
    if (line.begin == line.end)
        return true;
    const char16_t first = m_text[line.begin];
    if (first == u'[') {
        line.header = true;
        return true;
    }
    if (isCommentStart(first)) {
        line.comment = true;
        line.valueBegin = line.begin + 1;
        line.valueEnd = line.end;
        return true;
    }
    // The key ends at the first "=" of the line. With trim on, "  a = b=c" gives key "a" and value
    // "b=c".
    const auto eq = m_text.find(u'=', line.begin);
    // An "=" at or past line.end lies on a later line, so this line is plain text.
    if (eq == std::u16string::npos || eq >= line.end)
        return true;
    line.entry = true;
    line.keyBegin = line.begin;
    line.keyEnd = eq;
    line.valueBegin = eq + 1;
    line.valueEnd = line.end;
    if (m_trim) {
        trimRange(m_text, line.keyBegin, line.keyEnd);
        trimRange(m_text, line.valueBegin, line.valueEnd);
    }
    return true;
}

bool IniDocument::NextSection(std::u16string& name, std::size_t capacity)
{
    std::size_t at = m_position;
    while (at < m_text.size()) {
        // Only a "[" at the start of the text or right after LF counts, so a header after a lone
        // CR line end is not found.
        if (m_text[at] == u'[' && (at == 0 || m_text[at - 1] == u'\n'))
            break;
        ++at;
    }
    if (at >= m_text.size())
        return false;
    // The closing bracket is searched in all the remaining text, not only this line.
    const auto close = m_text.find(u']', at + 1);
    if (close == std::u16string::npos)
        return false;
    std::size_t begin = at + 1;
    std::size_t end = close;
    if (m_trim)
        trimRange(m_text, begin, end);
    // A name longer than capacity fails without moving the cursor.
    if (end - begin > capacity)
        return false;
    name.assign(m_text, begin, end - begin);
    Line line;
    // The cursor moves to the line after the header, ready for NextEntry.
    m_position = readLine(at, line) ? line.next : m_text.size();
    return true;
}

bool IniDocument::NextEntry(std::u16string& key, std::u16string& value, bool stopAtSection,
                            bool withComments, std::size_t keyCapacity, std::size_t valueCapacity)
{
    Line line;
    while (readLine(m_position, line)) {
        if (line.header) {
            // The cursor stays on the header, so a following NextSection finds it.
            if (stopAtSection)
                return false;
            m_position = line.next;
            continue;
        }
        m_position = line.next;
        if (line.comment && withComments) {
            key.clear();
            // Over-long keys and values are cut to the capacities, unlike GetText, which fails.
            value.assign(m_text, line.valueBegin, std::min(line.valueEnd - line.valueBegin, valueCapacity));
            return true;
        }
        if (!line.entry)
            continue;
        key.assign(m_text, line.keyBegin, std::min(line.keyEnd - line.keyBegin, keyCapacity));
        value.assign(m_text, line.valueBegin, std::min(line.valueEnd - line.valueBegin, valueCapacity));
        return true;
    }
    return false;
}

bool IniDocument::HasSection(std::u16string_view name)
{
    std::u16string header = u"[";
    header += name;
    header += u"]";
    const auto at = m_text.find(header);
    if (at == std::u16string::npos)
        return false;
    // The match may lie anywhere, even inside a value; the cursor lands right after "]", so the
    // next walk starts with the rest of that line.
    m_position = at + header.size();
    return true;
}

bool IniDocument::GetText(std::u16string_view section, std::u16string_view key, std::u16string& out,
                          std::size_t capacity) const
{
    std::size_t bodyBegin = 0;
    std::size_t bodyEnd = m_text.size();
    if (!section.empty()) {
        std::u16string header = u"[";
        header += section;
        header += u"]";
        const auto at = m_text.find(header);
        if (at == std::u16string::npos)
            return false;
        bodyBegin = at + header.size();
        // The section body stops just before the next line that starts with "[".
        const auto next = m_text.find(u"\n[", bodyBegin);
        if (next != std::u16string::npos)
            bodyEnd = next;
    }
    std::u16string pattern(key);
    pattern += u'=';
    const std::u16string_view body(m_text.data() + bodyBegin, bodyEnd - bodyBegin);
    // Example: in "[a]\r\nx=5\r\n[b]", the body of section a is "\r\nx=5\r". "x=" is found there,
    // no LF follows it, and dropping the final CR gives "5".
    const auto found = body.find(pattern);
    if (found == std::u16string_view::npos)
        return false;
    std::size_t begin = found + pattern.size();
    std::size_t end = body.find(u'\n', begin);
    if (end == std::u16string_view::npos)
        end = body.size();
    if (end > begin && body[end - 1] == u'\r')
        --end;
    if (m_trim) {
        while (begin < end && isIniBlank(body[begin]))
            ++begin;
        while (end > begin && isIniBlank(body[end - 1]))
            --end;
    }
    // A value that is too long fails rather than being cut.
    if (end - begin > capacity)
        return false;
    out.assign(body.substr(begin, end - begin));
    return true;
}

bool IniDocument::GetInteger(std::u16string_view section, std::u16string_view key, int& out) const
{
    std::u16string value;
    // A value over 100 characters is read in full and cut to 100, so a number at its start is
    // still found.
    if (!GetText(section, key, value, 100)) {
        // A longer value is still read: only its first characters matter.
        if (!GetText(section, key, value))
            return false;
        value.resize(100);
    }
    std::size_t i = 0;
    while (i < value.size() && (value[i] == u' ' || (value[i] >= u'\t' && value[i] <= u'\r')))
        ++i;
    // The 20-character limit counts from the first non-blank character, sign included.
    const std::size_t fieldEnd = std::min(value.size(), i + 20);
    bool negative = false;
    if (i < fieldEnd && (value[i] == u'-' || value[i] == u'+')) {
        negative = value[i] == u'-';
        ++i;
    }
    long long number = 0;
    bool any = false;
    for (; i < fieldEnd && value[i] >= u'0' && value[i] <= u'9'; ++i) {
        any = true;
        // Growth stops once the value reaches 10^10, already beyond int range, so later digits
        // cannot overflow; the clamp below then gives INT_MAX, or INT_MIN for "-3000000000".
        if (number < 10'000'000'000LL)
            number = number * 10 + (value[i] - u'0');
    }
    // No digit, as in "", "-" or "x1", fails; "12ab" gives 12.
    if (!any)
        return false;
    if (negative)
        number = -number;
    number = std::clamp<long long>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    out = static_cast<int>(number);
    return true;
}

bool IniDocument::GetBool(std::u16string_view section, std::u16string_view key, bool& out) const
{
    std::u16string value;
    if (!GetText(section, key, value))
        return false;
    // Only the first character decides: "no" and "0.5" are false, "off" is true.
    out = !(value.empty() || value[0] == u'0' || value[0] == u'n' || value[0] == u'N');
    return true;
}

bool IniDocument::findEntry(int keyIndex, Line& line) const
{
    // Entries are counted from the start of the whole text, across all sections; headers, comments
    // and lines without "=" are not counted.
    if (keyIndex < 0)
        return false;
    int seen = -1;
    std::size_t at = 0;
    while (readLine(at, line)) {
        at = line.next;
        if (line.entry && ++seen == keyIndex)
            return true;
    }
    return false;
}

bool IniDocument::SetValueOfKey(int keyIndex, std::u16string_view newText)
{
    Line line;
    if (!findEntry(keyIndex, line))
        return false;
    m_text.replace(line.valueBegin, line.valueEnd - line.valueBegin, newText);
    return true;
}

long long IniDocument::Save(const std::string& path) const
{
    // A link is followed, so the file it points at is the one replaced.
    std::string target = path;
    struct stat link {};
    // lstat sees the link itself. realpath gives its final target, so the rename replaces that
    // file rather than the link; if realpath fails, the link path is used.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            target = resolved;
    }
    const std::string folder = parentFolder(target);
    // Only the last folder level is created, and the result is ignored; a folder that could not be
    // made shows up as a failed mkstemp.
    if (!folder.empty())
        ::mkdir(folder.c_str(), 0777);

    // In properties mode, characters of 256 and above become escapes first; otherwise the narrow
    // branch below keeps only each character's low byte.
    const std::u16string text = m_properties ? EncodeEscapes(m_text) : m_text;
    std::vector<unsigned char> bytes;
    if (m_wide) {
        bytes.reserve(2 + text.size() * 2);
        bytes.push_back(0xFF);
        bytes.push_back(0xFE);
        for (const char16_t c : text) {
            bytes.push_back(static_cast<unsigned char>(c & 0xFF));
            bytes.push_back(static_cast<unsigned char>(c >> 8));
        }
    } else {
        bytes.reserve(text.size());
        for (const char16_t c : text)
            bytes.push_back(static_cast<unsigned char>(c & 0xFF));
    }

    // Write beside the file and rename over it, so that a full disk never leaves
    // a half-written settings file behind. An existing file keeps its permissions.
    mode_t mode = 0666;
    struct stat existing {};
    bool keepMode = false;
    // An existing target that is not a regular file fails; a regular one keeps all its permission
    // bits.
    if (::stat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode))
            return -1;
        mode = existing.st_mode & 07777;
        keepMode = true;
    }
    std::string temporary = target + ".XXXXXX";
    // The temporary name lies in the target's folder, so the rename stays within one file system.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return -1;
    bool ok = writeAll(fd, bytes);
    if (ok && keepMode)
        ok = ::fchmod(fd, mode) == 0;
    if (ok && !keepMode) {
        // umask can only be read by setting it, so it is set to 0 and restored at once. A new file
        // then gets 0666 minus the mask instead of mkstemp's 0600.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ok = ::fchmod(fd, mode & ~mask) == 0;
    }
    // fsync and close run even after a failed write, so the descriptor is always closed and the
    // data reaches disk before the name switches.
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    // On any failure the temporary file is removed and the original file is left untouched.
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return -1;
    }
    // Counts characters of the encoded text, not bytes: a 10-character wide document writes 22
    // bytes and returns 10.
    return static_cast<long long>(text.size());
}

} // namespace qvx
