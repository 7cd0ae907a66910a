// The run of a simulation page: an automatic run through the positions, one step at a time
// with a pause after each, and manual steps by key. The pages give what a step, the start and
// the end of a run draw; this piece gives the order and the keys.
#pragma once

#include <span>

#include "graphics/input_sound/runtime.h"
#include "platform/keys.h"

namespace sr {

// How a page's automatic run treats the keys.
struct SimulationRun {
    // Swallowed while the run goes: they get a handler that does nothing (the page's key
    // loop gives them theirs back on its next pass), so the run keeps its position and angle
    // and a second run does not queue up behind this one.
    std::span<const Key> swallowed = {};
    // Their presses during the run are forgotten when it ends (a run started by one of them
    // ignores that key while it runs).
    std::span<const Key> forgotten = {};
    // After each step the key buffer is read; Enter stops the run before the next step.
    bool enterStops = true;
};

// The automatic run: the keys swallowed, start(), then step(i) for i = 0..last, each
// followed by the Enter check and the pause (read at every step, so that a key handler that
// changes it acts at once), then end(), however the run ended.
template <class Pause, class Start, class Step, class End>
void RunAutomatic(Runtime& rt, const SimulationRun& run, int last, const Pause& pause, Start start,
                  Step step, End end) {
    for (Key key : run.swallowed) rt.SetKeyHandler(key, [] {});
    start();
    for (int i = 0; i <= last; ++i) {
        step(i);
        if (run.enterStops && rt.ReadKey() == "\r") break;
        rt.Pause(pause);
    }
    end();
    for (Key key : run.forgotten) rt.DiscardPendingTrap(key);
}

// A manual step: the position one further. Past the last position a manual step reaches,
// the run is over: the position is back at 0 and the answer is false.
struct ManualSteps {
    float last;
    bool Step(float& position) const {
        position = position + 1;
        if (position > last) {
            position = 0;
            return false;
        }
        return true;
    }
};

}  // namespace sr
