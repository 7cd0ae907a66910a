// The uncontrolled one-pulse rectifier M1U in the upper half: legend, curves, peak line and
// the two mean values Udi = û/π and Udeff = û/2.
#include <array>

#include "base/cp437.h"
#include "chapters/m1/m1_chapter.h"
#include "diagrams/time_curve.h"

namespace sr {

namespace {

constexpr std::array<PlacedText, 4> kM1UTexts = {{
    {20, 95, &Colours::colPower, 31, "P"_cp},
    {150, 170, &Colours::colVoltage, 31, "U1"_cp},
    {53, 80, &Colours::colCurrent, 31, "I"_cp},
    {19, 461, &Colours::colAxis, 31, TextKey::m1u_heading},
}};

}  // namespace

void M1Chapter::DrawM1UPage() {
    Canvas& c = p_.canvas;
    const TimeDiagram& d = kUpper;
    plot_.DrawLegends(d, kLower);
    text_.DrawTexts(kM1UTexts);
    c.DrawLine(458, 33, 639, 33, g_.colText);
    udeffRel = 1.0f / 2.0f;
    udiRel = 1.0f / g_.PI;
    // Supply voltage (dotted), rectified voltage (one row above the zero line while the
    // diode blocks), current and power (one row below).
    plot_.PlotSine(d, 80, 3, g_.colVoltage);
    DrawM1UOutput();
    DrawM1UCurrent();
    DrawM1UPower();
    c.SetColours(g_.colVoltage);
    plot_.DrawPeakLine(d, 400, 440);
    upperMeans =
        plot_.DrawMeanValues(d, {udeffRel, " Udeff = û·"_cp, 539}, {udiRel, " Udi = û·"_cp, 526});
    c.SetColours(g_.colAxis);
}

void M1Chapter::DrawM1UOutput() {
    const TimeDiagram& d = kUpper;
    TimeCurve curve(p_.canvas, d, g_.colVoltage);
    ForEachAngle(d, 0.5f, [&](float t, float) {
        float r = d.Row(80 * plot_.SinDeg(t));
        if (r > d.zeroRow) r = d.Row(1);
        curve.At(t, r);
    });
}

void M1Chapter::DrawM1UCurrent() {
    const TimeDiagram& d = kUpper;
    TimeCurve curve(p_.canvas, d, g_.colCurrent);
    ForEachAngle(d, 1, [&](float t, float) {
        float r = d.Row(64 * plot_.SinDeg(t));
        if (r > d.zeroRow) r = d.zeroRow;
        curve.At(t, r);
    });
}

// The diode is the thyristor fired at 0°.
void M1Chapter::DrawM1UPower() {
    const float diodeAlpha = 0;
    plot_.DrawPowerCurve(kUpper, kM1Circuit, diodeAlpha, 1, 1);
}

}  // namespace sr
