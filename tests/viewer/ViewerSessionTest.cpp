// The running viewer and a later start talking through the instance channel, and the
// notifications to the caller, without a window: the session is what the window shows.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <future>

#include "viewer/session/InstanceChannel.h"
#include "viewer/session/ToolNotifier.h"
#include "viewer/session/ViewerSession.h"

namespace qvx {
namespace {

// This is the bound in milliseconds for every wait below, so a missing reply fails the test
// instead of hanging it.
constexpr int kWaitMs = 10000;

// One QCoreApplication is made on first use and kept for the whole process. argc and argv are
// static because Qt requires them to stay valid while the application exists.
QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "test_viewer";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

/// A title no other test run shares.
QString uniqueTitle() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and the test name keep channel names apart between tests and between runs in
  // parallel.
  return QStringLiteral("Viewer test %1 %2").arg(::getpid()).arg(QString::fromUtf8(info->name()));
}

/// A later start, as a separate thread would run it, so that this thread's event loop keeps
/// serving the running viewer.
std::future<bool> startAgain(const QString& title, const QString& folder, const QStringList& args) {
  // The lambda copies its arguments, so the thread never refers to the caller's locals.
  return std::async(std::launch::async, [=] { return InstanceChannel::forwardToRunning(title, folder, args); });
}

/// Waits with the event loop running until the future is ready (bounded).
bool finish(std::future<bool>& result) {
  const QDeadlineTimer deadline(kWaitMs);
  while (!deadline.hasExpired()) {
    // Events are handled on this thread between short waits, so a running viewer here can answer
    // the forwarding thread. On timeout the result is false.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (result.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready) return result.get();
  }
  return false;
}

class ViewerInstances : public ::testing::Test {
 protected:
  // The application must exist before any channel, socket or session object is created.
  void SetUp() override { application(); }
};

TEST_F(ViewerInstances, SecondStartHandsItsPageToTheRunningViewer) {
  const QString title = uniqueTitle();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());

  // First start: nobody runs yet, so it listens and shows its page.
  ASSERT_FALSE(InstanceChannel::forwardToRunning(title, folder.path(), {}));
  InstanceChannel channel(title);
  ASSERT_TRUE(channel.listen());
  ViewerSession session{ViewerSettings{}};
  QObject::connect(&channel, &InstanceChannel::commandLineReceived, &session, &ViewerSession::handleForwarded);
  QSignalSpy pages(&session, &ViewerSession::pageRequested);
  QSignalSpy raised(&session, &ViewerSession::raiseRequested);
  session.start(folder.path(), {QStringLiteral("/U:first.htm")});
  // start emits pageRequested once for the /U: page.
  ASSERT_EQ(pages.count(), 1);

  // Second start with another page: it finds the first one and ends.
  auto second = startAgain(title, folder.path(), {QStringLiteral("/U:second"), QStringLiteral("page.htm")});
  EXPECT_TRUE(finish(second));
  // The signal may already have arrived while finish was handling events, so the count is checked
  // before waiting.
  ASSERT_TRUE(pages.count() > 1 || pages.wait(kWaitMs));
  // The relative page is resolved against the folder sent by the second start.
  EXPECT_EQ(pages.at(1).at(0).toUrl(), QUrl::fromLocalFile(folder.filePath(QStringLiteral("second page.htm"))));
  EXPECT_EQ(session.page(), QStringLiteral("second page.htm"));
  // A forwarded line also asks for the window to be raised, once.
  EXPECT_EQ(raised.count(), 1);
}

TEST_F(ViewerInstances, StartWithoutArgumentsEndsAndChangesNothing) {
  const QString title = uniqueTitle();
  InstanceChannel channel(title);
  ASSERT_TRUE(channel.listen());
  QSignalSpy received(&channel, &InstanceChannel::commandLineReceived);

  auto bare = startAgain(title, QDir::tempPath(), {});
  // The bare start still reports success, yet sends nothing the channel passes on: the first line
  // received is the later /Q.
  EXPECT_TRUE(finish(bare));
  // A start with arguments that follows is the first thing received.
  auto next = startAgain(title, QDir::tempPath(), {QStringLiteral("/Q")});
  EXPECT_TRUE(finish(next));
  ASSERT_TRUE(received.count() > 0 || received.wait(kWaitMs));
  // Argument 1 of commandLineReceived is the forwarded word list.
  EXPECT_EQ(received.at(0).at(1).toStringList(), QStringList{QStringLiteral("/Q")});
}

