/*
 * Implements the main dialog of the program: it builds every control and pane at fixed pixel
 * positions, then hands all work to a RunController, which calls back through the RunView methods
 * defined here. The controller's message queue wakes drainQueue through a queued call, so its
 * messages are handled on the window's event loop. The periodic timer starts only when the
 * UM_WINDOW_READY message posted by the constructor comes through. Buttons, labels and menus
 * funnel into runCommand. Row commands read the row from m_menuRow, which each row menu action
 * sets before running. A close request becomes an exit command for the controller, and only
 * close() lets the dialog really close.
 */
#include "ui/MainWindow.h"

#include "app/RunController.h"
#include "foundation/Stamps.h"
#include "platform/Messages.h"
#include "settings/AppFolders.h"
#include "settings/ChoiceLists.h"
#include "settings/NormalizeSettings.h"
#include "settings/Profiles.h"
#include "text/TextFile.h"
#include "ui/ChartText.h"
#include "ui/ChartWidgets.h"
#include "ui/NotifyServer.h"
#include "ui/OutsideTools.h"
#include "ui/ResultsList.h"
#include "ui/WindowDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include <unistd.h>

// The window's pictures live in this library's resources.
static void initWindowResources() { Q_INIT_RESOURCE(quorvex); }

namespace qvx {

namespace {

// Period of the timer that drives RunController::onTimer once the window is ready.
constexpr int kTimerPeriodMs = 300;
// Fixed window height of the basic UI.
constexpr int kBasicHeight = 200;
// Longest text, in UTF-16 units, that utf8() keeps from a control.
constexpr int kTextCapacity = 4095;
constexpr const char* kCaption = "Quorvex Pro v2.10";

// Window layout, in pixels.
constexpr int kGroupX = 10, kGroupY = 5, kGroupW = 580, kGroupH = 150;
// Vertical position and height of the results list. Its width is set in layoutPanes once the
// window width is known.
constexpr int kListY = 182, kListH = 300;
constexpr int kChartsW = 530, kChartsH = 228;
constexpr int kSummaryW = 640;

QString qs(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }
// Cuts the text to kTextCapacity units before converting, so folder texts taken from controls are
// bounded.
std::string utf8(const QString& text) { return text.left(kTextCapacity).toStdString(); }
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
// Message-box text: the carriage returns of the program's texts dropped.
QString boxText(std::u16string_view text) { return qs(text).remove(QLatin1Char('\r')); }

// Binds a tooltip text to the widgets with a given object name, searched inside the named pane or
// directly under the window.
struct Tip {
  const char* pane;  // none: a control of the main window
  const char* id;
  const char* text;
};

// Several ids appear both in the main window and in a pane, for example "id1014", so the pane
// field decides which control gets which text.
constexpr Tip kTips[] = {
    {nullptr, "id1", "Start Analysis.                                                                                    \r\nMake sure you selected a project folder."},
    {nullptr, "id1004", "Type the folder where the source code files of your project are.                                         \r\nFiles in all sub-folders will be analyzed as well.\r\nAlternatively you can use the [...] button on the right to browse for the folder."},
    {nullptr, "id1003", "Choose the folder where the source code files of your project are.                                     \r\nFiles in all sub-folders will be analyzed as well."},
    {nullptr, "id1009", "Selecting this option will cause the analysis results to show only the difference between the old version and the current one."},
    {nullptr, "id1010", "Type the folder where the source code files of a previous version of the project reside.                          \r\nYou can leave this box empty to create and use the auto-backup version from the previous analysis.\r\nThe analysis results will show only the difference between the old version and the current one.\r\nFiles in all sub-folders will be analyzed as well.\r\nAlternatively you can use the [...] button on the right to browse for the folder."},
    {nullptr, "id1008", "Choose the folder where the source code files of a previous version of the project reside.              \r\nThe analysis results will show only the difference between the old version and the current one.\r\nFiles in all sub-folders will be analyzed as well."},
    {nullptr, "id1014", "Choose the action that will be taken when the analysis finishes."},
    {"SettingsPane", "id1014", "Choose the product quality guaranteed by the programmers' contract,                        \r\nor the current quality state of the code."},
    {"SettingsPane", "id1018", "Choose the quality of the underlying system platform                                        \r\n(Function library API, Operating System, Hardware, Development Tools)"},
    {"SettingsPane", "id1017", "Choose the level of debugging tools available to the programmer"},
    {"SettingsPane", "id1012", "Enter the cost of 1 work-hour of a single programmer, in the exact same unit of the estimation result you desire. \r\ni.e Enter the GROSS hourly rate of an AVERAGE programmer with skills \r\nfor this type of project to get a GROSS AVERAGE project cost.\r\n(Accepts integers only, so use a sub-currency if needed)"},
};

// Loads an image from the ":/quorvex/" resource prefix made available by initWindowResources.
QPixmap resourcePixmap(const char* name) { return QPixmap(QStringLiteral(":/quorvex/") + QLatin1String(name)); }

// Selects the first entry and widens the popup list to its widest item plus 24 pixels, so long
// names are not cut.
template <std::size_t N>
void fillCombo(QComboBox* combo, const std::array<std::u16string_view, N>& names) {
  for (const std::u16string_view name : names) combo->addItem(qs(name));
  combo->setCurrentIndex(0);
  combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
}

QFrame* makePane(QWidget* parent, const char* name) {
  auto* pane = new QFrame(parent);
  pane->setObjectName(QLatin1String(name));
  pane->setFrameShape(QFrame::NoFrame);
  return pane;
}

// Places a plain label; no pointer is kept because the parent owns it.
QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  return label;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ClickLabel

ClickLabel::ClickLabel(QWidget* parent) : QWidget(parent), m_label(new QLabel(this)) {
  // The inner label fills the widget (see resizeEvent), so the whole area shows the hand cursor
  // and takes clicks.
  setCursor(Qt::PointingHandCursor);
}
void ClickLabel::setText(const QString& text) { m_label->setText(text); }
void ClickLabel::setPixmap(const QPixmap& pixmap) {
  m_label->setPixmap(pixmap);
  m_label->setAlignment(Qt::AlignCenter);
}
QString ClickLabel::text() const { return m_label->text(); }
void ClickLabel::resizeEvent(QResizeEvent*) { m_label->setGeometry(rect()); }
// Acts only on a plain left-button release inside the widget. Releasing outside the widget cancels
// the click, and any held modifier suppresses it.
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && rect().contains(event->position().toPoint()))
    emit clicked();
}

