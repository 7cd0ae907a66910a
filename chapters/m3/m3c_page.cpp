// The static parts of the M3C page: the empty lower diagram with its bar and pulse strips,
// the text with blanks and its answers, the formula box, the legends and the control
// generator of the thyristor circuit.
#include <iterator>

#include "chapters/m3/m3_chapter.h"
#include "base/cp437.h"
#include "diagrams/load_choice.h"

namespace sr {

namespace {

using C = Colours;

// No time ticks. The unit label takes rows 218 to 229 left of the axis, its fraction bar
// reaching column 15 in row 226: the arrow stands in the column of the upper diagram's, a
// row lower, beside the "V".
constexpr TimeAxes kLowerAxes{226, 402, 230, 370, 10, 450, 1, 0, 20, 230, 430, {13, 227},
                              302, kThreePhaseAngleLabels, 218, 237, 297};
// With inductive load the zero line moves up to row 270 and the voltages are drawn at half
// the scale (0.1 pixel per volt), so that -325 V stays above the bar strip. The angle labels
// stand below the curves (-325 V on row 302.5), above the dimension lines on row 320.
constexpr TimeAxes kLowerAxesInductive{226, 402, 230, 310, 10, 450, 1, 0, 20, 230, 430, {13, 227},
                                       272, kThreePhaseAngleLabels, 218, 237, 267, 0.5f, 306};
constexpr Rect kLowerClear[] = {{18, 217, 456, 450}};
// The pulse strip under the bar strip.
constexpr PlacedLine kPulseStrip[] = {
    {20, 406, 20, 430, &C::colAxis},
    {20, 430, 450, 430, &C::colAxis},
    {20, 412, 450, 412, &C::colAxis, kDotted},
    {20, 421, 450, 421, &C::colAxis, kDotted},
};

}  // namespace

const TimeDiagram M3Chapter::kM3CLower{300, 20, 645, kLowerClear, 0, &kLowerAxes, kPulseStrip};
const TimeDiagram M3Chapter::kM3CLowerInductive =
    kM3CLower.Scaled(270, 0.5f).WithAxes(&kLowerAxesInductive);

namespace {

constexpr PlacedText kHeading[] = {
    {19, 461, &C::colAxis, 31, "M3C = gesteuert mit α"_cp},
};

// The text with blanks, as drawn and as F9 completes it: the right-hand panel, then the
// panel under the upper diagram.
constexpr FillInRow kRightPanel[] = {
    {{36, 461, &C::colAxis, 32, "Die einzelnen Ventile werden"_cp}},
    {{46, 460, &C::colAxis, 32, "zu den dargestellten Impulszeit"_cp}},
    {{56, 461, &C::colAxis, 32, "punkten gezündet und bleiben"_cp}},
    {{66, 461, &C::colAxis, 32, "durchgesteuert, bis entweder"_cp}},
    {{76, 461, &C::colAxis, 32, "das folgend gezündete Ventil"_cp}},
    {{86, 461, &C::colAxis, 32, "den Strom übernimmt, das gilt"_cp}},
    {{96, 461, &C::colAxis, 32, "bis α = ....° oder, bis ud und"_cp},
     "bis α = 30° oder, bis ud und"_cp},
    {{106, 460, &C::colAxis, 32, "id zu ........ geworden sind."_cp},
     "id zu Null geworden sind."_cp},
    {{116, 461, &C::colAxis, 32, "Das Ventil erlischt dann."_cp}},
};
constexpr FillInRow kBottomPanel[] = {
    {{187, 4, &C::colAxis, 32,
      "Der Steuerwinkel = Zündwinkel α zählt immer vom normalen ...................-Zeit-"_cp},
     "Der Steuerwinkel = Zündwinkel α zählt immer vom normalen Kommutierungszeit-"_cp},
    {{196, 4, &C::colAxis, 32,
      "punkt an. Der maximale Steuerwinkel ist ......°. Ab einem Steuerwinkel von ....°"_cp},
     "punkt an. Der maximale Steuerwinkel ist 150°. Ab einem Steuerwinkel von 30°"_cp},
    {{205, 4, &C::colAxis, 32,
      "beginnen ud und auch id zu lücken. Wenn id=0 wird,..............das Ventil."_cp},
     "beginnen ud und auch id zu lücken. Wenn id=0 wird, erlischt das Ventil."_cp},
};

// With inductive load: why the current never stops (no blanks to fill in).
constexpr PlacedText kRightPanelInductive[] = {
    {36, 461, &C::colAxis, 32, "Die einzelnen Ventile werden"_cp},
    {46, 460, &C::colAxis, 32, "zu den dargestellten Impulszeit"_cp},
    {56, 461, &C::colAxis, 32, "punkten gezündet. Die Drossel"_cp},
    {66, 461, &C::colAxis, 32, "hält den Strom Id konstant:"_cp},
    {76, 461, &C::colAxis, 32, "jedes Ventil führt ihn 120°,"_cp},
    {86, 461, &C::colAxis, 32, "bis das nächste gezündet ist,"_cp},
    {96, 461, &C::colAxis, 32, "auch wenn seine Spannung"_cp},
    {106, 460, &C::colAxis, 32, "negativ wird. Id lückt nie,"_cp},
    {116, 461, &C::colAxis, 32, "Udiα sinkt mit cos α unter 0."_cp},
};
constexpr PlacedText kBottomPanelInductive[] = {
    {187, 4, &C::colAxis, 32,
     "Der Steuerwinkel = Zündwinkel α zählt immer vom normalen Kommutierungszeit-"_cp},
    {196, 4, &C::colAxis, 32,
     "punkt an. Mit Glättungsdrossel führt jedes Ventil 120°: der Strom lückt nicht."_cp},
    {205, 4, &C::colAxis, 32,
     "Für α > 90° wird Udiα < 0: Wechselrichter nur, wenn eine Quelle Id treibt."_cp},
};
constexpr Rect kScaleLabelArea = {1, 230, 17, 310};
constexpr Rect kRightPanelArea = {460, 34, 638, 125}, kBottomPanelArea = {2, 185, 456, 214};

constexpr PlacedText kFiringAngleField[] = {
    {219, 461, &C::colAxis, 31, "Steuerwinkel α ="_cp},
    {217, 595, &C::colAxis, 31, "°"_cp},
};

constexpr PlacedLine kFormulaBoxRules[] = {
    {460, 315, 636, 315, &C::colPrompt},
    {460, 338, 636, 338, &C::colPrompt},
};
constexpr PlacedText kFormulas[] = {
    {305, 465, &C::colAxis, 32, "bei α=0° ist: Udi = 1,170∙Ustr"_cp},
    {319, 461, &C::colAxis, 32, " von 0° ≤ α ≤ 30° gilt:"_cp},
    {329, 472, &C::colAxis, 32, "Udiα = Udi ∙ cos α"_cp},
    {342, 461, &C::colAxis, 32, " von 30° < α ≤ 150° gilt:"_cp},
    {353, 465, &C::colAxis, 32, "        Udi"_cp},
    {359, 465, &C::colAxis, 32, "Udiα =     ∙(1 + cos(α+30°))"_cp},
    {365, 465, &C::colAxis, 32, "        √3"_cp},
};

constexpr PlacedText kFormulasInductive[] = {
    {305, 465, &C::colAxis, 32, "bei α=0° ist: Udi = 1,170∙Ustr"_cp},
    {319, 461, &C::colAxis, 32, " von 0° ≤ α ≤ 150° gilt:"_cp},
    {329, 472, &C::colAxis, 32, "Udiα = Udi ∙ cos α"_cp},
};
// The lower part of the box: with the impressed current while Udiα < 0; with the machine
// its Ra, E and Id, and the energy flow of its operating point.
constexpr Rect kInverterNoteArea = {461, 339, 635, 374};
constexpr PlacedText kInverterNote[] = {
    {342, 465, &C::colAxis, 32, "Wechselrichterbetrieb nur"_cp},
    {353, 465, &C::colAxis, 32, "mit einer Quelle, die Id"_cp},
    {362, 465, &C::colAxis, 32, "im Gleichstromkreis treibt."_cp},
};
constexpr PlacedText kMachineFormula[] = {
    {341, 465, &C::colAxis, 32, "Id = (Udiα - E)/Ra, Ra = 4Ω"_cp},
};
constexpr PlacedText kRectifierFlow[] = {
    {357, 465, &C::colPrompt, 32, "Gleichrichterbetrieb:"_cp},
    {366, 465, &C::colPrompt, 32, "Energie → Gleichstromseite"_cp},
};
constexpr PlacedText kInverterFlow[] = {
    {357, 465, &C::colPrompt, 32, "Wechselrichterbetrieb:"_cp},
    {366, 465, &C::colPrompt, 32, "Energie → Netz"_cp},
};
constexpr PlacedText kNoCurrentFlow[] = {
    {357, 465, &C::colPrompt, 32, "Id = 0: Udiα ≤ E"_cp},
    {366, 465, &C::colPrompt, 32, "alle Ventile sperren, ud = E"_cp},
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
constexpr LoadParts kLoadParts{
    627, 158, 166, 203, 4, {613, 158}, {615, 200}, 0,
    {608, 179}, 32, 1, {608, 179, 620, 186}, {608, 179}};

constexpr PlacedText kLegends[] = {
    {377, 6, &C::colPrompt, 32, "V1"_cp},
    {385, 6, &C::colPower, 32, "V2"_cp},
    {393, 6, &C::colPulse, 32, "V3"_cp},
    {377, 461, &C::colAxis, 32, "←V1)  Nebenstehend die Zeit-"_cp},
    {385, 461, &C::colAxis, 32, "←V2) räume der jeweils durch-"_cp},
    {393, 461, &C::colAxis, 32, "←V3) gesteuerten Ventile."_cp},
    {407, 461, &C::colAxis, 32, "←St1 an V1) Nebenstehend"_cp},
    {415, 461, &C::colAxis, 32, "←St2 an V2) die Steuerimpulse"_cp},
    {423, 461, &C::colAxis, 32, "←St3 an V3) für die Ventile."_cp},
};

}  // namespace

const M3CLoadLook& M3Chapter::Look() const {
    // By kind: resistive, impressed current, machine.
    static const M3CLoadLook kLooks[] = {
        {&kM3CLower, kOutputCurve, 1, kNaturalCommutationMark, kRightPanel, kBottomPanel, {}, {},
         kFormulas, kFractionBar, false},
        {&kM3CLowerInductive, kOutputCurveChoked, 0, kNaturalCommutationMarkChoked, {}, {},
         kRightPanelInductive, kBottomPanelInductive, kFormulasInductive, {}, true},
        {&kM3CLowerInductive, kOutputCurveChoked, 0, kNaturalCommutationMarkChoked, {}, {},
         kRightPanelInductive, kBottomPanelInductive, kFormulasInductive, {}, true},
    };
    static_assert(std::size(kLooks) == kLoadKinds, "one row per kind of load");
    return kLooks[KindIndex(m.load.kind)];
}

void M3Chapter::DrawM3CLowerAxes() {
    // The load these axes are drawn for: F5 from here on asks for another drawing.
    m.axesSwitches = m.loadSwitches;
    // The scale labels left of the axis differ with the load (the clearing leaves them).
    if (m.scaleLabelsCarrying != CarriesCurrent()) p_.canvas.FillBox(kScaleLabelArea, kClearedCanvas);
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
    const bool negative = m.udiAlpha < 0 && FormatWhole(5 * m.udiAlpha).find('-') != std::string::npos;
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
    text_.DrawTexts(id <= 0 ? std::span<const PlacedText>(kNoCurrentFlow)
                    : negative ? std::span<const PlacedText>(kInverterFlow)
                               : std::span<const PlacedText>(kRectifierFlow));
}

float M3Chapter::IdAmperes() const {
    if (!m.load.IsMachine()) return kImpressedAmperes;
    const float udiVolts = 5 * UdiAlphaPixels(0, m.uHat, g_.PI);
    return MachineCurrent(kM3Circuit, udiVolts, kMachineOhms, g_.alpha.value, g_.PI, m.load);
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
    p_.GTEXT(190, 560, g_.colText, 32, 1, "Steuer"_cp);
    p_.GTEXT(198, 560, g_.colText, 32, 1, "gener."_cp);
}

}  // namespace sr
