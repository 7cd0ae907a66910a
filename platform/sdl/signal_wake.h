// Wakes the window's event wait when a signal that ends the run is caught (see interrupt.h):
// the system restarts that wait after the signal's handler, so the window would otherwise
// see the signal only at its next event, on a quiet page never.
#pragma once

#include <atomic>

struct SDL_Thread;

namespace sr {

class SignalWake {
public:
    // Starts a small thread that puts a quit event into SDL's queue for every signal that
    // ends the run; false (and nothing started) when it cannot.
    bool Start();
    // Ends the thread (before SDL is shut down); the destructor does it too.
    void Stop();
    ~SignalWake() { Stop(); }

private:
    static int Run(void* self);

    int fds_[2] = {-1, -1};
    SDL_Thread* thread_ = nullptr;
    std::atomic<bool> stop_{false};
};

}  // namespace sr
