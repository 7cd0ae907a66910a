// The desktop window: the canvas scaled by a whole factor, the keyboard and the tones.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace sr {

struct WindowOptions {
    int scale = 0;             // 0 = the largest whole factor that fits the screen with room to spare
    bool fullscreen = false;
    bool mute = false;
};

// Opens the window. On failure returns nullptr and sets *error to one line naming the cause
// (no display, window cannot be created).
std::unique_ptr<Platform> MakeSdlPlatform(const WindowOptions& options, std::string* error);

}  // namespace sr
