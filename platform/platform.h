// The outside world as the program sees it: a clock, a display, key presses, a tone generator
// and a place for screenshots. A backend implements `Platform`; what every backend would
// otherwise repeat (the 60 Hz frame grid, the same-picture check, the palette expansion, the
// key script) lives in the core beside this header (session.h, presenter.h, key_script.h).
//
// Backends: platform/sdl (desktop window), platform/headless (virtual time, no window); a
// browser backend implements the same calls. The core never waits anywhere else than
// through `Platform::WaitUntil`, so a backend whose waits must return to a host (the
// browser's event loop) can yield there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/frame.h"

namespace sr {

// One key press as the keyboard delivers it.
struct KeyPress {
    // Ordinary key: its code page 437 character (Enter 13, Esc 27, Backspace 8, Tab 9,
    // Ctrl+letter 1..26). Key without a character: code 0 and the PC scan code (platform/keys.h).
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    std::string token;  // how a key script names it (for the trace); may be empty
};

struct PlatformEvent {
    enum class Kind { None, Key, Shot, Quit };
    Kind kind = Kind::None;
    KeyPress key;        // Kind::Key
    std::string path;    // Kind::Shot: where the screenshot goes
    std::string region;  // Kind::Shot: the region of the page it shows (empty: all of it)
    // Kind::Shot: asked for by the person at the keyboard (PrintScreen in the window), not by
    // the key script.
    bool byUser = false;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Program time in seconds since the start.
    virtual double Now() = 0;
    // The next event from outside (a key typed, the window closed, a screenshot asked for)
    // that has arrived by Now(); Kind::None when there is none. Key-script events do not
    // come from here: the core feeds them.
    virtual PlatformEvent Poll() = 0;
    // Waits until Now() >= t. A real clock may return earlier when a new event arrives from
    // outside (the caller loops); events already waiting for Poll do not cut the wait short.
    // On a real clock t may be infinity: the wait then lasts until the next event.
    virtual void WaitUntil(double t) = 0;
    // Shows a finished frame (its rgba filled unless the backend takes the attributes alone).
    // Called only when the picture changed, at most once per slot of the 60 Hz grid. The
    // frame's memory stays valid until the next Show.
    virtual void Show(const Frame& frame) = 0;
    // Square-wave tone of hz for the given seconds, queued behind the tones before it; never
    // waits.
    virtual void QueueTone(int hz, double seconds) = 0;
    // Saves the frame as a screenshot under `name` (a file on the desktop, a download in the
    // browser); the core hands it the picture last shown. False, with one line naming the name and
    // the cause in *error, when it cannot.
    virtual bool SaveFrame(const Frame& frame, const std::string& name, std::string* error) = 0;
    // A screenshot the person at the keyboard asked for, under `name` or, where another
    // program took that name meanwhile (a second window in the same folder), under the next
    // free one, which `name` then holds. A backend whose shots cannot meet (downloads) saves
    // it as any other.
    virtual bool SaveNewFrame(const Frame& frame, std::string& name, std::string* error) {
        return SaveFrame(frame, name, error);
    }
    // True for a backend that saves SVG screenshots (SaveSvg).
    virtual bool SavesSvg() const { return false; }
    // Saves a screenshot that is an SVG document under `name`, as SaveFrame does a picture.
    virtual bool SaveSvg(const std::string& svg, const std::string& name, std::string* error) {
        (void)svg;
        *error = "cannot write screenshot " + name + ": this platform writes no SVG";
        return false;
    }
    // An SVG screenshot the person asked for, named as SaveNewFrame names a picture.
    virtual bool SaveNewSvg(const std::string& svg, std::string& name, std::string* error) {
        return SaveSvg(svg, name, error);
    }

    // A virtual clock moves only when the program waits, and nothing arrives from outside
    // meanwhile: a wait is a jump to its end, and a zero pause advances one frame (1/60 s).
    virtual bool VirtualClock() const { return false; }
    // False for a backend that shows nothing (no frames are prepared for it).
    virtual bool Displays() const { return true; }
    // False for a backend that puts the colours on the attributes itself (the browser's
    // graphics processor): the frames it is shown carry no rgba.
    virtual bool WantsColours() const { return true; }
};

// The text screen the program was started from, used before the canvas is open: where the
// start-up reports its one failure and waits for a key.
class TextScreen {
public:
    virtual ~TextScreen() = default;
    virtual void Beep() = 0;
    virtual void WriteLine(std::string_view utf8) = 0;
    // Waits for one key; returns at once where no keyboard is attached to the text screen.
    virtual void WaitForKey() = 0;
};

}  // namespace sr
