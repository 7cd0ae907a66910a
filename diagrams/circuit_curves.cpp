// The curves and conduction bars of a circuit on a time diagram, read from the circuit
// model for a firing angle.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "diagrams/time_curve.h"
#include "diagrams/time_plot.h"

namespace sr {

// Turns the circuit model's output into curves and bars on a time diagram. A relative voltage or
// power is scaled to pixels and subtracted from the zero row, so larger values stand higher. The
// fixed-step curves ask a StepWalk for one run of angles at a time; PlotOutput goes from one
// conduction interval to the next instead. The smoothed drawings first obtain a LoadState, whose
// conduction kind and blocked level govern the voltages they read. Where alpha is a reference, it
// is copied once per run, so a change during plotting cannot split a run.
void TimePlot::DrawPowerCurve(const TimeDiagram& d, const Circuit& circuit, const float& alpha,
                              float step, float conductingOffset) {
    StepWalk walk(circuit);
    TimeCurve power(p_.canvas, d, g_.colPower);
    TimeCurve* const curves[] = {&power};
    const PhaseSines sines(g_.PI, 1, 1);
    PlotAngleRuns(curves, 0, step, UpTo(d.endAngle), [&](RunAngles ts, std::span<float> row) {
        const float a = alpha;  // once per run of points: see the header
        std::array<bool, kRunPoints> on;
        // The empty span asks for no voltages; only the conduction flags are needed, as the power
        // comes from the sine.
        walk.OutputRun(ts, a, g_.PI, 0, {}, on);
        for (std::size_t i = 0; i < ts.size(); ++i) {
            const float s = sines.At(ts[i]);
            // Works out to 90 * s * s: 90 rows at the peak, 22.5 at s = 0.5. Squaring makes the
            // negative half-wave count as positive power too.
            const float p = (72 * s) * (54 * s) / 43.2f;
            row[i] = on[i] ? (d.zeroRow + conductingOffset) - p : d.zeroRow + 1;
        }
    });
}

void TimePlot::DrawOutputCurves(const TimeDiagram& d, const Circuit& circuit, const float& alpha) {
    StepWalk walk(circuit);
    TimeCurve voltage(p_.canvas, d, g_.colVoltage), current(p_.canvas, d, g_.colCurrent);
    TimeCurve* const curves[] = {&voltage, &current};
    PlotAngleRuns(curves, 0, 0.5f, UpTo(d.endAngle), [&](RunAngles ts, std::span<float> row) {
        const float a = alpha;  // once per run of points: see the header
        std::array<float, kRunPoints> u;
        std::array<bool, kRunPoints> on;
        walk.OutputRun(ts, a, g_.PI, 0, u, on);
        for (std::size_t i = 0; i < ts.size(); ++i) {
            // The row holds two values per angle, in the order of curves: voltage at 2i, current
            // at 2i + 1. While blocked, the voltage runs one row above the current, so neither
            // line hides the other.
            row[2 * i] = on[i] ? d.zeroRow - kVoltagePeak * u[i] : d.zeroRow - 1;
            row[2 * i + 1] = on[i] ? d.zeroRow - kCurrentPeak * u[i] : d.zeroRow;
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
    // Rows grow downwards, so taking the minimum with this row keeps the curve from sinking below
    // it. With zeroRow 200, blockedRows 1 and scale 1, u = -30 would give row 230 and is drawn at
    // 199, while u = 50 stays at 150.
    const float blocked = d.zeroRow - curve.blockedRows;
    TimeCurve output(p_.canvas, d, colour);
    ForEachInterval(circuit, alpha, curve.from, curve.to,
                    [&](std::size_t k, float start, float next) {
                        // If the flag is set, a step starting exactly at curve.to can still draw
                        // its single point there; one starting later finds no angle within its
                        // limit.
                        if (!curve.stepFiredAtEndDrawn && start >= curve.to) return;
                        const StepVoltageAlong v(circuit, circuit.steps[k].voltage, g_.PI);
                        const float last = std::min(next, curve.to);
                        // The columns rise with the angle: past the last column no point follows.
                        TimeCurve* const curves[] = {&output};
                        // Sampling restarts at each interval's own start, so the firing instant is
                        // hit exactly whatever the step width.
                        PlotAngleRuns(
                            curves, std::max(start, curve.from), curve.step,
                            [&](float t) {
                                // Without bothEndsDrawn, the angle next belongs to the following
                                // step alone. With it, both steps draw there, the old voltage and
                                // then the new one in the same column.
                                return t <= last && (curve.bothEndsDrawn || t < next) &&
                                       !(d.Column(t) > curve.lastColumn);
                            },
                            [&](RunAngles ts, std::span<float> row) {
                                std::array<float, kRunPoints> u;
                                // A run may be shorter than the buffer, so only its first
                                // ts.size() entries are filled and read.
                                v.AtEach(ts, std::span(u).first(ts.size()));
                                for (std::size_t i = 0; i < ts.size(); ++i)
                                    row[i] = std::min(blocked, d.zeroRow - d.scale * u[i]);
                            });
                    });
}

void TimePlot::DrawSmoothedOutput(const TimeDiagram& d, const Circuit& circuit, const float& alpha,
                                  const Load& load, float idRel) {
    // The smoothed current does not depend on the angle: one row, fixed by idRel, serves every
    // point.
    const float id = d.zeroRow - kCurrentPeak * d.scale * idRel;
    const LoadState state = StateOf(circuit, load, alpha, g_.PI);
    StepWalk walk(circuit, state.conduction);
    TimeCurve voltage(p_.canvas, d, g_.colVoltage), current(p_.canvas, d, g_.colCurrent);
    TimeCurve* const curves[] = {&voltage, &current};
    PlotAngleRuns(curves, 0, 0.5f, UpTo(d.endAngle), [&](RunAngles ts, std::span<float> row) {
        const float a = alpha;  // once per run of points: see the header
        std::array<float, kRunPoints> u;
        walk.OutputRun(ts, a, g_.PI, state.blocked, u);
        for (std::size_t i = 0; i < ts.size(); ++i) {
            row[2 * i] = d.Row(kVoltagePeak * d.scale * u[i]);
            row[2 * i + 1] = id;
        }
    });
}

// With a constant current the power follows the voltage's shape, and a negative voltage puts it on
// the other side of the base line. The offset shifts every point, blocked ones included.
void TimePlot::DrawSmoothedPower(const TimeDiagram& d, const Circuit& circuit, const float& alpha,
                                 const Load& load, float idRel, float step, float offset) {
    const LoadState state = StateOf(circuit, load, alpha, g_.PI);
    StepWalk walk(circuit, state.conduction);
    TimeCurve power(p_.canvas, d, g_.colPower);
    TimeCurve* const curves[] = {&power};
    PlotAngleRuns(curves, 0, step, UpTo(d.endAngle), [&](RunAngles ts, std::span<float> row) {
        const float a = alpha;  // once per run of points: see the header
        std::array<float, kRunPoints> u;
        walk.OutputRun(ts, a, g_.PI, state.blocked, u);
        for (std::size_t i = 0; i < ts.size(); ++i)
            row[i] = d.zeroRow + offset - kPowerPeak * d.scale * idRel * u[i];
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
    // For a B2 bridge in continuous conduction with alpha and t at 30°, before is about -0.496
    // (the outgoing pair at 29.75°) and after is 0.5, so both flanks cross the zero row.
    const float power = kPowerPeak * d.scale * idRel, voltage = kVoltagePeak * d.scale;
    p_.canvas.DrawLine(x, d.zeroRow - power * before, x, d.zeroRow - power * after, g_.colPower);
    p_.canvas.DrawLine(x, d.zeroRow - voltage * before, x, d.zeroRow - voltage * after,
                       g_.colVoltage);
}

void TimePlot::DrawConductionBars(const TimeDiagram& d, const ValveTable& valves, float alpha,
                                  float window, float barHeight, float endInset) {
    for (const Valve& v : valves.valves) {
        for (const ConductionInterval& i : v.intervals) {
            // Intervals are clipped to 0..window, and whatever is left empty is dropped. One from
            // -30° to 30° keeps 0° to 30°; one from 370° to 490° in a window of 360° vanishes.
            const float from = std::max(0.0f, i.From(alpha));
            const float to = std::min(window, i.To(alpha, valves.conduction));
            if (!(from < to)) continue;
            float right = d.ExactColumn(to);
            // Ended by the next valve (not by its limit): the bar stops short of the next one.
            if (i.EndedByFiring(alpha, valves.conduction) && to < window) right -= endInset;
            // The bottom edge is itself a row of the bar, hence the - 1: barTop 10 with height 5
            // covers rows 10 to 14.
            p_.canvas.FillBox(d.ExactColumn(from), v.barTop, right, v.barTop + barHeight - 1,
                              g_.*v.colour);
        }
    }
}

}  // namespace sr
