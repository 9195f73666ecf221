// The main window on a small fixture project, with the offscreen platform: runs, questions,
// the row menu, column widths, exit and the configuration editor's notifications.
#include "ui/MainWindow.h"

#include "platform/Messages.h"
#include "settings/AppFolders.h"
#include "settings/Profiles.h"
#include "ui/ResultsList.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qvx {
namespace {

namespace fs = std::filesystem;

// Upper bound in milliseconds that qWaitFor allows for a whole run to finish.
constexpr int kRunTimeoutMs = 60000;

/// One temporary home for the whole test program, set before anything reads it.
const fs::path& testHome() {
  // The lambda runs once, on the first call. mkdtemp gives a unique home, with a fixed name under
  // the temp folder as the fallback if it fails. HOME, XDG_DOCUMENTS_DIR and QT_QPA_PLATFORM must
  // be set before QApplication is built, or Qt would not pick the offscreen platform.
  static const fs::path home = [] {
    std::string pattern = (fs::temp_directory_path() / "quorvex-ui-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    const fs::path path = made ? fs::path(made) : fs::temp_directory_path() / "quorvex-ui";
    fs::create_directories(path / "Documents");
    setenv("HOME", path.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (path / "Documents").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return path;
  }();
  return home;
}

// testHome runs first so the environment is ready before the application is constructed. argc and
// argv are static because QApplication needs them valid for its whole life. The single app is
// never deleted and serves every test.
QApplication& application() {
  testHome();
  static int argc = 1;
  static char name[] = "test_ui";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

/// A fresh copy of a fixture folder, ending with "/".
std::string copyFixture(const std::string& fixture, const std::string& as) {
  // Removing the previous copy first means each open starts from the unchanged fixture, even after
  // a test has edited files.
  const fs::path target = testHome() / "projects" / as;
  fs::remove_all(target);
  fs::create_directories(target.parent_path());
  fs::copy(fs::path(QVX_FIXTURES_DIR) / "ui" / fixture, target, fs::copy_options::recursive);
  return target.string() + "/";
}

struct Question {
  std::u16string text;
  std::u16string title;
};

// Records every question and note raised by the window, hands out queued answers, and supplies the
// controller's clock, so tests run without dialogs or real waiting.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { application(); }

  /// Opens the window on the fixture project (and old version, for a differential run).
  void open(bool differential = false, bool noCharts = false) {
    WindowOptions options;
    options.commandLine.projectFolder = copyFixture("project", "project");
    if (differential) {
      options.commandLine.oldFolder = copyFixture("old", "old");
      options.commandLine.differential = true;
    }
    options.commandLine.noCharts = noCharts;
    // Application folders come from the source tree's data folder and the temporary Documents
    // folder.
    options.folders = InitAppFolders(options.settings, std::string(QVX_SOURCE_DIR) + "/data/",
                                     (testHome() / "Documents").string());
    // Calling open again in the same test destroys the earlier window and builds a fresh one.
    window = std::make_unique<MainWindow>(std::move(options));
    // Questions are answered in queued order; once the queue is empty, every question gets No.
    window->setQuestionHook([this](std::u16string_view text, std::u16string_view title, RunView::Buttons) {
      questions.push_back({std::u16string(text), std::u16string(title)});
      return answers.empty() ? RunView::Answer::No : nextAnswer();
    });
    window->setNoteHook([this](std::u16string_view text) { notes.emplace_back(text); });
    // The controller reads time only from clock, so pressAnalyze can move time forward instantly.
    window->controller().setClock([this] { return clock; });
    window->controller().markReady();
    window->show();
  }

  // answers must not be empty; answers are used first in, first out.
  RunView::Answer nextAnswer() {
    const RunView::Answer answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }

  /// Presses "Analyze" a while after the last press, start-up or run.
  void pressAnalyze(std::uint64_t after = 1500) {
    // The default step of 1500 goes past the one-second window, so the press counts as new; the
    // debounce test uses 500 to stay inside it.
    clock += after;
    window->findChild<QPushButton*>(QStringLiteral("id1"))->click();
  }

  // A run counts as ended only when the controller is not busy and its queue holds no pending
  // messages.
  bool idle() { return !window->controller().busy() && window->controller().queue().pending() == 0; }

  /// Lets the window handle its messages until the run has ended.
  bool runToEnd() { return QTest::qWaitFor([this] { return idle(); }, kRunTimeoutMs); }

  QString summaryText() const { return window->findChild<QPlainTextEdit*>(QStringLiteral("id1002"))->toPlainText(); }

  // Separators become "-" so whole menus can be compared as string lists.
  QStringList menuTexts(int row) {
    QStringList texts;
    const std::unique_ptr<QMenu> menu = window->rowMenu(row);
    for (const QAction* action : menu->actions())
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
  }

  std::unique_ptr<MainWindow> window;
  std::uint64_t clock = 1'000'000;
  std::vector<Question> questions;
  std::vector<RunView::Answer> answers;
  std::vector<std::u16string> notes;
};

TEST_F(WindowTest, AnalyzeFillsOneRowPerFileAndShowsTheProjectSummary) {
  open();
  pressAnalyze();
  ASSERT_TRUE(runToEnd());
  RunController& controller = window->controller();
  ASSERT_TRUE(controller.run().ResultsCurrent.load());
  ResultsList* list = window->resultsList();
  ASSERT_EQ(list->rowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    EXPECT_TRUE(list->item(row, 0)->text().endsWith(QStringLiteral(".c")));
    ASSERT_NE(list->item(row, 1), nullptr);
    EXPECT_TRUE(list->item(row, 1)->text().contains(QStringLiteral("hours]"))) << row;
    EXPECT_TRUE(list->item(row, 19)->text().toInt() > 0) << row;
  }
  // projectSummary contains carriage returns that the text box does not hold, so they are removed
  // before comparing.
  const QString summary = QString::fromStdU16String(controller.projectSummary()).remove(QLatin1Char('\r'));
  ASSERT_FALSE(summary.isEmpty());
  EXPECT_EQ(summaryText(), summary);
  EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("id1"))->text(), QStringLiteral("Analyze"));
  EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("id1007"))->isEnabled());
  EXPECT_TRUE(questions.empty());
}

