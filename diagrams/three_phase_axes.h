// The axes of the three-phase time diagrams (M3 and B6, upper and lower, with a resistive and
// with a current-carrying load), field by field: the voltage scale 0.2 pixel per volt
// ("300", "200", "100" beside the axis), the angle labels from 0 to 360.
#pragma once

#include "diagrams/time_diagram.h"

namespace sr {

// The angle labels of the three-phase time diagrams.
inline constexpr AxisLabel kThreePhaseAngleLabels[] = {
    {0, 22, "0"}, {0, 75, "90"}, {0, 132, "180"}, {0, 190, "270"}, {0, 250, "360"},
};

// M3: the upper diagram of both pages.
inline constexpr TimeAxes kM3UpperAxes{
    .top = 20,
    .bottom = 184,
    .tickFirst = 30,
    .tickLast = 180,
    .tickPitch = 10,
    .timeAxisEnd = 450,
    .timeTickFirst = 20,
    .timeTickLast = 440,
    .gridFirst = 20,
    .gridTop = 20,
    .gridBottom = 184,
    .arrow = {13, 20},
    .angleRow = 113,
    .angleLabels = kThreePhaseAngleLabels,
    .unitRow = 26,
    .scaleRow = 48,
    .zeroLabelRow = 108,
};

// M3U: the lower diagram, no time ticks, the grid down through the bar strip.
inline constexpr TimeAxes kM3ULowerAxes{
    .top = 240,
    .bottom = 414,
    .tickFirst = 260,
    .tickLast = 410,
    .tickPitch = 10,
    .timeAxisEnd = 450,
    .timeTickFirst = 1,
    .timeTickLast = 0,
    .gridFirst = 20,
    .gridTop = 220,
    .gridBottom = 440,
    .arrow = {9, 245},
    .angleRow = 342,
    .angleLabels = kThreePhaseAngleLabels,
    .unitRow = 255,
    .scaleRow = 277,
    .zeroLabelRow = 337,
};

// M3C: the lower diagram above the bar and pulse strips, no time ticks. The unit label takes
// rows 218 to 229 left of the axis, its fraction bar reaching column 15 in row 226: the arrow
// stands in the column of the upper diagram's, a row lower, beside the "V".
inline constexpr TimeAxes kM3CLowerAxes{
    .top = 226,
    .bottom = 402,
    .tickFirst = 230,
    .tickLast = 370,
    .tickPitch = 10,
    .timeAxisEnd = 450,
    .timeTickFirst = 1,
    .timeTickLast = 0,
    .gridFirst = 20,
    .gridTop = 230,
    .gridBottom = 430,
    .arrow = {13, 227},
    .angleRow = 302,
    .angleLabels = kThreePhaseAngleLabels,
    .unitRow = 218,
    .scaleRow = 237,
    .zeroLabelRow = 297,
};

// M3C with a current-carrying load: the zero line moves up to row 270 and the voltages are
// drawn at half the scale (0.1 pixel per volt), so that -325 V stays above the bar strip. The
// angle labels stand below the curves (-325 V on row 302.5), above the dimension lines on
// row 320.
inline constexpr TimeAxes kM3CLowerAxesInductive{
    .top = 226,
    .bottom = 402,
    .tickFirst = 230,
    .tickLast = 310,
    .tickPitch = 10,
    .timeAxisEnd = 450,
    .timeTickFirst = 1,
    .timeTickLast = 0,
    .gridFirst = 20,
    .gridTop = 230,
    .gridBottom = 430,
    .arrow = {13, 227},
    .angleRow = 272,
    .angleLabels = kThreePhaseAngleLabels,
    .unitRow = 218,
    .scaleRow = 237,
    .zeroLabelRow = 267,
    .scale = 0.5f,
    .numberRow = 306,
};

// B6: the upper diagram of both pages.
inline constexpr TimeAxes kB6UpperAxes{
    .top = 20,
    .bottom = 175,
    .tickFirst = 30,
    .tickLast = 170,
    .tickPitch = 10,
    .timeAxisEnd = 454,
    .timeTickFirst = 40,
    .timeTickLast = 440,
    .gridFirst = 40,
    .gridTop = 20,
    .gridBottom = 184,
    .arrow = {13, 20},
    .angleRow = 113,
    .angleLabels = kThreePhaseAngleLabels,
    .unitRow = 26,
    .scaleRow = 48,
    .zeroLabelRow = 108,
};

// B6U: no time ticks; the grid runs down through the six bar rows to row 410.
inline constexpr TimeAxes kB6ULowerAxes{
    .top = 240,
    .bottom = 344,
    .tickFirst = 260,
    .tickLast = 340,
    .tickPitch = 10,
    .timeAxisEnd = 454,
    .timeTickFirst = 1,
    .timeTickLast = 0,
    .gridFirst = 20,
    .gridTop = 220,
    .gridBottom = 410,
    .arrow = {9, 245},
    .angleRow = 342,
    .angleLabels = kThreePhaseAngleLabels,
    .unitRow = 255,
    .scaleRow = 277,
    .zeroLabelRow = 337,
};

// B6C: the grid runs from 226 to 452 through the bars and pulse rows.
inline constexpr TimeAxes kB6CLowerAxes{
    .top = 240,
    .bottom = 344,
    .tickFirst = 260,
    .tickLast = 340,
    .tickPitch = 10,
    .timeAxisEnd = 454,
    .timeTickFirst = 1,
    .timeTickLast = 0,
    .gridFirst = 20,
    .gridTop = 226,
    .gridBottom = 452,
    .arrow = {9, 245},
    .angleRow = 342,
    .angleLabels = kThreePhaseAngleLabels,
    .unitRow = 255,
    .scaleRow = 277,
    .zeroLabelRow = 337,
};

// B6C with a current-carrying load: the output runs down to -563 V, so the zero line moves
// up to row 296 and the voltages are drawn at half the scale (0.1 pixel per volt), between
// the angle texts on row 218 and the bar strip from row 354. The six line-to-line voltages
// fill every row from 240 to 352 at every angle, so no row of the diagram is free for the
// angle numbers: the grid lines carry the upper diagram's numbers down through the curves,
// bars and pulses, and the time axis keeps only its arrow.
inline constexpr TimeAxes kB6CLowerAxesInductive{
    .top = 226,
    .bottom = 352,
    .tickFirst = 236,
    .tickLast = 346,
    .tickPitch = 10,
    .timeAxisEnd = 454,
    .timeTickFirst = 1,
    .timeTickLast = 0,
    .gridFirst = 20,
    .gridTop = 226,
    .gridBottom = 452,
    .arrow = {9, 222},
    .angleRow = 298,
    .angleLabels = {},
    .unitRow = 232,
    .scaleRow = 263,
    .zeroLabelRow = 293,
    .scale = 0.5f,
};

}  // namespace sr
