// The curves and conduction bars of a circuit on a time diagram, read from the circuit
// model for a firing angle.
#include <algorithm>
#include <cstddef>
#include <span>

#include "diagrams/time_curve.h"
#include "diagrams/time_plot.h"

namespace sr {

void TimePlot::DrawPowerCurve(const TimeDiagram& d, const Circuit& circuit, const float& alpha,
                              float step, float conductingOffset) {
    StepWalk walk(circuit);
    TimeCurve power(p_.canvas, d, g_.colPower);
    PlotAngles(power, 0, d.endAngle, step, [&](float t) {
        const float a = alpha;  // once per point: see the header
        const float s = SinDeg(t);
        const float p = (72 * s) * (54 * s) / 43.2f;
        return walk.At(t, a) ? (d.zeroRow + conductingOffset) - p : d.zeroRow + 1;
    });
}

void TimePlot::DrawOutputCurves(const TimeDiagram& d, const Circuit& circuit, const float& alpha) {
    StepWalk walk(circuit);
    TimeCurve voltage(p_.canvas, d, g_.colVoltage), current(p_.canvas, d, g_.colCurrent);
    TimeCurve* const curves[] = {&voltage, &current};
    PlotAngles(curves, 0, d.endAngle, 0.5f, [&](float t, std::span<float> row) {
        const float a = alpha;  // once per point: see the header
        row[0] = d.zeroRow - 1;
        row[1] = d.zeroRow;
        if (const ConductingStep on = walk.At(t, a)) {
            const LoadVoltage& v = circuit.steps[static_cast<std::size_t>(on.step)].voltage;
            const float s = StepVoltage(circuit, v, t, g_.PI);
            row[0] = d.zeroRow - kVoltagePeak * s;
            row[1] = d.zeroRow - kCurrentPeak * s;
        }
    });
}

void TimePlot::PlotOutput(const TimeDiagram& d, const Circuit& circuit, float alpha,
                          const OutputCurve& curve, const LoadState& state) {
    const int colour = g_.*curve.colour;
    if (state.conduction == Conduction::None) {
        // Every valve blocks: the output is the level the load holds (the machine's E).
        const float row =
            std::min(d.zeroRow - curve.blockedRows, d.zeroRow - d.scale * state.blocked);
        TimeCurve level(p_.canvas, d, colour);
        const float to = std::min(curve.to, d.endAngle);
        PlotAnglesWhile(
            level, curve.from, curve.step,
            [&](float t) { return t <= to && !(d.Column(t) > curve.lastColumn); },
            [row](float) { return row; });
        return;
    }
    const float blocked = d.zeroRow - curve.blockedRows;
    TimeCurve output(p_.canvas, d, colour);
    ForEachInterval(
        circuit, alpha, curve.from, curve.to, [&](std::size_t k, float start, float next) {
            if (!curve.stepFiredAtEndDrawn && start >= curve.to) return;
            const LoadVoltage& v = circuit.steps[k].voltage;
            const float last = std::min(next, curve.to);
            // The columns rise with the angle: past the last column no point follows.
            PlotAnglesWhile(
                output, std::max(start, curve.from), curve.step,
                [&](float t) {
                    return t <= last && (curve.bothEndsDrawn || t < next) &&
                           !(d.Column(t) > curve.lastColumn);
                },
                [&](float t) {
                    return std::min(blocked,
                                    d.zeroRow - d.scale * StepVoltage(circuit, v, t, g_.PI));
                });
        });
}

void TimePlot::DrawSmoothedOutput(const TimeDiagram& d, const Circuit& circuit, const float& alpha,
                                  const Load& load, float idRel) {
    const float id = d.zeroRow - kCurrentPeak * d.scale * idRel;
    const LoadState state = StateOf(circuit, load, alpha, g_.PI);
    StepWalk walk(circuit, state.conduction);
    TimeCurve voltage(p_.canvas, d, g_.colVoltage), current(p_.canvas, d, g_.colCurrent);
    TimeCurve* const curves[] = {&voltage, &current};
    PlotAngles(curves, 0, d.endAngle, 0.5f, [&](float t, std::span<float> row) {
        const float a = alpha;  // once per point: see the header
        const float u = walk.Output(t, a, g_.PI, state.blocked);
        row[0] = d.Row(kVoltagePeak * d.scale * u);
        row[1] = id;
    });
}

void TimePlot::DrawSmoothedPower(const TimeDiagram& d, const Circuit& circuit, const float& alpha,
                                 const Load& load, float idRel, float step, float offset) {
    const LoadState state = StateOf(circuit, load, alpha, g_.PI);
    StepWalk walk(circuit, state.conduction);
    TimeCurve power(p_.canvas, d, g_.colPower);
    PlotAngles(power, 0, d.endAngle, step, [&](float t) {
        const float a = alpha;  // once per point: see the header
        const float p = kPowerPeak * d.scale * idRel * walk.Output(t, a, g_.PI, state.blocked);
        return d.zeroRow + offset - p;
    });
}

void TimePlot::DrawSmoothedFlanks(const TimeDiagram& d, const Circuit& circuit, float x, float t,
                                  float alpha, const Load& load, float idRel) {
    const LoadState state = StateOf(circuit, load, alpha, g_.PI);
    // No valve conducts: the output does not jump.
    if (state.conduction == Conduction::None) return;
    // Just before the firing the step handing over still conducts.
    const float before = OutputAt(circuit, t - 0.25f, alpha, g_.PI, state),
                after = OutputAt(circuit, t, alpha, g_.PI, state);
    const float power = kPowerPeak * d.scale * idRel, voltage = kVoltagePeak * d.scale;
    p_.canvas.DrawLine(x, d.zeroRow - power * before, x, d.zeroRow - power * after, g_.colPower);
    p_.canvas.DrawLine(x, d.zeroRow - voltage * before, x, d.zeroRow - voltage * after,
                       g_.colVoltage);
}

void TimePlot::DrawConductionBars(const TimeDiagram& d, const ValveTable& valves, float alpha,
                                  float window, float barHeight, float endInset) {
    for (const Valve& v : valves.valves) {
        for (const ConductionInterval& i : v.intervals) {
            const float from = std::max(0.0f, i.From(alpha));
            const float to = std::min(window, i.To(alpha, valves.conduction));
            if (!(from < to)) continue;
            float right = d.ExactColumn(to);
            // Ended by the next valve (not by its limit): the bar stops short of the next one.
            if (i.EndedByFiring(alpha, valves.conduction) && to < window) right -= endInset;
            p_.canvas.FillBox(d.ExactColumn(from), v.barTop, right, v.barTop + barHeight - 1,
                              g_.*v.colour);
        }
    }
}

}  // namespace sr
