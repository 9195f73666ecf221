#pragma once
/// What a person sees of the program while runs come and go: the summary pane, the results
/// list, the progress bars, questions and notes. The Qt window is one view; the headless run of
/// "/H" is another. The controller calls it on its own thread only.

#include <string_view>

namespace qvx {

struct WindowState;

class RunView {
 public:
  enum class Answer { Yes, No, Cancel };
  enum class Buttons { YesNo, YesNoCancel };

  virtual ~RunView() = default;

  /// Appends text (with "\r\n" line ends) to the summary pane.
  virtual void appendSummary(std::u16string_view text) = 0;
  /// Replaces the whole summary pane (empty text clears it).
  virtual void setSummary(std::u16string_view text) = 0;

  /// Results list: empty it; add the row of inventory pair `row`; fill it from its record;
  /// mark its file unreadable.
  virtual void clearRows() = 0;
  virtual void addRow(int row) = 0;
  virtual void fillRow(int row) = 0;
  virtual void markRowUnreadable(int row) = 0;

  /// Overall progress and progress inside the current file, 0..100.
  virtual void setOverallProgress(int percent) = 0;
  virtual void setFileProgress(int percent) = 0;

  /// A question (warning icon). Only asked outside unattended runs.
  virtual Answer ask(std::u16string_view text, std::u16string_view title, Buttons buttons) = 0;
  /// A note (message box "Note"). Only shown outside unattended runs.
  virtual void showNote(std::u16string_view text) = 0;

  /// The controls follow the window state: busy or idle, results or none.
  virtual void refresh(const WindowState& state) = 0;
  /// The program ends: close the window.
  virtual void close() = 0;
};

}  // namespace qvx
