#pragma once
/// The main window: project inputs, settings, buttons, results list, charts and summary. It is
/// one view of the run controller: the controller owns the settings and the runs, the window
/// shows them, asks the user and hands the controller its commands.

#include "app/CommandLine.h"
#include "app/RunController.h"
#include "app/RunView.h"
#include "reports/ReportSet.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace qvx {

class ClickLabel;
class LaborBar;
class NotifyServer;
class ResultChart;
class ResultsList;

/// Command ids of the window's own controls and menus.
enum WindowCommand : int {
  kCmdBrowseProject = 1003,
  kCmdOpenFile = 1007,
  kCmdBrowseOld = 1008,
  kCmdDifferential = 1009,
  kCmdOpenOldFolderLabel = 1011,
  kCmdExploreFolder = 1012,
  kCmdRestoreWidths = 1013,
  kCmdEditFile = 1016,
  kCmdRefreshList = 1018,
  kCmdHelpProject = 1020,
  kCmdHelpList = 1021,
  kCmdOpenProjectFolderLabel = 1025,
  kCmdFileSummary = 1031,
  kCmdCompare = 1032,
  kCmdCopyName = 1033,
  kCmdCopyOldName = 1034,
  kCmdOpenOldFile = 1035,
  kCmdExploreOldFolder = 1036,
  kCmdEditOldFile = 1037,
  kCmdProjectSummary = 1038,
  kCmdToggleBasic = 1039,
  kCmdAdvanced = 1040,
  kCmdOptionsMenu = 1042,
  kCmdSpreadsheet = 1043,
  kCmdOpenSettingsFolder = 1044,
  kCmdOpenTemplatesFolder = 1045,
  kCmdResetTemplates = 1046,
};

/// How the program was started.
struct WindowOptions {
  CommandLine commandLine;
  AppFolders folders;
  EstimationSettings settings;  ///< defaults from the folders' set-up
};

class MainWindow : public QDialog, public RunView {
  Q_OBJECT

 public:
  using QuestionHook = std::function<Answer(std::u16string_view text, std::u16string_view title, Buttons buttons)>;
  using NoteHook = std::function<void(std::u16string_view text)>;

  explicit MainWindow(WindowOptions options, QWidget* parent = nullptr);
  ~MainWindow() override;

  RunController& controller() { return *m_controller; }
  /// Answers questions instead of message boxes (tests and automation).
  void setQuestionHook(QuestionHook hook) { m_askHook = std::move(hook); }
  void setNoteHook(NoteHook hook) { m_noteHook = std::move(hook); }
  /// Runs a command id of a control, a menu entry or the controller.
  void runCommand(int id);
  /// The row menu of a row (-1: below the rows).
  std::unique_ptr<QMenu> rowMenu(int row);
  /// The options menu.
  std::unique_ptr<QMenu> optionsMenu();
  ResultsList* resultsList() const { return m_list; }
  bool basicUi() const { return m_basicUi; }
  bool chartsAvailable() const { return m_columnChart != nullptr; }
  /// The name of the socket the configuration editor notifies.
  QString notifyName() const;

  // RunView
  void appendSummary(std::u16string_view text) override;
  void setSummary(std::u16string_view text) override;
  void clearRows() override;
  void addRow(int row) override;
  void fillRow(int row) override;
  void markRowUnreadable(int row) override;
  void setOverallProgress(int percent) override;
  void setFileProgress(int percent) override;
  Answer ask(std::u16string_view text, std::u16string_view title, Buttons buttons) override;
  void showNote(std::u16string_view text) override;
  void refresh(const WindowState& state) override;
  void close() override;

 signals:
  /// The exit sequence has run.
  void finished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void buildControls();
  void buildSettingsPane();
  void buildButtonsPane();
  void buildChartsPane();
  void buildSummaryPane();
  void layoutPanes();
  void applyTooltips();
  void readControls(EstimationSettings& settings) const;
  void drainQueue();
  void browseFolder(bool old);
  void showRowMenu(int row, const QPoint& globalPos);
  void rowCommand(int id);
  void showResults(const FileRecord* record, bool isProject);
  void toggleBasicUi(bool toBasic);
  void launchConfigEditor();
  void saveSettingsDialog();
  void loadSettingsDialog();
  void openReportsFolder();
  void updateCharts(bool withResults);
  void help(const char* page);
  bool busy() const { return m_controller->busy(); }

  WindowOptions m_options;
  DesktopReportOpener m_opener;
  std::unique_ptr<RunController> m_controller;
  QuestionHook m_askHook;
  NoteHook m_noteHook;
  QTimer* m_timer = nullptr;
  NotifyServer* m_notify = nullptr;
  bool m_allowClose = false;
  bool m_basicUi = false;
  int m_fullHeight = 0;
  int m_menuRow = -1;

  // Main controls.
  QWidget* m_group = nullptr;
  QLabel* m_anchor = nullptr;
  QLineEdit* m_project = nullptr;
  QPushButton* m_browseProject = nullptr;
  QCheckBox* m_differential = nullptr;
  QLineEdit* m_old = nullptr;
  QPushButton* m_browseOld = nullptr;
  ClickLabel* m_projectLabel = nullptr;
  ClickLabel* m_oldLabel = nullptr;
  QComboBox* m_whenDone = nullptr;
  QPushButton* m_analyze = nullptr;
  ResultsList* m_list = nullptr;
  ClickLabel* m_logo = nullptr;
  ClickLabel* m_spreadsheet = nullptr;
  QProgressBar* m_overall = nullptr;
  QProgressBar* m_file = nullptr;
  // Panes.
  QFrame* m_settingsPane = nullptr;
  QLineEdit* m_price = nullptr;
  QComboBox* m_quality = nullptr;
  QComboBox* m_platform = nullptr;
  QComboBox* m_debugging = nullptr;
  QFrame* m_buttonsPane = nullptr;
  QPushButton* m_reports = nullptr;
  QPushButton* m_save = nullptr;
  QPushButton* m_load = nullptr;
  QPushButton* m_more = nullptr;
  QFrame* m_chartsPane = nullptr;
  LaborBar* m_laborBar = nullptr;
  ResultChart* m_columnChart = nullptr;
  ResultChart* m_pieChart = nullptr;
  QFrame* m_summaryPane = nullptr;
  QPlainTextEdit* m_summary = nullptr;
};

/// A label that reports a plain left click.
class ClickLabel : public QWidget {
  Q_OBJECT

 public:
  ClickLabel(QWidget* parent);
  void setText(const QString& text);
  void setPixmap(const QPixmap& pixmap);
  QString text() const;

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* m_label;
};

}  // namespace qvx
