// The outside world as the program sees it: a clock, a display, key presses and a tone
// generator. Backends: platform/sdl (desktop window) and platform/headless (virtual time,
// key script, shots, trace). The core never waits anywhere else than through this interface.
#pragma once

#include <cstdint>
#include <string>

namespace sr {

class Canvas;

// One key press as the keyboard delivers it.
struct KeyPress {
    // Ordinary key: its code page 437 character (Enter 13, Esc 27, Backspace 8, Tab 9,
    // Ctrl+letter 1..26). Key without a character: code 0 and the PC scan code.
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    std::string token;   // how a key script names it (for the trace); may be empty
};

struct PlatformEvent {
    enum class Kind { None, Key, Shot, Quit };
    Kind kind = Kind::None;
    KeyPress key;        // Kind::Key
    std::string path;    // Kind::Shot: where the screenshot goes
};

class Platform {
public:
    virtual ~Platform() = default;

    // Program time in seconds since the start.
    virtual double Now() = 0;
    // Next event that has arrived by Now(); Kind::None when there is none.
    virtual PlatformEvent Poll() = 0;
    // Blocks (or, headless, advances virtual time) until Now() >= t. May return early when an
    // event arrives; the caller loops.
    virtual void WaitUntil(double t) = 0;
    // A zero pause or an empty key poll: present, then wait to the next slot of the 60 Hz
    // frame grid (headless: one frame of virtual time).
    virtual void WaitFrame() = 0;
    // Shows the canvas if the frame grid allows it and the picture changed since the last
    // present. Called at wait points.
    virtual void Present(const Canvas& canvas) = 0;
    // Square-wave tone, queued; never waits.
    virtual void QueueTone(int hz, double seconds) = 0;
    // True when the key script (headless) is used up and the run should end at the next
    // wait point.
    virtual bool Finished() { return false; }
};

}  // namespace sr
