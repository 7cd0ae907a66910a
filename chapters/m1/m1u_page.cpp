// The uncontrolled one-pulse rectifier M1U in the upper half: legend, curves, peak line and
// the two mean values Udi = û/π and Udeff = û/2.
#include <array>

#include "chapters/m1/m1_chapter.h"
#include "graphics/text/cp437.h"

namespace sr {

namespace {

// Legend letters in the canvas's own character cells; rows 17 to 19 serve the lower diagram.
struct LegendCell {
    int row, column;
    ColourVar colour;
    std::string_view letter;
};
constexpr std::array<LegendCell, 6> kLegend = {{
    {4, 2, &Colours::colPower, "P"},
    {17, 2, &Colours::colPower, "P"},
    {5, 2, &Colours::colVoltage, "U"},
    {18, 2, &Colours::colVoltage, "U"},
    {6, 2, &Colours::colCurrent, "I"},
    {19, 2, &Colours::colCurrent, "I"},
}};

constexpr std::array<PlacedText, 4> kM1UTexts = {{
    {20, 95, &Colours::colPower, 31, "P"_cp},
    {150, 170, &Colours::colVoltage, 31, "U1"_cp},
    {53, 80, &Colours::colCurrent, 31, "I"_cp},
    {19, 461, &Colours::colAxis, 31, "M1U =  ungesteuert"_cp},
}};

}  // namespace

void M1Chapter::DrawM1UPage() {
    Canvas& c = p_.canvas;
    for (const LegendCell& l : kLegend) {
        c.SetColours(g_.*l.colour);
        c.LocateText(l.row, l.column);
        c.PrintText(l.letter);
    }
    d_.DrawTexts(kM1UTexts);
    c.DrawLine(458, 33, 639, 33, g_.colText);
    udeffRel = 1.0f / 2.0f;
    udiRel = 1.0f / g_.PI;
    // Supply voltage (dotted), rectified voltage (one row above the zero line while the
    // diode blocks), current and power (one row below).
    d_.PlotSine(110, 80, 630, 3, g_.colVoltage);
    d_.ForEachAngle(630, 0.5f, [&](float t) {
        float r = 110 - 80 * d_.SinDeg(t);
        if (r > 110) r = 109;
        c.SetPixel(g_.symbolX, r, g_.colVoltage);
    });
    d_.ForEachAngle(630, 1, [&](float t) {
        float r = 110 - 64 * d_.SinDeg(t);
        if (r > 110) r = 110;
        c.SetPixel(g_.symbolX, r, g_.colCurrent);
    });
    d_.ForEachAngle(630, 1, [&](float t) {
        const float a = -72 * d_.SinDeg(t);
        float b = -54 * d_.SinDeg(t);
        if ((180 <= t && t <= 360) || (540 <= t && t <= 630)) b = 0;
        c.SetPixel(g_.symbolX, -(b * a) / 43.2f + 111, g_.colPower);
    });
    c.SetColours(g_.colVoltage);
    p_.GTEXT(21, 400, g_.colVoltage, 32, 1, "û = 1,0"_cp);
    c.DrawLine(20, 30, 440, 30, Canvas::kCurrent, LineForm::Line, kDashed);
    yUdeff = 110 - 80 * udeffRel;
    yUdi = 110 - 80 * udiRel;
    d_.DrawLevelLine(yUdeff, 630);
    udeffText = d_.DrawMeanValueLabel(yUdeff - 3, " Udeff = û·"_cp, 539, udeffRel);
    d_.DrawLevelLine(yUdi, 630);
    udiText = d_.DrawMeanValueLabel(yUdi - 3, " Udi = û·"_cp, 526, udiRel);
    c.SetColours(g_.colAxis);
}

}  // namespace sr
