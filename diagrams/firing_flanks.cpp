// The jumps of a circuit's output where a step is fired, from the circuit and the load.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "diagrams/time_plot.h"

namespace sr {

namespace {

// Rows closer than this are one level (a real jump at a whole degree of α is a pixel or more).
constexpr float kNoJump = 0.01f;

}  // namespace

FiringFlank TimePlot::FlankAtFiring(const TimeDiagram& d, const Circuit& circuit, std::size_t k,
                                    float start, const LoadState& state,
                                    const OutputCurve& curve) const {
    const std::size_t n = circuit.steps.size();
    const OutputStep& before = circuit.steps[(k + n - 1) % n];
    const OutputStep& after = circuit.steps[k % n];
    float left = StepVoltage(circuit, before.voltage, start, g_.PI);
    float right = StepVoltage(circuit, after.voltage, start, g_.PI);
    // A current that follows the voltage has stopped at its zero: the output stands at the
    // level the load holds until this firing; a step fired past its zero cannot conduct.
    if (state.conduction == Conduction::UntilVoltageZero) {
        if (left <= 0) left = state.blocked;
        if (right <= 0) right = state.blocked;
    }
    // The rows the curve gives those levels: none below its blocked row.
    const float blocked = d.zeroRow - curve.blockedRows;
    return {d.ExactColumn(start), std::min(blocked, d.Row(d.scale * left)),
            std::min(blocked, d.Row(d.scale * right))};
}

void TimePlot::DrawFiringFlanks(const TimeDiagram& d, const Circuit& circuit, float alpha,
                                const LoadState& state, const OutputCurve& curve) {
    if (state.conduction == Conduction::None || circuit.steps.empty()) return;
    const int c = g_.*curve.colour;
    const float from = curve.from, to = std::min(curve.to, d.endAngle);
    ForEachInterval(circuit, alpha, from, to, [&](std::size_t k, float start, float) {
        if (start < from || start > to) return;
        const FiringFlank f = FlankAtFiring(d, circuit, k, start, state, curve);
        // The two steps' sines at a natural commutation (α = 0) differ only in their last
        // bits: no jump there.
        if (std::abs(f.leftRow - f.rightRow) < kNoJump || f.column > curve.lastColumn) return;
        p_.canvas.DrawLine(f.column, f.leftRow, f.column, f.rightRow, c);
    });
}

}  // namespace sr
