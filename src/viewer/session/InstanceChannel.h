#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace qvx {

/// Keeps one viewer per window title and user: the running viewer listens on a local socket
/// readable by its user only, named from the title and the user id; a later start finds it,
/// hands it its command line and ends.
class InstanceChannel : public QObject {
  Q_OBJECT
 public:
  /// Identifies a forwarded command line on the wire.
  static constexpr quint32 kForwardId = 123;

  explicit InstanceChannel(const QString& title, QObject* parent = nullptr);
  ~InstanceChannel() override;

  /// Local socket name for a title: "quorvex-vistrel-<uid>-<digest of the title>".
  static QString serverName(const QString& title);

  /// When a viewer with this title runs, hands it the command line (working folder and the
  /// arguments after the program name; nothing is sent when there are no arguments) and returns
  /// true; false when none runs (or the one found belongs to another user).
  static bool forwardToRunning(const QString& title, const QString& workingFolder, const QStringList& args,
                               int timeoutMs = 3000);

  /// Starts listening as the running viewer; a socket left behind by a viewer that ended without
  /// closing it is removed first. False when another viewer of the title answers on the name
  /// (it started meanwhile and stays the running one) or the socket cannot be created.
  bool listen();

  /// True while listening.
  bool isListening() const;

 signals:
  /// A later start forwarded this command line.
  void commandLineReceived(const QString& workingFolder, const QStringList& args);

 private:
  void acceptConnections();
  void readFrom(QLocalSocket* socket);

  QString m_name;
  QLocalServer* m_server = nullptr;
  QHash<QLocalSocket*, QByteArray> m_pending;
};

}  // namespace qvx
