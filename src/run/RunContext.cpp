/*
 * Implements the mailboxes through which workers hand text to the window, and the RunContext
 * helpers that route messages, status lines, notes and reports through them. Nothing is posted
 * when no window is set.
 */
#include "run/RunContext.h"

#include "platform/Messages.h"
#include "settings/Log.h"

#include <chrono>

namespace qvx {

namespace {
// How long a worker waits for the window to take a status line.
constexpr auto kStatusWait = std::chrono::milliseconds(3000);
}  // namespace

void StatusMailbox::post(MessageQueue* window, std::u16string line) {
  if (window == nullptr) return;
  // Held through the wait, so a second worker cannot overwrite the slot before the first line is
  // taken.
  std::lock_guard poster(m_posterLock);
  std::unique_lock slot(m_slotLock);
  m_text = std::move(line);
  // The slot is unlocked while posting so the window's take can proceed. If the line is taken
  // before the wait starts, the predicate is already true and no wait happens.
  slot.unlock();
  window->post(UM_STATUS_TEXT);
  slot.lock();
  // After 3 seconds the worker goes on, and an untaken line stays in the slot until the next post
  // overwrites it.
  m_taken.wait_for(slot, kStatusWait, [this] { return m_text.empty(); });
}

std::u16string StatusMailbox::take() {
  std::u16string text;
  {
    std::lock_guard slot(m_slotLock);
    text.swap(m_text);
  }
  m_taken.notify_all();
  return text;
}

std::u16string StatusMailbox::peek() {
  std::lock_guard slot(m_slotLock);
  return m_text;
}

void NoteQueue::post(MessageQueue* window, std::u16string note) {
  {
    std::lock_guard lock(m_lock);
    m_notes.push_back(std::move(note));
  }
  if (window != nullptr) window->post(UM_SHOW_NOTE, kShowNoteParam);
}

std::optional<std::u16string> NoteQueue::take() {
  std::lock_guard lock(m_lock);
  if (m_notes.empty()) return std::nullopt;
  std::u16string note = std::move(m_notes.front());
  m_notes.pop_front();
  return note;
}

void RunContext::post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (Window != nullptr) Window->post(message, wparam, lparam);
}

void RunContext::postStatus(std::u16string line) { Status.post(Window, std::move(line)); }

void RunContext::postNote(std::u16string note) { Notes.post(Window, std::move(note)); }

void RunContext::report(std::u16string text, bool alsoToSummary) {
  if (!Unattended.load()) {
    postNote(std::move(text));
    return;
  }
  // Logged before the move below, which hands the text away.
  LogMessage(Settings.ProjectFolder, text);
  if (alsoToSummary) postStatus(std::move(text));
}

}  // namespace qvx
