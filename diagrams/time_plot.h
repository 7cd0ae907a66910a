// What is drawn on a time diagram: its axes with the time arrow, the legend letters, sine
// curves, level and peak lines, the mean values with their labels in the right column, and
// the curves and conduction bars of a circuit.
//
// Diagrams, circuits and valve tables are passed as arguments; the plotter keeps no state
// of its own between calls, and its loops keep their counters local, so a key handler that
// draws while a loop is interrupted cannot move that loop.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/float_trig.h"
#include "diagrams/circuit.h"
#include "diagrams/degree_sines.h"
#include "diagrams/page_text.h"
#include "diagrams/time_diagram.h"
#include "diagrams/valves.h"
#include "shell/program.h"

namespace sr {

// Peak values of the curves in pixels: voltage û, current, power (72·54/43.2).
inline constexpr float kVoltagePeak = 80, kCurrentPeak = 64, kPowerPeak = 90;

// A mean value with its label in the right column.
struct MeanValue {
    float value;             // relative to the peak
    std::string_view label;  // " Udeffα = û·" (after the arrow, code 27)
    float valueColumn;       // where the "#.###" number stands
    float labelOffset = 3;   // the label's row lies this far above the line
};
struct MeanValueRules {
    float holdLabelAt = kNoLimit;  // the Udeff label's line row held at most here (300)
    // Labels whose lines are closer than a text height: the lower one (Udi) moves down just
    // below the upper one instead of running into it (B2C).
    bool keepLabelsApart = false;
    // The highest row a label may take (below the heading of its section).
    int firstLabelRow = -(1 << 20);
    // Where moving the lower label down would put it below its own line, the upper one moves
    // up instead, just so far that the lower one starts on its line's row (and no higher than
    // firstLabelRow) (B2H with the choke, where the two lines
    // come within a few rows of each other).
    bool raiseUpperLabel = false;
};
// What the mean-value step leaves for the page's globals.
struct MeanValueRows {
    float yUdeff, yUdi;  // rows of the lines (yUdeff after holding)
    std::string udeffText, udiText;
};

// How an output curve is drawn: in steps of `step` degrees through each step's interval,
// from its firing to the next firing, both ends included (so that each firing instant has a
// point of both steps), within the angles from .. to and up to a last column; a voltage
// below blockedRows pixels (the resistive load's zero) on the row blockedRows above the zero
// line.
struct OutputCurve {
    float step = 1;
    ColourVar colour = &Colours::colVoltage;
    float from = 0, to = kNoLimit;
    float lastColumn = kNoLimit;
    float blockedRows = 0;
    // false: each angle once, the later step at a firing instant.
    bool bothEndsDrawn = true;
    // false: a step fired at `to` itself is left out (the curve ends with the one before).
    bool stepFiredAtEndDrawn = true;
};

// A jump of the output at a firing instant: its column and the rows of the level before and
// after it.
struct FiringFlank {
    float column, leftRow, rightRow;
};

// One pass over the firings of a page's flanks: those from α + from to α + to (degrees), in
// time order. With `gapBefore`, where no valve conducts at the curve's first angle, the
// output's blocked row from the rule's gapFromColumn up to the pass's first flank (the zero
// output before that firing) comes first.
struct FlankPass {
    float from = -kNoLimit, to = kNoLimit;
    bool gapBefore = false;
};
inline constexpr FlankPass kEveryFiring[] = {{}};

// Where a page stands the flanks of its output and how high it draws them (one row per page
// or load). A firing at t (degrees) stands in the column times·(t − origin)/over +
// originColumn; flanks outside firstColumn .. lastColumn are left out, except that the one
// fired at α + clampedFiring stands in lastColumn where it lies beyond it. A step's level
// at the firing is peak·sin of its voltage's angle then (VoltageAngle), at the diagram's
// scale: peak is the pixels of the steps' amplitude on the page.
struct FlankRule {
    float times = 2, over = 3, origin = 0, originColumn = 20;
    float peak = 1;
    float firstColumn = -kNoLimit, lastColumn = kNoLimit;
    float clampedFiring = kNoLimit;
    float gapFromColumn = kNoLimit;
    std::span<const FlankPass> passes = kEveryFiring;
    constexpr float Column(float t) const { return times * (t - origin) / over + originColumn; }
};

// A level of the output on a diagram: a dotted line `value` pixels above the zero line (at
// the diagram's scale) from column `from` to `to`, a crest or a mean value.
struct OutputLevel {
    float value, from, to;
    ColourVar colour = &Colours::colVoltage;
};

class TimePlot {
public:
    explicit TimePlot(Program& p) : p_(p), g_(p.g), text_(p) {}

