/*
 * Connects once to a named local socket and writes fixed 8-byte messages to it. The constructor
 * tries the connection, waiting at most 2 seconds; if it fails, each send returns false without
 * writing. The destructor flushes and disconnects only while still connected.
 */
#include "editor/window/Notifier.h"

namespace qvx {

Notifier::Notifier(std::uint64_t number)
{
    m_socket.connectToServer(endpointName(number), QIODevice::WriteOnly);
    m_socket.waitForConnected(2000);
}

Notifier::~Notifier()
{
    if (m_socket.state() == QLocalSocket::ConnectedState) {
        m_socket.flush();
        m_socket.disconnectFromServer();
    }
}

QString Notifier::endpointName(std::uint64_t number)
{
    // The number is appended in decimal to a fixed prefix.
    return QStringLiteral("quorvex-notify-%1").arg(number);
}

bool Notifier::send(std::int32_t code, std::int32_t lparam)
{
    if (m_socket.state() != QLocalSocket::ConnectedState)
        return false;
    char message[8];
    for (int i = 0; i < 4; ++i) {
        // Least significant byte first: code 0x01020304 is sent as 04 03 02 01, followed by lparam
        // in the same order.
        message[i] = static_cast<char>((static_cast<std::uint32_t>(code) >> (8 * i)) & 0xFF);
        message[4 + i] = static_cast<char>((static_cast<std::uint32_t>(lparam) >> (8 * i)) & 0xFF);
    }
    if (m_socket.write(message, sizeof message) != sizeof message)
        return false;
    // Succeeds if the bytes were written within 2 seconds or nothing is left pending.
    return m_socket.waitForBytesWritten(2000) || m_socket.bytesToWrite() == 0;
}

} // namespace qvx
