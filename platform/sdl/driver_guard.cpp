#include "platform/sdl/driver_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#ifdef STROMRICHTER_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace sr {

namespace {

constexpr char kCrashed[] =
    "stromrichter: window cannot be created: the graphics driver crashed while the renderer "
    "started (the OpenGL driver does under a tight memory limit, ulimit -v; the software "
    "renderer needs less: unset SDL_RENDER_DRIVER)\n";

constexpr char kHung[] =
    "stromrichter: window cannot be created: the graphics driver did not answer while the "
    "renderer started (the OpenGL driver waits for threads it could not start under a tight "
    "memory limit, ulimit -v; the software renderer needs less: unset SDL_RENDER_DRIVER)\n";
// A renderer starts within a second; one that has not after this long never will.
constexpr unsigned kAnswerSeconds = 20;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGABRT};
struct sigaction previousAlarm;
struct sigaction previous[sizeof kCrashSignals / sizeof kCrashSignals[0]];
stack_t previousStack;
// The stack the crash handler runs on (the program's own may be what ran out).
alignas(16) char crashStack[64 * 1024];

// Where the program's stderr went before the guard sent the driver's to /dev/null.
int userStderr = -1;

extern "C" void OnCrash(int) {
    if (write(userStderr >= 0 ? userStderr : STDERR_FILENO, kCrashed, sizeof kCrashed - 1) < 0) {
        // Nothing left to tell it with.
    }
    _exit(1);
}

extern "C" void OnHang(int) {
    if (write(userStderr >= 0 ? userStderr : STDERR_FILENO, kHung, sizeof kHung - 1) < 0) {
        // Nothing left to tell it with.
    }
    _exit(1);
}

#ifdef STROMRICHTER_HAVE_X11
using XErrorHandlerFunction = int (*)(Display*, XErrorEvent*);
XErrorHandlerFunction previousX = nullptr;
bool xError = false;

int NoteXError(Display*, XErrorEvent*) {
    xError = true;
    return 0;
}
#endif

}  // namespace

DriverGuard::DriverGuard() {
    // What the driver says on its way (Mesa's loader, the C library's report of a heap it
    // found damaged) is not the program's: the program says in its own line what failed.
    setenv("LIBGL_DEBUG", "quiet", 0);
    userStderr = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (userStderr >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
    stack_t stack{};
    stack.ss_sp = crashStack;
    stack.ss_size = sizeof crashStack;
    sigaltstack(&stack, &previousStack);
    for (std::size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i) {
        struct sigaction sa {};
        sa.sa_handler = &OnCrash;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_ONSTACK;
        sigaction(kCrashSignals[i], &sa, &previous[i]);
    }
    struct sigaction sa {};
    sa.sa_handler = &OnHang;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_ONSTACK;
    sigaction(SIGALRM, &sa, &previousAlarm);
    alarm(kAnswerSeconds);
#ifdef STROMRICHTER_HAVE_X11
    xError = false;
    previousX = XSetErrorHandler(&NoteXError);
#endif
}

DriverGuard::~DriverGuard() {
#ifdef STROMRICHTER_HAVE_X11
    XSetErrorHandler(previousX);
#endif
    alarm(0);
    sigaction(SIGALRM, &previousAlarm, nullptr);
    for (std::size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
        sigaction(kCrashSignals[i], &previous[i], nullptr);
    sigaltstack(&previousStack, nullptr);
    if (userStderr >= 0) {
        dup2(userStderr, STDERR_FILENO);
        close(userStderr);
        userStderr = -1;
    }
}

bool DriverGuard::TakeWindowSystemError() {
#ifdef STROMRICHTER_HAVE_X11
    const bool had = xError;
    xError = false;
    return had;
#else
    return false;
#endif
}

}  // namespace sr
