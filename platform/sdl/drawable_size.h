// The size a window really has on the screen. SDL keeps its own idea of it, which goes wrong
// when the window system does not do what SDL asked (full screen on an X server without a
// window manager: SDL takes the screen's size, the window stays as it was).
#pragma once

struct SDL_Window;

namespace sr {

// The window's size in pixels as the window system has it; SDL's own idea where the window
// system cannot be asked.
void RealWindowSize(SDL_Window* window, int* w, int* h);

}  // namespace sr