// ---------------------------------------------------------------------------------------------
// MainWindow

MainWindow::MainWindow(WindowOptions options, QWidget* parent) : QDialog(parent), m_options(std::move(options)) {
  // The controller is made before any control exists. Its settings are then overwritten with those
  // passed in, and the command-line switches decide unattended, exit-when-done, hidden mode and
  // thread count.
  initWindowResources();
  m_controller = std::make_unique<RunController>(*this, m_options.folders, m_opener);
  m_controller->settings() = m_options.settings;
  const CommandLine& cl = m_options.commandLine;
  m_controller->setUnattended(cl.unattended || cl.hidden);
  m_controller->setExitWhenDone(cl.exitWhenDone || cl.hidden);
  m_controller->setHiddenRun(cl.hidden);
  m_controller->run().AnalysisThreads = cl.jobs;
  m_controller->setCompareToolDetector(detectCompareTool);
  // Lets the controller pull the current control values into its settings whenever it needs them.
  m_controller->setControlReader([this](EstimationSettings& settings) { readControls(settings); });
  // The wakeup only queues drainQueue, so messages posted on the queue, from any thread, are
  // always handled later on the window's event loop.
  m_controller->queue().setWakeup([this] { QMetaObject::invokeMethod(this, &MainWindow::drainQueue, Qt::QueuedConnection); });

  setObjectName(QStringLiteral("MainWindow"));
  setWindowIcon(QIcon(resourcePixmap("program48.png")));
  setStyleSheet(QStringLiteral(
      "QDialog, QFrame, QLabel, QPushButton, QCheckBox, QGroupBox { background: white; }"
      "QLineEdit, QComboBox, QPlainTextEdit, QScrollBar, QComboBox QAbstractItemView { background: rgb(235,245,255); }"
      "QLineEdit, QPlainTextEdit { border: 1px solid #a8bcd0; }"
      "QToolTip { color: white; background-color: rgb(112,112,112); border: 1px solid #505050; }"
      "QLabel, QCheckBox { color: rgb(32,48,64); }"));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);

  // buildControls must come first: the panes built after it reparent or refer to its widgets
  // (m_logo, m_group, m_list). layoutPanes needs every pane, and tooltips need every object name.
  buildControls();
  fillCombo(m_whenDone, ActionWhenDoneNames);
  buildSettingsPane();
  buildButtonsPane();
  buildChartsPane();
  buildSummaryPane();
  layoutPanes();
  m_list->restoreDefaultWidths();
  applyTooltips();

  m_timer = new QTimer(this);
  m_timer->setObjectName(QStringLiteral("timer111"));
  m_timer->setInterval(kTimerPeriodMs);
  connect(m_timer, &QTimer::timeout, this, [this] { m_controller->onTimer(); });

  // The notify server feeds the same queue, listening under a name derived from this process id.
  m_notify = new NotifyServer(m_controller->queue(), this);
  m_notify->listen(static_cast<long long>(getpid()));

  m_controller->loadProfile(std::string(DefaultProfileName));
  // Posted now but handled only once the event loop runs drainQueue, which is when the timer
  // starts.
  m_controller->queue().post(UM_WINDOW_READY);
  setWindowTitle(QLatin1String(kCaption));

  // The switches read after the "Default" profile, in their order.
  EstimationSettings& settings = m_controller->settings();
  // Applied after the "Default" profile so each switch overrides it. A start request is only
  // posted here and runs later from the queue.
  if (cl.profile && !cl.profile->empty()) m_controller->loadProfile(*cl.profile);
  if (cl.projectFolder) ApplyFolderValue(*cl.projectFolder, settings.ProjectFolder);
  if (cl.oldFolder) ApplyFolderValue(*cl.oldFolder, settings.OldVersionFolder);
  if (cl.differential) settings.DifferentialMode = true;
  if (cl.analyze || cl.hidden) m_controller->postCommand(kCommandStartOrStop);

  WindowState state;
  state.HiddenRun = cl.hidden;
  state.Settings = &settings;
  refresh(state);
  // The height after the first refresh is taken as the full-UI height that toggleBasicUi returns
  // to.
  m_fullHeight = height();
  m_more->setText(QStringLiteral("More.."));
  m_basicUi = false;
  m_controller->markReady();
}

// Clearing the wakeup first keeps messages posted while the controller shuts down from queueing
// drainQueue on a window being destroyed.
MainWindow::~MainWindow() {
  m_controller->queue().setWakeup({});
  m_controller.reset();
}

QString MainWindow::notifyName() const { return m_notify->name(); }

