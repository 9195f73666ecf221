#pragma once

#include <cstdint>

namespace qvx {

// Numbers of the messages posted to the main window (they keep the numbers of the window
// messages they stand for, so logs and tools agree on them).

inline constexpr std::uint32_t kUserMessageBase = 0x0400;  ///< first private window message
inline constexpr std::uint32_t kAppMessageBase = 0x8000;   ///< first application message

/// Refresh controls, summary and charts. No parameters.
inline constexpr std::uint32_t UM_REFRESH_STATE = kUserMessageBase + 33;  // 1057
/// The analysis worker has ended; perform the when-done action.
inline constexpr std::uint32_t UM_ANALYSIS_DONE = kUserMessageBase + 34;  // 1058
/// The window is initialised; start the progress timer.
inline constexpr std::uint32_t UM_WINDOW_READY = kUserMessageBase + 35;  // 1059
/// A note waits in the note text (wparam kShowNoteParam).
inline constexpr std::uint32_t UM_SHOW_NOTE = kUserMessageBase + 36;  // 1060
/// A status line waits in the status mailbox.
inline constexpr std::uint32_t UM_STATUS_TEXT = kUserMessageBase + 37;  // 1061
/// The file-list worker has ended.
inline constexpr std::uint32_t UM_FILE_LIST_DONE = kUserMessageBase + 39;  // 1063
/// Results-list update: wparam one of the kListUpdate codes, lparam the row index.
inline constexpr std::uint32_t UM_LIST_UPDATE = kUserMessageBase + 50;  // 1074
/// Overall progress bar position: wparam the position.
inline constexpr std::uint32_t PBM_SETPOS = kUserMessageBase + 2;  // 0x402
/// Notification from a tool started by the program: wparam one of the kToolNotify codes.
inline constexpr std::uint32_t UM_TOOL_NOTIFY = kAppMessageBase + 7;  // 0x8007

inline constexpr std::uintptr_t kShowNoteParam = 64;

inline constexpr std::uintptr_t kListUpdateRowAnalysed = 1;
inline constexpr std::uintptr_t kListUpdateFileUnreadable = 2;
inline constexpr std::uintptr_t kListUpdateAddRow = 3;

inline constexpr std::uintptr_t kToolNotifyStarted = 300;
inline constexpr std::uintptr_t kToolNotifySaved = 317;
inline constexpr std::uintptr_t kToolNotifyCancelled = 319;
inline constexpr std::uintptr_t kToolNotifyClosing = 390;

static_assert(UM_REFRESH_STATE == 1057 && UM_ANALYSIS_DONE == 1058 && UM_WINDOW_READY == 1059);
static_assert(UM_SHOW_NOTE == 1060 && UM_STATUS_TEXT == 1061 && UM_FILE_LIST_DONE == 1063);
static_assert(UM_LIST_UPDATE == 1074 && PBM_SETPOS == 1026 && UM_TOOL_NOTIFY == 0x8007);

}  // namespace qvx
