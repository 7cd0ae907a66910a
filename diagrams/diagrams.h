// What the circuit chapters share: the chapter frame and dividers, the chapter-end step,
// the time diagrams with their plotting helpers, the pieces of the controlled pages and the
// circuit symbols.
//
// A chapter holds one Diagrams for its program context. Positions, diagrams and valve tables
// are passed as arguments; the toolkit keeps no state of its own between calls, and its
// loops keep their counters local, so a key handler that draws while a loop is interrupted
// cannot move that loop.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "diagrams/circuit.h"
#include "diagrams/time_diagram.h"
#include "diagrams/valves.h"
#include "graphics/canvas/geometry.h"
#include "shell/program.h"
#include "shell/shell.h"

namespace sr {

// --- pieces of the controlled pages ---

// Where the three jump flanks at a firing instant end, in rows below the zero line: M1C
// keeps the blocked rows of its curves (power 1, voltage -1, current 0), B2C ends all three
// on the zero line.
struct FlankFeet {
    float power = 0, voltage = 0, current = 0;
};

// A dimension line for an angle between two columns: dotted marker lines at its ends (where
// asked), the dimension line, and a dotted leader from its middle to the text it belongs to.
struct AngleDimension {
    float from, to;            // columns of its two ends
    bool markFrom, markTo;     // marker lines at the ends
    Point leaderEnd;           // where the leader points (the angle's text)
    // The leader's start measured back from `to` (to − (to − from)/2) instead of on from
    // `from` ((to − from)/2 + from); the β dimensions measure from their zero crossing.
    bool leaderFromEnd = false;
};
struct DimensionStyle {
    float markTop, markBottom;   // rows of the marker lines
    float lineRow;               // row of the dimension line
    float leaderRow;             // row where the leader starts
    ColourVar markColour, lineColour, leaderColour;
};
// The dimensions of the M1C and B2C pages in the lower diagram (zero row 310).
// The attribute a cleared canvas holds. A part of a page redrawn for the other load (F5) is
// erased with it where the first drawing found the canvas cleared, so that the resistive
// picture comes back byte for byte (colBackground, which erasing fills use, draws attribute
// 15 in scheme c: the same colour, another value).
inline constexpr int kClearedCanvas = 0;

inline constexpr DimensionStyle kLowerDimensionStyle{310, 334, 331, 332, &Colours::colAxis,
                                                     &Colours::colAxis, &Colours::colText};

// How the firing-angle display of the right column shows the angle on each pass: "Steuerwinkel
// α = " with the number (M1C), or the number alone into its field (B2C).
enum class AlphaDisplay { WithCaption, NumberOnly };

// A mean value with its label in the right column.
struct MeanValue {
    float value;                // relative to the peak
    std::string_view label;     // " Udeffα = û·" (after the arrow, code 27)
    float valueColumn;          // where the "#.###" number stands
    float labelOffset = 3;      // the label's row lies this far above the line
};
struct MeanValueRules {
    float holdLabelAt = kNoLimit;   // the Udeff label's line row held at most here (300)
    // Labels whose lines are closer than a text height: the lower one (Udi) moves down just
    // below the upper one instead of running into it (B2C).
    bool keepLabelsApart = false;
    // The highest row a label may take (below the heading of its section).
    int firstLabelRow = -(1 << 20);
};
// What the mean-value step leaves for the page's globals.
struct MeanValueRows {
    float yUdeff, yUdi;         // rows of the lines (yUdeff after holding)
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

// The pulse strip below a diagram: needles from the base row up, each with a decay tail.
struct PulseStrip {
    float baseRow = 411, needleTop = 393;
    float tailLength = 10, tailHeight = 18;   // tail: tailHeight·e^(−s/2), s = 0..tailLength
    float lastColumn = kNoLimit;              // tail points right of this column are left out
};

// What the marks of a firing instant leave: the angle as the page writes it ("###") and
// the firing instant's column.
struct AngleMarks {
    std::string text;
    float column;
};

// The valve symbols' gate: none (diode), drawn (thyristor), or erased where one was drawn.
enum class Gate { None, Drawn, Erased };

class Diagrams {
public:
    explicit Diagrams(Program& p) : p_(p), g_(p.g), shell_(p) {}

