/*
 * Keeps one INI file as a single UTF-16 buffer and edits it by offsets. load or loadBytes decodes
 * the bytes into m_text and records the encoding. find scans the buffer line by line for the first
 * matching section and key and returns offsets into it. value and setValue read or splice at those
 * offsets, converting through toUnits and fromUnits. bytes re-encodes the buffer, and save writes
 * that through a temporary file and a rename. An edit changes only the units it targets, so
 * offsets from find are stale after any setValue.
 */
#include "settings/IniStore.h"

#include "settings/Utf8Text.h"
#include "text/TextFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvx {

struct IniStore::Line {
    std::size_t start = 0;      ///< first unit of the line
    std::size_t contentEnd = 0; ///< end of the text, before "\r\n" or "\n"
    std::size_t next = 0;       ///< start of the next line (== contentEnd when no line end follows)
};

// valueStart and valueEnd mean something only when keyFound is set. insertAt is the end of the
// section header line until an entry line is seen, then the end of the last entry line.
struct IniStore::EntryPos {
    bool sectionFound = false;
    bool keyFound = false;
    std::size_t valueStart = 0;
    std::size_t valueEnd = 0;
    std::size_t insertAt = 0;   ///< where a missing key goes: after the section's last entry
    bool insertAfterOpenLine = false; ///< the line before insertAt has no line end
};

namespace {

bool isBlank(char16_t unit) { return unit == u' ' || unit == u'\t'; }

// Folds only ASCII A to Z; every other unit, non-ASCII letters included, must match exactly.
char16_t asciiLower(char16_t unit) { return (unit >= u'A' && unit <= u'Z') ? unit - u'A' + u'a' : unit; }

bool sameName(std::u16string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The byte is widened as unsigned, so a byte above 0x7F equals the unit holding the same
        // value, as 8-bit stores keep one unit per byte.
        if (asciiLower(a[i]) != asciiLower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

/// [first, last) without the blanks at either end.
void trim(std::u16string_view text, std::size_t& first, std::size_t& last)
{
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
}

// Shared by all saves in the process, so each attempt builds a distinct temporary name.
std::atomic<unsigned> temporaryCounter{0};

bool writeAll(int fd, const std::string& data)
{
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        // A write interrupted by a signal is retried, and a short write continues from where it
        // stopped.
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

/// The file a save replaces: the target of a symbolic link, so that the link stays.
std::string resolvedTarget(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    // When the link cannot be resolved, the rename replaces the link itself.
    if (::realpath(path.c_str(), resolved) == nullptr)
        return path;
    return resolved;
}

} // namespace

bool IniStore::load(const std::string& path)
{
    m_text.clear();
    // Reset before the open, so a failed load leaves an empty 8-bit store.
    m_encoding = Encoding::Bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    std::string bytes;
    // Only regular files are read; a folder or a device fails the load.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char chunk[16384];
    while (ok) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        else
            bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!ok)
        return false;
    loadBytes(bytes);
    return true;
}

void IniStore::loadBytes(std::string_view bytes)
{
    m_text.clear();
    m_encoding = Encoding::Bytes;
    // The mark is dropped from m_text here and written back by bytes().
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        m_encoding = Encoding::Utf8WithMark;
        bytes.remove_prefix(3);
    } else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
        m_encoding = Encoding::Utf16;
        bytes.remove_prefix(2);
        m_text.reserve(bytes.size() / 2);
        // A trailing odd byte is dropped. Example: the bytes 41 00 give the unit 0x0041.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            m_text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
        return;
    }
    // Each byte becomes one unit, also after a UTF-8 mark, so multi-byte UTF-8 sequences survive a
    // load and save unchanged.
    m_text.reserve(bytes.size());
    for (char byte : bytes)
        m_text += static_cast<char16_t>(static_cast<unsigned char>(byte));
}

std::optional<IniStore::EntryPos> IniStore::find(std::string_view section, std::string_view key) const
{
    const std::u16string_view text = m_text;
    EntryPos pos;
    bool inSection = false;
    std::size_t start = 0;
    while (start < text.size()) {
        Line line;
        line.start = start;
        const std::size_t feed = text.find(u'\n', start);
        line.next = feed == std::u16string_view::npos ? text.size() : feed + 1;
        line.contentEnd = feed == std::u16string_view::npos ? text.size() : feed;
        // Stripping the carriage return lets "\r\n" lines compare like "\n" lines.
        if (line.contentEnd > line.start && text[line.contentEnd - 1] == u'\r')
            --line.contentEnd;
        start = line.next;

        std::size_t first = line.start;
        std::size_t last = line.contentEnd;
        trim(text, first, last);
        // Blank and comment lines are skipped and never move insertAt.
        if (first == last || text[first] == u';' || text[first] == u'#')
            continue;

        if (text[first] == u'[') {
            // Any later header ends the matching section, so a second section of the same name is
            // never searched.
            if (inSection)
                break; // the first section of that name ends here
            std::size_t nameFirst = first + 1;
            std::size_t nameLast = text.find(u']', nameFirst);
            // A header without a closing bracket on its line takes the rest of the line as its
            // name.
            if (nameLast == std::u16string_view::npos || nameLast > last)
                nameLast = last;
            trim(text, nameFirst, nameLast);
            if (sameName(text.substr(nameFirst, nameLast - nameFirst), section)) {
                inSection = true;
                pos.sectionFound = true;
                pos.insertAt = line.next;
                // When the header is the last line and has no line end, an added entry must start
                // with one.
                pos.insertAfterOpenLine = line.next == line.contentEnd;
            }
            continue;
        }
        if (!inSection)
            continue;
        const std::size_t equals = text.find(u'=', first);
        // The search may find an "=" on a later line, hence the check against last; lines in the
        // section without "=" are ignored and leave insertAt as it was.
        if (equals == std::u16string_view::npos || equals >= last)
            continue;
        // insertAt moves past every entry line, matching or not, so a new key lands after the
        // section's last entry.
        pos.insertAt = line.next;
        pos.insertAfterOpenLine = line.next == line.contentEnd;
        std::size_t keyFirst = first;
        std::size_t keyLast = equals;
        trim(text, keyFirst, keyLast);
        if (!sameName(text.substr(keyFirst, keyLast - keyFirst), key))
            continue;
        pos.keyFound = true;
        pos.valueStart = equals + 1;
        pos.valueEnd = last;
        trim(text, pos.valueStart, pos.valueEnd);
        return pos;
    }
    // A found section without the key still returns its insertion point, with keyFound false.
    if (!pos.sectionFound)
        return std::nullopt;
    return pos;
}

