// The controlled one-pulse rectifier M1C in the lower half: the static part, and the pass
// that redraws the lower diagram for the firing angle α until a key ends the page.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "chapters/m1/m1_chapter.h"
#include "graphics/text/cp437.h"

namespace sr {

namespace {

constexpr std::array<PlacedText, 5> kM1CStaticTexts = {{
    {219, 461, &Colours::colAxis, 31, "M1C =  gesteuert"_cp},
    {355, 170, &Colours::colVoltage, 31, "U1"_cp},
    {466, 5, &Colours::colPrompt, 31, "Steuerwinkel  α wählen, zwischen 0° und 180°"_cp},
    {435, 465, &Colours::colPrompt, 31, "Steuerwinkel  α =        "_cp},
    {446, 465, &Colours::colPrompt, 31, "= Zündwinkel"_cp},
}};


// Trap numbers of F9, ← and →.
constexpr int kKeyF9 = 9, kKeyLeft = 12, kKeyRight = 13;

// A text composed of fixed parts and formatted numbers.
std::string Compose(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view s : parts) out += s;
    return out;
}

}  // namespace

void M1Chapter::DrawM1CStatic() {
    Canvas& c = p_.canvas;
    d_.DrawTexts(std::span(kM1CStaticTexts).first(2));
    c.DrawLine(458, 233, 639, 233, g_.colText);
    d_.PlotSine(310, 80, 630, 4, g_.colVoltage);
    d_.DrawTexts(std::span(kM1CStaticTexts).subspan(2, 1));
    c.DrawLine(320, 464, 320, 478, g_.colText);
    c.DrawLine(462, 464, 462, 478, g_.colText);
    d_.DrawTexts(std::span(kM1CStaticTexts).subspan(3));
    c.SetColours(g_.colPrompt);
    g_.alpha = 30;
    c.SetColours(g_.colAxis);
}

void M1Chapter::RunM1CPage() {
    Runtime& rt = p_.rt;
    while (true) {
        DrawM1CPass();
        rt.Pause(0);
        rt.SetKeyHandler(kKeyF9, [] {});   // no text to show on this page
        rt.SetKeyHandler(kKeyLeft, d_.AlphaDownHandler());
        rt.SetKeyHandler(kKeyRight, d_.AlphaUpHandler());
        if (d_.EndOfPass()) return;
    }
}

void M1Chapter::DrawM1CPass() {
    DrawM1CSupply();
    DrawM1CPower();
    p_.canvas.DrawLine(20, 230, 440, 230, g_.colVoltage, LineForm::Line, kDashed);
    DrawM1COutput();
    DrawM1CAlphaMarks();
    DrawM1CBetaMarks();
    DrawM1CMeanValues();
    DrawM1CPulses();
    DrawM1CKeyHelp();
}

void M1Chapter::DrawM1CSupply() {
    p_.GTEXT(355, 170, g_.colVoltage, 31, 1, "U1"_cp);
    d_.PlotSine(310, 80, 630, 3, g_.colVoltage);
    p_.GTEXT(221, 400, g_.colVoltage, 32, 1, "û = 1,0"_cp);
}

void M1Chapter::DrawM1CPower() {
    d_.ForEachAngle(630, 1, [&](float t) {
        const float a = -72 * d_.SinDeg(t);
        float b = -54 * d_.SinDeg(t);
        if (M1CBlocked(t)) b = 0;
        p_.canvas.SetPixel(g_.symbolX, (-a) * b / 43.2f + 311, g_.colPower);
    });
}

void M1Chapter::DrawM1COutput() {
    d_.ForEachAngle(630, 0.5f, [&](float t) {
        float ru = 310 - 80 * d_.SinDeg(t);
        float ri = 310 - 64 * d_.SinDeg(t);
        if (M1CBlocked(t)) {
            ru = 309;
            ri = 310;
        }
        p_.canvas.SetPixel(g_.symbolX, ru, g_.colVoltage);
        p_.canvas.SetPixel(g_.symbolX, ri, g_.colCurrent);
    });
}

void M1Chapter::DrawM1CFlanks() {
    Canvas& c = p_.canvas;
    const float x = g_.xFire, s = d_.SinDeg(g_.alpha);
    c.DrawLine(x, 310 - 90 * s * s, x, 311, g_.colPower);
    c.DrawLine(x, 310 - 80 * s, x, 309, g_.colVoltage);
    c.DrawLine(x, 310 - 64 * s, x, 310, g_.colCurrent);
}

