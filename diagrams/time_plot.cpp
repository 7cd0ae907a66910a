// The axes of a time diagram and what is plotted on it besides a circuit's curves: the time
// arrow, the legend letters, sine curves, level and peak lines and the mean values.
#include "diagrams/time_plot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/cp437.h"
#include "diagrams/time_curve.h"

namespace sr {

namespace {

// The unit U/V of the three-phase diagrams, stacked as a fraction whose bar is drawn
// unbroken like a formula's, and their scale.
constexpr AxisLabel kUnitLabels[] = {{0, 7, "U"_cp}, {11, 7, "V"_cp}};
constexpr float kUnitBarRow = 5, kUnitBarColumn = 3;
constexpr AxisLabel kScaleLabels[] = {{0, 2, "300"_cp}, {20, 2, "200"_cp}, {40, 2, "100"_cp}};
// At half the scale: the positive peak's label left of the axis; the negative one left of
// it too, clear of the curves, in a narrower form: the digits of the angle font (15 columns
// where the scale's take 17) after a minus of three pixels on their middle row, both ending
// in the column of the positive label's last digit. The digits' ink starts three rows below
// their row, so the label's ink is centred on the tick 60 rows below the positive one's.
constexpr AxisLabel kHalfScaleLabels[] = {{0, 2, "300"_cp}};
constexpr AxisLabel kNegativeScaleDigits = {57, 4, "300"_cp};
constexpr float kNegativeScaleMinusRow = 63, kNegativeScaleMinusFrom = 2, kNegativeScaleMinusTo = 4;

// Legend letters in the canvas's own character cells, from the diagram's legend row down.
struct LegendLetter {
    int rowOffset;
    ColourVar colour;
    std::string_view letter;
};
constexpr LegendLetter kLegend[] = {
    {0, &Colours::colPower, "P"},
    {1, &Colours::colVoltage, "U"},
    {2, &Colours::colCurrent, "I"},
};

// Rows of a font-32 label: two labels closer than this run into each other.
constexpr float kLabelHeight = 8;

}  // namespace

void TimePlot::DrawAxes(const TimeDiagram& d) {
    Canvas& c = p_.canvas;
    for (const Rect& b : d.clearBoxes) c.FillBox(b, g_.colBackground);
    if (const TimeAxes* a = d.axes) {
        const int axis = g_.colAxis;
        const float zero = d.zeroRow;
        c.DrawLine(20, a->top, 20, a->bottom, axis);
        for (int y = a->tickFirst; y <= a->tickLast; y += a->tickPitch)
            c.DrawLine(18, y, 22, y, axis);
        c.DrawLine(20, zero, a->timeAxisEnd, zero, axis);
        for (int x = a->timeTickFirst; x <= a->timeTickLast; x += 20)
            c.DrawLine(x, zero - 2, x, zero + 2, axis);
        for (int x = a->gridFirst; x <= 440; x += 20)
            c.DrawLine(x, a->gridTop, x, a->gridBottom, axis, LineForm::Line, kDotted);
        p_.GTEXT(a->arrow.y, a->arrow.x, axis, 32, 1, "↑"_cp);
        const float numberRow = a->numberRow > 0 ? a->numberRow : a->angleRow;
        for (const AxisLabel& l : a->angleLabels)
            p_.GTEXT(numberRow + l.dy, l.x, axis, 35, 1, l.text);
        DrawTimeAxisArrow(a->angleRow, 410);
        if (a->unitRow > 0) {
            const int volts = g_.colVoltage;
            for (const AxisLabel& l : kUnitLabels)
                p_.GTEXT(a->unitRow + l.dy, l.x, volts, 32, 1, l.text);
            const PlacedText bar{a->unitRow + kUnitBarRow, kUnitBarColumn, &Colours::colVoltage, 32,
                                 "──"_cp};
            text_.DrawFormulaTexts(std::span(&bar, 1));
            const std::span<const AxisLabel> scale =
                a->scale == 1 ? std::span<const AxisLabel>(kScaleLabels)
                              : std::span<const AxisLabel>(kHalfScaleLabels);
            for (const AxisLabel& l : scale)
                p_.GTEXT(a->scaleRow + l.dy, l.x, volts, 32, 0, l.text);
            if (a->scale != 1) {
                const AxisLabel& n = kNegativeScaleDigits;
                const float minusRow = a->scaleRow + kNegativeScaleMinusRow;
                c.DrawLine(kNegativeScaleMinusFrom, minusRow, kNegativeScaleMinusTo, minusRow,
                           volts);
                p_.GTEXT(a->scaleRow + n.dy, n.x, volts, 35, 0, n.text);
            }
            p_.GTEXT(a->zeroLabelRow, 12, volts, 32, 1, "0"_cp);
        }
    }
    text_.DrawLines(d.moreLines);
    text_.DrawTexts(d.moreTexts);
}

void TimePlot::DrawTimeAxisArrow(float row, float column) {
    // Shaft and head without a blank column between them: the shaft one column right of
    // where a spaced text would put it, so that head and label keep their places.
    const std::string_view arrow = "─┼"_cp;
    p_.GTEXT(row, column + 1, g_.colAxis, 31, 0, arrow);
    p_.GTEXT(row, column + 2 + p_.text.TextWidth(31, 0, arrow), g_.colAxis, 31, 1, " t/°"_cp);
}

void TimePlot::DrawLegend(const TimeDiagram& d) {
    Canvas& c = p_.canvas;
    for (const LegendLetter& l : kLegend) {
        c.SetColours(g_.*l.colour);
        c.LocateText(d.legendRow + l.rowOffset, 2);
        c.PrintText(l.letter);
    }
}

void TimePlot::DrawLegends(const TimeDiagram& upper, const TimeDiagram& lower) {
    Canvas& c = p_.canvas;
    for (const LegendLetter& l : kLegend) {
        for (const TimeDiagram* d : {&upper, &lower}) {
            c.SetColours(g_.*l.colour);
            c.LocateText(d->legendRow + l.rowOffset, 2);
            c.PrintText(l.letter);
        }
    }
}

void TimePlot::PlotSine(const TimeDiagram& d, float amplitude, float step, int colour) {
    TimeCurve curve(p_.canvas, d, colour);
    const PhaseSines sines(g_.PI, 1, 1);  // SinDeg, its table looked up once
    PlotAngles(curve, 0, d.endAngle, step, [&](float t) { return d.Row(amplitude * sines.At(t)); });
}

void TimePlot::DrawLevelLine(const TimeDiagram& d, float row) {
    TimeCurve line(p_.canvas, d, g_.colVoltage);
    PlotAngles(line, 0, d.endAngle, 3.0f, [row](float) { return row; });
}

void TimePlot::DrawPeakLine(const TimeDiagram& d, float labelColumn, float lineEnd) {
    const float peak = d.zeroRow - 80 * d.scale;
    p_.GTEXT(peak - 9, labelColumn, g_.colVoltage, 32, 1,
             Compose({"û = 1"_cp, p_.Tr(TextKey::decimal_sign), "0"_cp}));
    p_.canvas.DrawLine(20, peak, lineEnd, peak, g_.colVoltage, LineForm::Line, kDashed);
}

std::string TimePlot::DrawMeanValueLabel(float labelRow, std::string_view label, float valueColumn,
                                         float value) {
    const int row = RoundHalfEven(labelRow);
    std::string text = "\x1B";
    text += label;
    p_.GTEXT(row, 465, g_.colVoltage, 32, 1, text);
    std::string formatted = FormatMean(value);
    p_.GTEXT(row, valueColumn, g_.colVoltage, 32, 1, formatted);
    return formatted;
}

void TimePlot::DrawCurrentLabel(float lineRow, std::string_view label) {
    p_.GTEXT(RoundHalfEven(lineRow - 10), 24, g_.colCurrent, 32, 1, label);
}

void TimePlot::DrawFlatCurrent(const TimeDiagram& d, float rows, float lastColumn) {
    const float row = d.zeroRow - rows;
    p_.canvas.DrawLine(21, row, lastColumn, row, g_.colCurrent);
    DrawCurrentLabel(row);
}

float TimePlot::DrawOutputLevel(const TimeDiagram& d, const OutputLevel& level) {
    const float row = d.zeroRow - d.scale * level.value;
    p_.canvas.DrawLine(level.from, row, level.to, row, g_.*level.colour, LineForm::Line, kDotted);
    return row;
}

void TimePlot::DrawOutputLevels(const TimeDiagram& d, std::span<const OutputLevel> levels) {
    for (const OutputLevel& l : levels) DrawOutputLevel(d, l);
}

MeanValueRows TimePlot::DrawMeanValues(const TimeDiagram& d, const MeanValue& udeff,
                                       const MeanValue& udi, const MeanValueRules& rules) {
    MeanValueRows r;
    r.yUdeff = d.zeroRow - 80 * d.scale * udeff.value;
    r.yUdi = d.zeroRow - 80 * d.scale * udi.value;
    DrawLevelLine(d, r.yUdeff);
    DrawLevelLine(d, r.yUdi);
    if (r.yUdeff > rules.holdLabelAt) r.yUdeff = rules.holdLabelAt;  // the label only
    int udeffRow = std::max(RoundHalfEven(r.yUdeff - udeff.labelOffset), rules.firstLabelRow);
    int udiRow = RoundHalfEven(r.yUdi - udi.labelOffset);
    // Where the lines are less than a text height apart, the Udi label moves down just below
    // the Udeff label instead of running into it; the Udeff label keeps its row, unless the
    // Udi label would then start below its own line.
    if (rules.keepLabelsApart) {
        const int height = static_cast<int>(kLabelHeight);
        const int lowest = static_cast<int>(std::floor(r.yUdi));
        if (rules.raiseUpperLabel && udeffRow + height > lowest)
            udeffRow = std::max(lowest - height, rules.firstLabelRow);
        udiRow = std::max(udiRow, udeffRow + height);
    }
    r.udeffText = DrawMeanValueLabel(udeffRow, udeff.label, udeff.valueColumn, udeff.value);
    r.udiText = DrawMeanValueLabel(udiRow, udi.label, udi.valueColumn, udi.value);
    return r;
}

}  // namespace sr