// The controls are children of the window, not of the group box, so every geometry here is in
// window coordinates offset by kGroupX.
void MainWindow::buildControls() {
  m_group = new QGroupBox(this);
  m_group->setObjectName(QStringLiteral("id1028"));
  m_group->setGeometry(kGroupX, kGroupY, kGroupW, kGroupH);

  const int x = kGroupX;
  m_projectLabel = new ClickLabel(this);
  m_projectLabel->setObjectName(QStringLiteral("id1025"));
  m_projectLabel->setText(QStringLiteral("Project Folder:"));
  m_projectLabel->setGeometry(x + 10, 18, 130, 24);
  m_project = new QLineEdit(this);
  m_project->setObjectName(QStringLiteral("id1004"));
  m_project->setGeometry(x + 145, 18, 380, 24);
  m_browseProject = new QPushButton(QStringLiteral("..."), this);
  m_browseProject->setObjectName(QStringLiteral("id1003"));
  m_browseProject->setGeometry(x + 530, 18, 38, 24);

  m_differential = new QCheckBox(QStringLiteral("Differential comparison to:"), this);
  m_differential->setObjectName(QStringLiteral("id1009"));
  m_differential->setGeometry(x + 10, 48, 260, 22);
  m_oldLabel = new ClickLabel(this);
  m_oldLabel->setObjectName(QStringLiteral("id1011"));
  m_oldLabel->setText(QStringLiteral("Old Version Folder:"));
  m_oldLabel->setGeometry(x + 10, 74, 130, 24);
  m_old = new QLineEdit(this);
  m_old->setObjectName(QStringLiteral("id1010"));
  m_old->setGeometry(x + 145, 74, 380, 24);
  m_browseOld = new QPushButton(QStringLiteral("..."), this);
  m_browseOld->setObjectName(QStringLiteral("id1008"));
  m_browseOld->setGeometry(x + 530, 74, 38, 24);

  makeLabel(this, QStringLiteral("When analysis ends:"), QRect(x + 10, 112, 130, 24));
  m_whenDone = new QComboBox(this);
  m_whenDone->setObjectName(QStringLiteral("id1014"));
  m_whenDone->setGeometry(x + 145, 112, 270, 24);
  auto* helpProject = new ClickLabel(this);
  helpProject->setObjectName(QStringLiteral("id1020"));
  helpProject->setPixmap(resourcePixmap("info.png"));
  helpProject->setGeometry(x + 422, 114, 20, 20);
  m_analyze = new QPushButton(QStringLiteral("Analyze"), this);
  m_analyze->setObjectName(QStringLiteral("id1"));
  m_analyze->setDefault(true);
  m_analyze->setGeometry(x + 450, 106, 118, 34);
  QFont bold = m_analyze->font();
  bold.setBold(true);
  m_analyze->setFont(bold);

  // The two progress bars sit just under the group and stay hidden until refresh shows them for a
  // busy run.
  m_overall = new QProgressBar(this);
  m_overall->setObjectName(QStringLiteral("id1026"));
  m_overall->setGeometry(kGroupX, kGroupY + kGroupH + 4, kGroupW, 9);
  m_overall->setTextVisible(false);
  m_file = new QProgressBar(this);
  m_file->setObjectName(QStringLiteral("id1027"));
  m_file->setGeometry(kGroupX, kGroupY + kGroupH + 15, kGroupW, 6);
  m_file->setTextVisible(false);
  for (QProgressBar* bar : {m_overall, m_file}) {
    bar->setRange(0, 100);
    bar->hide();
  }

  m_list = new ResultsList(this);
  auto* helpList = new ClickLabel(this);
  helpList->setObjectName(QStringLiteral("id1021"));
  helpList->setPixmap(resourcePixmap("info.png"));
  m_spreadsheet = new ClickLabel(this);
  m_spreadsheet->setObjectName(QStringLiteral("id1043"));
  m_spreadsheet->setPixmap(resourcePixmap("sheet.png"));
  m_spreadsheet->setToolTip(QStringLiteral("Open the Quality report in the spreadsheet program"));
  m_spreadsheet->hide();

  m_anchor = new QLabel(this);
  m_anchor->setObjectName(QStringLiteral("id1029"));
  m_anchor->setVisible(false);
  m_logo = new ClickLabel(this);
  m_logo->setObjectName(QStringLiteral("id1042"));
  m_logo->setPixmap(resourcePixmap("logo.png"));

  connect(m_analyze, &QPushButton::clicked, this, [this] { m_controller->command(kCommandAnalyzeButton); });
  connect(m_browseProject, &QPushButton::clicked, this, [this] { runCommand(kCmdBrowseProject); });
  connect(m_browseOld, &QPushButton::clicked, this, [this] { runCommand(kCmdBrowseOld); });
  connect(m_differential, &QCheckBox::clicked, this, [this] { runCommand(kCmdDifferential); });
  connect(m_projectLabel, &ClickLabel::clicked, this, [this] { runCommand(kCmdOpenProjectFolderLabel); });
  connect(m_oldLabel, &ClickLabel::clicked, this, [this] { runCommand(kCmdOpenOldFolderLabel); });
  connect(helpProject, &ClickLabel::clicked, this, [this] { runCommand(kCmdHelpProject); });
  connect(helpList, &ClickLabel::clicked, this, [this] { runCommand(kCmdHelpList); });
  connect(m_logo, &ClickLabel::clicked, this, [this] { runCommand(kCmdOptionsMenu); });
  connect(m_spreadsheet, &ClickLabel::clicked, this, [this] { runCommand(kCmdSpreadsheet); });
  connect(m_list, &ResultsList::rowMenuRequested, this, &MainWindow::showRowMenu);
  // The row is checked against the inventory under ResultsLock. The summary is then queued so it
  // runs after the double-click has been handled and the lock released.
  connect(m_list, &ResultsList::rowDoubleClicked, this, [this](int row) {
    std::lock_guard lock(m_controller->run().ResultsLock);
    if (row >= 0 && row < m_controller->run().Inventory.pairCount())
      QMetaObject::invokeMethod(this, [this, row] { m_menuRow = row; runCommand(kCmdFileSummary); }, Qt::QueuedConnection);
  });
}

