// Conduction as data: a table of valves, each with the intervals in which it conducts, the
// ends of each interval written as functions of the firing angle alpha. The output curves,
// the conduction bars and the physics check all read the same table.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "diagrams/load.h"
#include "shell/global_state.h"

namespace sr {

// A colour variable of the program context, for tables: the colour is read when drawn, so
// a table follows the colour scheme in force.
using ColourVar = std::int16_t Colours::*;

// An angle that moves with the firing angle: base + perAlpha * alpha (degrees).
struct AlphaAngle {
    float base = 0, perAlpha = 0;
    constexpr float At(float alpha) const { return base + perAlpha * alpha; }
};

inline constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// One conduction interval: from its start to the smaller of its end and its limit (a valve
// fired at `start` conducts until the next one takes over (`end`) or until its voltage
// reaches zero (`limit`), whichever comes first).
struct ConductionInterval {
    AlphaAngle start, end;
    AlphaAngle limit = {kNoLimit, 0};
    constexpr float From(float alpha) const { return start.At(alpha); }
    // The end under the load's conduction (load.h): the limit ends it only where the current
    // follows the voltage (an interval that exists only under a current-carrying load, a
    // free-wheeling path, is written with end = limit = its start); while all valves block
    // it ends where it starts.
    constexpr float To(float alpha, Conduction c = Conduction::UntilVoltageZero) const {
        if (c == Conduction::UntilNextFiring) return end.At(alpha);
        if (c == Conduction::None) return start.At(alpha);
        return std::min(end.At(alpha), limit.At(alpha));
    }
    // Whether the next valve's firing ends it (not its voltage's zero).
    constexpr bool EndedByFiring(float alpha, Conduction c) const {
        return c != Conduction::UntilVoltageZero || end.At(alpha) <= limit.At(alpha);
    }
};

struct Valve {
    std::string_view name;  // "V1" (code page 437)
    ColourVar colour;       // bars and pulses
    float polarity;         // +1: the supply's positive half, -1: its negative
    std::span<const ConductionInterval> intervals;
    float barTop = 0;  // first row of its conduction bar (pages with bars)
};

struct ValveTable {
    std::span<const Valve> valves;
    // Whether a valve conducts at the firing instant itself ([start, end)) or only after it
    // ((start, end)); the end itself never conducts.
    bool conductsAtStart = true;
    Conduction conduction = Conduction::UntilVoltageZero;

    // The table under a load's conduction at one firing angle (circuit.h: ConductionOf).
    constexpr ValveTable With(Conduction c) const {
        ValveTable t = *this;
        t.conduction = c;
        return t;
    }

    bool ValveConducts(const Valve& v, float t, float alpha) const {
        for (const ConductionInterval& i : v.intervals) {
            const float from = i.From(alpha), to = i.To(alpha, conduction);
            if ((conductsAtStart ? t >= from : t > from) && t < to) return true;
        }
        return false;
    }
    // The first valve of the table that conducts at angle t, or nullptr while all block.
    const Valve* Conducting(float t, float alpha) const {
        for (const Valve& v : valves)
            if (ValveConducts(v, t, alpha)) return &v;
        return nullptr;
    }
    bool Conducts(float t, float alpha) const { return Conducting(t, alpha) != nullptr; }
};

}  // namespace sr
