// A time diagram as a value: where its zero line lies, how angles become columns (240 pixels
// per period from its first column), up to which angle its curves run and what a redraw
// clears. The plotting helpers of the toolkit take one of these instead of rows and end
// angles of their own; the axes themselves are drawn by the page's own axis step.
#pragma once

#include <cmath>
#include <span>

#include "graphics/canvas/geometry.h"

namespace sr {

struct TimeDiagram {
    float zeroRow;                  // the time axis: values are drawn upwards from it
    float firstColumn = 20;         // column of 0°
    float endAngle = 630;           // the curves run from 0° to here (end included)
    std::span<const Rect> clearBoxes = {};   // what a redraw clears before the axes
    int legendRow = 0;              // text row of the legend letter P (U and I below it)
    // The value scale as a fraction of the page's own (û = 80 pixels on M1 and B2): a diagram
    // that must show negative voltages below its zero line draws at half the height.
    float scale = 1;

    // Column of the curve point at angle t (degrees): INT(2t/3 + 20), the factor 2/3 as a
    // product and a quotient so that the column comes out exactly.
    float Column(float t) const { return std::floor(2.0f * t / 3.0f + firstColumn); }
    // Column of an instant at `angle` without INT (conduction bars, dimension ends).
    float ExactColumn(float angle) const { return 2.0f * angle / 3.0f + firstColumn; }
    // Column of a firing instant at `angle` (alpha + k*180 or k*360): 0.667*angle + 20, the
    // rounded factor, not rounded to a column.
    float FireColumn(float angle) const { return 0.667f * angle + firstColumn; }
    // The row of a value drawn `pixels` above the zero line.
    float Row(float pixels) const { return zeroRow - pixels; }
    // The same diagram with its zero line at another row and its values at another scale.
    constexpr TimeDiagram Scaled(float zero, float by) const {
        TimeDiagram d = *this;
        d.zeroRow = zero;
        d.scale = by;
        return d;
    }
    // The same diagram with its curves ending at another angle (630° on M1, 638° on B2).
    constexpr TimeDiagram Ending(float end) const {
        TimeDiagram d = *this;
        d.endAngle = end;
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

// The two diagrams of the M1 and B2 pages. The lower one is redrawn on every pass of a
// controlled page and clears, first, the panel above its formula boxes, the band of
// mean-value labels and the number of the firing-angle display.
inline constexpr Rect kLowerClearBoxes[] = {
    {1, 217, 456, 412},
    {459, 250, 638, 315},
    {580, 433, 605, 445},
};
inline constexpr TimeDiagram kUpperTimeDiagram{110, 20, 630, {}, 4};
inline constexpr TimeDiagram kLowerTimeDiagram{310, 20, 630, kLowerClearBoxes, 17};

}  // namespace sr
