/*
 * Gives one open text file at a time, held under an advisory flock lock, in 8-bit or UTF-16LE
 * units chosen by a leading mark or by the caller. Opening refuses anything but regular files,
 * takes a shared lock for reading or an exclusive one for writing, and never waits for a lock held
 * elsewhere. Reads widen bytes to units and drop carriage returns and U+FEFF marks; writes narrow
 * units back, and appended lines end in CR LF. Free helpers test paths and make folders for new
 * files.
 */
#include "text/TextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace qvx {

namespace {

constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kMark = 0xFEFF;
constexpr std::size_t kChunkBytes = 64 * 1024;

// Opens without following into a FIFO wait; only regular files are text files.
int openRegular(const std::string& path, int flags) {
  // O_NONBLOCK keeps the open from waiting on a FIFO with no writer; mode 0666 matters only with
  // O_CREAT and is reduced by the umask.
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0)
    return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  // Blocking is restored for the regular file, so later reads and writes behave normally.
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0)
    ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

bool lockFile(int fd, bool exclusive) {
  int rc;
  do {
    // LOCK_NB makes a lock held through another descriptor fail at once instead of waiting; only
    // an interrupted call is retried.
    rc = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// Reads as many bytes as asked unless the file ends or fails first.
std::size_t readFully(int fd, unsigned char* dest, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd, dest + done, count - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

} // namespace

TextFile::~TextFile() { close(); }

// The source is left with -1, so its destructor closes nothing.
TextFile::TextFile(TextFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_utf16(other.m_utf16) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    close();
    m_fd = std::exchange(other.m_fd, -1);
    m_utf16 = other.m_utf16;
  }
  return *this;
}

void TextFile::close() {
  if (m_fd >= 0)
    ::close(m_fd); // closing the descriptor releases its lock
  m_fd = -1;
  m_utf16 = false;
}

bool TextFile::openExisting(const std::string& path, bool write) {
  close();
  if (path.empty())
    return false;
  int fd = openRegular(path, write ? O_RDWR : O_RDONLY);
  if (fd < 0)
    return false;
  // Read access shares the lock with other readers; write access needs it alone.
  if (!lockFile(fd, write)) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  if (!detectEncoding()) {
    close();
    return false;
  }
  return true;
}

bool TextFile::openRead(const std::string& path) { return openExisting(path, false); }

bool TextFile::openReadWrite(const std::string& path) { return openExisting(path, true); }

bool TextFile::detectEncoding() {
  unsigned char head[3] = {0, 0, 0};
  std::size_t n = readFully(m_fd, head, 3);
  m_utf16 = false;
  // Only the three-byte UTF-8 mark leaves the position where the read ended; FF FE seeks to byte
  // 2, and anything else, a one-byte or empty file included, goes back to byte 0.
  if (n == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
    return true; // 8-bit, the position stays after the UTF-8 mark
  off_t start = 0;
  if (n >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
    m_utf16 = true;
    start = 2;
  }
  return ::lseek(m_fd, start, SEEK_SET) == start;
}

bool TextFile::create(const std::string& path, bool utf16) {
  close();
  if (path.empty())
    return false;
  createParentFolder(path);
  // Truncate only once the lock is held, so a reader's file is never cut.
  int fd = openRegular(path, O_RDWR | O_CREAT);
  if (fd < 0)
    return false;
  // The file was opened without O_TRUNC, so an existing file is emptied only after the exclusive
  // lock is held.
  if (!lockFile(fd, true) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_utf16 = utf16;
  // A new UTF-16 file starts with the FF FE mark, which detectEncoding reads on the next open.
  if (utf16 && writeRaw(std::string("\xFF\xFE", 2)) != 2) {
    close();
    return false;
  }
  return true;
}

bool TextFile::openOrCreate(const std::string& path, bool utf16ForNewFile) {
  // fileExists accepts any non-folder, but openReadWrite still refuses one that is not a regular
  // file.
  if (fileExists(path))
    return openReadWrite(path);
  return create(path, utf16ForNewFile);
}

std::int64_t TextFile::charCount() const {
  if (m_fd < 0)
    return 0;
  struct stat st {};
  if (::fstat(m_fd, &st) != 0)
    return 0;
  // The whole file size, mark included, divided by charSize(); integer division drops a remainder.
  return static_cast<std::int64_t>(st.st_size) / charSize();
}

std::int64_t TextFile::readUnits(char16_t* dest, std::size_t count) {
  if (dest == nullptr)
    return -1;
  // dest must hold count + 1 units, the last one for the closing 0.
  dest[0] = 0;
  if (m_fd < 0)
    return -1;
  const std::size_t size = static_cast<std::size_t>(charSize());
  std::vector<unsigned char> chunk;
  std::size_t stored = 0;
  bool first = true;
  // Every character read is either stored or skipped, so asking for no more
  // than the characters still missing never reads past what is returned.
  while (stored < count) {
    // Each pass asks for at most one chunk: 65536 units when charSize() is 1, 32768 when it is 2.
    std::size_t want = std::min(count - stored, kChunkBytes / size) * size;
    chunk.resize(want);
    std::size_t got = readFully(m_fd, chunk.data(), want) / size;
    if (got == 0) {
      if (first) {
        dest[0] = 0;
        return -1;
      }
      break;
    }
    first = false;
    for (std::size_t i = 0; i < got; ++i) {
      char16_t c = size == 1 ? char16_t(chunk[i])
                             : char16_t(chunk[2 * i] | (chunk[2 * i + 1] << 8));
      // Skipped units leave stored below count, so the loop reads again for the rest. For count 10
      // and the 8-bit bytes a CR LF b CR LF, one read gets 6 units, stores a, LF, b, LF and
      // returns 4.
      if (c == kCarriageReturn || c == kMark)
        continue;
      dest[stored++] = c;
    }
    // A short read means the file ended; in UTF-16 an odd last byte is dropped by the division
    // above.
    if (got * size < want)
      break; // end of file
  }
  dest[stored] = 0;
  return static_cast<std::int64_t>(stored);
}

std::int64_t TextFile::readUnits(std::u16string& out, std::size_t count) {
  // One extra unit for the terminator; a failed read leaves out empty.
  out.assign(count + 1, u'\0');
  std::int64_t n = readUnits(out.data(), count);
  out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return n;
}

std::size_t TextFile::writeRaw(const std::string& bytes) {
  if (m_fd < 0)
    return 0;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t TextFile::writeUnits(std::u16string_view text) {
  // Sized first and filled by index: a loop the compiler turns into vector code (reports run
  // to megabytes).
  std::string bytes(text.size() * charSize(), '\0');
  if (m_utf16) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Little-endian: low byte first.
      bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
  } else {
    // In 8-bit files only the low byte of each unit is written.
    for (std::size_t i = 0; i < text.size(); ++i)
      bytes[i] = static_cast<char>(text[i] & 0xFF);
  }
  // Whole units written, fewer than text.size() when a write stops early.
  return writeRaw(bytes) / charSize();
}

std::size_t TextFile::writeBytes(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * charSize());
  for (char c : text) {
    // Each byte becomes the unit of the same value.
    bytes.push_back(c);
    if (m_utf16)
      bytes.push_back('\0');
  }
  return writeRaw(bytes) / charSize();
}

std::size_t TextFile::appendLine(std::u16string_view text) {
  if (m_fd < 0 || ::lseek(m_fd, 0, SEEK_END) < 0)
    return 0;
  std::u16string line(text);
  // The count returned includes both units of the CR LF, whose CR readUnits later drops.
  line += u"\r\n";
  return writeUnits(line);
}

bool TextFile::seekBackFromEnd(std::int64_t chars) {
  if (m_fd < 0)
    return false;
  // The offset is in bytes: two UTF-16 units back is 4 bytes before the end. A position before the
  // start makes lseek fail.
  return ::lseek(m_fd, static_cast<off_t>(-chars * charSize()), SEEK_END) >= 0;
}

bool TextFile::truncate() {
  if (m_fd < 0)
    return false;
  // Cuts the whole file, a mark written by create included; the encoding chosen at open stays.
  return ::lseek(m_fd, 0, SEEK_SET) == 0 && ::ftruncate(m_fd, 0) == 0;
}

bool fileExists(const std::string& path) {
  if (path.empty())
    return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return false;
  struct stat st {};
  // Any openable non-folder counts, a FIFO or device included.
  bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return ok;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool createFolderPath(const std::string& path) {
  std::string full = path;
  // Trailing slashes go, but a lone "/" is kept.
  while (full.size() > 1 && full.back() == '/')
    full.pop_back();
  if (full.empty())
    return false;
  // Walk back towards the root until a folder can be made (or exists), then
  // forward again, one component at a time.
  std::size_t end = full.size();
  std::vector<std::size_t> pending; // ends of the components still to make
  for (;;) {
    std::string part = full.substr(0, end);
    // EEXIST also covers a file of that name, hence the isFolder check at the end. For "a/b/c"
    // with only a present: a/b/c and a/b fail with ENOENT, pushing ends 5 and 3; a exists, then
    // a/b and a/b/c are made.
    if (::mkdir(part.c_str(), 0777) == 0 || errno == EEXIST) {
      if (pending.empty())
        break;
      end = pending.back();
      pending.pop_back();
      continue;
    }
    if (errno != ENOENT)
      return false;
    // Repeated slashes before the last component are skipped, so "a//b" steps back to "a".
    std::size_t slash = part.rfind('/');
    while (slash != std::string::npos && slash > 0 && part[slash - 1] == '/')
      --slash;
    if (slash == std::string::npos || slash == 0)
      return false; // nothing left to create towards the root
    pending.push_back(end);
    end = slash;
  }
  return isFolder(full);
}

bool createParentFolder(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // Only the direct parent is made, with one mkdir; a path with no slash or directly under the
  // root needs none.
  if (slash == std::string::npos || slash == 0)
    return true;
  std::string parent = path.substr(0, slash);
  return ::mkdir(parent.c_str(), 0777) == 0 || errno == EEXIST;
}

} // namespace qvx
