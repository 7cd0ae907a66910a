// The controlled one-pulse rectifier M1C in the lower half: the static part, and the pass
// that redraws the lower diagram for the firing angle α until a key ends the page.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/cp437.h"
#include "chapters/m1/m1_chapter.h"

namespace sr {

namespace {

constexpr PlacedText kM1CHeading[] = {
    {219, 461, &Colours::colAxis, 31, TextKey::m1c_heading},
    {355, 170, &Colours::colVoltage, 31, "U1"_cp},
};

// The thyristor's flanks keep the blocked rows: power one row below the zero line, the
// voltage one row above it.
constexpr FlankFeet kM1CFlankFeet{1, -1, 0};
constexpr PulseStrip kPulseStrip{};
// One period in columns: the first period's pulse stands this far left of the second's.
constexpr float kPeriodColumns = 240;

// One pass of the page, in drawing order.
constexpr void (M1Chapter::*const kM1CPass[])() = {
    &M1Chapter::DrawM1CLegend,    &M1Chapter::DrawM1CSupply,     &M1Chapter::DrawM1CPower,
    &M1Chapter::DrawM1CPeakLine,  &M1Chapter::DrawM1COutput,     &M1Chapter::DrawM1CAlphaMarks,
    &M1Chapter::DrawM1CBetaMarks, &M1Chapter::DrawM1CMeanValues, &M1Chapter::DrawM1CPulses,
    &M1Chapter::DrawM1CKeyHelp,
};

}  // namespace

void M1Chapter::DrawM1CStatic() {
    text_.DrawTexts(std::span(kM1CHeading).first(1));
    p_.canvas.DrawLine(458, 233, 639, 233, g_.colText);
    text_.DrawTexts(std::span(kM1CHeading).subspan(1));
    plot_.PlotSine(kLower, 80, 4, g_.colVoltage);
    controlled_.DrawFiringAngleStatic();
    alpha = kM1CFiringAngle;
}

void M1Chapter::RunM1CPage() {
    Runtime& rt = p_.rt;
    while (true) {
        DrawM1CPass();
        rt.Pause(0);
        rt.SetKeyHandler(Key::F9, [] {});  // no text to show on this page
        rt.SetKeyHandler(Key::Left, [this] { alpha.Step(-1); });
        rt.SetKeyHandler(Key::Right, [this] { alpha.Step(+1); });
        if (page_.EndOfPass()) return;
    }
}

void M1Chapter::DrawM1CPass() {
    RunSteps(*this, kM1CPass);
}

// The clearing of the lower diagram takes the legend letters with it: they come again first.
void M1Chapter::DrawM1CLegend() {
    plot_.DrawLegend(kLower);
}

void M1Chapter::DrawM1CSupply() {
    p_.GTEXT(355, 170, g_.colVoltage, 31, 1, "U1"_cp);
    plot_.PlotSine(kLower, 80, 3, g_.colVoltage);
}

void M1Chapter::DrawM1CPower() {
    plot_.DrawPowerCurve(kLower, kM1Circuit, alpha.value, 1, 1);
}

void M1Chapter::DrawM1CPeakLine() {
    plot_.DrawPeakLine(kLower, 400, 440);
}

void M1Chapter::DrawM1COutput() {
    plot_.DrawOutputCurves(kLower, kM1Circuit, alpha.value);
}

void M1Chapter::DrawM1CAlphaMarks() {
    const AngleMarks marks =
        controlled_.DrawAlphaMarks(kLower, alpha.value, kM1CFlankFeet, AlphaDisplay::WithCaption);
    alphaText = marks.text;
    xFire = marks.column;
}

void M1Chapter::DrawM1CBetaMarks() {
    const float a = alpha.value;
    beta = 180 - a;
    const AngleMarks marks = controlled_.DrawBetaMarks(kLower, a, beta, alphaText, kM1CFlankFeet);
    betaText = marks.text;
    xFire = marks.column;
}

void M1Chapter::DrawM1CMeanValues() {
    const float a = alpha.value;
    udiRel = ((1 + plot_.CosDeg(a)) / 2) / g_.PI;
    // At α = 180 the bracket comes out a hair below zero in single precision: clamp it.
    const float bracket = std::max(0.0f, 1.0f / 2 - a / 360 + plot_.SinDeg(2 * a) / (4 * g_.PI));
    udeffRel = (1 / std::sqrt(2.0f)) * std::sqrt(bracket);
    lowerMeans = plot_.DrawMeanValues(kLower, {udeffRel, " Udeffα = û·"_cp, 546},
                                      {udiRel, " Udiα = û·"_cp, 533}, {300});
}

void M1Chapter::DrawM1CPulses() {
    const float x = xFire;
    for (float needle : {x, x - kPeriodColumns}) {
        controlled_.DrawPulseNeedle(kPulseStrip, needle, g_.colPulse);
        controlled_.DrawPulseTail(kPulseStrip, needle, g_.colPulse);
    }
    const int column = RoundHalfEven(alpha.value <= 105 ? x - 230 : x - 85);
    p_.GTEXT(393, column, g_.colPulse, 32, 1, p_.Tr(TextKey::page_firing_pulses));
}

// Nothing on M1 answers to F9: its key help names only the keys that act.
void M1Chapter::DrawM1CKeyHelp() {
    controlled_.DrawFiringAngleKeyHelp(false);
}

}  // namespace sr
