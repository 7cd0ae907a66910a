// The phase voltages of a supply of any number of phases, each curve in its row of a colour
// table.
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "diagrams/time_curve.h"
#include "diagrams/time_plot.h"

namespace sr {

void TimePlot::PlotSupply(const TimeDiagram& d, const Supply& supply,
                          std::span<const ColourVar> colours, float step) {
    const int phases = std::clamp(supply.phases, 1, kMaxPhases);
    if (colours.empty()) return;
    // A curve per phase, begun in phase order and ended in the reverse order.
    std::array<std::optional<TimeCurve>, kMaxPhases> curves;
    for (int k = 0; k < phases; ++k)
        curves[static_cast<std::size_t>(k)].emplace(
            p_.canvas, d, g_.*colours[static_cast<std::size_t>(k) % colours.size()]);
    std::array<TimeCurve*, kMaxPhases> all{};
    std::array<std::optional<PhaseVoltageAlong>, kMaxPhases> voltages;
    for (int k = 0; k < phases; ++k) {
        all[static_cast<std::size_t>(k)] = &*curves[static_cast<std::size_t>(k)];
        voltages[static_cast<std::size_t>(k)].emplace(supply, k + 1, g_.PI);
    }
    PlotAngles(std::span(all).first(static_cast<std::size_t>(phases)), 0, d.endAngle, step,
               [&](float t, std::span<float> row) {
                   for (std::size_t k = 0; k < static_cast<std::size_t>(phases); ++k)
                       row[k] = d.Row(voltages[k]->At(t));
               });
    for (int k = phases - 1; k >= 0; --k) curves[static_cast<std::size_t>(k)].reset();
}

}  // namespace sr
