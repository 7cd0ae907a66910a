// A guard around the start of a renderer, for as long as it lives. The accelerated renderer's
// driver (OpenGL, Mesa's software rasteriser behind it) does not check all of its allocations:
// under a tight address-space limit (ulimit -v) it crashes while it starts, or its library
// fails to load and the X server refuses the context, which Xlib's default answer turns into
// an exit with the server's lines. Meanwhile:
// - a crash (SIGSEGV, SIGBUS, SIGABRT) ends the program with one line of its own and status 1,
//   on a stack of its own (the crash may come from a stack or heap that ran out), and so does
//   a driver that waits for ever (for threads it could not start) after 20 s;
// - an X error is noted instead of ending the program, and the renderer's start then fails
//   as any other (SDL says why);
// - what the driver writes on stderr meanwhile goes to /dev/null (Mesa's loader is asked to
//   keep quiet too, unless LIBGL_DEBUG says otherwise).
#pragma once

namespace sr {

class DriverGuard {
public:
    DriverGuard();
    ~DriverGuard();
    DriverGuard(const DriverGuard&) = delete;
    DriverGuard& operator=(const DriverGuard&) = delete;
    // True when the window system reported an error since the guard began or since the last
    // question; the next question starts afresh.
    bool TakeWindowSystemError();
};

}  // namespace sr
