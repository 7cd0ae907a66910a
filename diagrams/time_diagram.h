// A time diagram as a value: where its zero line lies, how angles become columns (240 pixels
// per period from its first column), up to which angle its curves run, what a redraw clears,
// and its axes with their ticks, grid and labels. The plotting helpers of the toolkit take
// one of these instead of rows and end angles of their own, and one call draws its axes.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>

#include "diagrams/valves.h"
#include "graphics/canvas/geometry.h"
#include "shell/page_string.h"

namespace sr {

// One fixed text of a page: GTEXT(y, x, colour, font, spacing, text).
struct PlacedText {
    float y, x;
    ColourVar colour;
    int font;
    PageString text;  // fixed (a _cp literal) or a catalogue key
    int spacing = 1;
};

// One fixed line of a page.
struct PlacedLine {
    float x1, y1, x2, y2;
    ColourVar colour;
    unsigned style = 0xFFFF;
};

inline constexpr unsigned kDotted = 0xAAAA;  // line style: first pixel set, then every second
inline constexpr unsigned kDashed = 0x9999;  // line style: the peak-value reference line

// A label of an axis, its row counted from the row of its group.
struct AxisLabel {
    float dy, x;
    std::string_view text;  // code page 437
};

// The axes of a time diagram. The voltage axis stands at column 20, the time ticks and the
// dotted grid lines every 20 columns up to 440. In drawing order: voltage axis and its ticks,
// time axis and its ticks, grid, the axis arrow (glyph 24, font 32), the angle labels (font
// 35) with the time-axis arrow " t/°" at column 410 of their row, and on the three-phase
// diagrams the unit U/V as a fraction, the scale (font 32) and the zero label.
struct TimeAxes {
    float top, bottom;                   // voltage axis (20, top)-(20, bottom)
    int tickFirst, tickLast, tickPitch;  // voltage ticks (18, y)-(22, y)
    float timeAxisEnd;                   // time axis (20, zero)-(end, zero)
    int timeTickFirst, timeTickLast;     // time ticks (x, zero ± 2); none when first > last
    int gridFirst;                       // dotted grid lines from this column to 440
    float gridTop, gridBottom;
    Point arrow;     // the axis arrow's place (x, y)
    float angleRow;  // row of the angle labels and the t/° arrow
    std::span<const AxisLabel> angleLabels;
    // The three-phase scale; unitRow 0: none.
    float unitRow = 0;       // "U" of the unit fraction; the bar 5, "V" 11 rows lower
    float scaleRow = 0;      // "300"; "200" and "100" 20 and 40 rows lower
    float zeroLabelRow = 0;  // "0" at column 12
    // The voltage scale: 1 for 0.2 pixel per volt ("300", "200", "100"), 0.5 for half that,
    // where the diagram shows negative voltages too ("300" and "-300" beside the axis).
    float scale = 1;
    // The row of the angle labels where it is not the arrow's: below the curves, where the
    // zero line has moved up into them (0: angleRow).
    float numberRow = 0;
};

struct TimeDiagram {
    float zeroRow;                          // the time axis: values are drawn upwards from it
    float firstColumn = 20;                 // column of 0°
    float endAngle = 630;                   // the curves run from 0° to here (end included)
    std::span<const Rect> clearBoxes = {};  // what a redraw clears before the axes
    int legendRow = 0;                      // text row of the legend letter P (U and I below it)
    const TimeAxes* axes = nullptr;         // drawn by TimePlot::DrawAxes
    std::span<const PlacedLine> moreLines = {};  // drawn after the axes (a pulse strip)
    std::span<const PlacedText> moreTexts = {};  // drawn after those (more scale labels)
    // The value scale as a fraction of the page's own (û = 80 pixels on M1 and B2): a diagram
    // that must show negative voltages below its zero line draws at half the height.
    float scale = 1;

