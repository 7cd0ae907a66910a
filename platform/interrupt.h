// The signals that end a headless run from outside (SIGINT, SIGTERM, SIGHUP). A caught
// signal is only noted; the run ends at its next wait point, where no file is half written,
// and the caller then closes the trace, says one line and ends by the same signal.
#pragma once

namespace sr {

// Catches the three signals (except one that the process was started to ignore).
void CatchEndingSignals();
// The signal caught so far; 0 for none.
int CaughtSignal();
// "SIGINT", "SIGTERM", "SIGHUP"; "a signal" for another.
const char* SignalName(int signal);
// Ends the process by `signal` with its default action; should that not end it, exits with
// status 128 + signal.
[[noreturn]] void EndBySignal(int signal);

}  // namespace sr
