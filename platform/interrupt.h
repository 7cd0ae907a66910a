// The signals that end a run from outside (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE), headless
// and in the window alike. A caught signal is only noted; the run ends at its next wait point,
// where no file is half written, and the caller then closes the trace, says one line and ends
// by the same signal.
#pragma once

namespace sr {

// Catches the five signals (except one that the process was started to ignore).
void CatchEndingSignals();
// The signal caught so far; 0 for none.
int CaughtSignal();
// From now on every signal caught also writes a byte to `fd` (-1: to none), for a backend
// whose wait the system restarts after the signal (the window's event wait).
void WakeOnSignal(int fd);
// "SIGINT", "SIGTERM", "SIGHUP", "SIGQUIT", "SIGPIPE"; "a signal" for another.
const char* SignalName(int signal);
// Ends the process by `signal` with its default action; should that not end it, exits with
// status 128 + signal.
[[noreturn]] void EndBySignal(int signal);

}  // namespace sr
