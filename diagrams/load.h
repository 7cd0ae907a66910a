// What the output of a controlled circuit feeds, as a value: the kind of load and, for the
// DC machine, its counter-voltage. The circuit model (circuit.h) owns the rules that follow
// from it: how the valves conduct, what the output shows while all valves block, the mean
// value and the load current.
#pragma once

#include <cstdint>

namespace sr {

// The kinds of load, in the order F5 steps through them.
enum class LoadKind : std::uint8_t {
    // A resistor: the current follows the voltage and stops at its zero.
    Resistive,
    // An ideal smoothing choke (Ld → ∞) keeps a constant current Id flowing: every valve
    // conducts until the next one is fired, through the voltage's zero.
    ImpressedCurrent,
    // A DC machine behind the choke: armature resistance Ra and counter-voltage E. While
    // the mean Udiα of the conducting valves exceeds E, Id = (Udiα − E)/Ra flows without
    // gaps, as under the impressed current; otherwise no valve conducts and ud = E.
    Machine,
};
inline constexpr int kLoadKinds = 3;

// How the valves conduct under a load at one firing angle.
enum class Conduction : std::uint8_t {
    UntilVoltageZero,  // resistive: a valve stops where its voltage reaches zero
    UntilNextFiring,   // a current-carrying load: on to the next firing
    None,              // the machine with Udiα ≤ E: every valve blocks
};

struct Load {
    LoadKind kind = LoadKind::Resistive;
    // The machine's counter-voltage E as a multiple of Udi (the circuit's mean at α = 0),
    // −1 to +1; 0 for the other kinds.
    float e = 0;

    constexpr bool operator==(const Load&) const = default;
    // Whether a smoothing choke keeps the current on through the voltage's zero while it
    // flows (every kind but the resistor).
    constexpr bool CarriesCurrent() const { return kind != LoadKind::Resistive; }
    constexpr bool IsMachine() const { return kind == LoadKind::Machine; }

    static const Load Resistive, ImpressedCurrent;
    static constexpr Load Machine(float e) { return {LoadKind::Machine, e}; }
};
inline constexpr Load Load::Resistive{LoadKind::Resistive, 0};
inline constexpr Load Load::ImpressedCurrent{LoadKind::ImpressedCurrent, 0};

// The kind after this one on F5: resistive, impressed current, machine, resistive again.
constexpr LoadKind NextLoadKind(LoadKind k) {
    return static_cast<LoadKind>((static_cast<int>(k) + 1) % kLoadKinds);
}
constexpr int KindIndex(LoadKind k) {
    return static_cast<int>(k);
}

}  // namespace sr
