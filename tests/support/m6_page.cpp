// The M6 page: every part of it is a toolkit call on the circuit table.
#include "tests/support/m6_page.h"

#include "base/cp437.h"
#include "diagrams/time_plot.h"
#include "diagrams/valve_table.h"

namespace sr::test {

namespace {

constexpr auto kValves = [] {
    std::array<ValveLook, 6> looks{};
    constexpr std::string_view names[] = {"V1"_cp, "V2"_cp, "V3"_cp, "V4"_cp, "V5"_cp, "V6"_cp};
    for (std::size_t v = 0; v < looks.size(); ++v)
        looks[v] = {names[v], kM6ValveColours[v], kM6FirstBarRow + 8 * static_cast<float>(v)};
    return CircuitValves<kM6Circuit, 1, 1, 2, 3, 4, 5, 6>(looks);
}();
constexpr ValveTable kValveTable{kValves};

}  // namespace

void DrawM6Page(Program& p, float alpha) {
    TimePlot plot(p);
    const Load resistive{};
    const LoadState state = StateOf(kM6Circuit, resistive, alpha, p.g.PI);
    plot.DrawAxes(kM6Diagram);
    plot.PlotSupply(kM6Diagram, kM6Circuit.supply, kM6PhaseColours, 1);
    const OutputCurve output{.step = 1, .to = kM6Window};
    plot.PlotOutput(kM6Diagram, kM6Circuit, alpha, output, state);
    // At the firing columns 0.667·t + 20, at the phases' peak.
    const FlankRule flanks{.times = 0.667f, .over = 1, .peak = kM6Circuit.supply.peak};
    plot.DrawFiringFlanks(kM6Diagram, kM6Circuit, alpha, state, output, flanks);
    plot.DrawConductionBars(kM6Diagram, kValveTable.With(state.conduction), alpha, kM6Window,
                            kM6BarHeight);
}

}  // namespace sr::test