void MainWindow::buildSettingsPane() {
  m_settingsPane = makePane(this, "SettingsPane");
  m_settingsPane->resize(372, kGroupH);
  const char* labels[] = {"Price per Hour:", "Quality Guarantee:", "Platform Maturity:", "Debugging Tools:"};
  // Four labels spaced 34 pixels apart, aligned with the four inputs below.
  for (int i = 0; i < 4; ++i) makeLabel(m_settingsPane, QLatin1String(labels[i]), QRect(0, 12 + 34 * i, 118, 24));
  m_price = new QLineEdit(m_settingsPane);
  m_price->setObjectName(QStringLiteral("id1012"));
  m_price->setGeometry(120, 12, 120, 24);
  m_quality = new QComboBox(m_settingsPane);
  // Shares the id "id1014" with the when-done box; applyTooltips tells them apart by pane.
  m_quality->setObjectName(QStringLiteral("id1014"));
  m_quality->setGeometry(120, 46, 250, 24);
  fillCombo(m_quality, QualityGuaranteeNames);
  m_platform = new QComboBox(m_settingsPane);
  m_platform->setObjectName(QStringLiteral("id1018"));
  m_platform->setGeometry(120, 80, 250, 24);
  fillCombo(m_platform, PlatformMaturityNames);
  m_debugging = new QComboBox(m_settingsPane);
  m_debugging->setObjectName(QStringLiteral("id1017"));
  m_debugging->setGeometry(120, 114, 250, 24);
  fillCombo(m_debugging, DebuggingToolsNames);
  auto* helpIcon = new ClickLabel(m_settingsPane);
  helpIcon->setObjectName(QStringLiteral("id1024"));
  helpIcon->setPixmap(resourcePixmap("info.png"));
  helpIcon->setGeometry(248, 14, 20, 20);
  connect(helpIcon, &ClickLabel::clicked, this, [this] { help("UI_settings.htm"); });
}

void MainWindow::buildButtonsPane() {
  m_buttonsPane = makePane(this, "ButtonsPane");
  m_buttonsPane->resize(200, 150);
  struct Button {
    const char* id;
    const char* text;
    QPushButton** slot;
  };
  QPushButton* help = nullptr;
  QPushButton* reports = nullptr;
  const Button buttons[] = {{"id1007", "Reports", &reports},      {"id1013", "Save Settings", &m_save},
                            {"id1008", "Load Settings", &m_load}, {"id1003", "&Help", &help},
                            {"id1015", "More...", &m_more}};
  // Lays the five buttons out in a two-column grid, 102 pixels apart, starting 60 pixels down. The
  // fifth button ("More...") sits alone in the third row.
  int i = 0;
  for (const Button& b : buttons) {
    auto* button = new QPushButton(QLatin1String(b.text), m_buttonsPane);
    button->setObjectName(QLatin1String(b.id));
    button->setGeometry((i % 2) * 102, 60 + (i / 2) * 30, 98, 26);
    *b.slot = button;
    ++i;
  }
  m_reports = reports;
  // The logo from buildControls moves into the top 52 pixels of this pane, so this must run after
  // buildControls.
  m_logo->setParent(m_buttonsPane);
  m_logo->setGeometry(0, 0, 200, 52);
  connect(m_reports, &QPushButton::clicked, this, &MainWindow::openReportsFolder);
  connect(m_save, &QPushButton::clicked, this, &MainWindow::saveSettingsDialog);
  connect(m_load, &QPushButton::clicked, this, &MainWindow::loadSettingsDialog);
  connect(help, &QPushButton::clicked, this, [this] { this->help("index.htm"); });
  // In the basic UI this button brings the full UI back; otherwise it opens the options menu.
  connect(m_more, &QPushButton::clicked, this, [this] {
    if (m_basicUi)
      toggleBasicUi(false);
    else
      runCommand(kCmdOptionsMenu);
  });
}

void MainWindow::buildChartsPane() {
  m_chartsPane = makePane(this, "ChartsPane");
  m_chartsPane->resize(kChartsW, kChartsH);
  auto* title = makeLabel(m_chartsPane, QStringLiteral("Results Charts"), QRect(10, 6, 300, 22));
  QFont titleFont = title->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() + 1);
  title->setFont(titleFont);
  title->setStyleSheet(QStringLiteral("color: rgb(64,96,144);"));
  auto* helpIcon = new ClickLabel(m_chartsPane);
  helpIcon->setObjectName(QStringLiteral("id1022"));
  helpIcon->setPixmap(resourcePixmap("info.png"));
  helpIcon->setGeometry(kChartsW - 26, 8, 20, 20);
  connect(helpIcon, &ClickLabel::clicked, this, [this] { help("UI_charts.htm"); });

  // The labor bar is always created. The two charts below are skipped for exit-when-done, hidden
  // or no-chart runs, which leaves m_columnChart and m_pieChart null.
  m_laborBar = new LaborBar(m_chartsPane);
  m_laborBar->setObjectName(QStringLiteral("id1003"));
  m_laborBar->setGeometry(466, 33, 58, 180);

  const CommandLine& cl = m_options.commandLine;
  if (cl.exitWhenDone || cl.hidden || cl.noCharts) return;
  m_columnChart = new ResultChart(ResultChart::Kind::Column, m_chartsPane);
  m_columnChart->setObjectName(QStringLiteral("ColumnChart"));
  m_columnChart->setGeometry(10, 33, 230, 180);
  m_pieChart = new ResultChart(ResultChart::Kind::Pie, m_chartsPane);
  m_pieChart->setObjectName(QStringLiteral("PieChart"));
  m_pieChart->setGeometry(242, 33, 218, 180);
  // Starts the pie on its no-analysis form: every category at 0 and one full "Other" slice.
  m_pieChart->setData(qs(pieChartXml(nullptr, 0, {})));
}

void MainWindow::buildSummaryPane() {
  m_summaryPane = makePane(this, "SummaryPane");
  m_summaryPane->resize(kSummaryW, kChartsH);
  auto* title = new ClickLabel(m_summaryPane);
  title->setObjectName(QStringLiteral("id1039"));
  title->setText(QStringLiteral("<b style='color: rgb(64,96,144); font-size: 10pt'>Project Summary</b>"));
  title->setGeometry(8, 6, 200, 22);
  auto* helpIcon = new ClickLabel(m_summaryPane);
  helpIcon->setObjectName(QStringLiteral("id1023"));
  helpIcon->setPixmap(resourcePixmap("info.png"));
  helpIcon->setGeometry(kSummaryW - 26, 8, 20, 20);
  m_summary = new QPlainTextEdit(m_summaryPane);
  m_summary->setObjectName(QStringLiteral("id1002"));
  m_summary->setReadOnly(true);
  m_summary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_summary->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_summary->setGeometry(8, 33, kSummaryW - 16, kChartsH - 40);
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPointSizeF(8.5);
  m_summary->setFont(mono);
  connect(title, &ClickLabel::clicked, this, [this] { runCommand(kCmdProjectSummary); });
  connect(helpIcon, &ClickLabel::clicked, this, [this] { help("UI_summary.htm"); });
}

