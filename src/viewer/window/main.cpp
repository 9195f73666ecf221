// vistrel: the help viewer. One window with a web view showing one page; one viewer per title.
#include <unistd.h>

#include <QApplication>
#include <QDir>

#include "viewer/ViewerSettings.h"
#include "viewer/session/InstanceChannel.h"
#include "viewer/session/ViewerSession.h"
#include "viewer/window/ViewerWindow.h"

namespace {

/// The folder of the running program, read before Qt is up.
std::string programFolder(const char* argv0) {
  char buffer[4096];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string path = length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string(argv0);
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Chromium refuses to start its sandbox as root; without this the web view would not run at all.
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);

  const std::string settingsPath = qvx::viewerSettingsPath(programFolder(argv[0]));
  qvx::ViewerSession session(qvx::readViewerSettings(settingsPath));
  const QString title = QString::fromStdString(session.settings().appTitle);
  const QStringList args = app.arguments().mid(1);
  const QString workingFolder = QDir::currentPath();

  if (qvx::InstanceChannel::forwardToRunning(title, workingFolder, args)) return 0;
  qvx::InstanceChannel channel(title);
  // A viewer that started at the same moment may have taken the name since the look above.
  // Without the socket this viewer still works, only alone.
  if (!channel.listen() && qvx::InstanceChannel::forwardToRunning(title, workingFolder, args)) return 0;

  qvx::ViewerWindow window(session, QString::fromStdString(settingsPath));
  QObject::connect(&channel, &qvx::InstanceChannel::commandLineReceived, &session,
                   &qvx::ViewerSession::handleForwarded);
  session.start(workingFolder, args);
  window.showAtSavedPosition();
  return app.exec();
}
