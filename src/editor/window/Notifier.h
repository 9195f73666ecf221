#pragma once

#include <QLocalSocket>

#include <cstdint>

namespace qvx {

/// Sends (code, lparam) notifications to the calling program's local socket
/// "quorvex-notify-<number>", each as two 32-bit little-endian integers.
class Notifier {
public:
    /// Connects to the endpoint with the given number; a caller that does not
    /// listen is simply not told anything.
    explicit Notifier(std::uint64_t number);
    ~Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    /// Sends one message; false when the caller cannot be reached.
    bool send(std::int32_t code, std::int32_t lparam = 0);

    static QString endpointName(std::uint64_t number);

private:
    QLocalSocket m_socket;
};

} // namespace qvx
