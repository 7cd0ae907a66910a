// One run of the program on a platform: the backend, the key-script feed and the presenter,
// behind the few calls the keyboard/sound runtime makes at its wait points. Shared by every
// backend, so that the backends keep only what is their own (a window, a clock, a file).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/platform.h"
#include "platform/presenter.h"

namespace sr {

// True for the name of an SVG screenshot (".svg" at its end).
bool IsSvgName(const std::string& name);

class Session {
public:
    // `script`: the key script the run follows (headless, or --keys in the window); a run
    // with a script ends when it is used up. Without one the run goes on until it is ended.
    Session(Platform& backend, std::optional<KeyScript> script);

    double Now() { return backend_.Now(); }
    // The next event: what came from outside first, then the script's tokens that are due.
    PlatformEvent Poll();
    // A wait point offers the picture it has (see Presenter). `sameAsOffered`: nothing has
    // been drawn since the last offer; unless that one is held back, it is on the screen, and
    // the picture is not compared again. True when it went out to the display now; without
    // a display, when it differs from the picture offered before.
    bool Present(const Frame& picture, bool sameAsOffered = false);
    // A picture held back for the next slot goes out now (the run ends: no slot follows).
    void ShowHeldNow();
    // Waits until Now() >= t; on a real clock returns early when an event is there.
    void WaitUntil(double t);
    // A zero pause or a key poll that found nothing: to the next slot of the 60 Hz grid (a
    // virtual clock: one frame, 1/60 s). `settled`: nothing has happened since the previous
    // one (no picture went out, no key came, no handler ran, no timed pause), so the program
    // would only draw the same picture again; a real clock then sleeps until an event comes
    // from outside or something is due (a script token, the script's end, a held picture).
    // A virtual clock, settled, with `cycle` idle frames to a pass of the waiting loop (0:
    // not known), skips whole passes up to the last one before the next script token or the
    // script's end: the program goes on from the idle frame it would have reached then, at
    // the same program time, as if it had drawn the passes between (the same picture again).
    void WaitFrame(bool settled = false, int cycle = 0);
    void QueueTone(int hz, double seconds) { backend_.QueueTone(hz, seconds); }
    // Writes a screenshot for a Shot event: the picture last shown on the screen (without a
    // display, the one offered at the last wait point), never the canvas in the middle of a
    // pass. A shot the user asked for is confirmed by three rising notes; when it fails, the
    // program goes on: one line on stderr naming the file and the cause, and a low tone. A
    // shot of the key script that fails returns false (reason in *error): the run then ends.
    // A shot the user asked for never replaces a file: its path becomes the name it took.
    // A shot whose name ends in ".svg" is the picture as an SVG document, made from the
    // picture by `svgOf` (none: the run cannot write SVG, and the shot fails).
    // `area`: the part of the picture it holds (a region of the page).
    bool Shot(PlatformEvent& shot, std::string* error,
              const std::function<std::string(const Frame&)>& svgOf = {},
              const FrameArea& area = {});
    // The run's script is used up: the run ends at the next wait point (Finished) or now
    // (PastEnd); see KeyFeed.
    bool Finished() const { return feed_ && feed_->EndsAfterLastToken(); }
    bool PastEnd() { return feed_ && feed_->PastEnd(Now()); }
    // What of the script is left when the program ends (nothing without a script).
    ScriptLeft Left() const { return feed_ ? feed_->Left() : ScriptLeft{}; }
    bool VirtualClock() const { return backend_.VirtualClock(); }

private:
    bool EventReady();
    bool ShowHeldIfDue();
    void Rest();
    bool ChangedSinceOffered(const Frame& picture);

    Platform& backend_;
    std::optional<KeyFeed> feed_;
    std::unique_ptr<Presenter> presenter_;  // only for a backend that displays
    std::optional<PlatformEvent> lookahead_;
    // Without a display: the picture of the last wait point (its pixels are the canvas, which
    // does not change until the program goes on from there), and a copy of its pixels and
    // colours to tell the next one from it.
    Frame offered_;
    std::vector<std::uint8_t> offeredCopy_;
};

}  // namespace sr