    // Column of the curve point at angle t (degrees): INT(2t/3 + 20), the factor 2/3 as a
    // product and a quotient so that the column comes out exactly.
    float Column(float t) const { return std::floor(2.0f * t / 3.0f + firstColumn); }
    // Column(t) as the pixel column of the raster, RoundCoordinate(Column(t)): whole already,
    // so that within the coordinates' limits truncation (from zero up) and a step down below
    // zero give it without the library's floor (every curve point asks for it).
    int PixelColumn(float t) const {
        const float v = ExactColumn(t);
        if (v >= 0.0f && v <= 20000.0f) return static_cast<int>(v);
        if (v >= -20000.0f && v < 0.0f) {
            const int i = static_cast<int>(v);
            return static_cast<float>(i) > v ? i - 1 : i;
        }
        return RoundCoordinate(std::floor(v));
    }
    // Column of an instant at `angle` without INT (conduction bars, dimension ends).
    float ExactColumn(float angle) const { return 2.0f * angle / 3.0f + firstColumn; }
    // Column of a firing instant at `angle` (alpha + k*180 or k*360): 0.667*angle + 20, the
    // rounded factor, not rounded to a column.
    float FireColumn(float angle) const { return 0.667f * angle + firstColumn; }
    // The row of a value drawn `pixels` above the zero line.
    constexpr float Row(float pixels) const { return zeroRow - pixels; }
    // The same diagram with its curves ending at another angle (630° on M1, 638° on B2).
    constexpr TimeDiagram Ending(float end) const {
        TimeDiagram d = *this;
        d.endAngle = end;
        return d;
    }
    // The same diagram with its zero line at another row and its values at another scale.
    constexpr TimeDiagram Scaled(float zero, float by) const {
        TimeDiagram d = *this;
        d.zeroRow = zero;
        d.scale = by;
        return d;
    }
    // The same diagram with other axes (a grid of another height).
    constexpr TimeDiagram WithAxes(const TimeAxes* a) const {
        TimeDiagram d = *this;
        d.axes = a;
        return d;
    }
};

// The point-plotting loop of every curve: t = 0 to the diagram's end angle in steps of
// `step` (single precision, the end included when the steps land on it). The counter is
// local and body(t, column) gets the angle and its column, so a key handler served inside
// the loop cannot move it.
template <class Body>
void ForEachAngle(const TimeDiagram& d, float step, Body body) {
    for (float t = 0.0f; t <= d.endAngle; t += step) body(t, d.Column(t));
}

// --- the two diagrams of the M1 and B2 pages ---

// Angle labels of the upper diagram (its "0" stands higher, beside the axis), and of the
// lower one.
inline constexpr AxisLabel kSinglePhaseUpperAngleLabels[] = {
    {-7, 10, "0"}, {0, 75, "90"}, {0, 132, "180"}, {0, 190, "270"}, {0, 250, "360"},
};
inline constexpr AxisLabel kSinglePhaseLowerAngleLabels[] = {
    {0, 10, "0"}, {0, 75, "90"}, {0, 132, "180"}, {0, 190, "270"}, {0, 250, "360"},
};
inline constexpr TimeAxes kSinglePhaseUpperAxes{
    20, 184, 22, 182, 8, 450, 20, 440, 20, 20, 110, {9, 20}, 113, kSinglePhaseUpperAngleLabels};
// The lower grid runs down through the pulse strip.
inline constexpr TimeAxes kSinglePhaseLowerAxes{
    220, 384, 222, 384, 8, 450, 20, 440, 20, 220, 411, {9, 220}, 314, kSinglePhaseLowerAngleLabels};

// The lower one is redrawn on every pass of a controlled page and clears, first, the panel
// above its formula boxes, the band of mean-value labels and the number of the firing-angle
// display; after its axes comes the strip of the control pulses.
inline constexpr Rect kLowerClearBoxes[] = {
    {1, 217, 456, 412},
    {459, 250, 638, 315},
    {580, 433, 605, 445},
};
// The pulse strip: its axis, its base line on row 411, and a tick every 20 columns.
inline constexpr auto kPulseStripLines = [] {
    std::array<PlacedLine, 24> lines{};
    lines[0] = {20, 391, 20, 413, &Colours::colAxis};
    lines[1] = {20, 411, 450, 411, &Colours::colAxis};
    for (int i = 0; i < 22; ++i) {
        const float x = static_cast<float>(20 + 20 * i);
        lines[static_cast<std::size_t>(2 + i)] = {x, 409, x, 413, &Colours::colAxis};
    }
    return lines;
}();
inline constexpr TimeDiagram kUpperTimeDiagram{110, 20, 630, {}, 4, &kSinglePhaseUpperAxes};
inline constexpr TimeDiagram kLowerTimeDiagram{
    310, 20, 630, kLowerClearBoxes, 17, &kSinglePhaseLowerAxes, kPulseStripLines};

}  // namespace sr
