// The jumps of a circuit's output where a step is fired, from the circuit and the load.
#include <algorithm>
#include <cstddef>

#include "diagrams/time_plot.h"

namespace sr {

FiringFlank TimePlot::FlankAtFiring(const TimeDiagram& d, const Circuit& circuit, std::size_t k,
                                    float start, const LoadState& state, const OutputCurve& curve,
                                    const FlankRule& rule) const {
    const std::size_t n = circuit.steps.size();
    const OutputStep& before = circuit.steps[(k + n - 1) % n];
    const OutputStep& after = circuit.steps[k % n];
    // The sines at the voltages' own angles: every period's firing gives the same levels.
    const float peak = d.scale * rule.peak;
    auto level = [&](const LoadVoltage& v) {
        return v.sign == 0 ? 0.0f : peak * SinDeg(VoltageAngle(circuit.supply, v, start));
    };
    float left = level(before.voltage), right = level(after.voltage);
    // A current that follows the voltage has stopped at its zero: the output stands at the
    // level the load holds until this firing; a step fired past its zero cannot conduct.
    const float blocked = d.scale * state.blocked;
    if (state.conduction == Conduction::UntilVoltageZero) {
        if (left <= 0) left = blocked;
        if (right <= 0) right = blocked;
    }
    // The level handed over on the curve's rows: none below its blocked row.
    const float blockedRow = d.zeroRow - curve.blockedRows;
    return {rule.Column(start), std::min(blockedRow, d.Row(left)), d.Row(right)};
}

void TimePlot::DrawFiringFlanks(const TimeDiagram& d, const Circuit& circuit, float alpha,
                                const LoadState& state, const OutputCurve& curve,
                                const FlankRule& rule) {
    if (state.conduction == Conduction::None || circuit.steps.empty()) return;
    const int c = g_.*curve.colour;
    for (const FlankPass& pass : rule.passes) {
        const float from = std::max(curve.from, alpha + pass.from);
        const float to = std::min(curve.to, alpha + pass.to);
        bool first = true;
        ForEachInterval(circuit, alpha, from, to, [&](std::size_t k, float start, float) {
            if (start < from || start > to) return;
            FiringFlank f = FlankAtFiring(d, circuit, k, start, state, curve, rule);
            if (start - alpha == rule.clampedFiring) f.column = std::min(f.column, rule.lastColumn);
            if (f.column < rule.firstColumn || f.column > rule.lastColumn) return;
            if (pass.gapBefore && first && !StepAt(circuit, curve.from, alpha, state.conduction)) {
                const float row =
                    std::min(d.zeroRow - curve.blockedRows, d.Row(d.scale * state.blocked));
                p_.canvas.DrawLine(rule.gapFromColumn, row, f.column, row, c);
            }
            first = false;
            p_.canvas.DrawLine(f.column, f.rightRow, f.column, f.leftRow, c);
        });
    }
}

}  // namespace sr
