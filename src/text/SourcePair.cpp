#include "text/SourcePair.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <string>

namespace qvx {

namespace {

constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kSpace = 32;

bool isPrintable(char16_t u) { return u == kTab || u == kLineFeed || (u >= 32 && u <= 126); }
bool isWhiteSpace(char16_t u) { return u == kSpace || u == kTab || u == kCarriageReturn; }

// Long walks poll the stop request once per this many units (and at the first).
constexpr std::int64_t kStopPollInterval = 4096;

// Opens a regular file for reading and gives its size; -1 when it cannot be opened or is no
// regular file. A FIFO or device is refused so that a named pipe cannot block the run.
int openRegularFile(const std::string& path, std::size_t& size) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT_MAX - 2) {
    ::close(fd);
    return -1;
  }
  size = static_cast<std::size_t>(st.st_size);
  return fd;
}

// Reads up to `size` bytes; a read error ends the text as the end of the file does.
std::size_t readUpTo(int fd, char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, data + done, size - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

} // namespace

SourcePair::SourcePair(std::atomic<std::int32_t>* progress, const std::atomic<bool>* stopRequest)
    : m_progress(progress), m_stopRequest(stopRequest) {}

void SourcePair::setWindows(std::int32_t initial, std::int32_t maximum) {
  m_maximumWindow = std::max(1, maximum);
  m_initialWindow = std::clamp(initial, 1, m_maximumWindow);
}

bool SourcePair::stopRequested() const {
  return m_stopRequest != nullptr && m_stopRequest->load(std::memory_order_relaxed);
}

void SourcePair::publishProgress(std::int64_t done, std::int64_t total) const {
  if (m_progress != nullptr && total > 0)
    m_progress->store(static_cast<std::int32_t>(done * 100 / total), std::memory_order_relaxed);
}

int SourcePair::load(const std::string& path, std::u16string& target) const {
  target.clear();
  if (path.empty())
    return kNoText;
  std::size_t size = 0;
  const int fd = openRegularFile(path, size);
  if (fd < 0)
    return kUnreadable;
  // The bytes go into the upper half of the target's own storage and are widened in place,
  // front to back: unit i is written over bytes 2i and 2i + 1, which lie before every byte
  // still to be read. No second buffer is allocated and filled per file.
  try {
    target.resize(size);
  } catch (...) {
    ::close(fd);
    throw;
  }
  const auto* raw = reinterpret_cast<const unsigned char*>(target.data()) + size;
  const std::size_t done = readUpTo(fd, reinterpret_cast<char*>(target.data()) + size, size);
  ::close(fd);
  if (done == 0) {
    target.clear();
    return kNoText;
  }
  char16_t* units = target.data();
  std::size_t count = done;
  if (done >= 2 && raw[0] == 0xFF && raw[1] == 0xFE) {
    // UTF-16LE; the mark is read as the first unit and an odd last byte is dropped.
    count = done / 2;
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned low = raw[2 * i];
      const unsigned high = raw[2 * i + 1];
      units[i] = static_cast<char16_t>(low | (high << 8));
    }
  } else {
    for (std::size_t i = 0; i < count; ++i)
      units[i] = raw[i];
  }
  target.resize(count);
  normalize(target);
  return static_cast<int>(target.size());
}

void SourcePair::normalize(std::u16string& text) const {
  // One pass for both steps: the white-space reduction reads the units the printable filter
  // keeps, in order, as it would after the filter. White space at line starts and ends goes,
  // runs inside a line shrink to their first unit, and blank lines vanish: their line feed
  // replaces the one before them.
  const bool filter = m_printableOnly;
  const bool trim = m_trimWhiteSpace;
  char16_t* units = text.data();
  const std::size_t size = text.size();
  std::size_t w = 0;
  bool afterWhiteSpace = true;
  for (std::size_t r = 0; r < size; ++r) {
    // Printable units other than white space pass both steps unchanged: most of a text is
    // runs of them, copied here without the tests below.
    if (trim && units[r] > kSpace && units[r] <= 126) {
      do
        units[w++] = units[r++];
      while (r < size && units[r] > kSpace && units[r] <= 126);
      afterWhiteSpace = false;
      if (r == size)
        break;
    }
    const char16_t u = units[r];
    if (filter && !isPrintable(u))
      continue;
    if (!trim) {
      units[w++] = u;
    } else if (u == kLineFeed) {
      if (afterWhiteSpace && w > 0)
        --w;
      units[w++] = u;
      afterWhiteSpace = true;
    } else if (isWhiteSpace(u)) {
      if (!afterWhiteSpace)
        units[w++] = u;
      afterWhiteSpace = true;
    } else {
      units[w++] = u;
      afterWhiteSpace = false;
    }
  }
  text.resize(w);
  if (text.empty() || text.back() != kLineFeed)
    text.push_back(kLineFeed);
}

