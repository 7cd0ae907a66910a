/*
 * Notes an ending signal in one variable that the program polls, and can later end the process by
 * that same signal.
 */
#include "platform/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

namespace sr {

namespace {

// A type that a signal handler may write; a later signal replaces the earlier one.
volatile std::sig_atomic_t caught = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void Note(int signal) { caught = signal; }

}  // namespace

void CatchEndingSignals() {
    for (int s : kEndingSignals) {
        struct sigaction old {};
        // Under nohup, for example, SIGHUP stays ignored.
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = &Note;
        sigemptyset(&sa.sa_mask);
        // A write the signal interrupts goes on: the run stops at its next wait point.
        sa.sa_flags = SA_RESTART;
        sigaction(s, &sa, nullptr);
    }
}

int CaughtSignal() { return caught; }

const char* SignalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

void EndBySignal(int signal) {
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(signal, &sa, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // A blocked signal would only stay pending after raise, and the process would go on to _exit.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

}  // namespace sr
