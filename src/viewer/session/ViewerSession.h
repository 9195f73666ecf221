#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "viewer/ViewerSettings.h"

namespace qvx {

/// The viewer's state apart from its window: the page to show, the caller to notify and the
/// background colour, changed by the command line at start and by forwarded command lines.
class ViewerSession : public QObject {
  Q_OBJECT
 public:
  explicit ViewerSession(ViewerSettings settings, QObject* parent = nullptr);

  const ViewerSettings& settings() const { return m_settings; }
  /// The page last named (by a command line, or the home page at start); empty when none.
  QString page() const { return m_page; }
  QColor background() const { return m_background; }
  /// The "/NOTIFY:" caller, 0 when none.
  quint32 notifyTarget() const { return m_notifyTarget; }

  /// Handles the command line of the start: like a forwarded one, but without a page the home
  /// page is shown, and nothing is brought to the front.
  void start(const QString& workingFolder, const QStringList& args);

  /// Handles a command line forwarded by a later start: asks for the window to come to the
  /// front, then acts on its switches.
  void handleForwarded(const QString& workingFolder, const QStringList& args);

  /// Sends the closing notification to the caller, when there is one.
  void notifyClosed();

  /// The address for a page text: a text with a scheme ("https://...", "file:...") is used as it
  /// stands; anything else is a file path, relative ones taken from workingFolder. A fragment
  /// ("page.htm#part") is split off when the whole text names no file but the part before it does.
  static QUrl pageUrl(const QString& page, const QString& workingFolder);

 signals:
  /// Show this page.
  void pageRequested(const QUrl& url);
  /// Close the viewer.
  void quitRequested();
  /// Paint the window in this colour.
  void backgroundChanged(const QColor& color);
  /// Show the window normally and bring it to the front.
  void raiseRequested();

 private:
  /// Returns true when the line named a page.
  bool handle(const QString& workingFolder, const QStringList& args);

  ViewerSettings m_settings;
  QString m_page;
  QColor m_background;
  quint32 m_notifyTarget = 0;
};

}  // namespace qvx
