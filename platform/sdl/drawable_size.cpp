#include "platform/sdl/drawable_size.h"

#include <SDL.h>
#ifdef STROMRICHTER_HAVE_X11
#include <SDL_syswm.h>
#endif

namespace sr {

void RealWindowSize(SDL_Window* window, int* w, int* h) {
    SDL_GetWindowSizeInPixels(window, w, h);
#ifdef STROMRICHTER_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // What the X server has once it has carried out everything asked so far.
    XSync(info.info.x11.display, False);
    XWindowAttributes a{};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) && a.width > 0 &&
        a.height > 0) {
        *w = a.width;
        *h = a.height;
    }
#endif
}

}  // namespace sr
