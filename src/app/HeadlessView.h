#pragma once
/// The view of a hidden run ("/H"): the summary pane is standard output, questions take their
/// default answers, and while standard error is a terminal it shows one progress line there.

#include "app/RunView.h"

#include <cstdio>
#include <string>

namespace qvx {

class HeadlessView : public RunView {
 public:
  /// `out` receives the summary pane; `progress` the progress line (none: no progress line).
  HeadlessView(std::FILE* out, std::FILE* progress);

  void appendSummary(std::u16string_view text) override;
  void setSummary(std::u16string_view text) override;
  void clearRows() override {}
  void addRow(int) override {}
  void fillRow(int) override {}
  void markRowUnreadable(int) override {}
  void setOverallProgress(int percent) override;
  void setFileProgress(int percent) override;
  Answer ask(std::u16string_view text, std::u16string_view title, Buttons buttons) override;
  void showNote(std::u16string_view text) override;
  void refresh(const WindowState& state) override;
  void close() override;

  /// Text for standard output: UTF-8 with plain line feeds (carriage returns dropped).
  static std::string plainText(std::u16string_view text);

 private:
  void write(std::u16string_view text);
  void drawProgress();
  void clearProgress();

  std::FILE* m_out;
  std::FILE* m_progress;
  int m_overall = 0;
  int m_file = 0;
  bool m_progressShown = false;
};

}  // namespace qvx
