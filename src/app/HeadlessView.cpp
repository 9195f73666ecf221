/*
 * Implements a run view with no window. Summary text, notes and status lines are written to the
 * output stream as UTF-8 without carriage returns. An optional progress line on the second stream
 * is redrawn in place. Each write first erases the progress line and then draws it again, so the
 * line always sits below the text already written. Every question is answered Yes, and row updates
 * do nothing.
 */
#include "app/HeadlessView.h"

#include "app/RunController.h"
#include "settings/Utf8Text.h"

namespace qvx {

HeadlessView::HeadlessView(std::FILE* out, std::FILE* progress) : m_out(out), m_progress(progress) {}

// Drops every carriage return before converting, so "a\r\nb" is written as "a\nb".
std::string HeadlessView::plainText(std::u16string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (char16_t unit : text)
    if (unit != u'\r') units += unit;
  return utf16ToUtf8(units);
}

void HeadlessView::write(std::u16string_view text) {
  // Empty text writes nothing and leaves the progress line as it is.
  if (text.empty()) return;
  clearProgress();
  const std::string bytes = plainText(text);
  std::fwrite(bytes.data(), 1, bytes.size(), m_out);
  // A status line that does not end its line still stands on a line of its own.
  if (bytes.back() != '\n') std::fputc('\n', m_out);
  std::fflush(m_out);
  drawProgress();
}

void HeadlessView::appendSummary(std::u16string_view text) { write(text); }

void HeadlessView::setSummary(std::u16string_view text) { write(text); }

void HeadlessView::setOverallProgress(int percent) {
  m_overall = percent;
  drawProgress();
}

void HeadlessView::setFileProgress(int percent) {
  m_file = percent;
  drawProgress();
}

void HeadlessView::drawProgress() {
  // No line is drawn without a progress stream, or while both percentages are 0, which is the
  // state refresh sets when a run ends.
  if (m_progress == nullptr || (m_overall == 0 && m_file == 0)) return;
  // The leading carriage return puts each redraw over the previous one on the same line.
  std::fprintf(m_progress, "\r  analysing: %3d%% of the project, %3d%% of the current file ", m_overall, m_file);
  std::fflush(m_progress);
  m_progressShown = true;
}

void HeadlessView::clearProgress() {
  if (m_progress == nullptr || !m_progressShown) return;
  // Seventy spaces cover the progress text, and the second carriage return puts the cursor back at
  // the start of the line for the next output.
  std::fprintf(m_progress, "\r%*s\r", 70, "");
  std::fflush(m_progress);
  m_progressShown = false;
}

RunView::Answer HeadlessView::ask(std::u16string_view, std::u16string_view, Buttons) {
  // Nobody can answer: every question takes the answer that lets the run go on.
  return Answer::Yes;
}

void HeadlessView::showNote(std::u16string_view text) { write(text); }

// When the run is no longer busy, both percentages return to 0, so no progress line appears again
// until new progress arrives.
void HeadlessView::refresh(const WindowState& state) {
  if (!state.Busy) {
    m_overall = 0;
    m_file = 0;
    clearProgress();
  }
}

void HeadlessView::close() { clearProgress(); }

}  // namespace qvx
