#pragma once
/// Receives the notifications of the configuration editor on a local socket that only this user
/// can reach, named "quorvex-notify-<process id>". Each notification is two 32-bit little-endian
/// integers, the code and a parameter; each becomes a UM_TOOL_NOTIFY in the message queue.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace qvx {

class MessageQueue;

class NotifyServer : public QObject {
  Q_OBJECT

 public:
  NotifyServer(MessageQueue& queue, QObject* parent = nullptr);
  ~NotifyServer() override;

  /// Starts listening; false when the socket could not be created.
  bool listen(long long processId);
  /// The socket name for a process id.
  static QString socketName(long long processId);
  QString name() const;

 private:
  void accept();
  void read(QLocalSocket* socket);

  MessageQueue& m_queue;
  QLocalServer* m_server;
  QHash<QLocalSocket*, QByteArray> m_pending;
};

}  // namespace qvx
