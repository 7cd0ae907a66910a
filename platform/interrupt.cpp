#include "platform/interrupt.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace sr {

namespace {

// A type that a signal handler may write; a later signal replaces the earlier one.
volatile std::sig_atomic_t caught = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

volatile std::sig_atomic_t wakeFd = -1;

extern "C" void Note(int signal) {
    caught = signal;
    if (wakeFd >= 0) {
        const int saved = errno;
        const char byte = 1;
        if (write(wakeFd, &byte, 1) < 0) {
            // A full pipe already holds a wake-up.
        }
        errno = saved;
    }
}

}  // namespace

void CatchEndingSignals() {
    for (int s : kEndingSignals) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = &Note;
        sigemptyset(&sa.sa_mask);
        // Not restarted: a write or an open that waits (a pipe nobody reads, a FIFO nobody
        // opens) returns, and the run stops; elsewhere it stops at its next wait point.
        sa.sa_flags = 0;
        sigaction(s, &sa, nullptr);
    }
}

int CaughtSignal() {
    return caught;
}

void WakeOnSignal(int fd) {
    wakeFd = fd;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        case SIGQUIT:
            return "SIGQUIT";
        case SIGPIPE:
            return "SIGPIPE";
        default:
            return "a signal";
    }
}

void EndBySignal(int signal) {
    // Nothing went wrong inside: a signal whose default leaves a core (SIGQUIT) leaves none.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(signal, &sa, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

}  // namespace sr