    // --- axes and furniture ---
    // A time diagram's axes: its clearing boxes, its axes with ticks, grid and labels, then
    // the lines and texts that come after them.
    void DrawAxes(const TimeDiagram& d);
    void DrawUpperTimeDiagram() { DrawAxes(kUpperTimeDiagram); }
    void DrawLowerTimeDiagram() { DrawAxes(kLowerTimeDiagram); }
    // The arrow of a time axis (codes 196 and 197 of font 31, shaft and head joined) and
    // " t/°" after it, in colAxis; `column` is where the arrow's text starts.
    void DrawTimeAxisArrow(float row, float column);
    // The legend letters P, U, I at the diagram's text rows, column 2, in the text cells:
    // for one diagram, or for both of a screen, letter by letter.
    void DrawLegend(const TimeDiagram& d);
    void DrawLegends(const TimeDiagram& upper, const TimeDiagram& lower);
    // A sine curve zero − amplitude·sin t, dotted or continuous by its step.
    void PlotSine(const TimeDiagram& d, float amplitude, float step, int colour);
    // The level line of a mean value at `row`, in steps of 3°, colVoltage.
    void DrawLevelLine(const TimeDiagram& d, float row);
    // "û = 1,0" at row zero − 89 and `labelColumn`, and the dashed line at zero − 80 from
    // column 20 to `lineEnd`, both colVoltage.
    void DrawPeakLine(const TimeDiagram& d, float labelColumn, float lineEnd);
    // The label of a mean value in the right column: at row CINT(labelRow), column 465, code
    // 27 followed by `label`, and `value` formatted "#.###" at `valueColumn`, font 32,
    // colVoltage. Returns the formatted value.
    std::string DrawMeanValueLabel(float labelRow, std::string_view label, float valueColumn,
                                   float value);
    // The constant load current Id where a page shows it flat: its label "Id" ten rows above
    // the line's row at column 24, colCurrent; or the line itself, `rows` above the zero line
    // from column 21 to `lastColumn`, with its label.
    void DrawCurrentLabel(float lineRow, std::string_view label = "Id");
    void DrawFlatCurrent(const TimeDiagram& d, float rows, float lastColumn);
    // Output levels in table order; the single one returns its row.
    float DrawOutputLevel(const TimeDiagram& d, const OutputLevel& level);
    void DrawOutputLevels(const TimeDiagram& d, std::span<const OutputLevel> levels);
    // Both mean values: their level lines (Udeff first), then their labels by the rules.
    MeanValueRows DrawMeanValues(const TimeDiagram& d, const MeanValue& udeff, const MeanValue& udi,
                                 const MeanValueRules& rules = {});

