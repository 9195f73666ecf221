// Stands in for an outside program in the tests: appends its argument vector to the file named
// by QVX_ARGV_RECORD, one record per run: the number of arguments and a line feed, then every
// argument (argv[0] first) as its length, a colon, its bytes and a line feed. Exits 0.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  const char* file = std::getenv("QVX_ARGV_RECORD");
  if (file == nullptr || *file == '\0') return 2;
  std::string record = std::to_string(argc) + "\n";
  for (int i = 0; i < argc; ++i) {
    const std::size_t length = std::strlen(argv[i]);
    record += std::to_string(length) + ":";
    record.append(argv[i], length);
    record += "\n";
  }
  // One write to a file opened for appending: records of programs that run at the same time
  // do not mix.
  const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return 3;
  ssize_t written;
  do {
    written = ::write(fd, record.data(), record.size());
  } while (written < 0 && errno == EINTR);
  ::close(fd);
  return written == static_cast<ssize_t>(record.size()) ? 0 : 4;
}