TEST_F(WindowTest, SecondPressWithinOneSecondIsIgnored) {
  open();
  pressAnalyze();
  ASSERT_TRUE(window->controller().busy());
  // This press comes 500 after the first, while the run is busy; it is ignored, so the run ends
  // normally without "Aborted.".
  pressAnalyze(500);  // would stop the run
  ASSERT_TRUE(runToEnd());
  EXPECT_TRUE(window->controller().run().ResultsCurrent.load());
  EXPECT_FALSE(summaryText().contains(QStringLiteral("Aborted.")));
  EXPECT_TRUE(questions.empty());
}

TEST_F(WindowTest, QuickAnalysisQuestionAnswers) {
  struct Case {
    RunView::Answer answer;
    bool started;
    bool quick;
  };
  // Cancel leaves everything unchanged. No starts a full run that clears the list before refilling
  // it. Yes starts a quick run. Both runs that start end with the same summary as the first.
  const Case cases[] = {
      {RunView::Answer::Cancel, false, false},
      {RunView::Answer::No, true, false},
      {RunView::Answer::Yes, true, true},
  };
  for (const Case& c : cases) {
    // Each case reopens the window, so every case begins with a first run.
    open();
    pressAnalyze();
    ASSERT_TRUE(runToEnd());
    ASSERT_TRUE(window->controller().run().ResultsCurrent.load());
    const QString firstSummary = summaryText();
    questions.clear();
    answers = {c.answer};
    pressAnalyze();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, u"Optional");
    EXPECT_NE(questions[0].text.find(u"Quick Analysis"), std::u16string::npos);
    if (!c.started) {
      // Everything stays as it was.
      EXPECT_FALSE(window->controller().busy());
      EXPECT_TRUE(window->controller().run().ResultsCurrent.load());
      EXPECT_EQ(window->resultsList()->rowCount(), 2);
      EXPECT_EQ(summaryText(), firstSummary);
      continue;
    }
    EXPECT_EQ(window->controller().run().QuickAnalysis.load(), c.quick);
    if (!c.quick) {
      EXPECT_EQ(window->resultsList()->rowCount(), 0);  // the files are listed again
    }
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(window->controller().run().ResultsCurrent.load());
    EXPECT_EQ(window->resultsList()->rowCount(), 2);
    EXPECT_EQ(summaryText(), firstSummary);  // same files, same settings: same results
  }
}

