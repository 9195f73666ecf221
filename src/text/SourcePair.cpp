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

// Reads the whole of a regular file. A FIFO or device is refused so that a
// named pipe cannot block the run.
bool readRegularFile(const std::string& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT_MAX - 2) {
    ::close(fd);
    return false;
  }
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break; // a read error ends the text as the end of the file does
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  ::close(fd);
  return true;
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
  std::string bytes;
  if (!readRegularFile(path, bytes))
    return kUnreadable;
  if (bytes.empty())
    return kNoText;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
    // UTF-16LE; the mark is read as the first unit and an odd last byte is dropped.
    target.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < target.size(); ++i)
      target[i] = static_cast<char16_t>(byte(2 * i) | (byte(2 * i + 1) << 8));
  } else {
    target.resize(bytes.size());
    for (std::size_t i = 0; i < target.size(); ++i)
      target[i] = byte(i);
  }
  normalize(target);
  return static_cast<int>(target.size());
}

void SourcePair::normalize(std::u16string& text) const {
  if (m_printableOnly)
    std::erase_if(text, [](char16_t u) { return !isPrintable(u); });
  if (m_trimWhiteSpace) {
    // White space at line starts and ends goes, runs inside a line shrink to
    // their first unit, and blank lines vanish: their line feed replaces the
    // one before them.
    std::size_t w = 0;
    bool afterWhiteSpace = true;
    for (char16_t u : text) {
      if (u == kLineFeed) {
        if (afterWhiteSpace && w > 0)
          --w;
        text[w++] = u;
        afterWhiteSpace = true;
      } else if (isWhiteSpace(u)) {
        if (!afterWhiteSpace)
          text[w++] = u;
        afterWhiteSpace = true;
      } else {
        text[w++] = u;
        afterWhiteSpace = false;
      }
    }
    text.resize(w);
  }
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

void SourcePair::resetResults() {
  m_currentLabels.assign(m_currentText.size(), 0);
  m_oldLabels.assign(m_oldText.size(), 0);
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
  resetResults();
  if (m_currentText.empty() && m_oldText.empty())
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
