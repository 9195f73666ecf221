/*
 * Tells a caller, found by the number it gave, that the viewer started or closed:
 * sendToolNotification connects to the socket named by toolNotifySocketName and writes one 8-byte
 * message.
 */
#include "viewer/session/ToolNotifier.h"

#include <QLocalSocket>
#include <QtEndian>

namespace qvx {

QString toolNotifySocketName(quint32 target) { return QStringLiteral("quorvex-notify-%1").arg(target); }

bool sendToolNotification(quint32 target, quint32 code, quint32 lparam, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(toolNotifySocketName(target));
  if (!socket.waitForConnected(timeoutMs)) return false;
  char message[8];
  // Code 300 goes out as the bytes 2C 01 00 00; lparam fills bytes 4 to 7.
  qToLittleEndian<quint32>(code, message);
  qToLittleEndian<quint32>(lparam, message + 4);
  if (socket.write(message, sizeof message) != static_cast<qint64>(sizeof message)) return false;
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
  }
  socket.disconnectFromServer();
  return true;
}

}  // namespace qvx
