#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include "viewer/WindowPosition.h"

class QWebEngineView;

namespace qvx {

class ViewerSession;

/// The viewer's one window: a web view filling it less a 5-pixel margin on every side, on the
/// session's background colour. It saves its position at close and tells the caller it closed.
class ViewerWindow : public QWidget {
  Q_OBJECT
 public:
  /// Margin around the web view, in pixels.
  static constexpr int kMargin = 5;

  ViewerWindow(ViewerSession& session, QString settingsPath, QWidget* parent = nullptr);

  /// Shows the window at its saved position (or centred at its default size).
  void showAtSavedPosition();

  QWebEngineView* view() const { return m_view; }

  /// The window's place and show state as the settings file stores them.
  WindowPosition currentPosition() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void navigate(const QUrl& url);
  void setBackground(const QColor& color);
  void bringToFront();

  ViewerSession& m_session;
  QString m_settingsPath;
  QWebEngineView* m_view = nullptr;
  bool m_closed = false;
};

}  // namespace qvx