TEST_F(ViewerInstances, LateListenerLeavesTheRunningViewerReachable) {
  const QString title = uniqueTitle();
  InstanceChannel running(title);
  ASSERT_TRUE(running.listen());
  QSignalSpy received(&running, &InstanceChannel::commandLineReceived);

  // A start that missed the running viewer at its first look must not take the name over.
  InstanceChannel late(title);
  // The second listen fails without removing the running viewer's name, so forwarding below still
  // reaches the first channel.
  EXPECT_FALSE(late.listen());
  EXPECT_FALSE(late.isListening());

  auto next = startAgain(title, QDir::tempPath(), {QStringLiteral("/U:x.htm")});
  EXPECT_TRUE(finish(next));
  ASSERT_TRUE(received.count() > 0 || received.wait(kWaitMs));
  EXPECT_EQ(received.last().at(1).toStringList(), QStringList{QStringLiteral("/U:x.htm")});
}

TEST_F(ViewerInstances, DifferentTitlesRunSideBySide) {
  InstanceChannel channel(uniqueTitle());
  ASSERT_TRUE(channel.listen());
  EXPECT_FALSE(InstanceChannel::forwardToRunning(uniqueTitle() + QStringLiteral(" other"), QDir::tempPath(),
                                                 {QStringLiteral("x.htm")}, 500));
}

TEST_F(ViewerInstances, SocketLeftByAViewerThatDiedIsTakenOver) {
  const QString title = uniqueTitle();
  // A bound socket file nobody listens on any more.
  const QByteArray path = QDir(QDir::tempPath()).filePath(InstanceChannel::serverName(title)).toLocal8Bit();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address is zero-initialised and the path must be shorter than sun_path, which leaves room
  // for the ending zero.
  ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);

  // Forwarding to the stale file fails, yet a new channel can still listen under the same name.
  EXPECT_FALSE(InstanceChannel::forwardToRunning(title, QDir::tempPath(), {QStringLiteral("x.htm")}, 500));
  InstanceChannel channel(title);
  EXPECT_TRUE(channel.listen());
}

/// The caller's end of "/NOTIFY:": collects every (code, lparam) pair sent to it.
class NotifyEndpoint {
 public:
  explicit NotifyEndpoint(quint32 number) {
    // Only the same user may connect. Any leftover server of this name is removed before
    // listening.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(toolNotifySocketName(number));
    m_listening = m_server.listen(toolNotifySocketName(number));
    QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
      while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // The bytes from every connection are added to one buffer, and pairs are only split out in
        // waitFor, so a pair arriving over two reads is still read whole.
        QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] { m_bytes += socket->readAll(); });
      }
    });
  }
  bool listening() const { return m_listening; }

  /// The pairs received so far, waiting (bounded) until there are at least count of them.
  std::vector<std::pair<quint32, quint32>> waitFor(std::size_t count) {
    const QDeadlineTimer deadline(kWaitMs);
    // Each pair is 8 bytes, two little-endian 32-bit values. Waiting stops at count times 8 bytes
    // or at the deadline.
    while (static_cast<std::size_t>(m_bytes.size()) < count * 8 && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    std::vector<std::pair<quint32, quint32>> pairs;
    // A trailing part of a pair shorter than 8 bytes is left out.
    for (qsizetype at = 0; at + 8 <= m_bytes.size(); at += 8) {
      pairs.emplace_back(qFromLittleEndian<quint32>(m_bytes.constData() + at),
                         qFromLittleEndian<quint32>(m_bytes.constData() + at + 4));
    }
    return pairs;
  }

 private:
  QLocalServer m_server;
  QByteArray m_bytes;
  bool m_listening = false;
};

