// The load of a controlled page as its keys choose it: F5 steps through the kinds, + and −
// move the machine's counter-voltage E in tenths of Udi from −Udi to +Udi.
#pragma once

#include <string>

#include "diagrams/load.h"
#include "graphics/input_sound/runtime.h"
#include "shell/catalogue.h"

namespace sr {

// The kind after the load's (resistive, impressed current, machine); the machine starts
// with E = 0.
constexpr Load NextLoad(const Load& l) {
    return {NextLoadKind(l.kind), 0};
}

// E one tenth of Udi up (+1) or down (−1), held at ±Udi; the other kinds stay as they are.
Load StepCounterVoltage(const Load& l, int direction);

// The machine's E key when it waits next in the key buffer ('+' or '-', typed or from the
// numeric pad): taken, +1 or −1; 0, and the key left there, for any other.
int TakeCounterVoltageKey(Runtime& rt);

// The machine's E as a page writes it (code page 437) with the language's decimal sign:
// "E=-0,5∙Udi", or in volts for a page's Udi, "E=-135V".
std::string CounterVoltageText(const Load& l, const Catalogue& language);
std::string CounterVoltageVolts(const Load& l, float udiVolts);
// The label of the flat Id line in amperes, with the scale it is drawn on: "Id = 67A
// (5A/Pkt.)", the impressed current "Id = 100A konstant (5A/Pkt.)".
std::string CurrentLabel(const Load& l, float amperes, float amperesPerRow,
                         const Catalogue& language);

}  // namespace sr