// Chains the panes off one another. With the constants here, the settings pane lands at x 606,
// charts at y 502, the summary at x 548, and the window is fixed at 1203 by 745 pixels.
void MainWindow::layoutPanes() {
  m_settingsPane->move(m_group->geometry().right() + 1 + 16, m_group->y());
  // The list width stays 0 until the window width is known a few lines below.
  m_list->setGeometry(kGroupX, kListY, 0, kListH);
  m_chartsPane->move(m_list->x(), m_list->y() + kListH + 20);
  m_summaryPane->move(m_chartsPane->geometry().right() + 1 + 8, m_chartsPane->y());
  const int width = m_summaryPane->geometry().right() + 1 + 15;
  const int height = m_summaryPane->geometry().bottom() + 1 + 15;
  m_list->resize(width - 2 * kGroupX, kListH);
  setFixedSize(width, height);
  m_anchor->setGeometry(width - 220, 0, 10, 10);
  // The buttons pane is right-aligned 10 pixels from the window edge, just below the hidden anchor
  // label.
  m_buttonsPane->move(width - 10 - m_buttonsPane->width(), m_anchor->y() + 5);
  findChild<ClickLabel*>(QStringLiteral("id1021"))->setGeometry(width - kGroupX - 20, kListY - 22, 20, 20);
  m_spreadsheet->setGeometry(width - kGroupX - 46, kListY - 22, 20, 20);
}

// Tips without a pane go only to direct children of the window, which skips pane controls that
// share the same id. Carriage returns are dropped from each text.
void MainWindow::applyTooltips() {
  for (const Tip& tip : kTips) {
    QWidget* scope = tip.pane ? findChild<QWidget*>(QLatin1String(tip.pane)) : this;
    const QList<QWidget*> found = scope->findChildren<QWidget*>(QLatin1String(tip.id));
    for (QWidget* widget : found) {
      // A control of the main window, not the pane's control of the same id.
      if (!tip.pane && widget->parentWidget() != this) continue;
      widget->setToolTip(QString::fromUtf8(tip.text).remove(QLatin1Char('\r')));
      widget->setToolTipDuration(29528);
    }
  }
}

// Copies the control values into the settings. Folders are cut by utf8() and the price text to 999
// units. Combo boxes store their index.
void MainWindow::readControls(EstimationSettings& settings) const {
  settings.ProjectFolder = utf8(m_project->text());
  settings.OldVersionFolder = utf8(m_old->text());
  settings.CostPerHour = m_price->text().left(999).toStdU16String();
  settings.QualityGuarantee = m_quality->currentIndex();
  settings.PlatformMaturity = m_platform->currentIndex();
  settings.DebuggingTools = m_debugging->currentIndex();
  settings.ActionWhenDone = m_whenDone->currentIndex();
  settings.DifferentialMode = m_differential->isChecked();
}

// Handles queued messages until the queue is empty or the controller reports closed.
// UM_WINDOW_READY is consumed here to start the timer and never reaches the controller.
void MainWindow::drainQueue() {
  RunController& controller = *m_controller;
  while (!controller.closed()) {
    std::optional<Message> message = controller.queue().tryNext();
    if (!message) break;
    if (message->message == UM_WINDOW_READY) {
      m_timer->start();
      continue;
    }
    // A closing notice from an outside tool shows the window again, since launchConfigEditor hid
    // it, unless the run is hidden. The message still goes on to the controller.
    if (message->message == UM_TOOL_NOTIFY && message->wparam == kToolNotifyClosing && !m_options.commandLine.hidden)
      show();
    controller.handle(*message);
  }
}

// ---------------------------------------------------------------------------------------------
// RunView

void MainWindow::appendSummary(std::u16string_view text) {
  // Rebuilds the whole text with the new part added, then scrolls to the end so the latest output
  // stays visible.
  QString all = m_summary->toPlainText();
  all += qs(text).remove(QLatin1Char('\r'));
  m_summary->setPlainText(all);
  m_summary->verticalScrollBar()->setValue(m_summary->verticalScrollBar()->maximum());
}

void MainWindow::setSummary(std::u16string_view text) {
  m_summary->setPlainText(qs(text).remove(QLatin1Char('\r')));
}

void MainWindow::clearRows() { m_list->setRowCount(0); }

// A row with no pair adds nothing. A row with a current path lists that path; otherwise the old
// path is listed with the old-only image.
void MainWindow::addRow(int row) {
  const ProjectInventory& inventory = m_controller->run().Inventory;
  if (inventory.pair(row) == nullptr) return;
  const std::string current = inventory.currentPath(row);
  if (!current.empty())
    m_list->appendPath(fromUtf8(current), RowImage::Listed);
  else
    m_list->appendPath(fromUtf8(inventory.oldPath(row)), RowImage::OldOnly);
}

void MainWindow::fillRow(int row) {
  const auto& records = m_controller->run().Records;
  // Out-of-range rows and rows without a record are ignored.
  if (row < 0 || static_cast<std::size_t>(row) >= records.size() || !records[static_cast<std::size_t>(row)]) return;
  m_list->fillRow(row, *records[static_cast<std::size_t>(row)]);
}

void MainWindow::markRowUnreadable(int row) { m_list->markUnreadable(row); }

void MainWindow::setOverallProgress(int percent) { m_overall->setValue(percent); }

void MainWindow::setFileProgress(int percent) { m_file->setValue(percent); }

