// A circuit's valve table built from the circuit model: each row names a valve of the
// circuit's drawing, its colour and the first row of its conduction bar; its intervals are
// the circuit's conduction of that valve in the periods of the pages' window.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "diagrams/circuit.h"
#include "diagrams/valves.h"

namespace sr {

// How a valve looks on a page: its label, bar colour and bar row.
struct ValveLook {
    std::string_view name;  // code page 437
    ColourVar colour;
    float barTop = 0;
    float polarity = 1;
};

// The conduction of valve `V` of circuit `C` in the window's periods, `PerPeriod` intervals a
// period (one for each step that holds it), kept for the run of the program so that a table
// can point at it.
template <const Circuit& C, int V, std::size_t PerPeriod>
inline constexpr auto kCircuitValveIntervals =
    ValveIntervals<PerPeriod * std::size(kWindowPeriods)>(C, V, kWindowPeriods);

// The rows of a valve table of circuit `C`: looks[i] of valve Numbers...[i], in that order.
template <const Circuit& C, std::size_t PerPeriod, int... Numbers>
constexpr std::array<Valve, sizeof...(Numbers)> CircuitValves(
    const std::array<ValveLook, sizeof...(Numbers)>& looks) {
    constexpr std::array<std::span<const ConductionInterval>, sizeof...(Numbers)> intervals = {
        kCircuitValveIntervals<C, Numbers, PerPeriod>...};
    std::array<Valve, sizeof...(Numbers)> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const ValveLook& l = looks[i];
        out[i] = {l.name, l.colour, l.polarity, intervals[i], l.barTop};
    }
    return out;
}

}  // namespace sr
