// Lower half of the B2 screen: the controlled bridge for the firing angle alpha, fired in
// every half-wave, redrawn on every pass until a key ends the page.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "chapters/b2/b2_chapter.h"
#include "graphics/text/cp437.h"

namespace sr {

namespace {

using C = Colours;

constexpr PlacedText kStaticTexts[] = {
    {219, 461, &C::colAxis, 31, "B2C = voll gesteuert"_cp},
    {235, 461, &C::colAxis, 32, "V1/V2 + V3/V4 sind gesteuert."_cp},
    {355, 170, &C::colVoltage, 31, "U1"_cp},
};
constexpr PlacedText kPrompt[] = {
    {466, 5, &C::colPrompt, 31, "Steuerwinkel  α wählen, zwischen 0° und 180°"_cp},
};
constexpr PlacedText kFiringAngleDisplay[] = {
    {435, 465, &C::colPrompt, 31, "Steuerwinkel  α =        "_cp},
    {446, 465, &C::colPrompt, 31, "= Zündwinkel"_cp},
};

// The formulas below the pulse strip: Udi(alpha) and Udeff(alpha) of the bridge.
constexpr PlacedText kUdiFormula[] = {
    {435, 68, &C::colAxis, 32, "2∙û   1 + cos α"_cp},
    {443, 25, &C::colAxis, 32, "Udiα = ───∙──────────"_cp},
    {451, 75, &C::colAxis, 32, "π         2     "_cp},
};
constexpr PlacedText kUdeffFormula[] = {
    {435, 248, &C::colAxis, 32, "              1       α      sin2α"_cp},
    {443, 225, &C::colAxis, 32, "Udeffα = û ∙  ─── - ──── + ─────"_cp},
    {451, 242, &C::colAxis, 32, "               2     360°     4π  "_cp},
};

// Beyond the key help of the firing-angle pages: the variant switch with the ↑ ↓ key caps.
constexpr PlacedText kVariantKeyHelp[] = {
    {466, 129, &C::colKeyHelp, 31, "B2C<-->B2H="_cp},
    {468, 216, &C::colKeyHelp, 31, "\x15"_cp},
    {466, 214, &C::colKeyHelp, 31, "\x12"_cp},
    {468, 231, &C::colKeyHelp, 31, "\x16"_cp},
    {466, 229, &C::colKeyHelp, 31, "\x12"_cp},
};

// Control pulses, one per firing instant, at offsets from the k = 540 column: needle
// column, label column, colour; the last one only while it lies within the plot.
struct Pulse {
    float offset, labelOffset;
    ColourVar colour;
    std::string_view valve, partner;   // partner valve fired with it in B2C
};
constexpr Pulse kPulses[] = {
    {-360, -373, &C::colPulse, "V1"_cp, "V2"_cp},
    {-240, -255, &C::colValves34, "V3"_cp, "V4"_cp},
    {-120, -133, &C::colPulse, "V1"_cp, "V2"_cp},
    {0, -15, &C::colValves34, "V3"_cp, "V4"_cp},
};
// Decay tails in the drawing order: third, second, first and (when shown) fourth pulse.
constexpr int kTailOrder[] = {2, 1, 0, 3};
constexpr float kLastFiringColumn = 446;
// Rows of a font-32 label: two labels closer than this run into each other.
constexpr float kLabelHeight = 8;

// Trap numbers of F9, up, left, right and down.
constexpr int kKeyF9 = 9, kKeyUp = 11, kKeyLeft = 12, kKeyRight = 13, kKeyDown = 14;

// A text composed of fixed parts and formatted numbers.
std::string Compose(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out += part;
    return out;
}

}  // namespace

float B2UdiRel(float alphaDeg, float pi) {
    const float a = alphaDeg * 2.0f * pi / 360.0f;
    return (2.0f / pi) * (1.0f + std::cos(a)) / 2.0f;
}

float B2UdeffRel(float alphaDeg, float pi) {
    const float twoAlpha = 2.0f * alphaDeg * 2.0f * pi / 360.0f;
    const float square = 0.5f - alphaDeg / 360.0f + std::sin(twoAlpha) / (4.0f * pi);
    // At alpha = 180 the term is zero up to rounding; a tiny negative value must not give NaN.
    return std::sqrt(std::max(0.0f, square));
}

void B2Chapter::DrawB2CStatic() {
    Canvas& c = p_.canvas;
    const std::span texts(kStaticTexts);
    d_.DrawTexts(texts.first(2));
    c.DrawLine(458, 233, 639, 233, g_.colText);
    d_.DrawTexts(texts.subspan(2));
    d_.PlotSine(310, 80, 630, 4, g_.colVoltage);
    d_.DrawTexts(kPrompt);
    c.DrawLine(320, 464, 320, 478, g_.colText);
    c.DrawLine(462, 464, 462, 478, g_.colText);
    d_.DrawTexts(kFiringAngleDisplay);
    c.SetColours(g_.colPrompt);
    g_.alpha = 45;
    c.SetColours(g_.colAxis);
}

void B2Chapter::DrawB2CFormulas() {
    d_.DrawLowerFormulaBoxes(kUdiFormula, kUdeffFormula, "BM300,439");
}

// Blocked from k*180 to k*180 + alpha, conducting from there to (k + 1)*180.
bool B2Chapter::Conducts(float t) const {
    const float k = std::floor(t / 180.0f);
    return t >= k * 180.0f + g_.alpha;
}

// The jump flanks at a firing instant all end on the zero row; |sin(k*180 + alpha)| = sin alpha.
void B2Chapter::DrawFiringFlanks() {
    Canvas& c = p_.canvas;
    const float x = g_.xFire, s = d_.SinDeg(g_.alpha);
    c.DrawLine(x, 310.0f - 90.0f * s * s, x, 310, g_.colPower);
    c.DrawLine(x, 310.0f - 80.0f * s, x, 310, g_.colVoltage);
    c.DrawLine(x, 310.0f - 64.0f * s, x, 310, g_.colCurrent);
}

void B2Chapter::ComputeB2CMeans() {
    udiRel = B2UdiRel(g_.alpha, g_.PI);
    udeffRel = B2UdeffRel(g_.alpha, g_.PI);
}

void B2Chapter::RunB2CPage() {
    Canvas& c = p_.canvas;
    Runtime& rt = p_.rt;
    while (true) {
        p_.GTEXT(355, 170, g_.colVoltage, 31, 1, "U1"_cp);
        d_.PlotSine(310, 80, 638, 3, g_.colVoltage);
        d_.ForEachAngle(638, 0.5f, [&](float t) {
            const float p = (-54.0f * d_.SinDeg(t)) * (-72.0f * d_.SinDeg(t)) / 43.2f;
            c.SetPixel(g_.symbolX, Conducts(t) ? 310.0f - p : 311.0f, g_.colPower);
        });
        p_.GTEXT(221, 370, g_.colVoltage, 32, 1, "û = 1,0"_cp);
        c.DrawLine(20, 230, 440, 230, g_.colVoltage, LineForm::Line, kDashed);

        // Rectified voltage and current: the magnitude of the sine while conducting.
        d_.ForEachAngle(638, 0.5f, [&](float t) {
            float ru = 309, ri = 310;
            if (Conducts(t)) {
                const float wu = -80.0f * d_.SinDeg(t), wi = -64.0f * d_.SinDeg(t);
                const bool positiveHalf = static_cast<long>(std::floor(t / 180.0f)) % 2 == 0;
                ru = positiveHalf ? 310.0f + wu : 310.0f - wu;
                ri = positiveHalf ? 310.0f + wi : 310.0f - wi;
            }
            // The column is taken once: an arrow handler served between the two points
            // places its valve symbols through symbolX.
            const float x = g_.symbolX;
            c.SetPixel(x, ru, g_.colVoltage);
            c.SetPixel(x, ri, g_.colCurrent);
        });

        // First firing instant with the alpha dimension and the angle texts.
        g_.xFire = Diagrams::FireColumn(0 + g_.alpha);
        DrawFiringFlanks();
        c.DrawLine(g_.xFire, 310, g_.xFire, 334, g_.colAxis, LineForm::Line, kDotted);
        c.DrawLine(20, 331, g_.xFire, 331, g_.colAxis);
        c.DrawLine((g_.xFire - 20.0f) / 2.0f + 20.0f, 332, 60, 350, g_.colText, LineForm::Line,
                   kDotted);
        alphaText = FormatWhole(g_.alpha);
        p_.GTEXT(352, 29, g_.colText, 32, 1, Compose({"Zündwinkel α ="_cp, alphaText, "°"_cp}));
        p_.GTEXT(361, 29, g_.colText, 32, 1, "=Steuerwinkel"_cp);
        p_.GTEXT(435, 585, g_.colPrompt, 31, 1, alphaText);
        p_.GTEXT(446, 465, g_.colPrompt, 31, 1, "= Zündwinkel"_cp);
        p_.GTEXT(433, 609, g_.colPrompt, 31, 1, "°"_cp);

        g_.xFire = Diagrams::FireColumn(180 + g_.alpha);
        DrawFiringFlanks();

        // Third firing instant with the current-flow angle beta up to the zero at 540 degrees.
        g_.xFire = Diagrams::FireColumn(360 + g_.alpha);
        DrawFiringFlanks();
        beta = 180.0f - g_.alpha;
        c.DrawLine(g_.xFire, 310, g_.xFire, 334, g_.colAxis, LineForm::Line, kDotted);
        c.DrawLine(380, 310, 380, 334, g_.colAxis, LineForm::Line, kDotted);
        c.DrawLine(g_.xFire, 331, 380, 331, g_.colAxis);
        c.DrawLine(380.0f - (380.0f - g_.xFire) / 2.0f, 332, 320, 350, g_.colText,
                   LineForm::Line, kDotted);
        betaText = FormatWhole(beta);
        p_.GTEXT(352, 255, g_.colText, 32, 1, Compose({"Stromflusswinkel ß="_cp, betaText, "°"_cp}));
        p_.GTEXT(361, 243, g_.colText, 32, 1,
                 Compose({"ß=180°-α= 180°-"_cp, alphaText, "°= "_cp, betaText, "°"_cp}));

        // Fourth firing instant: drawn only while within the plot; xFire keeps it anyway.
        g_.xFire = Diagrams::FireColumn(540 + g_.alpha);
        if (g_.xFire <= kLastFiringColumn) DrawFiringFlanks();

        ComputeB2CMeans();
        yUdeff = 310.0f - 80.0f * udeffRel;
        yUdi = 310.0f - 80.0f * udiRel;
        d_.DrawLevelLine(yUdeff, 638);
        d_.DrawLevelLine(yUdi, 638);
        if (yUdeff > 300) yUdeff = 300;   // holds the label only; the line is drawn
        // Both labels stand 3 rows above their lines, the arrow on the line. At small angles
        // the lines are less than a text height apart; there the Udiα label moves down just
        // below the Udeffα label instead of running into it (the Udeffα label stays, at the
        // top of the band that the next pass clears).
        const float udeffRow = Diagrams::Cint(yUdeff - 3);
        const float udiRow = std::max(Diagrams::Cint(yUdi - 3), udeffRow + kLabelHeight);
        udeffText = d_.DrawMeanValueLabel(udeffRow, " Udeffα = û·"_cp, 546, udeffRel);
        udiText = d_.DrawMeanValueLabel(udiRow, " Udiα = û·"_cp, 533, udiRel);

        DrawB2CPulses();
        DrawB2CKeyHelp();
        rt.SetKeyHandler(kKeyF9, Bound(&B2Chapter::ShowB2UAnswers));
        rt.Pause(0);

        rt.SetKeyHandler(kKeyLeft, d_.AlphaDownHandler());
        rt.SetKeyHandler(kKeyRight, d_.AlphaUpHandler());
        rt.SetKeyHandler(kKeyUp, Bound(&B2Chapter::SelectB2C));
        rt.SetKeyHandler(kKeyDown, Bound(&B2Chapter::SelectB2H));

        if (d_.EndOfPass()) return;
    }
}

void B2Chapter::DrawB2CPulses() {
    Canvas& c = p_.canvas;
    const float x = g_.xFire;
    const bool fourthShown = x <= kLastFiringColumn;
    const float labelColumn = g_.alpha <= 105 ? x - 350.0f : x - 215.0f;
    p_.GTEXT(393, Diagrams::Cint(labelColumn), g_.colPulse, 32, 1, "Steuerimpulse"_cp);

    for (int i = 0; i < 4; ++i) {
        if (i == 3 && !fourthShown) break;
        const Pulse& pulse = kPulses[i];
        const int colour = g_.*pulse.colour;
        const float needle = x + pulse.offset;
        const float labelX = Diagrams::Cint(x + pulse.labelOffset);
        c.DrawLine(needle, 411, needle, 393, colour);
        p_.GTEXT(393, labelX, colour, 32, 1, pulse.valve);
        if (b2Variant == 0) p_.GTEXT(401, labelX, colour, 32, 1, pulse.partner);
    }

    for (int step = 0; step <= 50; ++step) {
        const float s = static_cast<float>(step) * 0.2f;
        const float e = 18.0f * std::exp(-s / 2.0f);
        for (int i : kTailOrder) {
            if (i == 3 && !fourthShown) continue;
            c.SetPixel(x + kPulses[i].offset + s, 411.0f - e, g_.*kPulses[i].colour);
        }
    }
}

void B2Chapter::DrawB2CKeyHelp() {
    d_.DrawFiringAngleKeyHelp();
    d_.DrawTexts(kVariantKeyHelp);
}

}  // namespace sr