RunView::Answer MainWindow::ask(std::u16string_view text, std::u16string_view title, Buttons buttons) {
  // When a hook is set it answers instead of the message box.
  if (m_askHook) return m_askHook(text, title, buttons);
  QMessageBox box(QMessageBox::Warning, qs(title), boxText(text), QMessageBox::NoButton, this);
  box.setStyleSheet(QStringLiteral("QMessageBox { background: white; }"));
  box.addButton(QMessageBox::Yes);
  box.addButton(QMessageBox::No);
  if (buttons == Buttons::YesNoCancel) box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Yes);
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Closing the box without Yes or No counts as Cancel when Cancel was offered, otherwise as No.
    default: return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
  }
}

void MainWindow::showNote(std::u16string_view text) {
  if (m_noteHook) return m_noteHook(text);
  QMessageBox box(QMessageBox::Information, QStringLiteral("Note"), boxText(text), QMessageBox::Ok, this);
  box.setStyleSheet(QStringLiteral("QMessageBox { background: white; }"));
  box.exec();
}

// Always writes the settings back into the controls at the end, so text typed and not yet read by
// readControls is replaced.
void MainWindow::refresh(const WindowState& state) {
  if (state.HiddenRun) hide();
  const bool busy = state.Busy;
  m_analyze->setText(busy ? QStringLiteral("Stop") : QStringLiteral("Analyze"));
  for (QWidget* control : std::initializer_list<QWidget*>{m_quality, m_platform, m_debugging, m_price, m_project,
                                                         m_whenDone, m_browseProject, m_differential, m_load})
    control->setEnabled(!busy);
  const EstimationSettings& settings = *state.Settings;
  // While busy, the old-folder controls are always disabled. When idle, they follow differential
  // mode, and both progress bars are reset to 0 and hidden.
  if (busy) {
    m_old->setEnabled(false);
    m_browseOld->setEnabled(false);
    m_oldLabel->setEnabled(false);
    m_overall->show();
    m_file->show();
  } else {
    m_differential->setChecked(settings.DifferentialMode);
    for (QWidget* control : std::initializer_list<QWidget*>{m_oldLabel, m_old, m_browseOld})
      control->setEnabled(settings.DifferentialMode);
    m_overall->setValue(0);
    m_file->setValue(0);
    m_overall->hide();
    m_file->hide();
  }
  // A hidden run skips everything tied to results, charts included.
  if (!state.HiddenRun) {
    if (state.ResultsCurrent) {
      m_reports->setEnabled(true);
      m_spreadsheet->setVisible(state.ReportsWritten);
      // Current results force the full UI so the charts and list are visible.
      if (m_basicUi) toggleBasicUi(false);
    } else {
      m_reports->setEnabled(false);
      m_spreadsheet->hide();
    }
    updateCharts(state.ResultsCurrent);
  }
  m_price->setText(qs(settings.CostPerHour));
  m_project->setText(fromUtf8(settings.ProjectFolder));
  m_old->setText(fromUtf8(settings.OldVersionFolder));
  m_quality->setCurrentIndex(settings.QualityGuarantee);
  m_platform->setCurrentIndex(settings.PlatformMaturity);
  m_debugging->setCurrentIndex(settings.DebuggingTools);
  m_whenDone->setCurrentIndex(settings.ActionWhenDone);
}

void MainWindow::updateCharts(bool withResults) {
  RunResults& results = m_controller->run().Results;
  // The charts show the change block of the project totals. Without current results the block is
  // null and every picture shows its empty form.
  const MetricsBlock* block = withResults ? &results.Totals.Project.Current.Blocks[BlockIndex::ChangeBlock] : nullptr;
  // Both charts are created together, so one null check covers both.
  if (m_columnChart) {
    m_columnChart->setData(qs(columnChartXml(block)));
    m_pieChart->setData(qs(pieChartXml(block, withResults ? results.Settings.CostPerHourValue : 0,
                                       m_controller->settings().CostPattern)));
  }
  if (block)
    m_laborBar->setTimes(block->CodingTime, block->DebuggingTime, block->TestingTime);
  else
    m_laborBar->setTimes(0, 0, 0);
}

// The only path that really closes: it stops the timer and sets m_allowClose, so closeEvent
// accepts, then emits finished.
void MainWindow::close() {
  m_timer->stop();
  m_allowClose = true;
  QDialog::close();
  emit finished();
}

// Every other close request is turned into an exit command, letting the controller decide when to
// call close().
void MainWindow::closeEvent(QCloseEvent* event) {
  if (m_allowClose) {
    event->accept();
    return;
  }
  event->ignore();
  m_controller->postCommand(kCommandExit);
}

// Escape in a QDialog would close it through reject; here it only posts the exit command.
void MainWindow::reject() {
  if (!m_allowClose) m_controller->postCommand(kCommandExit);
}

// ---------------------------------------------------------------------------------------------
// Commands

void MainWindow::help(const char* page) { showHelpPage(m_options.folders.ProgramFolder, page); }

