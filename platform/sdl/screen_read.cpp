/*
 * Asks the X server for the window's current size and pixels, then unpacks each pixel by the
 * image's colour masks into tightly packed RGB bytes, top row first; without X11 it just reports
 * false.
 */
#include "platform/sdl/screen_read.h"

#include <SDL.h>
#ifdef STROMRICHTER_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#endif

namespace sr {

bool ReadWindowFromScreen(SDL_Window* window, WindowPicture& out) {
#ifdef STROMRICHTER_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    // Waits until the server has carried out the drawing requested so far, so that the size and
    // pixels read next include it.
    XSync(display, False);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, info.info.x11.window, &a) || a.width <= 0 || a.height <= 0)
        return false;
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) return false;
    // Each channel where the visual's mask puts it.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        // A zero mask has no lowest set bit, so the loop below would never end.
        if (mask == 0) return std::uint8_t{0};
        while (!(mask & 1)) {
            mask >>= 1;
            pixel >>= 1;
        }
        // Stretches the channel to 0..255, rounding down: with mask 0xF800, shifted to 31, a value
        // of 16 gives 16 * 255 / 31 = 131.
        return static_cast<std::uint8_t>((pixel & mask) * 255 / mask);
    };
    // Every failure returns before this point, leaving out unchanged.
    out.w = a.width;
    out.h = a.height;
    out.rgb.assign(static_cast<std::size_t>(out.w) * out.h * 3, 0);
    std::uint8_t* p = out.rgb.data();
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x, p += 3) {
            const unsigned long pixel = XGetPixel(image, x, y);
            p[0] = channel(pixel, image->red_mask);
            p[1] = channel(pixel, image->green_mask);
            p[2] = channel(pixel, image->blue_mask);
        }
    XDestroyImage(image);
    return true;
#else
    (void)window;
    (void)out;
    return false;
#endif
}

}  // namespace sr
