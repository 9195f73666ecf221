/*
 * Applies command lines to the viewer's state and reports the results through signals. start
 * handles the first command line and falls back to the home page from the settings.
 * handleForwarded first asks for the window to be raised, then handles a line passed on by a later
 * start. Both go through handle, which applies the colour, notify and quit parts. pageUrl then
 * turns the page text into a URL.
 */
#include "viewer/session/ViewerSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "viewer/ViewerCommandLine.h"
#include "viewer/session/ToolNotifier.h"

namespace qvx {
namespace {

QColor colorOf(std::uint32_t rrggbb) {
  // 0x707070 gives the grey (112, 112, 112); bits above the low 24 are ignored.
  return QColor(static_cast<int>((rrggbb >> 16) & 0xFF), static_cast<int>((rrggbb >> 8) & 0xFF),
                static_cast<int>(rrggbb & 0xFF));
}

std::vector<std::string> toStd(const QStringList& args) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(args.size()));
  for (const QString& arg : args) out.push_back(arg.toStdString());
  return out;
}

}  // namespace

ViewerSession::ViewerSession(ViewerSettings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_background(colorOf(m_settings.bkColor)) {}

void ViewerSession::start(const QString& workingFolder, const QStringList& args) {
  // A page named on the command line wins; the home page is used only when none is named.
  if (handle(workingFolder, args)) return;
  if (m_settings.homePage.empty()) return;
  m_page = QString::fromStdString(m_settings.homePage);
  emit pageRequested(pageUrl(m_page, workingFolder));
}

void ViewerSession::handleForwarded(const QString& workingFolder, const QStringList& args) {
  emit raiseRequested();
  handle(workingFolder, args);
}

bool ViewerSession::handle(const QString& workingFolder, const QStringList& args) {
  const ViewerCommand command = parseViewerCommandLine(toStd(args));
  if (command.bkColor) {
    m_background = colorOf(*command.bkColor & 0xFFFFFFu);
    emit backgroundChanged(m_background);
  }
  // A target of 0 is ignored and leaves any earlier target in place; the started message carries
  // this process's id.
  if (command.notify && *command.notify != 0) {
    m_notifyTarget = *command.notify;
    sendToolNotification(m_notifyTarget, kNotifyToolStarted,
                         static_cast<quint32>(QCoreApplication::applicationPid()));
  }
  // Quit is reported first, yet a page on the same line is still requested.
  if (command.quit) emit quitRequested();
  if (command.page.empty()) return false;
  m_page = QString::fromStdString(command.page);
  emit pageRequested(pageUrl(m_page, workingFolder));
  return true;
}

void ViewerSession::notifyClosed() {
  if (m_notifyTarget != 0) sendToolNotification(m_notifyTarget, kNotifyToolClosed, 0);
}

QUrl ViewerSession::pageUrl(const QString& page, const QString& workingFolder) {
  // A scheme of two letters or more; "C:" alone would be a drive, not a scheme.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  if (scheme.match(page).hasMatch()) return QUrl(page);
  const QDir base(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder);
  const QString path = QDir::cleanPath(base.absoluteFilePath(page));
  const qsizetype hash = page.lastIndexOf(u'#');
  // The text is split at its last '#' only when the whole text names no file: "help.htm#intro"
  // opens help.htm at fragment intro. A '#' at position 0 is never split.
  if (!QFileInfo::exists(path) && hash > 0) {
    const QString filePart = QDir::cleanPath(base.absoluteFilePath(page.left(hash)));
    if (QFileInfo::exists(filePart)) {
      QUrl url = QUrl::fromLocalFile(filePart);
      url.setFragment(page.mid(hash + 1));
      return url;
    }
  }
  return QUrl::fromLocalFile(path);
}

}  // namespace qvx
