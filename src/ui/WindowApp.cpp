/*
 * Sets up the Qt application and builds the main window from the command line and the folder
 * set-up. It then runs the event loop until the window's finished signal quits it.
 */
#include "ui/WindowApp.h"

#include "app/CommandLine.h"
#include "settings/AppFolders.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QSessionManager>
#include <QProxyStyle>
#include <QScreen>

namespace qvx {

namespace {

/// The platform's style, with the tooltips appearing after two seconds.
class WindowStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // Waits 2000 milliseconds before showing a tooltip; every other hint comes from the platform
    // style.
    if (hint == SH_ToolTip_WakeUpDelay) return 2000;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

int runWindow(const CommandLine& commandLine, int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvex"));
  QApplication::setStyle(new WindowStyle);
  // Closing the window does not end the program by itself. Only finished stops the loop, and it is
  // queued so the exit sequence returns first.
  QApplication::setQuitOnLastWindowClosed(false);
  WindowOptions options;
  options.commandLine = commandLine;
  // InitAppFolders fills options.settings before the window takes the options.
  options.folders = InitAppFolders(options.settings);
  MainWindow window(std::move(options));
  QObject::connect(&window, &MainWindow::finished, &app, &QApplication::quit, Qt::QueuedConnection);
  // A desktop logout waits while an analysis runs: the session manager is told to cancel.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager& manager) {
    if (window.controller().busy()) manager.cancel();
  });
  if (!commandLine.hidden) {
    if (const QScreen* screen = window.screen())
      window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
  }
  app.exec();
  // A hidden run reports the controller's exit status; a shown window always exits with 0.
  return commandLine.hidden ? window.controller().exitStatus() : 0;
}

}  // namespace qvx
