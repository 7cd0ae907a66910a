// The desktop window: the canvas scaled by a whole factor, the keyboard and the tones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace sr {

struct WindowOptions {
    int scale = 0;  // 0 = the largest whole factor that fits the screen with room to spare
    bool fullscreen = false;
    bool mute = false;
    int shotScale = 1;                   // PNG screenshots enlarged this many times by whole pixels
    std::string title = "stromrichter";  // UTF-8
};

// Opens the window. On failure returns nullptr and sets *error to one line naming the cause
// (no display, window cannot be created, no renderer).
std::unique_ptr<Platform> MakeSdlPlatform(const WindowOptions& options, std::string* error);

// What the window shows: the drawable's real size and its pixels, 3 bytes R, G, B each.
struct WindowPicture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
};

// The window behind a platform of MakeSdlPlatform, as the tests drive it.
class WindowProbe {
public:
    virtual ~WindowProbe() = default;
    // Resizes the window, as a window manager or the user would.
    virtual void Resize(int w, int h) = 0;
    // Alt+Enter.
    virtual void ToggleFullscreen() = 0;
    virtual bool Fullscreen() const = 0;
    // The window drawn again from the frame last shown, and read back.
    virtual bool Read(WindowPicture& out) = 0;
    // The window as it stands, read back without drawing it again.
    virtual bool ReadAsShown(WindowPicture& out) = 0;
    // The window as the window system holds it (false where it cannot be asked).
    virtual bool ReadFromScreen(WindowPicture& out) = 0;
    // The window's size as the window system has it.
    virtual void RealSize(int* w, int* h) = 0;
    // The renderer in use ("software", "opengl", ...).
    virtual std::string RendererName() const = 0;
};
WindowProbe* ProbeWindow(Platform& window);

}  // namespace sr