    // --- curves of a circuit ---
    // The most phases a supply plot draws.
    static constexpr int kMaxPhases = 12;
    // The phase voltages of a supply (its peak in pixels at the diagram's scale) from t = 0
    // to the diagram's end angle in steps of `step` degrees, point by point all phases at
    // each angle; phase k in colours[(k − 1) mod size] (a one-phase supply of several
    // phases, say, or six phases from a table of six).
    void PlotSupply(const TimeDiagram& d, const Supply& supply, std::span<const ColourVar> colours,
                    float step);
    // The global `alpha` may change while these loops run (an arrow handler served at a
    // check point): they read it once per run of points that pass with no check point
    // calling the observer among them (PlotAngleRuns), so every point is drawn for one angle.
    //
    // Power p = 90·sin²t: row zero + conductingOffset − p while a valve conducts, zero + 1
    // while all block, colPower.
    void DrawPowerCurve(const TimeDiagram& d, const Circuit& circuit, const float& alpha,
                        float step, float conductingOffset);
    // Rectified voltage (80 pixels) and current (64) in steps of 0.5°, the conducting step's
    // voltage (relative to the peak); blocked rows zero − 1 (voltage) and zero (current).
    void DrawOutputCurves(const TimeDiagram& d, const Circuit& circuit, const float& alpha);
    // The output of a circuit for α: each step's voltage from its firing to the next
    // firing, as the curve says (the resistive load putting a negative voltage on its
    // blocked row).
    // While the load's state lets no valve conduct, the level it holds as a flat line.
    void PlotOutput(const TimeDiagram& d, const Circuit& circuit, float alpha,
                    const OutputCurve& curve, const LoadState& state = {});
    // With a current-carrying load: the output voltage of the circuit (relative to its
    // peak, 80 pixels at the diagram's scale) through its negative parts, in steps of 0.5°
    // (the machine's E while all valves block), and the load current Id (idRel of the
    // current's 64 pixels) as a flat line, colCurrent.
    void DrawSmoothedOutput(const TimeDiagram& d, const Circuit& circuit, const float& alpha,
                            const Load& load, float idRel);
    // The power p = ud·Id (90 pixels for û·î at the diagram's scale), negative while energy
    // flows back into the supply; `offset` rows below the curve's zero.
    void DrawSmoothedPower(const TimeDiagram& d, const Circuit& circuit, const float& alpha,
                           const Load& load, float idRel, float step, float offset);
    // The jump of the output voltage and of the power at a firing instant `t`, from the
    // value of the step handing over to that of the step taking over (none while all block).
    void DrawSmoothedFlanks(const TimeDiagram& d, const Circuit& circuit, float x, float t,
                            float alpha, const Load& load, float idRel);
    // The flank of the output at the firing of step k at `start` (degrees), in the rule's
    // column: the level the step handing over leaves (its voltage at the firing, or the
    // load's blocked level where its current stopped at its voltage's zero before), on the
    // rows the output curve gives it (none below its blocked row), and the voltage of the
    // step taking over (the blocked level where it is fired past its zero and cannot
    // conduct), at the rule's peak.
    FiringFlank FlankAtFiring(const TimeDiagram& d, const Circuit& circuit, std::size_t k,
                              float start, const LoadState& state, const OutputCurve& curve,
                              const FlankRule& rule) const;
    // The flanks of the output that PlotOutput draws with `curve`: pass by pass, a line from
    // the level taken over to the one handed over at each firing of the pass within the
    // curve's angles and the rule's columns, in the curve's colour, however short (at a
    // natural commutation, α = 0, a point on the curve); none while all valves block.
    void DrawFiringFlanks(const TimeDiagram& d, const Circuit& circuit, float alpha,
                          const LoadState& state, const OutputCurve& curve, const FlankRule& rule);
    // The conduction bars of a table (pages with a bar strip): each interval, cut to
    // 0°..window, as a filled box from its start to its end column on the valve's barTop rows
    // (barTop .. barTop + barHeight − 1), in the valve's colour; `endInset` columns short of
    // the end where the next valve takes over.
    void DrawConductionBars(const TimeDiagram& d, const ValveTable& valves, float alpha,
                            float window, float barHeight, float endInset = 0);

    // sin and cos of an angle in degrees, through the program's single-precision PI.
    float SinDeg(float t) const { return PhaseSine(t, g_.PI, 1, 1); }
    float CosDeg(float t) const { return CosF(t * 2.0f * g_.PI / 360.0f); }

private:
    Program& p_;
    GlobalState& g_;
    PageText text_;
};

}  // namespace sr
