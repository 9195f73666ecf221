/*
 * Reads folders entry by entry, decides which entries a walk keeps, and copies single files with
 * POSIX calls. readFolder reads all names first, sorts them, then examines each through its own
 * status and, for a link, its target's, handing the name, kind and stamp to EntryFilter::accepts;
 * kept entries go to the caller's list and optional totals. copyRegularFile streams one file into
 * a new file and carries over its times and permission bits.
 */
#include "run/FolderWalk.h"

#include "foundation/Stamps.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace qvx {

namespace {

// Only A to Z are folded, so bytes outside ASCII must match exactly.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z')
      x += 32;
    if (y >= 'A' && y <= 'Z')
      y += 32;
    if (x != y)
      return false;
  }
  return true;
}

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0)
      ::close(fd);
  }
};

} // namespace

bool EntryFilter::accepts(const std::string& name, bool directory, std::uint32_t stamp) const {
  // The dot test comes before the kind test, so with dotNames off a dot-folder is never entered
  // either.
  if (!dotNames && (name.empty() || name[0] == '.'))
    return false;
  if (directory)
    return directories && name != "." && name != "..";
  // Stamps must lie in [oldestStamp, newestStamp); a newestStamp of 0 drops the upper bound.
  if (!files || stamp < oldestStamp || (newestStamp != 0 && stamp >= newestStamp))
    return false;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos)
    return noExtension && extensions == nullptr;
  if (extensions == nullptr)
    return true;
  // The extension is the text after the last dot: ".profile" gives "profile" and "notes." gives an
  // empty one.
  const std::string_view extension = std::string_view(name).substr(dot + 1);
  return std::any_of(extensions->begin(), extensions->end(),
                     [&](const std::string& e) { return equalIgnoringAsciiCase(e, extension); });
}

std::string withTrailingSlash(std::string folder) {
  // An empty folder turns into "/".
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  return folder;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // A slash at the start gives "": "/x" yields the same as "x".
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void readFolder(const std::string& folder, const EntryFilter& filter,
                const std::atomic<bool>* stopRequest, std::vector<InventoryEntry>& out,
                InventoryStats* stats) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0)
    return;
  DIR* dir = ::fdopendir(dirFd);
  if (dir == nullptr) {
    ::close(dirFd);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir))
    names.emplace_back(e->d_name);
  // The system gives no useful order; name order keeps walks repeatable.
  std::sort(names.begin(), names.end());

  for (const std::string& name : names) {
    if (stopRequest != nullptr && stopRequest->load(std::memory_order_relaxed))
      break;
    if (name == "." || name == "..")
      continue;
    struct stat own {};
    // AT_SYMLINK_NOFOLLOW reads the link itself, so a link can be told apart from what it names.
    if (::fstatat(dirFd, name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    bool directory = S_ISDIR(own.st_mode);
    struct stat target = own;
    if (S_ISLNK(own.st_mode)) {
      // A link counts as the regular file it names; a link to a folder is
      // never entered, so the walk cannot loop or leave the tree.
      if (::fstatat(dirFd, name.c_str(), &target, 0) != 0 || !S_ISREG(target.st_mode))
        continue;
    } else if (!directory && !S_ISREG(own.st_mode)) {
      continue; // FIFOs, sockets and devices are not source files
    }
    const std::uint32_t stamp = stampFromFileTime(target.st_mtim.tv_sec);
    if (!filter.accepts(name, directory, stamp))
      continue;
    InventoryEntry entry;
    entry.path = folder + name;
    entry.stamp = stamp;
    entry.size = directory ? 0 : static_cast<std::uint32_t>(target.st_size);
    entry.attributes = directory ? kDirectoryAttribute : 0;
    if (stats != nullptr)
      stats->count(entry);
    out.push_back(std::move(entry));
  }
  ::closedir(dir);
}

bool copyRegularFile(const std::string& source, const std::string& destination, bool overwrite) {
  // O_NONBLOCK keeps the open from hanging on a FIFO, which the regular-file test then refuses.
  FdCloser in{::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  struct stat st {};
  if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode))
    return false;

  std::string written = destination;
  int outFd;
  if (overwrite) {
    written += ".qvx-XXXXXX";
    outFd = ::mkstemp(written.data());
  } else {
    // O_EXCL makes the open fail when anything already has that name, a link included; the copy
    // starts private (0600) until fchmod gives it the source's bits.
    outFd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  }
  if (outFd < 0)
    return false;
  FdCloser out{outFd};

  bool ok = true;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      ok = false;
    if (n <= 0)
      break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out.fd, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR)
        continue;
      // A write that returns 0 would never finish the loop, so it counts as a failure.
      if (w <= 0) {
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok)
      break;
  }
  if (ok) {
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.fd, times);
    ::fchmod(out.fd, st.st_mode & 07777);
  }
  if (ok && overwrite && ::rename(written.c_str(), destination.c_str()) != 0)
    ok = false;
  if (!ok)
    ::unlink(written.c_str());
  return ok;
}

} // namespace qvx
