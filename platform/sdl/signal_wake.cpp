/*
 * Carries a caught signal over a pipe to a thread, which turns it into SDL's quit event. Start
 * hands the pipe's write end to WakeOnSignal, Run blocks in a read on the other end, and Stop uses
 * the same pipe to end the thread.
 */
#include "platform/sdl/signal_wake.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/interrupt.h"

namespace sr {

bool SignalWake::Start() {
    if (pipe2(fds_, O_CLOEXEC) != 0) return false;
    thread_ = SDL_CreateThread(&SignalWake::Run, "signal wake", this);
    if (!thread_) {
        close(fds_[0]);
        close(fds_[1]);
        fds_[0] = fds_[1] = -1;
        return false;
    }
    WakeOnSignal(fds_[1]);
    return true;
}

void SignalWake::Stop() {
    if (!thread_) return;
    WakeOnSignal(-1);
    // Set before the byte is written, so the read that this byte ends finds it set and Run
    // returns.
    stop_ = true;
    const char byte = 0;
    while (write(fds_[1], &byte, 1) < 0 && errno == EINTR) {
    }
    SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
    close(fds_[0]);
    close(fds_[1]);
    fds_[0] = fds_[1] = -1;
}

int SignalWake::Run(void* self) {
    auto& wake = *static_cast<SignalWake*>(self);
    char byte = 0;
    while (true) {
        const ssize_t n = read(wake.fds_[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || wake.stop_) return 0;
        if (CaughtSignal()) {
            // SDL's queue takes events from any thread and wakes the window's wait for them.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
}

}  // namespace sr