std::optional<std::string> IniStore::value(std::string_view section, std::string_view key) const
{
    const std::optional<EntryPos> pos = find(section, key);
    if (!pos || !pos->keyFound)
        return std::nullopt;
    return fromUnits(std::u16string_view(m_text).substr(pos->valueStart, pos->valueEnd - pos->valueStart));
}

void IniStore::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    // Example: "a\nb" is stored as "a".
    value = value.substr(0, value.find_first_of("\r\n"));
    const std::u16string units = toUnits(value);
    const std::u16string eol(lineEnd());
    const std::optional<EntryPos> pos = find(section, key);

    if (pos && pos->keyFound) {
        // Only the old value's units are replaced; the blanks around it and the line end stay.
        m_text.replace(pos->valueStart, pos->valueEnd - pos->valueStart, units);
        return;
    }
    std::u16string entry = toUnits(key);
    entry += u'=';
    entry += units;
    if (pos) {
        std::u16string added;
        // After a final line with no line end, the entry gets one before it and none after, so the
        // file still ends without one.
        if (pos->insertAfterOpenLine)
            added.append(eol).append(entry);
        else
            added.append(entry).append(eol);
        m_text.insert(pos->insertAt, added);
        return;
    }
    // The new section goes at the end of the file and must start on its own line.
    if (!m_text.empty() && m_text.back() != u'\n')
        m_text += eol;
    m_text += u'[';
    m_text += toUnits(section);
    m_text += u']';
    m_text.append(eol).append(entry).append(eol);
}

std::u16string_view IniStore::lineEnd() const
{
    // The first line feed decides: "\r\n" when a carriage return precedes it, otherwise "\n",
    // including a text with no line feed at all.
    const std::size_t feed = m_text.find(u'\n');
    if (feed != std::u16string::npos && feed > 0 && m_text[feed - 1] == u'\r')
        return u"\r\n";
    return u"\n";
}

std::u16string IniStore::toUnits(std::string_view utf8) const
{
    if (m_encoding == Encoding::Utf16)
        return utf8ToUtf16(utf8);
    std::u16string units;
    units.reserve(utf8.size());
    for (char byte : utf8)
        units += static_cast<char16_t>(static_cast<unsigned char>(byte));
    return units;
}

std::string IniStore::fromUnits(std::u16string_view units) const
{
    if (m_encoding == Encoding::Utf16)
        return utf16ToUtf8(units);
    std::string bytes;
    bytes.reserve(units.size());
    for (char16_t unit : units)
        bytes += static_cast<char>(unit & 0xFF);
    return bytes;
}

std::string IniStore::bytes() const
{
    std::string out;
    if (m_encoding == Encoding::Utf16) {
        out.reserve(2 + 2 * m_text.size());
        out += "\xFF\xFE";
        for (char16_t unit : m_text) {
            out += static_cast<char>(unit & 0xFF);
            // Low byte first, matching the little-endian order loadBytes reads.
            out += static_cast<char>(unit >> 8);
        }
        return out;
    }
    if (m_encoding == Encoding::Utf8WithMark)
        out += "\xEF\xBB\xBF";
    out += fromUnits(m_text);
    return out;
}

bool IniStore::save(const std::string& path) const
{
    if (path.empty())
        return false;
    const std::string target = resolvedTarget(path);
    const std::size_t slash = target.rfind('/');
    // The folder keeps its trailing "/"; an empty folder makes the temporary name relative to the
    // working directory.
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (!folder.empty() && !isFolder(folder) && !createFolderPath(folder))
        return false;

    // The temporary name starts with a dot so that listings of the folder never show it.
    int fd = -1;
    std::string temporary;
    // O_EXCL fails when the name already exists; that case moves on to the next counter value, for
    // up to 100 attempts, and any other error ends the save.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
                    std::to_string(temporaryCounter.fetch_add(1));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    struct stat existing {};
    bool ok = true;
    if (::stat(target.c_str(), &existing) == 0)
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    // fsync runs before the rename, so the contents are on disk before the target name points at
    // them.
    ok = ok && writeAll(fd, bytes()) && ::fsync(fd) == 0;
    // close always runs, and its failure also fails the save.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

} // namespace qvx
