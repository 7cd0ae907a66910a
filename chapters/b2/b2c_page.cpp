// Lower half of the B2 screen: the controlled bridge for the firing angle alpha, fired in
// every half-wave, redrawn on every pass until a key ends the page.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "base/cp437.h"
#include "base/float_trig.h"
#include "chapters/b2/b2_chapter.h"
#include "diagrams/key_help.h"
#include "diagrams/load_choice.h"

namespace sr {

namespace {

using C = Colours;

constexpr PlacedText kStaticTexts[] = {
    {219, 461, &C::colAxis, 31, TextKey::b2c_heading},
    {235, 461, &C::colAxis, 32, TextKey::b2c_controlled},
    {355, 170, &C::colVoltage, 31, "U1"_cp},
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

// Beyond the key help of the firing-angle pages: the variant switch with the ↑ ↓ key caps,
// and the load switch.
constexpr auto kVariantKeyHelp =
    KeyHelpRows(KeyText(250, TextKey::page_key_load), KeyText(129, "B2C<-->B2H="_cp),
                ArrowCap(Arrow::Up, 214), ArrowCap(Arrow::Down, 229));

// With the machine, beside the load key: the keys of E.
constexpr auto kCounterVoltageKeyHelp = KeyText(310, "E=+/-"_cp);
// The supply side of the bridge.
constexpr auto kSupplyKeyHelp = KeyText(368, TextKey::page_key_supply);

// Control pulses, one per firing instant, at offsets from the fourth firing column: needle
// column, label column, colour; the last one only while it lies within the plot.
struct Pulse {
    float offset, labelOffset;
    ColourVar colour;
    std::string_view valve, partner;  // partner valve fired with it in B2C
};
constexpr Pulse kPulses[] = {
    {-360, -373, &C::colPulse, "V1"_cp, "V2"_cp},
    {-240, -255, &C::colValves34, "V3"_cp, "V4"_cp},
    {-120, -133, &C::colPulse, "V1"_cp, "V2"_cp},
    {0, -15, &C::colValves34, "V3"_cp, "V4"_cp},
};
constexpr PulseStrip kPulseStrip{};
// The last column at which the fourth firing instant is drawn.
constexpr float kLastFiringColumn = 446;
// The bridge's flanks all end on the zero line.
constexpr FlankFeet kB2CFlankFeet{0, 0, 0};

// With inductive load: the formulas of Udiα (B2C, B2H) and of Udeffα (B2C; B2H keeps the
// resistive one), the α and ß dimensions' marks from the zero line, the ß text's second line,
// the label of Id, the negative peak line and the inverter line.
constexpr PlacedText kUdiFormulaInductive[] = {
    {433, 28, &C::colAxis, 32, "Udiα = Udi∙cos α"_cp},
    {446, 28, &C::colAxis, 32, TextKey::b2c_formula_with_udi},
};
constexpr PlacedText kUdiFormulaInductiveB2H[] = {
    {433, 28, &C::colAxis, 32, "Udiα = Udi∙(1+cos α)/2"_cp},
    {446, 28, &C::colAxis, 32, TextKey::b2c_formula_with_udi},
};
constexpr PlacedText kUdeffFormulaInductive[] = {
    {433, 228, &C::colAxis, 32, TextKey::b2c_formula_every_instant},
    {446, 228, &C::colAxis, 32, "Udeffα = û/√2"_cp},
};
// The machine at Udiα ≤ E: every valve blocks, ud = E, and so Udeffα = |E|.
constexpr PlacedText kUdeffFormulaBlocked[] = {
    {433, 228, &C::colAxis, 32, TextKey::b2c_formula_all_block},
    {446, 228, &C::colAxis, 32, "ud = E: Udeffα = |E|"_cp},
};
constexpr Rect kUdiBox = {20, 428, 170, 461}, kUdeffBox = {220, 428, 440, 461};
constexpr DimensionStyle kInductiveDimensionStyle{
    B2Chapter::kLowerInductive.zeroRow, 334, 331, 332, &C::colAxis, &C::colAxis, &C::colText};
constexpr float kNegativePeakLabelColumn = 428;
// At B2C's inverter limit: why α stops at 150° while the current flows.
constexpr PlacedText kInverterLimitNote[] = {
    {372, 28, &C::colText, 32, TextKey::b2c_inverter_limit_1},
    {381, 28, &C::colText, 32, TextKey::b2c_inverter_limit_2},
};

// One pass of the page, in drawing order.
constexpr void (B2Chapter::*const kB2CPass[])() = {
    &B2Chapter::DrawB2CLegend,       &B2Chapter::DrawB2CSupply,    &B2Chapter::DrawB2CPower,
    &B2Chapter::DrawB2CPeakLine,     &B2Chapter::DrawB2COutput,    &B2Chapter::DrawB2CAlphaMarks,
    &B2Chapter::DrawB2CSecondFiring, &B2Chapter::DrawB2CBetaMarks, &B2Chapter::DrawB2CFourthFiring,
    &B2Chapter::DrawB2CMeanValues,   &B2Chapter::DrawB2CPulses,    &B2Chapter::DrawB2CKeyHelp,
};

}  // namespace

float B2CUdiRel(float alphaDeg, float pi) {
    return MeanOutput(kB2Circuit, 2.0f / pi, alphaDeg, pi);
}

float B2CUdiRel(float alphaDeg, float pi, Load load, bool halfControlled) {
    return MeanOutput(halfControlled ? kB2HCircuit : kB2Circuit, 2.0f / pi, alphaDeg, pi, load);
}

float B2CUdeffRel(float alphaDeg, float pi, Load load, bool halfControlled) {
    if (!load.CarriesCurrent() || halfControlled) return B2CUdeffRel(alphaDeg, pi);
    // The blocked machine: ud = E = e·Udi at every instant.
    if (load.IsMachine() && MachineCurrent(kB2Circuit, 2.0f / pi, 1, alphaDeg, pi, load) <= 0)
        return std::abs(load.e) * 2.0f / pi;
    return 1.0f / std::sqrt(2.0f);
}

float B2Chapter::IdRel() const {
    if (!load.IsMachine()) return kIdRel;
    return MachineCurrent(ShownCircuit(), 2.0f / g_.PI, 1, alpha.value, g_.PI, load);
}

float B2Chapter::MaxAlpha() const {
    return b2Variant == B2Variant::B2C ? Look().maxAlphaB2C : kB2CFiringAngle.max;
}

const B2LoadLook& B2Chapter::Look() const {
    // By kind: resistive, impressed current, machine. With a choke the labels keep below the
    // sub-heading.
    static const B2LoadLook kLooks[] = {
        {&kLower, 355, {300, true}, kB2CFiringAngle.max, false},
        {&kLowerInductive, 313, {300, true, 250, true}, 150, true},
        {&kLowerInductive, 313, {300, true, 250, true}, 150, true},
    };
    static_assert(std::size(kLooks) == kLoadKinds, "one row per kind of load");
    return kLooks[KindIndex(load.kind)];
}

const Circuit& B2Chapter::ShownCircuit() const {
    return CarriesCurrent() && b2Variant == B2Variant::B2H ? kB2HCircuit : kB2Circuit;
}

const TimeDiagram& B2Chapter::Lower() const {
    return *Look().lower;
}

float B2CUdeffRel(float alphaDeg, float pi) {
    const float twoAlpha = 2.0f * alphaDeg * 2.0f * pi / 360.0f;
    const float square = 0.5f - alphaDeg / 360.0f + SinF(twoAlpha) / (4.0f * pi);
    // At alpha = 180 the term is zero up to rounding; a tiny negative value must not give NaN.
    return std::sqrt(std::max(0.0f, square));
}

void B2Chapter::DrawB2CStatic() {
    const std::span texts(kStaticTexts);
    text_.DrawTexts(texts.first(2));
    p_.canvas.DrawLine(458, 233, 639, 233, g_.colText);
    text_.DrawTexts(texts.subspan(2));
    // The first drawing of the supply voltage runs to 630°, like M1C's.
    plot_.PlotSine(kLower.Ending(630), 80, 4, g_.colVoltage);
    controlled_.DrawFiringAngleStatic();
    alpha = kB2CFiringAngle;
}

void B2Chapter::DrawB2CFormulas() {
    if (!CarriesCurrent()) {
        text_.DrawLowerFormulaBoxes(kUdiFormula, kUdeffFormula, "BM300,439");
        return;
    }
    const bool half = b2Variant == B2Variant::B2H;
    text_.DrawFormulaBox(kUdiBox);
    text_.DrawFormulaTexts(half ? std::span<const PlacedText>(kUdiFormulaInductiveB2H)
                                : std::span<const PlacedText>(kUdiFormulaInductive));
    DrawB2CUdeffFormula();
}

bool B2Chapter::B2CMachineBlocked() const {
    return load.IsMachine() && b2Variant == B2Variant::B2C && IdRel() <= 0;
}

void B2Chapter::DrawB2CUdeffFormula() {
    text_.DrawFormulaBox(kUdeffBox);
    udeffBoxBlocked = B2CMachineBlocked();
    if (b2Variant == B2Variant::B2H) {
        text_.DrawFormulaTexts(kUdeffFormula);
        p_.canvas.DrawPathColour(g_.colAxis);
        p_.canvas.DrawPath("BM300,439");
        p_.canvas.DrawPath("R2D20TA80R28TA0R120");
    } else {
        text_.DrawFormulaTexts(udeffBoxBlocked
                                   ? std::span<const PlacedText>(kUdeffFormulaBlocked)
                                   : std::span<const PlacedText>(kUdeffFormulaInductive));
    }
}

void B2Chapter::RunB2CPage() {
    Runtime& rt = p_.rt;
    while (true) {
        DrawB2CPass();
        rt.SetKeyHandler(Key::F9, [this] { ShowB2UAnswers(); });
        rt.Pause(0);
        rt.SetKeyHandler(Key::Left, [this] { alpha.Step(-1); });
        rt.SetKeyHandler(Key::Right, [this] { alpha.Step(+1); });
        rt.SetKeyHandler(Key::Up, [this] { SelectB2C(); });
        rt.SetKeyHandler(Key::Down, [this] { SelectB2H(); });
        rt.SetKeyHandler(Key::F5, [this] { NextB2Load(); });
        rt.SetKeyHandler(Key::F7, [this] { supplyAsked = true; });
        if (supplyAsked) {
            supplyAsked = false;
            if (!ShowB2Supply()) {
                page_.ChapterEnd(ChapterPage::EndFrom::ProgramLabel);
                return;
            }
            continue;
        }
        // With the machine, + and − move E; any other key ends the page.
        const auto counterVoltageKey = [this, &rt] {
            if (!load.IsMachine()) return false;
            const int step = TakeCounterVoltageKey(rt);
            StepB2CounterVoltage(step);
            return step != 0;
        };
        if (page_.EndOfPass(Lower(), counterVoltageKey)) return;
    }
}

void B2Chapter::DrawB2CPass() {
    RunSteps(*this, kB2CPass);
}

// The clearing of the lower diagram takes the legend letters with it: they come again first.
void B2Chapter::DrawB2CLegend() {
    plot_.DrawLegend(kLower);
}

void B2Chapter::DrawB2CSupply() {
    const TimeDiagram& d = Lower();
    // With inductive load the label stands below the supply's trough at half height.
    p_.GTEXT(Look().supplyLabelRow, 170, g_.colVoltage, 31, 1, "U1"_cp);
    plot_.PlotSine(d, 80 * d.scale, 3, g_.colVoltage);
}

void B2Chapter::DrawB2CPower() {
    if (CarriesCurrent())
        plot_.DrawSmoothedPower(kLowerInductive, ShownCircuit(), alpha.value, load, IdRel(), 0.5f,
                                0);
    else
        plot_.DrawPowerCurve(kLower, kB2Circuit, alpha.value, 0.5f, 0);
}

void B2Chapter::DrawB2CPeakLine() {
    plot_.DrawPeakLine(Lower(), 370, 440);
    if (!CarriesCurrent()) return;
    // The scale below the zero line: -û, dashed like û.
    const float row = kLowerInductive.zeroRow + 80 * kLowerInductive.scale;
    p_.canvas.DrawLine(20, row, 440, row, g_.colVoltage, LineForm::Line, kDashed);
    p_.GTEXT(row + 3, kNegativePeakLabelColumn, g_.colVoltage, 32, 1, "-û"_cp);
}

void B2Chapter::DrawB2COutput() {
    if (!CarriesCurrent()) {
        plot_.DrawOutputCurves(kLower, kB2Circuit, alpha.value);
        return;
    }
    // The label first: the curves run over it.
    const float id = IdRel();
    DrawB2CCurrentLabel(kLowerInductive.Row(64 * kLowerInductive.scale * id));
    plot_.DrawSmoothedOutput(kLowerInductive, ShownCircuit(), alpha.value, load, id);
}

// Id with its value on the scale of the current's peak î = û/RL; the impressed current is
// said to be the constant it is.
void B2Chapter::DrawB2CCurrentLabel(float row) {
    const std::string value = FormatMean(IdRel());
    const std::string_view suffix = load.IsMachine() ? ""_cp : p_.Tr(TextKey::b2c_current_constant);
    plot_.DrawCurrentLabel(row, Compose({"Id = î·"_cp, value, suffix}));
}

// The jump flanks at a firing instant: |sin(k*180 + alpha)| = sin alpha; with inductive load
// ud jumps from the voltage of the pair handing over to that of the pair taking over.
void B2Chapter::DrawB2CFlanks(float angle) {
    if (CarriesCurrent())
        plot_.DrawSmoothedFlanks(kLowerInductive, ShownCircuit(), xFire, angle, alpha.value, load,
                                 IdRel());
    else
        controlled_.DrawFiringFlanks(kLower, xFire, alpha.value, kB2CFlankFeet);
}

void B2Chapter::DrawB2CAlphaMarks() {
    if (!CarriesCurrent()) {
        const AngleMarks marks = controlled_.DrawAlphaMarks(kLower, alpha.value, kB2CFlankFeet,
                                                            AlphaDisplay::NumberOnly);
        alphaText = marks.text;
        xFire = marks.column;
        return;
    }
    xFire = kLowerInductive.FireColumn(alpha.value);
    DrawB2CFlanks(alpha.value);
    controlled_.DrawAngleDimension({20, xFire, false, true, {60, 350}}, kInductiveDimensionStyle);
    alphaText = FormatWhole(alpha.value);
    controlled_.DrawAlphaTexts(alphaText, AlphaDisplay::NumberOnly);
}

void B2Chapter::DrawB2CSecondFiring() {
    xFire = kLower.FireColumn(180 + alpha.value);
    DrawB2CFlanks(180 + alpha.value);
}

// The current-flow angle beta, from the third firing instant up to the zero at 540°; with
// inductive load each thyristor conducts 180°, up to the next firing of its pair (the
// dimension cut at the end of the plot).
void B2Chapter::DrawB2CBetaMarks() {
    const float a = alpha.value;
    if (!CarriesCurrent()) {
        beta = 180.0f - a;
        const AngleMarks marks =
            controlled_.DrawBetaMarks(kLower, a, beta, alphaText, kB2CFlankFeet);
        betaText = marks.text;
        xFire = marks.column;
        return;
    }
    xFire = kLowerInductive.FireColumn(360 + a);
    if (IdRel() <= 0) {
        // The machine's E at or above Udiα: no valve conducts, ß is 0 and has no dimension.
        beta = 0;
        betaText = FormatWhole(beta);
        p_.GTEXT(352, 255, g_.colText, 32, 1,
                 Compose({p_.Tr(TextKey::page_conduction_angle), betaText, "°"_cp}));
        p_.GTEXT(361, 243, g_.colText, 32, 1, p_.Tr(TextKey::b2c_no_current));
        if (a >= MaxAlpha()) text_.DrawTexts(kInverterLimitNote);
        return;
    }
    beta = 180;
    DrawB2CFlanks(360 + a);
    const float end = kLowerInductive.FireColumn(540 + a);
    controlled_.DrawAngleDimension(
        {xFire, std::min(end, kLastFiringColumn), true, end <= kLastFiringColumn, {320, 350}, true},
        kInductiveDimensionStyle);
    betaText = FormatWhole(beta);
    p_.GTEXT(352, 255, g_.colText, 32, 1,
             Compose({p_.Tr(TextKey::page_conduction_angle), betaText, "°"_cp}));
    p_.GTEXT(361, 243, g_.colText, 32, 1, p_.Tr(TextKey::b2c_never_discontinuous));
    if (a >= MaxAlpha()) text_.DrawTexts(kInverterLimitNote);
}

// Drawn only while within the plot; xFire keeps the column anyway, for the pulses.
void B2Chapter::DrawB2CFourthFiring() {
    xFire = kLower.FireColumn(540 + alpha.value);
    if (xFire <= kLastFiringColumn) DrawB2CFlanks(540 + alpha.value);
}

void B2Chapter::DrawB2CMeanValues() {
    const bool half = b2Variant == B2Variant::B2H;
    udiRel = B2CUdiRel(alpha.value, g_.PI, load, half);
    udeffRel = B2CUdeffRel(alpha.value, g_.PI, load, half);
    lowerMeans = plot_.DrawMeanValues(Lower(), {udeffRel, " Udeffα = û·"_cp, 546},
                                      {udiRel, " Udiα = û·"_cp, 533}, Look().means);
    if (CarriesCurrent()) DrawB2CInverterLine();
    // α and E move the machine in and out of blocking: the Udeffα box follows.
    if (CarriesCurrent() && B2CMachineBlocked() != udeffBoxBlocked) DrawB2CUdeffFormula();
}

// Reads xFire (the fourth firing column), alpha and b2Variant.
void B2Chapter::DrawB2CPulses() {
    const float x = xFire;
    const bool fourthShown = x <= kLastFiringColumn;
    const float labelColumn = alpha.value <= 105 ? x - 350.0f : x - 215.0f;
    p_.GTEXT(393, RoundHalfEven(labelColumn), g_.colPulse, 32, 1,
             p_.Tr(TextKey::page_firing_pulses));
    for (const Pulse& pulse : kPulses) {
        if (&pulse == &kPulses[3] && !fourthShown) break;
        const int colour = g_.*pulse.colour;
        const float needle = x + pulse.offset;
        const int labelX = RoundHalfEven(x + pulse.labelOffset);
        controlled_.DrawPulseNeedle(kPulseStrip, needle, colour);
        controlled_.DrawPulseTail(kPulseStrip, needle, colour);
        p_.GTEXT(393, labelX, colour, 32, 1, pulse.valve);
        if (b2Variant == B2Variant::B2C) p_.GTEXT(401, labelX, colour, 32, 1, pulse.partner);
    }
}

void B2Chapter::DrawB2CKeyHelp() {
    controlled_.DrawFiringAngleKeyHelp(true);
    text_.DrawTexts(kVariantKeyHelp);
    if (load.IsMachine()) text_.DrawTexts(kCounterVoltageKeyHelp);
    text_.DrawTexts(kSupplyKeyHelp);
}

}  // namespace sr
