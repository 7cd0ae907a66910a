// The firing-angle loop of the M3C page: for the firing angle α (0° to 150°) one pass draws
// the output voltage with its flanks and gaps, the conduction bars, the control pulses, the
// mean value Udiα and the dimension lines of α and ß; each key press gives one more pass.
#include <algorithm>
#include <cmath>
#include <span>

#include "base/cp437.h"
#include "chapters/m3/m3_chapter.h"
#include "chapters/m3/m3_valves.h"
#include "diagrams/key_help.h"
#include "diagrams/load_choice.h"
#include "diagrams/operating_plane.h"

namespace sr {

namespace {

using C = Colours;

// The thyristors' conduction bars from the circuit, from row 377.
constexpr auto kThyristors = M3Valves(377);
constexpr ValveTable kThyristorTable{kThyristors};
// The bars stop one column short where the next valve takes over and run up to column 450;
// a bar that starts in that last column is still drawn there.
constexpr float kBarWindow = 645.75f, kBarHeight = 7, kBarInset = 1;

constexpr float kLastPlotColumn = 450;

// The flanks of the output at the firings: V1's first at 30° + α stands in column 40 + 0.667·α
// (0.667 columns per degree, not 2/3), each at the phase's peak of 65 pixels, right of column
// 20 and up to column 450 (the phases' firings are whole degrees apart, so that none lands on
// column 20 itself). The resistive page draws the firings of α + 30° to α + 630° first, V2's
// second one (α + 510°) in column 450 where it lies beyond; then V3's at α − 90°, after the
// zero output before it from column 21 while no valve conducts at 0°.
constexpr FlankPass kResistiveFlankPasses[] = {{.from = 30, .to = 630},
                                               {.from = -90, .to = -90, .gapBefore = true}};
constexpr FlankRule kResistiveFlanks{.times = 0.667f,
                                     .over = 1,
                                     .origin = 30,
                                     .originColumn = 40,
                                     .peak = ThreePhase::kPeakPixels,
                                     .firstColumn = 20,
                                     .lastColumn = kLastPlotColumn,
                                     .clampedFiring = 510,
                                     .gapFromColumn = 21,
                                     .passes = kResistiveFlankPasses};
// With a current through the voltage's zeros: the firings of α − 90° to α + 630° in time order.
constexpr FlankPass kCarryingFlankPasses[] = {{.from = -90, .to = 630}};
constexpr FlankRule kCarryingFlanks{.times = 0.667f,
                                    .over = 1,
                                    .origin = 30,
                                    .originColumn = 40,
                                    .peak = ThreePhase::kPeakPixels,
                                    .firstColumn = 20,
                                    .lastColumn = kLastPlotColumn,
                                    .passes = kCarryingFlankPasses};

// Control pulses: St1 at V1, St2 at V2, St3 at V3, each a needle of 7 rows on its own
// baseline with a tail 7·e^(-s/2) over 8 columns, at xFire + offset; in the second period
// the tails stop at the end of the plot.
struct Pulse {
    float offset;
    PulseStrip strip;
    ColourVar colour;
};
constexpr PulseStrip PulseRow(float baseRow, float lastColumn = kNoLimit) {
    return {baseRow, baseRow - 7, 8, 7, lastColumn};
}
constexpr Pulse kFirstPeriodPulses[] = {
    {0, PulseRow(411), &C::colPrompt},
    {80, PulseRow(420), &C::colPower},
    {160, PulseRow(429), &C::colPulse},
};
constexpr Pulse kSecondPeriodPulses[] = {
    {240, PulseRow(411), &C::colPrompt},
    {320, PulseRow(420, kLastPlotColumn), &C::colPower},
    {400, PulseRow(429, kLastPlotColumn), &C::colPulse},
};

// The dimension lines of α (from the natural commutation at 30°, column 40, to the firing
// instant) and ß (one conduction interval of V1 in the second period), in colText.
constexpr float kDimensionLineRow = 320, kDimensionMarkBottom = 323;

// The → cap blinks while the page waits for it at α = 0.
constexpr auto kRightKeyCap = ArrowCap(Arrow::Right, 155);
constexpr auto kKeyHelp =
    KeyHelpRows(KeyText(5, TextKey::m3c_key_alpha), ArrowCap(Arrow::Left, 140), kRightKeyCap,
                KeyText(268, TextKey::page_key_supply), KeyText(340, TextKey::page_key_load),
                kTextKeyText, kMenuKeyText);
constexpr float kKeyHelpSeparators[] = {260, 335, 425, 485, 552};
constexpr auto kMachineKeyText = KeyText(340, "F5,E=+/-"_cp);

}  // namespace

float M3Chapter::UdiAlphaPixels(float alphaDeg, float uHat, float pi, Load load) {
    const float ustr = uHat / std::sqrt(2.0f);
    return MeanOutput(kM3Circuit, ustr * 1.17f, alphaDeg, pi, load);
}

void M3Chapter::IncreaseAlpha() {
    m.alphaRaised = true;
    m.alpha.Step(+1);
}

void M3Chapter::DecreaseAlpha() {
    m.alpha.Step(-1);
}

void M3Chapter::RunM3CInteractive() {
    Runtime& rt = p_.rt;
    while (true) {
        // A key served from here on, trapped or not, ends the wait below.
        const std::uint64_t served = rt.HandlerRuns();
        DrawM3CPass();
        if (m.alpha.value == 0) {
            if (!PromptRightArrow()) return;
            if (m.supplyAsked) {
                m.supplyAsked = false;
                if (!ShowM3CSupply()) return;
                continue;
            }
            DrawM3CLowerAxes();
            continue;
        }
        rt.SetKeyHandler(Key::Left, [this] { DecreaseAlpha(); });
        rt.SetKeyHandler(Key::Right, [this] { IncreaseAlpha(); });
        rt.SetKeyHandler(Key::F5, [this] { NextM3CLoad(); });
        rt.SetKeyHandler(Key::F7, [this] { m.supplyAsked = true; });
        while (!rt.KeyPending() && rt.HandlerRuns() == served) {
        }
        if (m.supplyAsked) {
            m.supplyAsked = false;
            if (!ShowM3CSupply()) return;
            continue;
        }
        // One look at the buffer decides: with the machine + and − move E, any other key
        // ends the page.
        const bool pending = rt.KeyPending();
        if (pending && m.load.IsMachine()) {
            if (const int step = TakeCounterVoltageKey(rt)) {
                m.load = StepCounterVoltage(m.load, step);
                DrawM3CLowerAxes();
                continue;
            }
        }
        if (!pending) {
            DrawM3CLowerAxes();
            continue;
        }
        while (rt.KeyPending()) rt.ReadKey();
        return;
    }
}

void M3Chapter::WriteAlphaField() {
    m.alphaText = FormatWhole(m.alpha.value);
    p_.canvas.FillBox(568, 219, 593, 230, g_.colBackground);
    p_.GTEXT(219, 574, g_.colPrompt, 31, 1, m.alphaText);
}

void M3Chapter::DrawM3CPass() {
    Canvas& c = p_.canvas;
    const float alpha = m.alpha.value;
    WriteAlphaField();
    const M3CLoadLook& look = Look();
    const TimeDiagram& d = *look.diagram;
    tp_.PlotPhaseVoltages(d.Ending(645), 3, m.uHat * d.scale);
    if (look.choked) {
        // Id on the diagram's current scale (5 A per row), labelled with its value.
        const float id = IdAmperes();
        const float row = d.Row(id / kAmperesPerPixel);
        p_.canvas.DrawLine(21, row, 446, row, g_.colCurrent);
        plot_.DrawCurrentLabel(row, CurrentLabel(m.load, id, kAmperesPerPixel, *p_.language));
    }
    PlotM3COutput();

    // The resistive picture has Umax one row above û.
    plot_.DrawOutputLevel(d, {m.uHat + look.crestRows, 20, 450});
    p_.GTEXT(223, 100, g_.colVoltage, 32, 1, "Umax = √2∙Ustr = √2∙230V = 325V"_cp);
    DrawUdiAlpha();

    for (float y : {376.0f, 384.0f, 392.0f, 400.0f})
        c.DrawLine(20, y, 450, y, g_.colAxis, LineForm::Line, kDotted);
    m.xFire = 2 * alpha / 3 + 40;
    plot_.DrawConductionBars(kM3CLower,
                             kThyristorTable.With(ConductionOf(kM3Circuit, m.load, alpha, g_.PI)),
                             alpha, kBarWindow, kBarHeight, kBarInset);

    if (alpha > 0)
        DrawM3CFlanks();
    else
        m.yFlankBottom = look.choked ? d.Row(m.uHat * d.scale * plot_.SinDeg(30)) : 268;
    DrawM3CPulses();
    DrawM3CKeyHelp();
    DrawAngleDimensions();
    p_.rt.SetKeyHandler(Key::F9, [this] { ShowM3CAnswers(); });
}

// The output voltage of the circuit for the load, one pixel per degree up to column 450.
void M3Chapter::PlotM3COutput() {
    const M3CLoadLook& look = Look();
    plot_.PlotOutput(*look.diagram, kM3Circuit, m.alpha.value, look.curve,
                     StateOf(kM3Circuit, m.load, m.alpha.value, g_.PI));
}

void M3Chapter::DrawUdiAlpha() {
    p_.canvas.FillBox(458, 233, 638, 300, g_.colBackground);
    m.udiAlpha = UdiAlphaPixels(m.alpha.value, m.uHat, g_.PI, m.load);
    m.yUdi = plot_.DrawOutputLevel(*Look().diagram, {m.udiAlpha, 20, 495});
    p_.GTEXT(RoundHalfEven(m.yUdi - 8), 470, g_.colVoltage, 32, 1,
             Compose({"Udiα = "_cp, FormatWhole(5 * m.udiAlpha), "V"_cp}));
    if (CarriesCurrent()) DrawM3CInverterNote();
    if (m.load.IsMachine()) DrawM3COperatingPoint();
}

// Right of the Udiα label: the machine's operating point, Ud = Udiα while the current flows,
// E while every valve blocks; Id against its highest value 2·Udi/Ra.
void M3Chapter::DrawM3COperatingPoint() {
    const float udi = UdiAlphaPixels(0, m.uHat, g_.PI);
    const float id = IdAmperes();
    const float ud = id > 0 ? m.udiAlpha / udi : m.load.e;
    OperatingPlane(p_).Draw(kM3CPlane, ud, id / (2 * 5 * udi / kMachineOhms));
    // Pd = Udiα·Id with its sign: negative while energy flows into the supply.
    const float kilowatts = 5 * m.udiAlpha * id / 1000;
    p_.GTEXT(292, 566, g_.colVoltage, 32, 0,
             Compose({"Pd="_cp, FormatTenths(id > 0 ? kilowatts : 0, p_.Tr(TextKey::decimal_sign)),
                      "kW"_cp}));
}

// The flanks of the output at the firings, from the circuit and the load; the α
// dimension's mark ends at the foot of V1's (fired at 30° + α), the level V3 hands over
// there. While all valves block (ud = E) nothing jumps and the mark stands on E.
void M3Chapter::DrawM3CFlanks() {
    const float alpha = m.alpha.value;
    const M3CLoadLook& look = Look();
    const TimeDiagram& d = *look.diagram;
    const LoadState state = StateOf(kM3Circuit, m.load, alpha, g_.PI);
    if (state.conduction == Conduction::None) {
        m.yFlankBottom = d.Row(d.scale * state.blocked);
        return;
    }
    const FlankRule& rule = look.choked ? kCarryingFlanks : kResistiveFlanks;
    plot_.DrawFiringFlanks(d, kM3Circuit, alpha, state, look.curve, rule);
    const float firstFiring = kM3Circuit.steps[0].naturalStart + alpha;
    m.yFlankBottom =
        plot_.FlankAtFiring(d, kM3Circuit, 0, firstFiring, state, look.curve, rule).leftRow;
}

void M3Chapter::DrawM3CPulses() {
    const float xf = m.xFire;
    for (const Pulse& p : kFirstPeriodPulses)
        controlled_.DrawPulseNeedle(p.strip, xf + p.offset, g_.*p.colour);
    for (const Pulse& p : kFirstPeriodPulses)
        controlled_.DrawPulseTail(p.strip, xf + p.offset, g_.*p.colour);

    // Second period: St1 always, St2 and St3 while within the plot. From α = 90° on, V3 fired
    // at α − 90° in the first period: that needle stands in for the one beyond the diagram.
    float columns[3];
    for (int i = 0; i < 3; ++i) columns[i] = xf + kSecondPeriodPulses[i].offset;
    if (m.alpha.value >= 90) columns[2] = 2 * (m.alpha.value - 90) / 3 + 20;
    for (int i = 0; i < 3; ++i) {
        const Pulse& p = kSecondPeriodPulses[i];
        if (i == 0 || columns[i] <= kLastPlotColumn)
            controlled_.DrawPulseNeedle(p.strip, columns[i], g_.*p.colour);
    }
    for (int i = 0; i < 3; ++i) {
        const Pulse& p = kSecondPeriodPulses[i];
        controlled_.DrawPulseTail(p.strip, columns[i], g_.*p.colour);
    }
}

// With the machine the load's cell names the keys of E too.
void M3Chapter::DrawM3CKeyHelp() {
    page_.DrawKeyHelp(kKeyHelp, kKeyHelpSeparators);
    if (!m.load.IsMachine()) return;
    p_.canvas.FillBox(336, 464, 424, 478, g_.colBackground);
    text_.DrawTexts(kMachineKeyText);
}

void M3Chapter::DrawAngleDimensions() {
    const float xf = m.xFire;
    const DimensionStyle style{m.yFlankBottom,    kDimensionMarkBottom, kDimensionLineRow,
                               kDimensionLineRow, &C::colText,          &C::colText,
                               &C::colText};
    text_.DrawLines(std::span(&Look().naturalCommutation, 1));
    controlled_.DrawAngleDimension({40, xf, false, true, {60, 343}}, style);
    WriteAlphaField();
    p_.GTEXT(342, 29, g_.colText, 32, 1, Compose({p_.Tr(TextKey::m3c_alpha), m.alphaText, "°"_cp}));

    // With a current-carrying load ß is one whole conduction interval of 120° at every α:
    // V1's in the second period, or where that runs past the diagram's end (above 135°) the
    // one before it, V3's.
    float xStart = xf + 240;
    float xEnd = CarriesCurrent() ? xf + 320 : std::min(xf + 320, 380.0f);
    if (CarriesCurrent() && xEnd > kLastPlotColumn) xStart -= 80, xEnd -= 80;
    controlled_.DrawAngleDimension({xStart, xEnd, true, true, {320, 343}}, style);
    m.beta = CurrentFlowAngle(kM3Circuit, 1, m.alpha.value,
                              ConductionOf(kM3Circuit, m.load, m.alpha.value, g_.PI));
    m.betaText = FormatWhole(m.beta);
    p_.GTEXT(342, 255, g_.colText, 32, 1,
             Compose({p_.Tr(TextKey::page_conduction_angle), m.betaText, "°"_cp}));
}

bool M3Chapter::PromptRightArrow() {
    Runtime& rt = p_.rt;
    auto hint = [&](int colour) {
        for (const PlacedText& t : kRightKeyCap)
            p_.GTEXT(t.y, t.x, colour, t.font, 1, t.text.In(*p_.language));
        p_.GTEXT(466, 176, colour, 31, 1, p_.Tr(TextKey::m3c_press));
    };
    // One look at the buffer: a key that came since the last look is dropped; Enter, though,
    // is never lost: it leaves the loop (false). With the machine + and − move E instead.
    bool eMoved = false;
    auto look = [&] {
        if (!m.load.IsMachine()) return rt.ReadKey() != "\r";
        const std::string k = rt.PeekKey();
        if (const int step = TakeCounterVoltageKey(rt)) {
            m.load = StepCounterVoltage(m.load, step);
            eMoved = true;
            return true;
        }
        if (!k.empty()) rt.ReadKey();
        return k != "\r";
    };
    m.alphaRaised = false;
    while (true) {
        eMoved = false;
        if (!look()) return false;
        if (!eMoved) {
            rt.Pause(0.2);
            hint(g_.colKeyHelp);
            rt.Pause(0.2);
            hint(g_.colBlink);
            rt.SetKeyHandler(Key::Right, [this] { IncreaseAlpha(); });
            rt.SetKeyHandler(Key::F5, [this] { NextM3CLoad(); });
            rt.SetKeyHandler(Key::F7, [this] { m.supplyAsked = true; });
            if (!look()) return false;
        }
        // F5 changed the load or + and − its E: the diagram is drawn again for it, still at
        // α = 0; F7 asks for the supply side.
        if (m.alphaRaised || eMoved || m.loadSwitches != m.axesSwitches || m.supplyAsked) {
            for (const PlacedText& t : kRightKeyCap)
                p_.GTEXT(t.y, t.x, g_.colKeyHelp, t.font, 1, t.text.In(*p_.language));
            return true;
        }
    }
}

}  // namespace sr