// Window-side commands are handled here; every id not listed is passed to the controller as a
// command.
void MainWindow::runCommand(int id) {
  RunController& controller = *m_controller;
  switch (id) {
    case kCmdBrowseProject: browseFolder(false); break;
    case kCmdBrowseOld: browseFolder(true); break;
    // The settings value is flipped and the checkbox is set to match it, together with the enabled
    // state of the old-folder controls.
    case kCmdDifferential: {
      EstimationSettings& settings = controller.settings();
      settings.DifferentialMode = !settings.DifferentialMode;
      m_differential->setChecked(settings.DifferentialMode);
      for (QWidget* control : std::initializer_list<QWidget*>{m_oldLabel, m_old, m_browseOld})
        control->setEnabled(settings.DifferentialMode);
      break;
    }
    case kCmdOpenProjectFolderLabel:
      if (!m_project->text().isEmpty()) openPath(utf8(m_project->text()));
      break;
    case kCmdOpenOldFolderLabel:
      if (!m_old->text().isEmpty()) openPath(utf8(m_old->text()));
      break;
    case kCmdHelpProject: help("UI_prj.htm"); break;
    case kCmdHelpList: help("UI_list.htm"); break;
    case kCmdOptionsMenu: optionsMenu()->exec(QCursor::pos()); break;
    case kCmdSpreadsheet:
      // Opens the quality CSV report only while results are current, using the project folder and
      // analysis type of the finished run.
      if (controller.run().ResultsCurrent.load()) {
        const RunSettings& run = controller.run().Results.Settings;
        m_opener.openInSpreadsheet(
            knownReportPath(reportRoot(run.ProjectFolder), static_cast<int>(KnownReport::QualityCsv), run.AnalysisType));
      }
      break;
    case kCmdRestoreWidths: m_list->restoreDefaultWidths(); break;
    case kCmdRefreshList: controller.command(kCommandRefreshFileList); break;
    case kCmdProjectSummary:
      if (controller.run().ResultsCurrent.load()) showResults(&controller.run().Results.Totals.Project, true);
      break;
    case kCmdToggleBasic: toggleBasicUi(!m_basicUi); break;
    case kCmdAdvanced: launchConfigEditor(); break;
    case kCmdOpenSettingsFolder:
      if (!m_options.folders.SettingsFolder.empty()) openPath(m_options.folders.SettingsFolder);
      break;
    case kCmdOpenTemplatesFolder:
      if (!m_options.folders.TemplateFolder.empty()) openPath(m_options.folders.TemplateFolder);
      break;
    case kCmdResetTemplates: {
      // Works on a copy of the folders; the question callback maps a Yes from ask to true.
      AppFolders folders = m_options.folders;
      ResetTemplateFolder(folders, [this](std::u16string_view question) {
        return ask(question, u"Warning", Buttons::YesNo) == Answer::Yes;
      });
      break;
    }
    // All file-row commands go to rowCommand, which reads the row from m_menuRow or the selection.
    case kCmdOpenFile:
    case kCmdExploreFolder:
    case kCmdEditFile:
    case kCmdFileSummary:
    case kCmdCompare:
    case kCmdCopyName:
    case kCmdCopyOldName:
    case kCmdOpenOldFile:
    case kCmdExploreOldFolder:
    case kCmdEditOldFile: rowCommand(id); break;
    default: controller.command(static_cast<std::uintptr_t>(id)); break;
  }
}

// The caller runs exec on the returned menu; the unique_ptr deletes it once exec returns.
std::unique_ptr<QMenu> MainWindow::optionsMenu() {
  auto menu = std::make_unique<QMenu>(this);
  auto add = [this, &menu](const QString& text, int id) {
    QAction* action = menu->addAction(text);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
  };
  // The first entry names the mode this toggle would switch to.
  add(m_basicUi ? QStringLiteral("&Full UI") : QStringLiteral("&Basic UI"), kCmdToggleBasic);
  add(QStringLiteral("&Advanced Configuration..."), kCmdAdvanced);
  menu->addSeparator();
  add(QStringLiteral("Open &Settings Folder..."), kCmdOpenSettingsFolder);
  add(QStringLiteral("Open &Templates Folder..."), kCmdOpenTemplatesFolder);
  add(QStringLiteral("Reset Templates Folder..."), kCmdResetTemplates);
  menu->addSeparator();
  add(QStringLiteral("&Restore Default Column Widths"), kCmdRestoreWidths);
  return menu;
}

std::unique_ptr<QMenu> MainWindow::rowMenu(int row) {
  auto menu = std::make_unique<QMenu>(this);
  auto add = [this, &menu, row](const QString& text, int id) {
    QAction* action = menu->addAction(text);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id, row] {
      m_menuRow = row;
      runCommand(id);
    });
  };
  // The row's paths are copied under ResultsLock and the menu is built from the copies after the
  // lock is released.
  RunContext& run = m_controller->run();
  std::string current;
  std::string old;
  bool inRange = false;
  {
    std::lock_guard lock(run.ResultsLock);
    inRange = row >= 0 && row < run.Inventory.pairCount();
    if (inRange) {
      current = run.Inventory.currentPath(row);
      old = run.Inventory.oldPath(row);
    }
  }
  if (inRange) {
    if (!current.empty()) {
      add(QStringLiteral("&Open file"), kCmdOpenFile);
      add(QStringLiteral("&Explore Folder"), kCmdExploreFolder);
      add(QStringLiteral("Edit in &Notepad"), kCmdEditFile);
      add(QStringLiteral("Copy File Name"), kCmdCopyName);
      menu->addSeparator();
    }
    if (!old.empty()) {
      add(QStringLiteral("Open Old file"), kCmdOpenOldFile);
      add(QStringLiteral("Explore Old Folder"), kCmdExploreOldFolder);
      add(QStringLiteral("Edit Old in Notepad"), kCmdEditOldFile);
      add(QStringLiteral("Copy Old File Name"), kCmdCopyOldName);
      menu->addSeparator();
    }
    const EstimationSettings& settings = m_controller->settings();
    // File summary and compare are offered only in differential mode. The summary also needs
    // current results, and compare needs a configured compare tool.
    if (m_differential->isChecked()) {
      if (run.ResultsCurrent.load()) add(QStringLiteral("File Results Summary"), kCmdFileSummary);
      if (!settings.File_compare_tool.empty()) add(QStringLiteral("&Compare File Content"), kCmdCompare);
      menu->addSeparator();
    }
  }
  add(QStringLiteral("&Restore Default Column Widths"), kCmdRestoreWidths);
  // Refreshing the file list is offered only while no run is busy.
  if (!busy()) add(QStringLiteral("Refresh File &List"), kCmdRefreshList);
  return menu;
}

void MainWindow::showRowMenu(int row, const QPoint& globalPos) {
  m_menuRow = row;
  rowMenu(row)->exec(globalPos);
}

