// The pieces of the pages that are redrawn for a firing angle alpha: jump flanks, angle
// dimensions with their texts, the α and β marks, the firing-angle prompt and display, the
// key help of the firing-angle pages, the arrow-key handlers and the pulse strip.
#pragma once

#include <string>
#include <string_view>

#include "diagrams/chapter_page.h"
#include "diagrams/page_text.h"
#include "diagrams/time_diagram.h"
#include "diagrams/time_plot.h"
#include "diagrams/valves.h"
#include "graphics/canvas/geometry.h"
#include "shell/firing_angle.h"
#include "shell/program.h"

namespace sr {

// Where the three jump flanks at a firing instant end, in rows below the zero line: M1C
// keeps the blocked rows of its curves (power 1, voltage -1, current 0), B2C ends all three
// on the zero line.
struct FlankFeet {
    float power = 0, voltage = 0, current = 0;
};

// A dimension line for an angle between two columns: dotted marker lines at its ends (where
// asked), the dimension line, and a dotted leader from its middle to the text it belongs to.
struct AngleDimension {
    float from, to;         // columns of its two ends
    bool markFrom, markTo;  // marker lines at the ends
    Point leaderEnd;        // where the leader points (the angle's text)
    // The leader's start measured back from `to` (to − (to − from)/2) instead of on from
    // `from` ((to − from)/2 + from); the β dimensions measure from their zero crossing.
    bool leaderFromEnd = false;
};
struct DimensionStyle {
    float markTop, markBottom;  // rows of the marker lines
    float lineRow;              // row of the dimension line
    float leaderRow;            // row where the leader starts
    ColourVar markColour, lineColour, leaderColour;
};
// The dimensions of the M1C and B2C pages in the lower diagram (zero row 310).
inline constexpr DimensionStyle kLowerDimensionStyle{
    310, 334, 331, 332, &Colours::colAxis, &Colours::colAxis, &Colours::colText};

// How the firing-angle display of the right column shows the angle on each pass: "Steuerwinkel
// α = " with the number (M1C), or the number alone into its field (B2C).
enum class AlphaDisplay { WithCaption, NumberOnly };

// The pulse strip below a diagram: needles from the base row up, each with a decay tail.
struct PulseStrip {
    float baseRow = 411, needleTop = 393;
    float tailLength = 10, tailHeight = 18;  // tail: tailHeight·e^(−s/2), s = 0..tailLength
    float lastColumn = kNoLimit;             // tail points right of this column are left out
};

// What the marks of a firing instant leave: the angle as the page writes it ("###") and
// the firing instant's column.
struct AngleMarks {
    std::string text;
    float column;
};

// What a single-phase controlled page (M1C, B2C) keeps between its passes: the current-flow
// angle, the mean values relative to the peak with their rows in both halves, the column of
// the firing instant last marked (the pulse strip's: M1C the second, B2C the fourth) and the
// angles as written.
struct ControlledState {
    float beta = 0;
    float udeffRel = 0, udiRel = 0;
    MeanValueRows upperMeans{}, lowerMeans{};  // the mean-value rows of the two halves
    float xFire = 0;
    std::string alphaText, betaText;
    FiringAngle alpha;  // the page's firing angle, set to its opening value on entry
};

class ControlledPage {
public:
    explicit ControlledPage(Program& p) : p_(p), g_(p.g), text_(p), page_(p), plot_(p) {}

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
    // prompt with its separators and the firing-angle display.
    void DrawFiringAngleStatic();
    // The key help of the firing-angle pages: "Ändern:", "α<>=" with the ← → key caps,
    // "<┘=Menü" and the separators at 124, 245, 425, 485, 552; on a page whose F9 does
    // nothing without "Text=F9" and the two separators around its cell (245, 425).
    void DrawFiringAngleKeyHelp(bool withTextKey);

    // --- pulses ---
    // A needle at column x from the base row up, and its decay tail.
    void DrawPulseNeedle(const PulseStrip& s, float x, int colour);
    void DrawPulseTail(const PulseStrip& s, float x, int colour);

private:
    Program& p_;
    GlobalState& g_;
    PageText text_;
    ChapterPage page_;
    TimePlot plot_;
};

}  // namespace sr
