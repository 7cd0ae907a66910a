// The browser: the canvas of the page, its keyboard and on-screen keys, Web Audio tones and
// screenshots as downloads. Built with emscripten (ASYNCIFY: the program's waits yield to the
// browser, so its blocking loops stay as they are).
#pragma once

#include <memory>

#include "platform/platform.h"

namespace sr {

std::unique_ptr<Platform> MakeWebPlatform();

// The page as the text screen of the start-up: its lines appear under the canvas.
class PageTextScreen final : public TextScreen {
public:
    void Beep() override;
    void WriteLine(std::string_view utf8) override;
    // The page has no keyboard before the program runs: returns at once.
    void WaitForKey() override {}
};

}  // namespace sr
