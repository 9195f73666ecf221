/*
 * Accepts local connections, keeps each socket's unread bytes in m_pending until whole 8-byte
 * notifications are there, and posts each one to the shared message queue. listen must succeed
 * before any connection reaches accept. A socket's buffer lives from its first read until it
 * disconnects.
 */
#include "ui/NotifyServer.h"

#include "platform/MessageQueue.h"
#include "platform/Messages.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace qvx {

namespace {

constexpr qsizetype kNotificationSize = 8;

// Reads the four bytes highest first so the lowest byte comes first in memory: bytes 01 02 00 00
// give 0x0201, which is 513.
std::uint32_t littleEndian32(const char* bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

}  // namespace

NotifyServer::NotifyServer(MessageQueue& queue, QObject* parent)
    : QObject(parent), m_queue(queue), m_server(new QLocalServer(this)) {
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  connect(m_server, &QLocalServer::newConnection, this, &NotifyServer::accept);
}

NotifyServer::~NotifyServer() = default;

QString NotifyServer::socketName(long long processId) { return QStringLiteral("quorvex-notify-%1").arg(processId); }

QString NotifyServer::name() const { return m_server->serverName(); }

bool NotifyServer::listen(long long processId) {
  const QString name = socketName(processId);
  // A socket file left by an earlier process of the same id would block the name.
  QLocalServer::removeServer(name);
  return m_server->listen(name);
}

void NotifyServer::accept() {
  // Drains every pending connection, since one newConnection signal can stand for several. The
  // read at the end picks up bytes that arrived before the signals were connected.
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      // Reads once more before forgetting the socket so bytes that came with the disconnect are
      // still posted; a tail shorter than 8 bytes is dropped with the buffer.
      read(socket);
      m_pending.remove(socket);
      socket->deleteLater();
    });
    read(socket);
  }
}

void NotifyServer::read(QLocalSocket* socket) {
  QByteArray& pending = m_pending[socket];
  pending += socket->readAll();
  qsizetype at = 0;
  // Consumes whole notifications only: with 13 bytes buffered one notification is posted, and the
  // last 5 bytes wait for more data.
  for (; pending.size() - at >= kNotificationSize; at += kNotificationSize) {
    const std::uint32_t code = littleEndian32(pending.constData() + at);
    const auto parameter = static_cast<std::int32_t>(littleEndian32(pending.constData() + at + 4));
    m_queue.post(UM_TOOL_NOTIFY, code, parameter);
  }
  pending.remove(0, at);
}

}  // namespace qvx
