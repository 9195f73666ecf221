#pragma once

#include <QString>
#include <QtGlobal>

namespace qvx {

/// Notification codes the viewer sends to the program that started it.
inline constexpr quint32 kNotifyToolStarted = 300;
inline constexpr quint32 kNotifyToolClosed = 390;

/// Local socket name of the caller that gave "/NOTIFY:<number>": "quorvex-notify-<number>".
QString toolNotifySocketName(quint32 target);

/// Sends one notification (code, lparam) to the caller's socket as two 32-bit little-endian
/// integers. False when nobody listens there or the bytes could not be written in time.
bool sendToolNotification(quint32 target, quint32 code, quint32 lparam, int timeoutMs = 1000);

}  // namespace qvx
