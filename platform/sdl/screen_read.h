// The window's picture as the window system holds it, read back from there (the X server),
// not from the program's own drawing: what a person at the screen sees.
#pragma once

#include "platform/sdl/sdl_platform.h"

struct SDL_Window;

namespace sr {

// False where the window system cannot be asked (not X11, or built without it).
bool ReadWindowFromScreen(SDL_Window* window, WindowPicture& out);

}  // namespace sr
