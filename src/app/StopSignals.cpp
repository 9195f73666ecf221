/*
 * Installs one handler for SIGINT and SIGTERM that records the signal number and raises a caller's
 * stop flag, through two file-level atomics the handler may touch. catchStopSignals must run
 * before caughtStopSignal can report anything. releaseStopSignals puts the default actions back
 * and then detaches the flag, so a later signal takes the default action instead of reaching the
 * handler.
 */
#include "app/StopSignals.h"

#include <csignal>

namespace qvx {

namespace {

std::atomic<int> g_caught{0};
// catchStopSignals stores the address before it installs the handlers, and releaseStopSignals
// clears it only after removing them.
std::atomic<std::atomic<bool>*> g_stopRequest{nullptr};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<std::atomic<bool>*>::is_always_lock_free,
              "a signal handler may only store to lock-free atomics");

extern "C" void onStopSignal(int signal) {
  g_caught.store(signal);
  if (std::atomic<bool>* stop = g_stopRequest.load()) stop->store(true);
}

// An empty sa_mask blocks no extra signals while the handler runs.
void setAction(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void catchStopSignals(std::atomic<bool>& stopRequest) {
  g_stopRequest.store(&stopRequest);
  // SA_RESETHAND: the same signal again finds the default action and ends the program.
  for (const int signal : {SIGINT, SIGTERM}) setAction(signal, onStopSignal, SA_RESTART | SA_RESETHAND);
}

int caughtStopSignal() { return g_caught.load(); }

void releaseStopSignals() {
  for (const int signal : {SIGINT, SIGTERM}) setAction(signal, SIG_DFL, 0);
  g_stopRequest.store(nullptr);
}

const char* stopSignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
  }
}

}  // namespace qvx