TEST_F(WindowTest, RowMenuFollowsTheFileAndTheDifferentialMode) {
  open();
  // Row -1 stands for no file, which leaves only the two general entries.
  EXPECT_EQ(menuTexts(-1), (QStringList{"&Restore Default Column Widths", "Refresh File &List"}));
  pressAnalyze();
  ASSERT_TRUE(runToEnd());
  // The compare tool is set after the run; for a single-version run no compare entry appears even
  // with a tool set.
  window->controller().settings().File_compare_tool = "meld";
  EXPECT_EQ(menuTexts(0), (QStringList{"&Open file", "&Explore Folder", "Edit in &Notepad", "Copy File Name", "-",
                                       "&Restore Default Column Widths", "Refresh File &List"}));

  open(true);
  pressAnalyze();
  ASSERT_TRUE(runToEnd());
  ASSERT_TRUE(window->controller().run().ResultsCurrent.load());
  ResultsList* list = window->resultsList();
  // The differential fixture lists three rows: files in both versions plus one found only in the
  // old folder.
  ASSERT_EQ(list->rowCount(), 3);
  window->controller().settings().File_compare_tool = "meld";
  int oldOnly = -1;
  for (int row = 0; row < list->rowCount(); ++row)
    if (list->item(row, 0)->text().endsWith(QStringLiteral("retired.c"))) oldOnly = row;
  ASSERT_GE(oldOnly, 0);
  EXPECT_TRUE(list->item(oldOnly, 0)->text().contains(QStringLiteral("/old/")));
  EXPECT_EQ(list->imageOf(oldOnly), RowImage::OldOnly);
  EXPECT_EQ(menuTexts(oldOnly),
            (QStringList{"Open Old file", "Explore Old Folder", "Edit Old in Notepad", "Copy Old File Name", "-",
                         "File Results Summary", "&Compare File Content", "-", "&Restore Default Column Widths",
                         "Refresh File &List"}));
  const int both = oldOnly == 0 ? 1 : 0;
  // A file present in both versions gets the longest menu, with 15 entries.
  EXPECT_EQ(menuTexts(both).size(), 15);
  // Without a compare tool there is no compare entry.
  window->controller().settings().File_compare_tool.clear();
  EXPECT_FALSE(menuTexts(both).contains(QStringLiteral("&Compare File Content")));
  EXPECT_TRUE(menuTexts(both).contains(QStringLiteral("File Results Summary")));
}

TEST_F(WindowTest, FileSummaryOnlyWhileResultsAreCurrent) {
  open();
  pressAnalyze();
  ASSERT_TRUE(runToEnd());
  RunController& controller = window->controller();
  ASSERT_EQ(controller.run().Records.size(), 2u);
  const FileRecord& first = *controller.run().Records[0];
  const std::u16string fileSummary = controller.summaryOf(first, false);
  EXPECT_FALSE(fileSummary.empty());
  EXPECT_NE(fileSummary, controller.projectSummary());

  // A browsed folder or a loaded profile makes the results stale: they are dropped.
  controller.dropResults();
  EXPECT_FALSE(controller.run().ResultsCurrent.load());
  EXPECT_FALSE(controller.run().ResultsExist.load());
  EXPECT_TRUE(controller.run().Records.empty());
  EXPECT_TRUE(controller.projectSummary().empty());
  EXPECT_TRUE(QTest::qWaitFor([this] { return idle(); }, 5000));
  EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("id1007"))->isEnabled());
}

TEST_F(WindowTest, RestoreDefaultColumnWidths) {
  open();
  ResultsList* list = window->resultsList();
  // Distinct non-default widths make it visible whether every column was restored.
  for (int column = 0; column < kResultColumnCount; ++column) list->setColumnWidth(column, 40 + column);
  window->runCommand(kCmdRestoreWidths);
  // The defaults depend on the list's current width, so they are computed from the same width.
  const auto widths = defaultColumnWidths(list->width());
  for (int column = 0; column < kResultColumnCount; ++column)
    EXPECT_EQ(list->columnWidth(column), widths[static_cast<std::size_t>(column)]) << column;
  // Headers do not sort.
  EXPECT_FALSE(list->horizontalHeader()->sectionsClickable());
  EXPECT_FALSE(list->isSortingEnabled());
}