void M1Chapter::DrawM1CAlphaMarks() {
    Canvas& c = p_.canvas;
    g_.xFire = Diagrams::FireColumn(0 + g_.alpha);
    DrawM1CFlanks();
    c.DrawLine(g_.xFire, 310, g_.xFire, 334, g_.colAxis, LineForm::Line, kDotted);
    c.DrawLine(20, 331, g_.xFire, 331, g_.colAxis);
    c.DrawLine((g_.xFire - 20) / 2 + 20, 332, 60, 350, g_.colText, LineForm::Line, kDotted);
    alphaText = FormatWhole(g_.alpha);
    p_.GTEXT(352, 29, g_.colText, 32, 1, Compose({"Zündwinkel α ="_cp, alphaText, "°"_cp}));
    p_.GTEXT(361, 29, g_.colText, 32, 1, "=Steuerwinkel"_cp);
    p_.GTEXT(435, 465, g_.colPrompt, 31, 1, Compose({"Steuerwinkel  α = "_cp, alphaText}));
    p_.GTEXT(446, 465, g_.colPrompt, 31, 1, "= Zündwinkel"_cp);
    p_.GTEXT(433, 609, g_.colPrompt, 31, 1, "°"_cp);
}

void M1Chapter::DrawM1CBetaMarks() {
    Canvas& c = p_.canvas;
    g_.xFire = Diagrams::FireColumn(360 + g_.alpha);
    DrawM1CFlanks();
    beta = 180 - g_.alpha;
    c.DrawLine(g_.xFire, 310, g_.xFire, 334, g_.colAxis, LineForm::Line, kDotted);
    c.DrawLine(380, 310, 380, 334, g_.colAxis, LineForm::Line, kDotted);
    c.DrawLine(g_.xFire, 331, 380, 331, g_.colAxis);
    c.DrawLine(380 - (380 - g_.xFire) / 2, 332, 320, 350, g_.colText, LineForm::Line, kDotted);
    betaText = FormatWhole(beta);
    p_.GTEXT(352, 255, g_.colText, 32, 1,
             Compose({"Stromflusswinkel ß="_cp, betaText, "°"_cp}));
    p_.GTEXT(361, 243, g_.colText, 32, 1,
             Compose({"ß=180°-α= 180°-"_cp, alphaText, "°= "_cp, betaText, "°"_cp}));
}

void M1Chapter::DrawM1CMeanValues() {
    const float a = g_.alpha;
    udiRel = ((1 + d_.CosDeg(a)) / 2) / g_.PI;
    // At α = 180 the bracket comes out a hair below zero in single precision: clamp it.
    const float bracket = std::max(0.0f, 1.0f / 2 - a / 360 + d_.SinDeg(2 * a) / (4 * g_.PI));
    udeffRel = (1 / std::sqrt(2.0f)) * std::sqrt(bracket);
    yUdeff = 310 - 80 * udeffRel;
    yUdi = 310 - 80 * udiRel;
    d_.DrawLevelLine(yUdeff, 630);
    d_.DrawLevelLine(yUdi, 630);
    if (yUdeff > 300) yUdeff = 300;   // the label only; the line is drawn
    udeffText = d_.DrawMeanValueLabel(yUdeff - 3, " Udeffα = û·"_cp, 546, udeffRel);
    udiText = d_.DrawMeanValueLabel(yUdi - 3, " Udiα = û·"_cp, 533, udiRel);
}

void M1Chapter::DrawM1CPulses() {
    Canvas& c = p_.canvas;
    const float x = g_.xFire;
    c.DrawLine(x, 411, x, 393, g_.colPulse);
    c.DrawLine(x - 240, 411, x - 240, 393, g_.colPulse);
    for (float s = 0.0f; s <= 10.0f; s += 0.2f) {
        const float e = 18 * std::exp(-s / 2);
        c.SetPixel(x + s, 411 - e, g_.colPulse);
        c.SetPixel(x - 240 + s, 411 - e, g_.colPulse);
    }
    const float column = g_.alpha <= 105 ? Diagrams::Cint(x - 230) : Diagrams::Cint(x - 85);
    p_.GTEXT(393, column, g_.colPulse, 32, 1, "Steuerimpulse"_cp);
}

void M1Chapter::DrawM1CKeyHelp() { d_.DrawFiringAngleKeyHelp(); }

}  // namespace sr
