// The browser: the canvas of the page, its keyboard and on-screen keys, Web Audio tones and
// screenshots as downloads. Built with emscripten (ASYNCIFY: the program's waits yield to the
// browser, so its blocking loops stay as they are).
#pragma once

#include <memory>

#include "platform/platform.h"

namespace sr {

std::unique_ptr<Platform> MakeWebPlatform();

}  // namespace sr
