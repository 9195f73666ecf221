/*
 * The viewer's window puts a web view inside a fixed margin on the session's background colour and
 * then follows the session only through its signals: a requested page is loaded, a new colour
 * repaints the window, a raise request restores and activates it, and a quit request closes it on
 * a queued call. Closing saves the window's place and show state to the settings file and notifies
 * the session's caller, once per window. After construction, showAtSavedPosition places and shows
 * the window.
 */
#include "viewer/window/ViewerWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "viewer/ViewerSettings.h"
#include "viewer/session/ViewerSession.h"

namespace qvx {

ViewerWindow::ViewerWindow(ViewerSession& session, QString settingsPath, QWidget* parent)
    : QWidget(parent), m_session(session), m_settingsPath(std::move(settingsPath)) {
  setWindowTitle(QString::fromStdString(session.settings().appTitle));
  setWindowIcon(QIcon(QStringLiteral(":/viewer/vistrel.png")));
  setAutoFillBackground(true);
  setBackground(session.background());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  m_view = new QWebEngineView(this);
  m_view->setObjectName(QStringLiteral("pageView"));
  layout->addWidget(m_view);
  resize(900, 700);

  // Esc closes the window wherever the focus is, the web page included.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  connect(&session, &ViewerSession::pageRequested, this, &ViewerWindow::navigate);
  connect(&session, &ViewerSession::backgroundChanged, this, &ViewerWindow::setBackground);
  connect(&session, &ViewerSession::raiseRequested, this, &ViewerWindow::bringToFront);
  // Queued, so that "/Q" at start closes the window once it is up.
  connect(&session, &ViewerSession::quitRequested, this, &QWidget::close, Qt::QueuedConnection);
}

void ViewerWindow::showAtSavedPosition() {
  const auto& saved = m_session.settings().position;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no saved position, or no primary screen to measure, the window shows at the 900x700 size
  // set in the constructor.
  if (!saved || !screen) {
    show();
    return;
  }
  // The size of the whole virtual desktop, every screen together, is what restoreWindowPosition
  // gets to work with.
  const QSize size = screen->virtualSize();
  const WindowPosition place = restoreWindowPosition(*saved, size.width(), size.height());
  move(place.x, place.y);
  // A saved width or height of zero or less keeps the constructor's 900x700.
  if (place.width > 0 && place.height > 0) resize(place.width, place.height);
  switch (showModeOf(place.show)) {
    case ShowMode::Maximized:
      showMaximized();
      break;
    case ShowMode::Minimized:
      showMinimized();
      break;
    case ShowMode::Normal:
      show();
      break;
  }
}

WindowPosition ViewerWindow::currentPosition() const {
  WindowPosition position{x(), y(), width(), height(), kShowNormal};
  if (isMaximized() || isFullScreen()) position.show = kShowMaximized;
  // Checked after the maximized test, so a window that is both maximized and minimized is stored
  // as minimized.
  if (isMinimized()) position.show = kShowMinimized;
  return position;
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
  // Esc and a quit request both call close, so this can run more than once; the flag keeps the
  // position write and the closing notification to the first time.
  if (!m_closed) {
    m_closed = true;
    writeWindowPosition(m_settingsPath.toStdString(), windowPositionToSave(currentPosition()));
    m_session.notifyClosed();
  }
  event->accept();
}

void ViewerWindow::navigate(const QUrl& url) { m_view->load(url); }

void ViewerWindow::setBackground(const QColor& color) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, color);
  setPalette(palette);
}

void ViewerWindow::bringToFront() {
  // A visible maximized window skips showNormal and stays maximized; only a minimized or hidden
  // one is restored first.
  if (isMinimized() || isHidden()) showNormal();
  raise();
  activateWindow();
}

}  // namespace qvx