void MainWindow::rowCommand(int id) {
  // Uses the row from the last menu or double-click when set, otherwise the selected row, and
  // gives up when it is outside the list.
  const int row = m_menuRow >= 0 ? m_menuRow : m_list->selectedRow();
  if (row < 0 || row >= m_list->rowCount()) return;
  RunContext& run = m_controller->run();
  std::string current;
  std::string old;
  {
    std::lock_guard lock(run.ResultsLock);
    current = run.Inventory.currentPath(row);
    old = run.Inventory.oldPath(row);
  }
  const QTableWidgetItem* first = m_list->item(row, 0);
  // Open, explore, edit and compare work on the text shown in the first column, while the copy and
  // old-file commands use the inventory paths.
  const std::string shown = first ? utf8(first->text()) : std::string();
  switch (id) {
    case kCmdOpenFile: openPath(shown); break;
    case kCmdExploreFolder: openPath(folderOfPath(shown)); break;
    case kCmdEditFile: openInTextEditor(shown); break;
    case kCmdCopyName:
      if (!current.empty()) QGuiApplication::clipboard()->setText(fromUtf8(current));
      break;
    case kCmdCopyOldName:
      if (!old.empty()) QGuiApplication::clipboard()->setText(fromUtf8(old));
      break;
    case kCmdOpenOldFile: openPath(old); break;
    case kCmdExploreOldFolder:
      if (!old.empty()) openPath(folderOfPath(old));
      break;
    case kCmdEditOldFile: openInTextEditor(old); break;
    case kCmdFileSummary:
      if (run.ResultsCurrent.load() && static_cast<std::size_t>(row) < run.Records.size() && run.Records[row])
        showResults(run.Records[static_cast<std::size_t>(row)].get(), false);
      break;
    case kCmdCompare: {
      const EstimationSettings& settings = m_controller->settings();
      // The second file is the shown path with the project folder text swapped for the old-version
      // folder.
      runCompareTool(settings.File_compare_tool, shown,
                     replacedAll(shown, settings.ProjectFolder, settings.OldVersionFolder));
      break;
    }
    default: break;
  }
}

// The project summary is titled with the run's project folder. A file summary uses the current
// path, or the old path when the file has no current version.
void MainWindow::showResults(const FileRecord* record, bool isProject) {
  std::string path = isProject ? m_controller->run().Results.Settings.ProjectFolder
                               : (record->Current.Path.empty() ? record->Old.Path : record->Current.Path);
  ResultsDialog dialog(isProject, fromUtf8(path), qs(m_controller->summaryOf(*record, isProject)), this);
  dialog.exec();
}

void MainWindow::browseFolder(bool old) {
  QLineEdit* box = old ? m_old : m_project;
  EstimationSettings& settings = m_controller->settings();
  // The settings field is first synced with the box so the dialog opens at the folder typed there.
  std::string& folder = old ? settings.OldVersionFolder : settings.ProjectFolder;
  folder = utf8(box->text());
  const QString chosen =
      QFileDialog::getExistingDirectory(this, QStringLiteral("Choose Target Folder"), fromUtf8(folder));
  // A cancelled dialog or the root folder leaves everything unchanged and re-syncs the setting
  // from the box.
  if (chosen.isEmpty() || chosen == QLatin1String("/")) {
    folder = utf8(box->text());
    return;
  }
  folder = utf8(chosen);
  // A chosen folder always ends with "/". Choosing one discards the list, the results and the
  // summary of the previous analysis.
  if (folder.back() != '/') folder += '/';
  box->setText(fromUtf8(folder));
  m_list->setRowCount(0);
  m_controller->dropResults();
  m_summary->clear();
}

// Going basic saves the current height and cuts the window to kBasicHeight, leaving only the top
// controls. Going back restores the saved height.
void MainWindow::toggleBasicUi(bool toBasic) {
  if (toBasic == m_basicUi) return;
  if (toBasic) {
    m_fullHeight = height();
    setFixedSize(width(), kBasicHeight);
    m_more->setText(QStringLiteral("Full UI"));
  } else {
    setFixedSize(width(), m_fullHeight);
    m_more->setText(QStringLiteral("More.."));
  }
  m_basicUi = toBasic;
}

void MainWindow::launchConfigEditor() {
  // The current settings are saved to the "Default" profile first, so the editor starts from them.
  m_controller->saveProfile(std::string(DefaultProfileName));
  const std::string& program = m_options.folders.ProgramFolder;
  if (!startConfigEditor(program, m_options.folders.SettingsFolder, static_cast<long long>(getpid()))) {
    m_controller->run().postNote(u"Error launching advanced settings.");
    return;
  }
  // The window stays hidden until the editor's closing notice reaches drainQueue. On a failed
  // launch it stays visible and a note is posted instead.
  hide();
}

void MainWindow::openReportsFolder() {
  RunContext& run = m_controller->run();
  // Needs current results, a project folder other than empty or "/", and an existing report
  // folder.
  if (!run.ResultsCurrent.load()) return;
  const std::string& project = run.Results.Settings.ProjectFolder;
  if (project.empty() || project == "/") return;
  const std::string folder = reportRoot(project);
  if (isFolder(folder)) openPath(folder);
}

void MainWindow::saveSettingsDialog() {
  SaveSettingsDialog dialog(ListProfiles(m_options.folders.SettingsFolder), this);
  if (dialog.exec() != QDialog::Accepted) return;
  EstimationSettings& settings = m_controller->settings();
  // The controls are read before saving. If normalizing marks the settings invalid, nothing is
  // saved.
  readControls(settings);
  if (!NormalizeSettings(settings).valid) return;
  m_controller->saveProfile(utf8(dialog.name()));
}

void MainWindow::loadSettingsDialog() {
  LoadSettingsDialog dialog(ListProfiles(m_options.folders.SettingsFolder), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // After loading, old results and rows are dropped and UM_REFRESH_STATE is posted so the controls
  // pick up the loaded values.
  m_controller->loadProfile(utf8(dialog.name()));
  m_controller->dropResults();
  m_list->setRowCount(0);
  m_controller->queue().post(UM_REFRESH_STATE);
}

}  // namespace qvx