TEST_F(ViewerInstances, NotifiesTheCallerOfStartAndClose) {
  // An offset plus the process id gives each run its own endpoint number.
  const quint32 number = 700000000u + static_cast<quint32>(::getpid());
  NotifyEndpoint endpoint(number);
  ASSERT_TRUE(endpoint.listening());

  ViewerSession session{ViewerSettings{}};
  // Blocking sends from this thread: run them on another one while the endpoint is served here.
  auto started = std::async(std::launch::async, [&] {
    session.start(QDir::tempPath(), {QStringLiteral("/NOTIFY:%1").arg(number)});
    return true;
  });
  EXPECT_TRUE(finish(started));
  EXPECT_EQ(session.notifyTarget(), number);
  auto closed = std::async(std::launch::async, [&] {
    session.notifyClosed();
    return true;
  });
  EXPECT_TRUE(finish(closed));

  const auto pairs = endpoint.waitFor(2);
  ASSERT_EQ(pairs.size(), 2u);
  // The start notice carries this process's id; the close notice carries 0.
  EXPECT_EQ(pairs[0], std::make_pair(kNotifyToolStarted, static_cast<quint32>(QCoreApplication::applicationPid())));
  EXPECT_EQ(pairs[1], std::make_pair(kNotifyToolClosed, 0u));
}

TEST_F(ViewerInstances, InvalidNotifyNumberNotifiesNobody) {
  ViewerSession session{ViewerSettings{}};
  session.start(QDir::tempPath(), {QStringLiteral("/NOTIFY:-5")});
  // A rejected /NOTIFY: number leaves the target at 0, and nothing is sent.
  EXPECT_EQ(session.notifyTarget(), 0u);
}

TEST_F(ViewerInstances, HomePageOnlyWhenTheLineNamesNone) {
  ViewerSettings settings;
  settings.homePage = "https://example.org/help";
  ViewerSession home{settings};
  QSignalSpy homePages(&home, &ViewerSession::pageRequested);
  // With no arguments, the settings' home page is shown, once.
  home.start(QDir::tempPath(), {});
  ASSERT_EQ(homePages.count(), 1);
  EXPECT_EQ(homePages.at(0).at(0).toUrl(), QUrl(QStringLiteral("https://example.org/help")));

  ViewerSession named{settings};
  QSignalSpy namedPages(&named, &ViewerSession::pageRequested);
  // A /U: page wins over the home page, and the home page is not requested as well.
  named.start(QStringLiteral("/srv"), {QStringLiteral("/U:/srv/a.htm")});
  ASSERT_EQ(namedPages.count(), 1);
  EXPECT_EQ(namedPages.at(0).at(0).toUrl(), QUrl::fromLocalFile(QStringLiteral("/srv/a.htm")));
}

TEST_F(ViewerInstances, BackgroundFromTheCommandLine) {
  ViewerSession session{ViewerSettings{}};
  // The default background is 0x707070 split into red, green and blue.
  EXPECT_EQ(session.background(), QColor(112, 112, 112));
  session.start(QDir::tempPath(), {QStringLiteral("/BKCOLOR:#FF8000")});
  // #FF8000 gives red 255, green 128, blue 0, so the number is read high byte red, low byte blue.
  EXPECT_EQ(session.background(), QColor(255, 128, 0));
}

TEST(ViewerPageUrl, PathsAddressesAndFragments) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The page file exists on disk before pageUrl is asked about it, and its name contains a blank.
  QFile file(folder.filePath(QStringLiteral("UI list.htm")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  // An address with a scheme is returned as the same URL, not made into a local path.
  EXPECT_EQ(ViewerSession::pageUrl(QStringLiteral("https://example.org/a b"), folder.path()),
            QUrl(QStringLiteral("https://example.org/a b")));
  EXPECT_EQ(ViewerSession::pageUrl(QStringLiteral("UI list.htm"), folder.path()),
            QUrl::fromLocalFile(folder.filePath(QStringLiteral("UI list.htm"))));
  QUrl withFragment = QUrl::fromLocalFile(folder.filePath(QStringLiteral("UI list.htm")));
  withFragment.setFragment(QStringLiteral("columns"));
  // The text after # becomes the URL fragment and is not part of the file name.
  EXPECT_EQ(ViewerSession::pageUrl(QStringLiteral("UI list.htm#columns"), folder.path()), withFragment);
}

}  // namespace
}  // namespace qvx