    // --- the chapter page ---
    // The start of every chapter entry: the shared trap reset, the traps of the page's keys
    // armed, the canvas cleared, the chapter frame and the two dividers.
    void EnterChapter(std::span<const Key> traps);
    void DrawChapterFrame();
    // The title bar cleared and the title of the page for its load drawn again (F5).
    void DrawChapterTitle(Load load);
    void DrawPageDividers();
    // The chapter-end step, entered at its start (chapter drivers) or at the program label
    // (repeating pages, which discard their pending keys themselves). Returns when the page
    // is over: the caller returns too, and the menu loop draws the menu again.
    enum class EndFrom { Start, ProgramLabel };
    void ChapterEnd(EndFrom from = EndFrom::Start);
    // What every page does when it has ended: the program label in the status bar (the
    // version stamp stays), and from here on none of the page's keys acts any more (a
    // trapped key is swallowed, the page stays as it is) until the menu gives the keys
    // handlers of its own. Then the page waits for the key back to the menu.
    void ShowPageEnded();
    // The end of one pass of a repeating page: a pending key ends the page (discarded, then
    // the chapter end from the program label; true); otherwise the lower diagram is cleared
    // for the next pass (false).
    bool EndOfPass(const TimeDiagram& lower = kLowerTimeDiagram);

    // --- time diagrams ---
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
    // Both mean values: their level lines (Udeff first), then their labels by the rules.
    MeanValueRows DrawMeanValues(const TimeDiagram& d, const MeanValue& udeff,
                                 const MeanValue& udi, const MeanValueRules& rules = {});

    // --- curves of a circuit ---
    // The global `alpha` may change while these loops run (an arrow handler served at a
    // check point): they read it once per point, so every point is drawn for one angle.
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
    void PlotOutput(const TimeDiagram& d, const Circuit& circuit, float alpha,
                    const OutputCurve& curve);
    // With inductive load: the output voltage of the circuit (relative to its peak, 80
    // pixels at the diagram's scale) through its negative parts, in steps of 0.5°, and the
    // constant load current Id (idRel of the current's 64 pixels) as a flat line, colCurrent.
    void DrawSmoothedOutput(const TimeDiagram& d, const Circuit& circuit, const float& alpha,
                            float idRel);
    // The power p = ud·Id with inductive load (90 pixels for û·î at the diagram's scale),
    // negative while energy flows back into the supply; `offset` rows below the curve's zero.
    void DrawSmoothedPower(const TimeDiagram& d, const Circuit& circuit, const float& alpha,
                           float idRel, float step, float offset);
    // The jump of the output voltage and of the power at a firing instant `t`, from the
    // value of the step handing over to that of the step taking over.
    void DrawSmoothedFlanks(const TimeDiagram& d, const Circuit& circuit, float x, float t,
                            float alpha, float idRel);
    // The conduction bars of a table (pages with a bar strip): each interval, cut to
    // 0°..window, as a filled box from its start to its end column on the valve's barTop rows
    // (barTop .. barTop + barHeight − 1), in the valve's colour; `endInset` columns short of
    // the end where the next valve takes over.
    void DrawConductionBars(const TimeDiagram& d, const ValveTable& valves, float alpha,
                            float window, float barHeight, float endInset = 0);

    // --- firing instants and angles ---
    // The jump flanks at column x for the firing angle alpha: from the curve values 90·sin²α
    // (colPower), 80·sin α (colVoltage), 64·sin α (colCurrent) down to their feet.
    void DrawFiringFlanks(const TimeDiagram& d, float x, float alpha, const FlankFeet& feet);
    void DrawAngleDimension(const AngleDimension& a, const DimensionStyle& s);
    // The marks of the first firing instant on the lower diagram of the M1 and B2 screens:
    // the flanks at its column, the α dimension from 0° and the α texts; returns alpha as
    // "###" and the column.
    AngleMarks DrawAlphaMarks(const TimeDiagram& d, float alpha, const FlankFeet& feet,
                               AlphaDisplay form);
    // The marks of the firing instant 360° + α, the same way: the flanks at its column, the β
    // dimension up to the zero crossing at 540° and the β texts; returns beta as "###" and
    // the column.
    AngleMarks DrawBetaMarks(const TimeDiagram& d, float alpha, float beta,
                              std::string_view alphaText, const FlankFeet& feet);
    // "Zündwinkel α =" + alphaText + "°" and "=Steuerwinkel" under the α dimension, then the
    // firing-angle display of the right column ("= Zündwinkel", "°").
    void DrawAlphaTexts(std::string_view alphaText, AlphaDisplay form);
    // "Stromflusswinkel ß=" + betaText + "°" and "ß=180°-α= 180°-" ... under the β dimension.
    void DrawBetaTexts(std::string_view alphaText, std::string_view betaText);
    // The static part of a firing-angle page after its heading and supply voltage: the
    // prompt with its separators, the firing-angle display, and the first angle.
    void DrawFiringAngleStatic(float firstAlpha);
    // A page's key help in the status bar: the bar (1, 464)-(552, 478) cleared, the texts,
    // and the separators (x, 464)-(x, 478) in colText.
    void DrawKeyHelp(std::span<const PlacedText> texts, std::span<const float> separators);
    // The key help of the firing-angle pages: "Ändern:", "α<>=" with the ← → key caps,
    // "<┘=Menü" and the separators at 124, 245, 425, 485, 552; on a page whose F9 does
    // nothing without "Text=F9" and the two separators around its cell (245, 425).
    void DrawFiringAngleKeyHelp(bool withTextKey);
    // The ← and → handlers of the controlled pages: alpha one degree down or up per press,
    // held at 0 and 180.
    void DecreaseAlpha();
    void IncreaseAlpha();

