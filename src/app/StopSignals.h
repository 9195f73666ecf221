#pragma once
/// SIGINT and SIGTERM during an unattended run: the first one sets the run's stop request, so
/// the run ends at its next check and the program ends as after any run; a second one ends the
/// program at once (the signal's default action).

#include <atomic>

namespace qvx {

/// Catches SIGINT and SIGTERM: the handler only stores the signal number and sets
/// `stopRequest`, both lock-free atomics. Each handler is good for one signal; the caller puts
/// the default actions back (releaseStopSignals) once it has seen the first.
void catchStopSignals(std::atomic<bool>& stopRequest);
/// The signal caught so far (SIGINT or SIGTERM), 0 when none.
int caughtStopSignal();
/// Puts the default actions of SIGINT and SIGTERM back.
void releaseStopSignals();
/// "SIGINT", "SIGTERM", or "a signal" for another number.
const char* stopSignalName(int signal);

}  // namespace qvx
