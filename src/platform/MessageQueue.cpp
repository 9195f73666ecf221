/*
 * Implements MessageQueue. One mutex guards the deque and the wakeup callback, a condition
 * variable wakes waitNext, and post both notifies that variable and runs the callback.
 */
#include "platform/MessageQueue.h"

namespace qvx {

void MessageQueue::post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
{
    std::function<void()> wakeup;
    {
        std::lock_guard guard(m_lock);
        m_messages.push_back(Message{message, wparam, lparam});
        // The callback is copied under the lock and run after the lock is released, so a callback
        // that calls drain or post on this queue does not deadlock.
        wakeup = m_wakeup;
    }
    m_posted.notify_all();
    if (wakeup)
        wakeup();
}

std::vector<Message> MessageQueue::drain()
{
    std::lock_guard guard(m_lock);
    // Copying and clearing happen in one locked step, so a message posted at the same time lands
    // either in this batch or in the next, never in both.
    std::vector<Message> out(m_messages.begin(), m_messages.end());
    m_messages.clear();
    return out;
}

std::optional<Message> MessageQueue::tryNext()
{
    std::lock_guard guard(m_lock);
    if (m_messages.empty())
        return std::nullopt;
    const Message m = m_messages.front();
    m_messages.pop_front();
    return m;
}

std::optional<Message> MessageQueue::waitNext(std::chrono::milliseconds timeout)
{
    std::unique_lock guard(m_lock);
    // The predicate covers messages posted before the wait began as well as spurious wakeups.
    // False means the timeout passed with the queue still empty.
    if (!m_posted.wait_for(guard, timeout, [this] { return !m_messages.empty(); }))
        return std::nullopt;
    const Message m = m_messages.front();
    m_messages.pop_front();
    return m;
}

std::size_t MessageQueue::pending() const
{
    std::lock_guard guard(m_lock);
    return m_messages.size();
}

void MessageQueue::setWakeup(std::function<void()> wakeup)
{
    std::lock_guard guard(m_lock);
    m_wakeup = std::move(wakeup);
}

}  // namespace qvx