    // --- pulses ---
    // A needle at column x from the base row up, and its decay tail.
    void DrawPulseNeedle(const PulseStrip& s, float x, int colour);
    void DrawPulseTail(const PulseStrip& s, float x, int colour);

    // --- formula boxes ---
    // Formula texts in table order; the fraction bars (runs of "─") drawn unbroken.
    void DrawFormulaTexts(std::span<const PlacedText> texts);
    // A formula box: filled in colFormulaBox, outlined in colPrompt.
    void DrawFormulaBox(const Rect& r);
    // Captions and boxes of the upper diagram's Udi and Udeff formulas; the circuits differ
    // in the numerator of Udi and the denominator of Udeff.
    void DrawUpperFormulaBoxes(std::string_view udiNumerator, std::string_view udeffDenominator);
    // Captions and boxes below the pulse strip with the given formulas, and the root sign
    // over the Udeffα bracket, started with the given move ("BM308,439").
    void DrawLowerFormulaBoxes(std::span<const PlacedText> udiFormula,
                               std::span<const PlacedText> udeffFormula,
                               std::string_view rootSignStart);

    // --- circuit symbols, each at its anchor ---
    // Diode conducting to the right, anchor = centre of the cathode bar; current colour.
    void DrawDiodeRight(Point anchor);
    // Diode conducting upwards, anchor = centre of the cathode bar; current colour.
    void DrawDiodeUp(Point anchor);
    // The gate that makes DrawDiodeUp at the same anchor a thyristor; current colour.
    void DrawGateLead(Point anchor);
    // Thyristor conducting to the right, anchor = middle of the anode side; sets colAxis.
    void DrawThyristorRight(Point anchor);
    // An upward valve in `colour`: the diode with its gate drawn, erased or none. An erased
    // gate is drawn in colBackground first and the diode over it, so that the erasing stroke,
    // which starts on the cathode bar, leaves the bar whole.
    void DrawValveUp(Point anchor, int colour, Gate gate);
    // A junction: circle of radius 1 in the foreground colour, and a 3 x 3 square around its
    // centre in the drawing colour; the pen stays at the centre.
    void DrawJunctionDot(Point centre);
    // Supply winding, load loop, RL and the voltage arrows, origin = left end of the upper
    // wire; the graphics cursor must stand at origin + (10, 80), where the loop starts.
    void DrawLoadCircuit(Point origin);

    // --- fixed texts and lines of a page, in table order ---
    // The texts, each with its own letter spacing, or all with the given one.
    void DrawTexts(std::span<const PlacedText> texts);
    void DrawTexts(std::span<const PlacedText> texts, int spacing);
    void DrawLines(std::span<const PlacedLine> lines);

    // sin and cos of an angle in degrees, through the program's single-precision PI.
    float SinDeg(float t) const { return std::sin(t * 2.0f * g_.PI / 360.0f); }
    float CosDeg(float t) const { return std::cos(t * 2.0f * g_.PI / 360.0f); }

private:
    void DrawVoltageArrow(float column, float bottom);

    Program& p_;
    GlobalState& g_;
    Shell shell_;   // the program label of the chapter end
};

// The steps of a page's pass, in drawing order, as a table of member functions.
template <class Chapter, std::size_t N>
void RunSteps(Chapter& chapter, void (Chapter::*const (&steps)[N])()) {
    for (auto step : steps) (chapter.*step)();
}

// A text composed of fixed parts and formatted numbers.
std::string Compose(std::initializer_list<std::string_view> parts);

// Number formats of the pages: "#.###" (mean values relative to the peak) and "###"
// (angles, volts; "##" with width 2): right-aligned, rounded.
std::string FormatMean(double v);                   // "#.###"
std::string FormatWhole(double v, int width = 3);   // "###"

}  // namespace sr
