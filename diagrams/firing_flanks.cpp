// The jumps of a circuit's output where a step is fired, from the circuit and the load.
#include <cstddef>

#include "diagrams/time_plot.h"

namespace sr {

void TimePlot::DrawFiringFlanks(const TimeDiagram& d, const Circuit& circuit, float alpha,
                                const LoadState& state, ColourVar colour, float from, float to) {
    if (state.conduction == Conduction::None || circuit.steps.empty()) return;
    const std::size_t n = circuit.steps.size();
    const int c = g_.*colour;
    ForEachInterval(circuit, alpha, from, to, [&](std::size_t k, float start, float) {
        if (start < from || start > to) return;
        const OutputStep& before = circuit.steps[(k + n - 1) % n];
        const OutputStep& after = circuit.steps[k];
        float left = StepVoltage(circuit, before.voltage, start, g_.PI);
        // A current that follows the voltage has stopped at its zero: the output stands at
        // the level the load holds until this firing.
        float right = StepVoltage(circuit, after.voltage, start, g_.PI);
        if (state.conduction == Conduction::UntilVoltageZero) {
            if (left <= 0) left = state.blocked;
            if (right <= 0) right = state.blocked;  // fired past its zero: it cannot conduct
        }
        if (left == right) return;
        const float x = d.FireColumn(start);
        p_.canvas.DrawLine(x, d.Row(d.scale * left), x, d.Row(d.scale * right), c);
    });
}

}  // namespace sr
