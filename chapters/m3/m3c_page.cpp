// The static parts of the M3C page: the empty lower diagram with its bar and pulse strips,
// the text with blanks and its answers, the formula box, the legends and the control
// generator of the thyristor circuit.
#include <iterator>

#include "base/cp437.h"
#include "chapters/m3/m3_chapter.h"
#include "diagrams/load_choice.h"

namespace sr {

namespace {

using C = Colours;

constexpr Rect kLowerClear[] = {{18, 217, 456, 450}};
// The pulse strip under the bar strip.
constexpr PlacedLine kPulseStrip[] = {
    {20, 406, 20, 430, &C::colAxis},
    {20, 430, 450, 430, &C::colAxis},
    {20, 412, 450, 412, &C::colAxis, kDotted},
    {20, 421, 450, 421, &C::colAxis, kDotted},
};

}  // namespace

const TimeDiagram M3Chapter::kM3CLower{300, 20, 645, kLowerClear, 0, &kM3CLowerAxes, kPulseStrip};
const TimeDiagram M3Chapter::kM3CLowerInductive =
    kM3CLower.Scaled(270, 0.5f).WithAxes(&kM3CLowerAxesInductive);

namespace {

constexpr PlacedText kHeading[] = {
    {19, 461, &C::colAxis, 31, TextKey::m3c_heading},
};

// The text with blanks, as drawn and as F9 completes it: the right-hand panel, then the
// panel under the upper diagram.
constexpr FillInRow kRightPanel[] = {
    {{36, 461, &C::colAxis, 32, TextKey::m3c_text_1}},
    {{46, 460, &C::colAxis, 32, TextKey::m3c_text_2}},
    {{56, 461, &C::colAxis, 32, TextKey::m3c_text_3}},
    {{66, 461, &C::colAxis, 32, TextKey::m3c_text_4}},
    {{76, 461, &C::colAxis, 32, TextKey::m3c_text_5}},
    {{86, 461, &C::colAxis, 32, TextKey::m3c_text_6}},
    {{96, 461, &C::colAxis, 32, TextKey::m3c_text_7}, TextKey::m3c_text_7_answer},
    {{106, 460, &C::colAxis, 32, TextKey::m3c_text_8}, TextKey::m3c_text_8_answer},
    {{116, 461, &C::colAxis, 32, TextKey::m3c_text_9}},
};
constexpr FillInRow kBottomPanel[] = {
    {{187, 4, &C::colAxis, 32, TextKey::m3c_bottom_1}, TextKey::m3c_bottom_1_answer},
    {{196, 4, &C::colAxis, 32, TextKey::m3c_bottom_2}, TextKey::m3c_bottom_2_answer},
    {{205, 4, &C::colAxis, 32, TextKey::m3c_bottom_3}, TextKey::m3c_bottom_3_answer},
};

// With inductive load: why the current never stops (no blanks to fill in).
constexpr PlacedText kRightPanelInductive[] = {
    {36, 461, &C::colAxis, 32, TextKey::m3c_choke_1},
    {46, 460, &C::colAxis, 32, TextKey::m3c_choke_2},
    {56, 461, &C::colAxis, 32, TextKey::m3c_choke_3},
    {66, 461, &C::colAxis, 32, TextKey::m3c_choke_4},
    {76, 461, &C::colAxis, 32, TextKey::m3c_choke_5},
    {86, 461, &C::colAxis, 32, TextKey::m3c_choke_6},
    {96, 461, &C::colAxis, 32, TextKey::m3c_choke_7},
    {106, 460, &C::colAxis, 32, TextKey::m3c_choke_8},
    {116, 461, &C::colAxis, 32, TextKey::m3c_choke_9},
};
// With the machine the choke holds Id only while Udiα > E; otherwise every valve blocks.
constexpr PlacedText kRightPanelMachine[] = {
    {36, 461, &C::colAxis, 32, TextKey::m3c_choke_1},
    {46, 460, &C::colAxis, 32, TextKey::m3c_choke_2},
    {56, 461, &C::colAxis, 32, TextKey::m3c_choke_3},
    {66, 461, &C::colAxis, 32, TextKey::m3c_choke_4},
    {76, 461, &C::colAxis, 32, TextKey::m3c_choke_5},
    {86, 461, &C::colAxis, 32, TextKey::m3c_choke_6},
    {96, 461, &C::colAxis, 32, TextKey::m3c_choke_7},
    {106, 460, &C::colAxis, 32, TextKey::m3c_machine_8},
    {116, 461, &C::colAxis, 32, TextKey::m3c_machine_9},
};
constexpr PlacedText kBottomPanelMachine[] = {
    {187, 4, &C::colAxis, 32, TextKey::m3c_bottom_1_answer},
    {196, 4, &C::colAxis, 32, TextKey::m3c_machine_bottom_2},
    {205, 4, &C::colAxis, 32, TextKey::m3c_choke_bottom_3},
};
constexpr PlacedText kBottomPanelInductive[] = {
    {187, 4, &C::colAxis, 32, TextKey::m3c_bottom_1_answer},
    {196, 4, &C::colAxis, 32, TextKey::m3c_choke_bottom_2},
    {205, 4, &C::colAxis, 32, TextKey::m3c_choke_bottom_3},
};
constexpr Rect kScaleLabelArea = {1, 230, 17, 310};
constexpr Rect kRightPanelArea = {460, 34, 638, 125}, kBottomPanelArea = {2, 185, 456, 214};

constexpr PlacedText kFiringAngleField[] = {
    {219, 461, &C::colAxis, 31, TextKey::m3c_alpha_field},
    {217, 595, &C::colAxis, 31, "°"_cp},
};

constexpr PlacedLine kFormulaBoxRules[] = {
    {460, 315, 636, 315, &C::colPrompt},
    {460, 338, 636, 338, &C::colPrompt},
};
constexpr PlacedText kFormulas[] = {
    {305, 465, &C::colAxis, 32, TextKey::m3c_formula_udi},
    {319, 461, &C::colAxis, 32, TextKey::m3c_formula_to_30},
    {329, 472, &C::colAxis, 32, "Udiα = Udi ∙ cos α"_cp},
    {342, 461, &C::colAxis, 32, TextKey::m3c_formula_from_30},
    {353, 465, &C::colAxis, 32, "        Udi"_cp},
    {359, 465, &C::colAxis, 32, "Udiα =     ∙(1 + cos(α+30°))"_cp},
    {365, 465, &C::colAxis, 32, "        √3"_cp},
};

constexpr PlacedText kFormulasInductive[] = {
    {305, 465, &C::colAxis, 32, TextKey::m3c_formula_udi},
    {319, 461, &C::colAxis, 32, TextKey::m3c_formula_to_150},
    {329, 472, &C::colAxis, 32, "Udiα = Udi ∙ cos α"_cp},
};
// The lower part of the box: with the impressed current while Udiα < 0; with the machine
// its Ra, E and Id, and the energy flow of its operating point.
constexpr Rect kInverterNoteArea = {461, 339, 635, 374};
constexpr PlacedText kInverterNote[] = {
    {342, 465, &C::colAxis, 32, TextKey::m3c_inverter_1},
    {353, 465, &C::colAxis, 32, TextKey::m3c_inverter_2},
    {362, 465, &C::colAxis, 32, TextKey::m3c_inverter_3},
};
constexpr PlacedText kMachineFormula[] = {
    {341, 465, &C::colAxis, 32, "Id = (Udiα - E)/Ra, Ra = 4Ω"_cp},
};
constexpr PlacedText kRectifierFlow[] = {
    {357, 465, &C::colPrompt, 32, TextKey::m3c_rectifier_flow_1},
    {366, 465, &C::colPrompt, 32, TextKey::m3c_rectifier_flow_2},
};
constexpr PlacedText kInverterFlow[] = {
    {357, 465, &C::colPrompt, 32, TextKey::m3c_inverter_flow_1},
    {366, 465, &C::colPrompt, 32, TextKey::m3c_inverter_flow_2},
};
constexpr PlacedText kNoCurrentFlow[] = {
    {357, 465, &C::colPrompt, 32, "Id = 0: Udiα ≤ E"_cp},
    {366, 465, &C::colPrompt, 32, TextKey::m3c_no_current_flow},
};

constexpr Rect kFormulaBox = {460, 302, 636, 375};

// The fraction bar Udi / √3 of the resistive formulas.
constexpr PlacedLine kFractionBar[] = {{503, 362, 523, 362, &C::colAxis}};

// The output, one point per degree to the diagram's last column; while the voltage would be
// negative the valve is off and the curve lies one row above the zero line. With a choke the
// valve conducts on: the curve follows the voltage below zero.
constexpr OutputCurve kOutputCurve{1, &C::colVoltage, 0, kNoLimit, 450, 1};
constexpr OutputCurve kOutputCurveChoked{1, &C::colVoltage, 0, kNoLimit, 450, -kNoLimit};
// The natural commutation at 30° (column 40), from the crossing of the phases.
constexpr PlacedLine kNaturalCommutationMark = {40, 268, 40, 323, &C::colText, kDotted};
constexpr PlacedLine kNaturalCommutationMarkChoked = {40, 254, 40, 323, &C::colText, kDotted};

// The load branch of the circuit: its wire in column 627, the leads above and below the
// resistor on rows 157 to 167 and 197 to 209.
constexpr LoadParts kLoadParts{627,        158, 166,        203, 4, {613, 158},
                               {615, 200}, 0,   {608, 179}, 32,  1, {608, 179, 620, 186},
                               {608, 179}};

constexpr PlacedText kLegends[] = {
    {377, 6, &C::colPrompt, 32, "V1"_cp},
    {385, 6, &C::colPower, 32, "V2"_cp},
    {393, 6, &C::colPulse, 32, "V3"_cp},
    {377, 461, &C::colAxis, 32, TextKey::m3_bars_1},
    {385, 461, &C::colAxis, 32, TextKey::m3_bars_2},
    {393, 461, &C::colAxis, 32, TextKey::m3_bars_3},
    {407, 461, &C::colAxis, 32, TextKey::m3c_pulses_1},
    {415, 461, &C::colAxis, 32, TextKey::m3c_pulses_2},
    {423, 461, &C::colAxis, 32, TextKey::m3c_pulses_3},
};

}  // namespace

const M3CLoadLook& M3Chapter::Look() const {
    // By kind: resistive, impressed current, machine.
    static const M3CLoadLook kLooks[] = {
        {&kM3CLower,
         kOutputCurve,
         1,
         kNaturalCommutationMark,
         kRightPanel,
         kBottomPanel,
         {},
         {},
         kFormulas,
         kFractionBar,
         false},
        {&kM3CLowerInductive,
         kOutputCurveChoked,
         0,
         kNaturalCommutationMarkChoked,
         {},
         {},
         kRightPanelInductive,
         kBottomPanelInductive,
         kFormulasInductive,
         {},
         true},
        {&kM3CLowerInductive,
         kOutputCurveChoked,
         0,
         kNaturalCommutationMarkChoked,
         {},
         {},
         kRightPanelMachine,
         kBottomPanelMachine,
         kFormulasInductive,
         {},
         true},
    };
    static_assert(std::size(kLooks) == kLoadKinds, "one row per kind of load");
    return kLooks[KindIndex(m.load.kind)];
}

void M3Chapter::DrawM3CLowerAxes() {
    // The load these axes are drawn for: F5 from here on asks for another drawing.
    m.axesSwitches = m.loadSwitches;
    // The scale labels left of the axis differ with the load (the clearing leaves them).
    if (m.scaleLabelsCarrying != CarriesCurrent())
        p_.canvas.FillBox(kScaleLabelArea, kClearedCanvas);
    m.scaleLabelsCarrying = CarriesCurrent();
    plot_.DrawAxes(*Look().diagram);
}

void M3Chapter::DrawM3CPageText() {
    Canvas& c = p_.canvas;
    text_.DrawTexts(kHeading);
    c.DrawLine(458, 33, 639, 33, g_.colText);
    text_.DrawFillIn(kRightPanel, FillInShown::Blanks);
    text_.DrawFillIn(kBottomPanel, FillInShown::Blanks);
    text_.DrawFormulaBox(kFormulaBox);
    text_.DrawLines(kFormulaBoxRules);
    text_.DrawTexts(kFiringAngleField);
    c.DrawLine(458, 232, 638, 232, g_.colText);
    text_.DrawTexts(kFormulas);
    text_.DrawLines(kFractionBar);
    text_.DrawTexts(kLegends);
}

void M3Chapter::ShowM3CAnswers() {
    m.answersShown = true;
    // With inductive load the text has no blanks; the answers show when the load returns.
    if (!CarriesCurrent()) DrawM3CLoadTexts();
}

// The panels are erased as the resistive picture has them: by F9 once it was pressed, else
// never since the chapter entry.
void M3Chapter::DrawM3CLoadTexts() {
    const int erase = m.answersShown ? g_.colBackground : kClearedCanvas;
    const FillInShown shown = m.answersShown ? FillInShown::Answers : FillInShown::Blanks;
    const M3CLoadLook& look = Look();
    p_.canvas.FillBox(kRightPanelArea, erase);
    text_.DrawTexts(look.rightTexts);
    text_.DrawFillIn(look.rightFillIn, shown);
    // The bottom panel's box stops above the page divider on row 215, which it would
    // otherwise wipe for the rest of the visit.
    p_.canvas.FillBox(kBottomPanelArea, erase);
    text_.DrawTexts(look.bottomTexts);
    text_.DrawFillIn(look.bottomFillIn, shown);
}

void M3Chapter::DrawM3CFormulas() {
    text_.DrawFormulaBox(kFormulaBox);
    text_.DrawLines(kFormulaBoxRules);
    const M3CLoadLook& look = Look();
    text_.DrawTexts(look.formulas);
    text_.DrawLines(look.formulaLines);
}

void M3Chapter::DrawM3CInverterNote() {
    p_.canvas.FillBox(kInverterNoteArea, g_.colFormulaBox);
    const bool negative =
        m.udiAlpha < 0 && FormatWhole(5 * m.udiAlpha).find('-') != std::string::npos;
    if (!m.load.IsMachine()) {
        if (negative) text_.DrawTexts(kInverterNote);
        return;
    }
    text_.DrawTexts(kMachineFormula);
    const float udiVolts = 5 * UdiAlphaPixels(0, m.uHat, g_.PI);
    p_.GTEXT(349, 465, g_.colAxis, 32, 1,
             Compose({CounterVoltageVolts(m.load, udiVolts), ", Id = "_cp,
                      FormatWhole(IdAmperes(), 1), "A"_cp}));
    const float id = IdAmperes();
    text_.DrawTexts(id <= 0    ? std::span<const PlacedText>(kNoCurrentFlow)
                    : negative ? std::span<const PlacedText>(kInverterFlow)
                               : std::span<const PlacedText>(kRectifierFlow));
}

float M3Chapter::IdAmperes() const {
    if (!m.load.IsMachine()) return kImpressedAmperes;
    const float udiVolts = 5 * UdiAlphaPixels(0, m.uHat, g_.PI);
    return MachineCurrent(kM3Circuit, udiVolts, kMachineOhms, m.alpha.value, g_.PI, m.load);
}

// F5: the next load. The title, the texts and the formula box change here; the firing-angle
// loop then draws the lower diagram for the new load.
void M3Chapter::NextM3CLoad() {
    m.load = NextLoad(m.load);
    symbols_.DrawLoadParts(kLoadParts, m.load.kind);
    ++m.loadSwitches;
    page_.DrawChapterTitle(m.load);
    DrawM3CLoadTexts();
    DrawM3CFormulas();
}

void M3Chapter::DrawControlGenerator() {
    Canvas& c = p_.canvas;
    // Gate leads of V1, V2 and V3 down to the block, then the block entered from the top.
    c.DrawPath("BM565,143R16D45");
    c.DrawPath("BM565,163R13D25");
    c.DrawPath("BM565,183R10D5");
    c.DrawPath("L18D19R42U19L26");
    p_.GTEXT(190, 560, g_.colText, 32, 1, p_.Tr(TextKey::m3c_gate_unit_1));
    p_.GTEXT(198, 560, g_.colText, 32, 1, p_.Tr(TextKey::m3c_gate_unit_2));
}

}  // namespace sr
