// The two time diagrams of the M1 and B2 pages (zero rows 110 and 310, 0° at column 20,
// 240 pixels per period) and the plotting helpers that put curves and mean values on a
// time diagram.
#include <algorithm>
#include <array>

#include "diagrams/diagrams.h"
#include "graphics/text/cp437.h"

namespace sr {

namespace {

// Axis labels of the upper diagram; the lower one has the same ones 200 rows further down.
constexpr std::array<PlacedText, 6> kUpperAxisLabels = {{
    {20, 9, &Colours::colAxis, 32, "↑"_cp},
    {106, 10, &Colours::colAxis, 35, "0"_cp},
    {113, 75, &Colours::colAxis, 35, "90"_cp},
    {113, 132, &Colours::colAxis, 35, "180"_cp},
    {113, 190, &Colours::colAxis, 35, "270"_cp},
    {113, 250, &Colours::colAxis, 35, "360"_cp},
}};

constexpr std::array<PlacedText, 6> kLowerAxisLabels = {{
    {220, 9, &Colours::colAxis, 32, "↑"_cp},
    {314, 10, &Colours::colAxis, 35, "0"_cp},
    {314, 75, &Colours::colAxis, 35, "90"_cp},
    {314, 132, &Colours::colAxis, 35, "180"_cp},
    {314, 190, &Colours::colAxis, 35, "270"_cp},
    {314, 250, &Colours::colAxis, 35, "360"_cp},
}};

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

void Diagrams::DrawUpperTimeDiagram() {
    Canvas& c = p_.canvas;
    const int axis = g_.colAxis;
    c.DrawLine(20, 20, 20, 184, axis);
    for (int y = 22; y <= 182; y += 8) c.DrawLine(18, y, 22, y, axis);
    c.DrawLine(20, 110, 450, 110, axis);
    for (int x = 20; x <= 440; x += 20) c.DrawLine(x, 108, x, 112, axis);
    for (int x = 20; x <= 440; x += 20) c.DrawLine(x, 20, x, 110, axis, LineForm::Line, kDotted);
    DrawTexts(kUpperAxisLabels);
    DrawTimeAxisArrow(113, 410);
}

void Diagrams::DrawLowerTimeDiagram() { DrawLowerTimeDiagram(kLowerTimeDiagram); }

void Diagrams::DrawLowerTimeDiagram(const TimeDiagram& d) {
    Canvas& c = p_.canvas;
    for (const Rect& b : d.clearBoxes) c.FillBox(b, g_.colBackground);
    const int axis = g_.colAxis;
    const float zero = d.zeroRow, shift = zero - kLowerTimeDiagram.zeroRow;
    c.DrawLine(20, 220, 20, 384, axis);
    for (int y = 222; y <= 384; y += 8) c.DrawLine(18, y, 22, y, axis);
    c.DrawLine(20, zero, 450, zero, axis);
    for (int x = 20; x <= 440; x += 20) c.DrawLine(x, zero - 2, x, zero + 2, axis);
    for (int x = 20; x <= 440; x += 20) c.DrawLine(x, 220, x, 411, axis, LineForm::Line, kDotted);
    // The arrow of the voltage axis stays at its top; the angles move with the zero line.
    DrawTexts(std::span(kLowerAxisLabels).first(1));
    for (const PlacedText& t : std::span(kLowerAxisLabels).subspan(1))
        p_.GTEXT(t.y + shift, t.x, g_.*t.colour, t.font, 1, t.text);
    DrawTimeAxisArrow(314 + shift, 410);
    // The strip of the control pulses.
    c.DrawLine(20, 391, 20, 413, axis);
    c.DrawLine(20, 411, 450, 411, axis);
    for (int x = 20; x <= 440; x += 20) c.DrawLine(x, 409, x, 413, axis);
}

void Diagrams::DrawTimeAxisArrow(float row, float column) {
    // Shaft and head without a blank column between them: the shaft one column right of
    // where a spaced text would put it, so that head and label keep their places.
    const std::string_view arrow = "─┼"_cp;
    p_.GTEXT(row, column + 1, g_.colAxis, 31, 0, arrow);
    p_.GTEXT(row, column + 2 + p_.text.TextWidth(31, 0, arrow), g_.colAxis, 31, 1, " t/°"_cp);
}

void Diagrams::DrawLegend(const TimeDiagram& d) {
    Canvas& c = p_.canvas;
    for (const LegendLetter& l : kLegend) {
        c.SetColours(g_.*l.colour);
        c.LocateText(d.legendRow + l.rowOffset, 2);
        c.PrintText(l.letter);
    }
}

void Diagrams::DrawLegends(const TimeDiagram& upper, const TimeDiagram& lower) {
    Canvas& c = p_.canvas;
    for (const LegendLetter& l : kLegend) {
        for (const TimeDiagram* d : {&upper, &lower}) {
            c.SetColours(g_.*l.colour);
            c.LocateText(d->legendRow + l.rowOffset, 2);
            c.PrintText(l.letter);
        }
    }
}

void Diagrams::PlotSine(const TimeDiagram& d, float amplitude, float step, int colour) {
    ForEachAngle(d, step, [&](float t, float x) {
        p_.canvas.SetPixel(x, d.zeroRow - amplitude * SinDeg(t), colour);
    });
}

void Diagrams::DrawLevelLine(const TimeDiagram& d, float row) {
    ForEachAngle(d, 3.0f, [&](float, float x) { p_.canvas.SetPixel(x, row, g_.colVoltage); });
}

void Diagrams::DrawPeakLine(const TimeDiagram& d, float labelColumn, float lineEnd) {
    const float peak = d.zeroRow - 80 * d.scale;
    p_.GTEXT(peak - 9, labelColumn, g_.colVoltage, 32, 1, "û = 1,0"_cp);
    p_.canvas.DrawLine(20, peak, lineEnd, peak, g_.colVoltage, LineForm::Line, kDashed);
}

std::string Diagrams::DrawMeanValueLabel(float labelRow, std::string_view label,
                                         float valueColumn, float value) {
    const int row = RoundHalfEven(labelRow);
    std::string text = "\x1B";
    text += label;
    p_.GTEXT(row, 465, g_.colVoltage, 32, 1, text);
    std::string formatted = FormatMean(value);
    p_.GTEXT(row, valueColumn, g_.colVoltage, 32, 1, formatted);
    return formatted;
}

MeanValueRows Diagrams::DrawMeanValues(const TimeDiagram& d, const MeanValue& udeff,
                                       const MeanValue& udi, const MeanValueRules& rules) {
    MeanValueRows r;
    r.yUdeff = d.zeroRow - 80 * d.scale * udeff.value;
    r.yUdi = d.zeroRow - 80 * d.scale * udi.value;
    DrawLevelLine(d, r.yUdeff);
    DrawLevelLine(d, r.yUdi);
    if (r.yUdeff > rules.holdLabelAt) r.yUdeff = rules.holdLabelAt;   // the label only
    const int udeffRow =
        std::max(RoundHalfEven(r.yUdeff - udeff.labelOffset), rules.firstLabelRow);
    int udiRow = RoundHalfEven(r.yUdi - udi.labelOffset);
    // Where the lines are less than a text height apart, the Udi label moves down just below
    // the Udeff label instead of running into it; the Udeff label keeps its row.
    if (rules.keepLabelsApart)
        udiRow = std::max(udiRow, udeffRow + static_cast<int>(kLabelHeight));
    r.udeffText = DrawMeanValueLabel(udeffRow, udeff.label, udeff.valueColumn, udeff.value);
    r.udiText = DrawMeanValueLabel(udiRow, udi.label, udi.valueColumn, udi.value);
    return r;
}

void Diagrams::DrawTexts(std::span<const PlacedText> texts, int spacing) {
    for (const PlacedText& t : texts) p_.GTEXT(t.y, t.x, g_.*t.colour, t.font, spacing, t.text);
}

void Diagrams::DrawLines(std::span<const PlacedLine> lines) {
    for (const PlacedLine& l : lines)
        p_.canvas.DrawLine(l.x1, l.y1, l.x2, l.y2, g_.*l.colour, LineForm::Line, l.style);
}

}  // namespace sr
