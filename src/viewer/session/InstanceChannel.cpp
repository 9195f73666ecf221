#include "viewer/session/InstanceChannel.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QLocalServer>
#include <QLocalSocket>

namespace qvx {
namespace {

/// Largest forwarded message accepted; a command line is far smaller.
constexpr qsizetype kMaxMessage = 1 << 20;

/// True when the process at the other end of a connected socket runs as this user.
bool peerIsThisUser(const QLocalSocket& socket) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  const int fd = static_cast<int>(socket.socketDescriptor());
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  return credentials.uid == ::getuid();
}

QByteArray encodeMessage(const QString& workingFolder, const QStringList& args) {
  QByteArray body;
  QDataStream out(&body, QIODevice::WriteOnly);
  out << InstanceChannel::kForwardId << workingFolder << args;
  QByteArray message;
  QDataStream frame(&message, QIODevice::WriteOnly);
  frame << static_cast<quint32>(body.size());
  return message + body;
}

}  // namespace

InstanceChannel::InstanceChannel(const QString& title, QObject* parent)
    : QObject(parent), m_name(serverName(title)) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::serverName(const QString& title) {
  const QByteArray digest = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
  return QStringLiteral("quorvex-vistrel-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest));
}

bool InstanceChannel::forwardToRunning(const QString& title, const QString& workingFolder, const QStringList& args,
                                       int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(serverName(title));
  if (!socket.waitForConnected(timeoutMs)) return false;
  if (!peerIsThisUser(socket)) return false;
  if (!args.isEmpty()) {
    socket.write(encodeMessage(workingFolder, args));
    while (socket.bytesToWrite() > 0) {
      if (!socket.waitForBytesWritten(timeoutMs)) break;
    }
  }
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
  return true;
}

bool InstanceChannel::listen() {
  if (m_server) return m_server->isListening();
  // A viewer that started at the same moment may hold the name by now: it stays the running one.
  // This look is needed because listening with user-only access replaces a socket file that
  // exists, live or not, which would leave that viewer unreachable.
  {
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(1000)) {
      probe.abort();
      return false;
    }
  }
  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnections);
  if (m_server->listen(m_name)) return true;
  // Nobody answered on the name, so a socket file there was left by a viewer that ended abruptly.
  QLocalServer::removeServer(m_name);
  return m_server->listen(m_name);
}

bool InstanceChannel::isListening() const { return m_server && m_server->isListening(); }

void InstanceChannel::acceptConnections() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    if (!peerIsThisUser(*socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    m_pending.insert(socket, QByteArray());
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      readFrom(socket);
      m_pending.remove(socket);
      socket->deleteLater();
    });
    readFrom(socket);
  }
}

void InstanceChannel::readFrom(QLocalSocket* socket) {
  auto found = m_pending.find(socket);
  if (found == m_pending.end()) return;
  QByteArray& buffer = found.value();
  buffer += socket->readAll();
  if (buffer.size() < 4) return;
  quint32 size = 0;
  {
    QDataStream frame(buffer.left(4));
    frame >> size;
  }
  if (size > static_cast<quint32>(kMaxMessage)) {
    m_pending.remove(socket);
    socket->abort();
    return;
  }
  if (buffer.size() < 4 + static_cast<qsizetype>(size)) return;
  QDataStream in(buffer.mid(4, size));
  quint32 id = 0;
  QString workingFolder;
  QStringList args;
  in >> id >> workingFolder >> args;
  m_pending.remove(socket);
  if (in.status() == QDataStream::Ok && id == kForwardId) emit commandLineReceived(workingFolder, args);
}

}  // namespace qvx