TEST_F(WindowTest, ExitAsksOnlyWhenResultsExist) {
  open();
  // With no results, exit closes at once without asking.
  window->runCommand(kCommandExit);
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(window->controller().closed());

  open();
  pressAnalyze();
  ASSERT_TRUE(runToEnd());
  // Answering No keeps the window open; a later Yes closes it.
  answers = {RunView::Answer::No};
  window->runCommand(kCommandExit);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, u"Are you sure you want to exit?");
  EXPECT_FALSE(window->controller().closed());
  answers = {RunView::Answer::Yes};
  window->runCommand(kCommandExit);
  EXPECT_TRUE(window->controller().closed());
}

TEST_F(WindowTest, EditorNotificationsReloadTheDefaultProfileAndShowTheWindow) {
  open();
  RunController& controller = window->controller();
  // The editor changes the "Default" profile behind the window's back.
  EstimationSettings edited = controller.settings();
  edited.CostPerHour = u"$77";
  ASSERT_TRUE(SaveProfile(edited, controller.folders().SettingsFolder, "Default"));
  auto* price = window->findChild<QWidget*>(QStringLiteral("SettingsPane"))->findChild<QLineEdit*>(QStringLiteral("id1012"));
  ASSERT_NE(price->text(), QStringLiteral("$77"));
  window->hide();

  // Connects to the window's local notification server under the name the window reports.
  QLocalSocket socket;
  socket.connectToServer(window->notifyName());
  ASSERT_TRUE(socket.waitForConnected(5000));
  // Two 8-byte messages, sent back to back in one flush. After them the window is expected to
  // reload the Default profile, showing $77, and to show itself again after being hidden.
  const char saved[] = {0x3d, 0x01, 0, 0, 0, 0, 0, 0};   // 317, 0
  const char closed[] = {char(0x86), 0x01, 0, 0, 0, 0, 0, 0};  // 390, 0
  socket.write(saved, sizeof saved);
  socket.write(closed, sizeof closed);
  socket.flush();
  EXPECT_TRUE(QTest::qWaitFor([&] { return price->text() == QStringLiteral("$77"); }, 5000)) << price->text().toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
}

TEST_F(WindowTest, ControlsFollowTheDifferentialCheckBox) {
  open();
  // The old-folder edit is enabled only while the differential box is checked, and checking the
  // box also sets DifferentialMode in the settings.
  auto* check = window->findChild<QCheckBox*>(QStringLiteral("id1009"));
  auto* old = window->findChild<QLineEdit*>(QStringLiteral("id1010"));
  ASSERT_FALSE(check->isChecked());
  EXPECT_FALSE(old->isEnabled());
  check->click();
  EXPECT_TRUE(check->isChecked());
  EXPECT_TRUE(old->isEnabled());
  EXPECT_TRUE(window->controller().settings().DifferentialMode);
  check->click();
  EXPECT_FALSE(old->isEnabled());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorvex Pro v2.10"));
}

TEST_F(WindowTest, CompareToolIsDetectedOnlyWhenTheProfileNamesNone) {
  open();
  RunController& controller = window->controller();
  // The injected detector fills the compare tool when loading a profile that names none; a profile
  // that names "meld %1" keeps it.
  controller.setCompareToolDetector([] { return std::string("difftool"); });
  ASSERT_TRUE(controller.loadProfile("Default"));
  EXPECT_EQ(controller.settings().File_compare_tool, "difftool");

  EstimationSettings named = controller.settings();
  named.File_compare_tool = "meld %1";
  ASSERT_TRUE(SaveProfile(named, controller.folders().SettingsFolder, "Named"));
  ASSERT_TRUE(controller.loadProfile("Named"));
  EXPECT_EQ(controller.settings().File_compare_tool, "meld %1");
}

TEST_F(WindowTest, NoChartsSwitchCreatesNoChartWidgets) {
  open();
  EXPECT_TRUE(window->chartsAvailable());
  // Reopening with noCharts leaves no PieChart widget, but id1003 still exists inside ChartsPane,
  // and neither open raises a note or question.
  open(false, true);
  EXPECT_FALSE(window->chartsAvailable());
  EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("PieChart")), nullptr);
  EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("ChartsPane"))->findChild<QWidget*>(QStringLiteral("id1003")), nullptr);
  EXPECT_TRUE(notes.empty());
  EXPECT_TRUE(questions.empty());
}

}  // namespace
}  // namespace qvx