bool SourcePair::splitLines(std::u16string_view text, std::vector<LineRecord>& lines) const {
  lines.clear();
  const std::int64_t count = static_cast<std::int64_t>(text.size());
  std::uint32_t checksum = 0;
  std::int64_t start = 0;
  // The stop request is polled every few thousand units and the progress stored only when its
  // value changes (a reader sees the same values): the walk is then mostly the checksum.
  std::int64_t progressAt = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    if (i % kStopPollInterval == 0 && stopRequested())
      return false;
    if (i >= progressAt) {
      publishProgress(i, count);
      // First index whose percentage exceeds this one's.
      progressAt = ((i * 100 / count) + 1) * count / 100;
      while (progressAt * 100 / count <= i * 100 / count)
        ++progressAt;
    }
    const char16_t u = text[static_cast<std::size_t>(i)];
    checksum += u;
    if (u == kLineFeed || u == 0 || i == count - 1) {
      lines.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(i - start + 1),
                       static_cast<std::int32_t>(checksum)});
      start = i + 1;
      checksum = 0;
      if (u == 0)
        break;
    }
  }
  return true;
}

std::int32_t SourcePair::currentLabel(std::int32_t index) const {
  return index >= 0 && index < currentLabelCount() ? m_currentLabels[static_cast<std::size_t>(index)] : 0;
}

std::int32_t SourcePair::oldLabel(std::int32_t index) const {
  return index >= 0 && index < oldLabelCount() ? m_oldLabels[static_cast<std::size_t>(index)] : 0;
}

void SourcePair::dropResults() {
  m_currentLabels.clear();
  m_oldLabels.clear();
  m_diffBlocks.clear();
  m_distinct.clear();
  m_blockSlot.clear();
}

void SourcePair::resetResults(bool sized) {
  m_currentLabels.assign(sized ? m_currentText.size() : 0, 0);
  m_oldLabels.assign(sized ? m_oldText.size() : 0, 0);
  m_diffBlocks.clear();
  m_distinct.clear();
  m_blockSlot.clear();
  m_currentLines.clear();
  m_oldLines.clear();
  m_currentLineLabels.clear();
  m_oldLineLabels.clear();
  m_labelCounter = 1;
  m_inChangedRun = false;
}

bool SourcePair::compare(const std::string& currentPath, const std::string& oldPath,
                         bool allowMissing) {
  try {
    return loadAndCompare(currentPath, oldPath, allowMissing);
  } catch (const std::bad_alloc&) {
    // Texts or scratch tables larger than memory allows: the file fails.
    m_currentText.clear();
    m_oldText.clear();
    dropResults();
    return false;
  }
}

bool SourcePair::loadAndCompare(const std::string& currentPath, const std::string& oldPath,
                                bool allowMissing) {
  m_currentText.clear();
  m_oldText.clear();
  m_currentLoaded = m_oldLoaded = false;
  resetResults();
  const int current = load(currentPath, m_currentText);
  const int old = load(oldPath, m_oldText);
  if (current == kUnreadable || old == kUnreadable)
    return false;
  if (!allowMissing && (current == kNoText || old == kNoText))
    return false;
  m_currentLoaded = current > 0;
  m_oldLoaded = old > 0;
  return runComparison();
}

bool SourcePair::compareTexts(std::u16string currentText, std::u16string oldText) {
  m_currentText = std::move(currentText);
  m_oldText = std::move(oldText);
  m_currentLoaded = !m_currentText.empty();
  m_oldLoaded = !m_oldText.empty();
  try {
    return runComparison();
  } catch (const std::bad_alloc&) {
    dropResults();
    return false;
  }
}

bool SourcePair::runComparison() {
  const bool oneSided = m_currentText.empty() || m_oldText.empty();
  resetResults(m_labelOneSided || !oneSided);
  if ((m_currentText.empty() && m_oldText.empty()) || (oneSided && !m_labelOneSided))
    return true;
  if (!splitLines(m_currentText, m_currentLines) || !splitLines(m_oldText, m_oldLines))
    return false;
  labelLines();
  if (stopRequested())
    return false;
  labelCharacters();
  if (stopRequested())
    return false;
  if (m_buildBlocks || m_sortBlocks) {
    buildDiffBlocks();
    if (stopRequested())
      return false;
  }
  if (m_sortBlocks)
    buildDistinctBlocks();
  return !stopRequested();
}

std::optional<DiffBlock> SourcePair::findBlock(std::int32_t label) const {
  if (label < 0)
    return std::nullopt;
  // Blocks are in text order, and change numbers grow along the text.
  auto it = std::lower_bound(m_diffBlocks.begin(), m_diffBlocks.end(), label,
                             [](const DiffBlock& b, std::int32_t l) { return b.label < l; });
  if (it == m_diffBlocks.end() || it->label != label)
    return std::nullopt;
  return *it;
}

std::optional<std::int32_t> SourcePair::duplicateCount(std::int32_t label) const {
  if (label <= 0)
    return std::nullopt;
  auto it = std::lower_bound(m_diffBlocks.begin(), m_diffBlocks.end(), label,
                             [](const DiffBlock& b, std::int32_t l) { return b.label < l; });
  if (it == m_diffBlocks.end() || it->label != label)
    return std::nullopt;
  const std::size_t index = static_cast<std::size_t>(it - m_diffBlocks.begin());
  if (index >= m_blockSlot.size() || m_blockSlot[index] < 0)
    return std::nullopt;
  return m_distinct[static_cast<std::size_t>(m_blockSlot[index])].duplicates;
}

} // namespace qvx
