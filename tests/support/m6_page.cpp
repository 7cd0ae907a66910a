// The M6 page: every part of it is a toolkit call on the circuit table.
#include "tests/support/m6_page.h"

#include "base/cp437.h"
#include "diagrams/time_plot.h"

namespace sr::test {

namespace {

template <int V>
constexpr auto kIntervals = ValveIntervals<3>(kM6Circuit, V, kWindowPeriods);

constexpr Valve Bar(std::string_view name, int v, std::span<const ConductionInterval> intervals) {
    return {name, kM6ValveColours[v - 1], 1, intervals,
            kM6FirstBarRow + 8 * static_cast<float>(v - 1)};
}
constexpr Valve kValves[] = {
    Bar("V1"_cp, 1, kIntervals<1>), Bar("V2"_cp, 2, kIntervals<2>), Bar("V3"_cp, 3, kIntervals<3>),
    Bar("V4"_cp, 4, kIntervals<4>), Bar("V5"_cp, 5, kIntervals<5>), Bar("V6"_cp, 6, kIntervals<6>),
};
constexpr ValveTable kValveTable{kValves};

}  // namespace

void DrawM6Page(Program& p, float alpha) {
    TimePlot plot(p);
    const Load resistive{};
    const LoadState state = StateOf(kM6Circuit, resistive, alpha, p.g.PI);
    plot.DrawAxes(kM6Diagram);
    plot.PlotSupply(kM6Diagram, kM6Circuit.supply, kM6PhaseColours, 1);
    plot.PlotOutput(kM6Diagram, kM6Circuit, alpha, {.step = 1, .to = kM6Window}, state);
    plot.DrawFiringFlanks(kM6Diagram, kM6Circuit, alpha, state, &Colours::colVoltage, 0,
                          kM6Window);
    plot.DrawConductionBars(kM6Diagram, kValveTable.With(state.conduction), alpha, kM6Window,
                            kM6BarHeight);
}

}  // namespace sr::test
