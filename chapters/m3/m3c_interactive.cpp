// The firing-angle loop of the M3C page: for the firing angle α (0° to 150°) one pass draws
// the output voltage with its flanks and gaps, the conduction bars, the control pulses, the
// mean value Udiα and the dimension lines of α and ß; each key press gives one more pass.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "chapters/m3/m3_chapter.h"
#include "graphics/text/cp437.h"

namespace sr {

namespace {

using C = Colours;

constexpr int kKeyF9 = 9, kKeyLeft = 12, kKeyRight = 13;

// Conduction bars: the valve's rows and colour, the first column as an offset from xFire
// (V3's first bar starts at column 20 while xFire < 100), the last column as the smaller of
// an offset from xFire and the column where the valve's phase voltage crosses zero, and
// whether the bar is drawn while xFire < 140 or while its start lies within the plot.
struct ConductionBar {
    float y1, y2;
    ColourVar colour;
    float fromOffset, toOffset, zeroColumn;
    bool whileStartInPlot;
    bool clampedToColumn20;
};
constexpr ConductionBar kConductionBars[] = {
    {377, 383, &C::colValve1, 0, 79, 140, false, false},
    {377, 383, &C::colValve1, 240, 319, 380, false, false},
    {385, 391, &C::colPower, 80, 159, 220, false, false},
    {385, 391, &C::colPower, 320, 399, 450, true, false},
    {393, 399, &C::colPulse, -80, -1, 60, false, true},
    {393, 399, &C::colPulse, 160, 239, 300, false, false},
    {393, 399, &C::colPulse, 400, 410, 450, true, false},
};

// Flanks of the output voltage at the firing instants α + o.
enum class FlankRule { Always, ClipTo450, OnlyWithin450, AfterColumn20 };
struct Flank {
    float offset;
    FlankRule rule;
};
constexpr Flank kFlanks[] = {
    {0, FlankRule::Always},         {120, FlankRule::Always},
    {240, FlankRule::Always},       {360, FlankRule::Always},
    {480, FlankRule::ClipTo450},    {600, FlankRule::OnlyWithin450},
    {-120, FlankRule::AfterColumn20},
};

// Control pulses: a needle of 7 rows above its baseline with a decaying tail, St1 at V1,
// St2 at V2, St3 at V3, one period apart at xFire + offset.
struct Pulse {
    float offset;
    float baseline;
    ColourVar colour;
};
constexpr Pulse kFirstPeriodPulses[] = {
    {0, 411, &C::colPrompt}, {80, 420, &C::colPower}, {160, 429, &C::colPulse}};
constexpr Pulse kSecondPeriodPulses[] = {
    {240, 411, &C::colPrompt}, {320, 420, &C::colPower}, {400, 429, &C::colPulse}};
constexpr float kLastPlotColumn = 450;

constexpr PlacedText kKeyHelp[] = {
    {466, 5, &C::colKeyHelp, 31, "Steuerwinkel α <> ="_cp},
    {468, 142, &C::colKeyHelp, 31, "\x18"_cp},
    {466, 140, &C::colKeyHelp, 31, "\x12"_cp},
    {468, 157, &C::colKeyHelp, 31, "\x17"_cp},
    {466, 155, &C::colKeyHelp, 31, "\x12"_cp},
    {466, 430, &C::colKeyHelp, 31, "Text=F9"_cp},
    {466, 490, &C::colKeyHelp, 31, "<┘=Menü"_cp},
};
constexpr float kKeyHelpSeparators[] = {260, 425, 485, 552};

std::string Compose(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out += part;
    return out;
}

}  // namespace

float M3Chapter::UdiAlphaPixels(float alphaDeg, float uHat, float pi) {
    const float ustr = uHat / std::sqrt(2.0f);
    const float udi = ustr * 1.17f;
    auto cosDeg = [pi](float a) { return std::cos(a * 2.0f * pi / 360.0f); };
    if (alphaDeg <= 30) return udi * cosDeg(alphaDeg);
    return (udi / std::sqrt(3.0f)) * (1.0f + cosDeg(alphaDeg + 30.0f));
}

void M3Chapter::IncreaseAlpha() {
    m.alphaRaised = 1;
    g_.alpha = std::min(150.0f, g_.alpha + 1.0f);
}

void M3Chapter::DecreaseAlpha() { g_.alpha = std::max(0.0f, g_.alpha - 1.0f); }

void M3Chapter::RunM3CInteractive() {
    Runtime& rt = p_.rt;
    while (true) {
        // A key served from here on, trapped or not, ends the wait below.
        const std::uint64_t served = rt.HandlerRuns();
        DrawM3CPass();
        if (g_.alpha == 0) {
            if (!PromptRightArrow()) return;
            DrawM3CLowerAxes();
            continue;
        }
        rt.SetKeyHandler(kKeyLeft, [this] { DecreaseAlpha(); });
        rt.SetKeyHandler(kKeyRight, [this] { IncreaseAlpha(); });
        while (!rt.KeyPending() && rt.HandlerRuns() == served) {
        }
        if (!rt.KeyPending()) {
            DrawM3CLowerAxes();
            continue;
        }
        while (rt.KeyPending()) rt.ReadKey();
        return;
    }
}

void M3Chapter::WriteAlphaField() {
    m.alphaText = FormatWhole(g_.alpha);
    p_.canvas.FillBox(568, 219, 593, 230, g_.colBackground);
    p_.GTEXT(219, 574, g_.colPrompt, 31, 1, m.alphaText);
}

void M3Chapter::DrawM3CPass() {
    Canvas& c = p_.canvas;
    const float alpha = g_.alpha;
    WriteAlphaField();
    tp_.PlotPhaseVoltages(300, 645, 3);

    // The output voltage, one pixel per degree; while it would be negative the valve is off
    // and the curve lies one row above the zero line.
    auto plot = [&](float from, float to, int phase) {
        for (float t = from; t <= to; t += 1) {
            const float x = Diagrams::PlotColumn(t);
            if (x > kLastPlotColumn) continue;
            c.SetPixel(x, std::min(299.0f, 300 - tp_.PhaseVoltage(phase, t, m.uHat)),
                       g_.colVoltage);
        }
    };
    plot(std::max(alpha - 90, 0.0f), alpha + 30, 3);
    for (int k = 1; k <= 5; ++k) {
        const float start = alpha + 30 + 120.0f * static_cast<float>(k - 1);
        plot(start, start + 120, (k - 1) % 3 + 1);
    }
    plot(alpha + 630, 640, 3);

    c.DrawLine(20, 234, 450, 234, g_.colVoltage, LineForm::Line, kDotted);
    p_.GTEXT(223, 100, g_.colVoltage, 32, 1, "Umax = √2∙Ustr = √2∙230V = 325V"_cp);
    DrawUdiAlpha();

    for (float y : {376.0f, 384.0f, 392.0f, 400.0f})
        c.DrawLine(20, y, 450, y, g_.colAxis, LineForm::Line, kDotted);
    g_.xFire = 2 * alpha / 3 + 40;
    const float xf = g_.xFire;
    for (const ConductionBar& b : kConductionBars) {
        const float from = b.clampedToColumn20 && xf < 100 ? 20 : xf + b.fromOffset;
        const bool drawn = b.whileStartInPlot ? from <= kLastPlotColumn : xf < 140;
        if (!drawn) continue;
        c.FillBox(from, b.y1, std::min(xf + b.toOffset, b.zeroColumn), b.y2, g_.*b.colour);
    }

    if (alpha > 0)
        DrawM3CFlanks();
    else
        m.yFlankBottom = 268;
    DrawM3CPulses();
    DrawM3CKeyHelp();
    DrawAngleDimensions();
    p_.rt.SetKeyHandler(kKeyF9, [this] { ShowM3CAnswers(); });
}

void M3Chapter::DrawUdiAlpha() {
    p_.canvas.FillBox(458, 233, 638, 300, g_.colBackground);
    m.udiAlpha = UdiAlphaPixels(g_.alpha, m.uHat, g_.PI);
    m.yUdi = 300 - m.udiAlpha;
    p_.canvas.DrawLine(20, m.yUdi, 495, m.yUdi, g_.colVoltage, LineForm::Line, kDotted);
    p_.GTEXT(Diagrams::Cint(m.yUdi - 8), 470, g_.colVoltage, 32, 1,
             Compose({"Udiα = "_cp, FormatWhole(5 * m.udiAlpha), "V"_cp}));
}

void M3Chapter::DrawM3CFlanks() {
    const float alpha = g_.alpha;
    const float yTop = 300 - m.uHat * d_.SinDeg(30 + alpha);
    m.yFlankBottom = std::min(299.0f, 300 - m.uHat * d_.SinDeg(150 + alpha));
    for (const Flank& f : kFlanks) {
        float x = 0.667f * (f.offset + alpha) + 40;
        switch (f.rule) {
            case FlankRule::Always:
                break;
            case FlankRule::ClipTo450:
                x = std::min(x, kLastPlotColumn);
                break;
            case FlankRule::OnlyWithin450:
                if (x > kLastPlotColumn) continue;
                break;
            case FlankRule::AfterColumn20:
                if (x <= 20) continue;
                p_.canvas.DrawLine(21, 299, x, 299, g_.colVoltage);   // no output before it
                break;
        }
        p_.canvas.DrawLine(x, yTop, x, m.yFlankBottom, g_.colVoltage);
    }
}

void M3Chapter::DrawM3CPulses() {
    Canvas& c = p_.canvas;
    const float xf = g_.xFire;
    auto needle = [&](float x, const Pulse& p) {
        c.DrawLine(x, p.baseline - 7, x, p.baseline, g_.*p.colour);
    };
    // The decay 7·e^(-s/2) over 8 columns; in the second period only within the plot.
    auto tail = [&](float x, const Pulse& p, bool clipped) {
        for (int i = 0; i <= 40; ++i) {
            const float s = 0.2f * static_cast<float>(i);
            if (clipped && Diagrams::Cint(x + s) > kLastPlotColumn) continue;
            c.SetPixel(x + s, p.baseline - 7 * std::exp(-s / 2), g_.*p.colour);
        }
    };
    for (const Pulse& p : kFirstPeriodPulses) needle(xf + p.offset, p);
    for (const Pulse& p : kFirstPeriodPulses) tail(xf + p.offset, p, false);

    const Pulse& st1 = kSecondPeriodPulses[0];
    const Pulse& st2 = kSecondPeriodPulses[1];
    const Pulse& st3 = kSecondPeriodPulses[2];
    needle(xf + st1.offset, st1);
    if (xf + st2.offset <= kLastPlotColumn) needle(xf + st2.offset, st2);
    // From α = 90° on, V3 fired at α - 90 in the first period: that needle stands in for the
    // one beyond the diagram.
    float st3Column = xf + st3.offset;
    if (g_.alpha >= 90) st3Column = 2 * (g_.alpha - 90) / 3 + 20;
    if (st3Column <= kLastPlotColumn) needle(st3Column, st3);
    tail(xf + st1.offset, st1, false);
    tail(xf + st2.offset, st2, true);
    tail(st3Column, st3, true);
}

void M3Chapter::DrawM3CKeyHelp() {
    p_.canvas.FillBox(1, 464, 552, 478, g_.colBackground);
    d_.DrawTexts(kKeyHelp);
    for (float x : kKeyHelpSeparators) p_.canvas.DrawLine(x, 464, x, 478, g_.colText);
}

void M3Chapter::DrawAngleDimensions() {
    Canvas& c = p_.canvas;
    const int text = g_.colText;
    const float xf = g_.xFire, yb = m.yFlankBottom;
    c.DrawLine(xf, yb, xf, 323, text, LineForm::Line, kDotted);
    c.DrawLine(40, 268, 40, 323, text, LineForm::Line, kDotted);
    c.DrawLine(40, 320, xf, 320, text);
    c.DrawLine((xf - 40) / 2 + 40, 320, 60, 343, text, LineForm::Line, kDotted);
    WriteAlphaField();
    p_.GTEXT(342, 29, text, 32, 1, Compose({"Steuerwinkel α ="_cp, m.alphaText, "°"_cp}));

    const float xEnd = std::min(xf + 320, 380.0f);
    c.DrawLine(xf + 240, yb, xf + 240, 323, text, LineForm::Line, kDotted);
    c.DrawLine(xEnd, yb, xEnd, 323, text, LineForm::Line, kDotted);
    c.DrawLine(xf + 240, 320, xEnd, 320, text);
    c.DrawLine(xf + 240 + (xEnd - 240 - xf) / 2, 320, 320, 343, text, LineForm::Line, kDotted);
    m.beta = g_.alpha <= 30 ? 120 : 150 - g_.alpha;
    m.betaText = FormatWhole(m.beta);
    p_.GTEXT(342, 255, text, 32, 1, Compose({"Stromflusswinkel ß="_cp, m.betaText, "°"_cp}));
}

namespace {
constexpr PlacedText kRightKeyCap[] = {
    {468, 157, &C::colKeyHelp, 31, "\x17"_cp},
    {466, 155, &C::colKeyHelp, 31, "\x12"_cp},
};
}  // namespace

bool M3Chapter::PromptRightArrow() {
    Runtime& rt = p_.rt;
    auto hint = [&](int colour) {
        for (const PlacedText& t : kRightKeyCap) p_.GTEXT(t.y, t.x, colour, t.font, 1, t.text);
        p_.GTEXT(466, 176, colour, 31, 1, "<- drücken !"_cp);
    };
    m.alphaRaised = 0;
    while (true) {
        // A key that came since the last look is dropped; Enter, though, is never lost: it
        // leaves the loop here as well.
        if (rt.ReadKey() == "\r") return false;
        rt.Pause(0.2);
        hint(g_.colKeyHelp);
        rt.Pause(0.2);
        hint(g_.colBlink);
        rt.SetKeyHandler(kKeyRight, [this] { IncreaseAlpha(); });
        if (rt.ReadKey() == "\r") return false;
        if (m.alphaRaised == 1) {
            for (const PlacedText& t : kRightKeyCap)
                p_.GTEXT(t.y, t.x, g_.colKeyHelp, t.font, 1, t.text);
            return true;
        }
    }
}

}  // namespace sr
