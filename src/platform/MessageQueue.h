#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace qvx {

/// One posted message: its number (see Messages.h) and two parameters.
struct Message {
    std::uint32_t message = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
    friend bool operator==(const Message&, const Message&) = default;
};

/// A thread-safe queue of posted messages. Any thread posts; the owner thread takes them in
/// posted order, either by draining when woken (a window schedules a drain from the wakeup
/// callback) or by waiting for the next one (a headless loop).
class MessageQueue {
public:
    /// Appends a message and wakes the owner. Never blocks on the owner.
    void post(std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
    /// Takes every waiting message, oldest first.
    std::vector<Message> drain();
    /// Takes the oldest message, or nothing when none waits.
    std::optional<Message> tryNext();
    /// Waits up to `timeout` for a message and takes it; nothing when the time ran out.
    std::optional<Message> waitNext(std::chrono::milliseconds timeout);
    /// Number of waiting messages.
    std::size_t pending() const;
    /// A callback run on the posting thread after every post (outside the queue's lock), for an
    /// owner that needs to be told, for example by scheduling a drain on its own thread.
    void setWakeup(std::function<void()> wakeup);

private:
    mutable std::mutex m_lock;
    std::condition_variable m_posted;
    std::deque<Message> m_messages;
    std::function<void()> m_wakeup;
};

}  // namespace qvx
