// The B6C page: the fully controlled six-pulse bridge with the firing angle α (0° to 120°),
// its entry, texts, circuit and F9 answers, the two angle keys, the page loop and the page
// end, and the upper part of the lower panel: current-flow table, output voltage, flanks
// and the mean value Udiα.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>

#include "base/cp437.h"
#include "chapters/b6/b6_chapter.h"
#include "chapters/b6/b6c_model.h"
#include "diagrams/key_help.h"
#include "diagrams/load_choice.h"
#include "diagrams/operating_plane.h"
#include "diagrams/supply_page.h"

namespace sr {

namespace {

using C = Colours;

constexpr float kMaxAlpha = kB6CFiringAngle.max;
// With inductive load the inverter range up to 150° (a margin before 180°).
constexpr float kMaxAlphaInductive = 150;

constexpr auto kKeyHelpC = KeyHelpRows(
    KeyText(5, TextKey::b6c_key_alpha), ArrowCap(Arrow::Down, 125, CapOrder::FrameFirst),
    ArrowCap(Arrow::Up, 140, CapOrder::FrameFirst), KeyText(160, TextKey::b6c_key_simulation),
    ArrowCap(Arrow::Right, 276, CapOrder::FrameFirst), KeyText(297, TextKey::page_key_supply),
    KeyText(360, TextKey::page_key_load), kTextKeyText, kMenuKeyText);
// The simulation's cell is shortened so that the supply side's key has a cell of its own.
constexpr std::array<float, 6> kKeyHelpSeparatorsC = {155, 292, 355, 425, 485, 552};
constexpr auto kMachineKeyTextC = KeyText(360, "F5,E=+/-"_cp);

// The text panel with its blanks and their answers (F9), font 32 in the narrow spacing, in
// four parts: the two that speak of the current gaps (the column beside the labels from row
// 257, and the two lines on the follow pulses) are rewritten for the other load (F5). The
// restored "werden." line has 16 dots where the first drawing has 23.
constexpr FillInRow kTextAboveGapsC[] = {
    {{19, 460, &C::colAxis, 32, TextKey::b6c_text_1, 0}},
    {{29, 460, &C::colAxis, 32, TextKey::b6c_text_2, 0}},
    {{39, 460, &C::colAxis, 32, TextKey::b6c_text_3, 0}},
    {{154, 460, &C::colAxis, 32, TextKey::b6c_text_4, 0},
     TextKey::b6c_text_4_answer,
     nullptr,
     0,
     {460, 154, 638, 162}},
    {{164, 460, &C::colAxis, 32, TextKey::b6c_text_5, 0}},
    {{174, 460, &C::colAxis, 32, TextKey::b6c_text_6, 0}},
    {{184, 460, &C::colAxis, 32, TextKey::b6c_text_7, 0}},
    {{194, 460, &C::colAxis, 32, TextKey::b6c_text_8, 0}},
    {{204, 460, &C::colAxis, 32, TextKey::b6c_text_9, 0}},
    {{220, 467, &C::colVoltage, 32, "Udmax=√3∙√2∙230V=563V"_cp, 1}},
    {{230, 526, &C::colAxis, 32, TextKey::b6c_udi_1, 0}},
    {{239, 526, &C::colAxis, 32, TextKey::b6c_udi_2, 0}},
    {{248, 526, &C::colAxis, 32, TextKey::b6c_udi_3, 0}},
};
constexpr FillInRow kGapColumnTextC[] = {
    {{257, 526, &C::colAxis, 32, TextKey::b6c_gaps_1, 0}},
    {{266, 526, &C::colAxis, 32, TextKey::b6c_gaps_2, 0}},
    {{275, 526, &C::colAxis, 32, TextKey::b6c_gaps_3, 0}},
    {{284, 526, &C::colAxis, 32, TextKey::b6c_gaps_4, 0},
     TextKey::b6c_gaps_4_answer,
     nullptr,
     0,
     {526, 284, 638, 292}},
    {{293, 526, &C::colAxis, 32, TextKey::b6c_gaps_5, 0},
     TextKey::b6c_gaps_5_answer,
     nullptr,
     0,
     {526, 293, 638, 301}},
    {{302, 526, &C::colAxis, 32, TextKey::b6c_gaps_6, 0}},
    {{311, 526, &C::colAxis, 32, TextKey::b6c_gaps_7, 0}},
    {{320, 526, &C::colAxis, 32, TextKey::b6c_gaps_8, 0}},
    {{329, 526, &C::colAxis, 32, TextKey::b6c_gaps_9, 0}},
    {{338, 526, &C::colAxis, 32, TextKey::b6c_gaps_10, 0},
     TextKey::b6c_gaps_10_answer,
     nullptr,
     0,
     {526, 338, 638, 346},
     TextKey::b6c_gaps_10_again},
};
constexpr FillInRow kBarTextC[] = {
    {{347, 460, &C::colAxis, 32, TextKey::b6c_bars_1, 0}},
    {{356, 460, &C::colAxis, 32, TextKey::b6c_bars_2, 0}},
    {{365, 460, &C::colAxis, 32, TextKey::b6c_bars_3, 0}},
    {{374, 460, &C::colAxis, 32, TextKey::b6c_bars_4, 0}},
    {{383, 460, &C::colAxis, 32, TextKey::b6c_bars_5, 0}},
    {{392, 460, &C::colAxis, 32, TextKey::b6c_bars_6, 0}},
};
constexpr FillInRow kFollowPulseTextC[] = {
    {{401, 460, &C::colAxis, 32, TextKey::b6c_bars_7, 0},
     TextKey::b6c_bars_7_answer,
     nullptr,
     0,
     {460, 401, 638, 409}},
    {{410, 460, &C::colAxis, 32, TextKey::b6c_bars_8, 0}},
};
constexpr std::span<const FillInRow> kPageTextC[] = {kTextAboveGapsC, kGapColumnTextC, kBarTextC,
                                                     kFollowPulseTextC};
constexpr std::span<const FillInRow> kGapTextC[] = {kGapColumnTextC, kFollowPulseTextC};
constexpr std::span<const FillInRow> kTextBesideGapsC[] = {kTextAboveGapsC, kBarTextC};

// The formula box and its four lines (code 26 is a right arrow in font 32). Above 60° the
// current has gaps: each line-to-line voltage conducts from its firing to its zero, which
// gives the mean value of the last line.
constexpr Rect kFormulaBoxC = {460, 419, 635, 461};
constexpr PlacedText kFormulasC[] = {
    {421, 462, &C::colAxis, 32, TextKey::b6c_formula_udi, 0},
    {431, 462, &C::colAxis, 32, "0°... α ... 60° → Udiα = Udi∙cos α"_cp, 0},
    {442, 462, &C::colAxis, 32, TextKey::b6c_formula_gaps, 0},
    {452, 462, &C::colAxis, 32, "→ Udiα=Udi∙(1+cos(α+60°))"_cp, 0},
};

// With inductive load: the lines about the current gaps (from row 257 of the column beside
// the labels, and the last two about the follow pulses) speak of the continuous current;
// while Udiα < 0 four lines on inverter operation follow.
constexpr PlacedText kGapTextInductive[] = {
    {257, 526, &C::colAxis, 32, TextKey::b6c_choke_1, 0},
    {266, 526, &C::colAxis, 32, TextKey::b6c_choke_2, 0},
    {275, 526, &C::colAxis, 32, TextKey::b6c_choke_3, 0},
    {284, 526, &C::colAxis, 32, TextKey::b6c_choke_4, 0},
    {293, 526, &C::colAxis, 32, TextKey::b6c_choke_5, 0},
    {302, 526, &C::colAxis, 32, TextKey::b6c_choke_6, 0},
};
constexpr PlacedText kFollowPulseTextInductive[] = {
    {401, 460, &C::colAxis, 32, TextKey::b6c_choke_pulses_1, 0},
    {410, 460, &C::colAxis, 32, TextKey::b6c_choke_pulses_2, 0},
};
// With the machine the current flows only while Udiα > E.
constexpr PlacedText kFollowPulseTextMachine[] = {
    {401, 460, &C::colAxis, 32, TextKey::b6c_choke_pulses_1, 0},
    {410, 460, &C::colAxis, 32, TextKey::b6c_machine_pulses_2, 0},
};
constexpr Rect kGapTextAreas[] = {{526, 257, 638, 346}, {460, 401, 638, 418}};
constexpr Rect kInverterNoteArea = {526, 311, 638, 346};
constexpr PlacedText kInverterNoteC[] = {
    {311, 526, &C::colAxis, 32, TextKey::b6c_inverter_1, 0},
    {320, 526, &C::colPrompt, 32, TextKey::b6c_inverter_2, 0},
    {329, 526, &C::colAxis, 32, TextKey::b6c_inverter_3, 0},
    {338, 526, &C::colAxis, 32, TextKey::b6c_inverter_4, 0},
};
// With the machine, in the same place: Ra, then E and Id, then the energy flow.
constexpr PlacedText kMachineFormulaC[] = {
    {311, 526, &C::colAxis, 32, "Id=(Udiα-E)/Ra, Ra=8Ω"_cp, 0},
};
constexpr PlacedText kRectifierFlowC[] = {
    {329, 526, &C::colPrompt, 32, TextKey::b6c_rectifier_flow_1, 0},
    {338, 526, &C::colPrompt, 32, TextKey::b6c_rectifier_flow_2, 0},
};
constexpr PlacedText kInverterFlowC[] = {
    {329, 526, &C::colPrompt, 32, TextKey::b6c_inverter_flow_1, 0},
    {338, 526, &C::colPrompt, 32, TextKey::b6c_inverter_flow_2, 0},
};
constexpr PlacedText kNoCurrentFlowC[] = {
    {329, 526, &C::colPrompt, 32, "Id = 0: Udiα ≤ E"_cp, 0},
    {338, 526, &C::colPrompt, 32, TextKey::b6c_no_current_flow, 0},
};
constexpr float kRaOhmC = 8;
// With the machine its operating point (kB6CPlane) stands below the column's first two lines,
// where they go on about the choke.
constexpr Rect kPlaneAreaC = {526, 275, 638, 308};

// The load branch of the bridge: its wire in column 626, the leads above and below the
// resistor on rows 50 to 85 and 115 to 150.
constexpr LoadParts kLoadPartsC{626,        56, 79,        132, 6, {612, 72},
                                {633, 130}, 0,  {608, 97}, 32,  1, {608, 97, 620, 104},
                                {608, 97}};
constexpr PlacedText kFormulasInductiveC[] = {
    {421, 462, &C::colAxis, 32, TextKey::b6c_formula_udi, 0},
    {431, 462, &C::colAxis, 32, "0°... α ... 150° → Udiα = Udi∙cos α"_cp, 0},
    {442, 462, &C::colAxis, 32, TextKey::b6c_choke_formula_1, 0},
    {452, 462, &C::colAxis, 32, TextKey::b6c_choke_formula_2, 0},
};

// The crest of the output, Udmax = √3·û, a short line up to the right column.
constexpr OutputLevel kUdmaxLevelC{113, 420, 464};
// The output one point per degree from 0° to 655° (the diagram ends at 654°), the negative
// parts on the zero line; with a choke through them.
constexpr OutputCurve kOutputCurve{1, &C::colVoltage, 0, 655};
constexpr OutputCurve kOutputCurveChoked{1, &C::colVoltage, 0, 655, kNoLimit, -kNoLimit};
// The flanks at the pairs' firings from α − 90° to α + 630°, in their columns 2·t/3 + 20 from
// column 20 to 456, at the line-to-line voltage's peak of 113 pixels.
constexpr FlankPass kFlankPasses[] = {{.from = -90, .to = 630}};
constexpr FlankRule kFlanks{.times = 2,
                            .over = 3,
                            .origin = 0,
                            .originColumn = 20,
                            .peak = 113,
                            .firstColumn = 20,
                            .lastColumn = 456,
                            .passes = kFlankPasses};
// With the choke the crest lies lower than the label "Udmax=..." of the right column, whose
// foot the resistive line reaches on row 227: a dotted leader runs from the crest beside the
// divider up to there, in place of that line's end. Its top rows, above what the Udiα label's
// clearing takes, go again with the choke (the page never painted them before).
constexpr Rect kUdmaxLeaderFoot = {458, 227, 464, 227};
constexpr Rect kUdmaxLeaderTop = {458, 227, 464, 228};
constexpr float kUdmaxLeaderFrom = 458;

// Titles of the current-flow table.
constexpr PlacedText kTableTitlesC[] = {
    {177, 2, &C::colCurrent, 35, TextKey::b6_table_current, 0},
    {189, 2, &C::colCurrent, 35, TextKey::b6_table_from, 0},
    {203, 1, &C::colCurrent, 35, TextKey::b6_table_to, 0},
};

}  // namespace

// With the machine the load's cell names the keys of E too.
const B6CLoadLook& B6Chapter::Look() const {
    // By kind: resistive, impressed current, machine; with the machine its operating point
    // stands below the column's first two lines.
    static const B6CLoadLook kLooks[] = {
        {&kB6CLower, kMaxAlpha, kFormulasC, kPageTextC, {}, {}, 464, 467, 1, 1 << 20, false},
        {&kB6CLowerInductive, kMaxAlphaInductive, kFormulasInductiveC, kTextBesideGapsC,
         kGapTextInductive, kFollowPulseTextInductive, 456, 460, 0, 337, true},
        {&kB6CLowerInductive, kMaxAlphaInductive, kFormulasInductiveC, kTextBesideGapsC,
         std::span<const PlacedText>(kGapTextInductive, 2), kFollowPulseTextMachine, 456, 460, 0,
         337, true},
    };
    static_assert(std::size(kLooks) == kLoadKinds, "one row per kind of load");
    return kLooks[KindIndex(b6Load.kind)];
}

void B6Chapter::DrawB6KeyHelpC() {
    page_.DrawKeyHelp(kKeyHelpC, kKeyHelpSeparatorsC);
    if (!b6Load.IsMachine()) return;
    p_.canvas.FillBox(356, 464, 424, 478, g_.colBackground);
    text_.DrawTexts(kMachineKeyTextC);
}

// The bridge of the B6U page with thyristors; the valve labels in the narrow spacing.
void B6Chapter::DrawB6CCircuit() {
    DrawB6Circuit(true);
}

void B6Chapter::DrawB6CPageText() {
    for (std::span<const FillInRow> part : kPageTextC) text_.DrawFillIn(part, FillInShown::Blanks);
    DrawB6CFormulas();
    text_.DrawTexts(kTableTitlesC);
    // The row labels of the bars and of the pulses, both in the valve's bar colour.
    for (std::size_t i = 0; i < kB6CPulseRows.size(); ++i) {
        const Valve& v = kB6CThyristors.valves[i];
        p_.GTEXT(v.barTop, 5, g_.*v.colour, 32, 1, v.name);
        p_.GTEXT(kB6CPulseRows[i].labelRow, 2, g_.*v.colour, 32, 0, kB6CPulseRows[i].label);
    }
}

void B6Chapter::DrawB6CFormulas() {
    text_.DrawFormulaBox(kFormulaBoxC);
    text_.DrawTexts(Look().formulas);
}

// With inductive load only the lines still shown take the answers; the others follow when
// the load returns.
void B6Chapter::ToggleB6CAnswers() {
    DrawB6CAnswers(!b6AnswersShown);
    p_.rt.Beep();
}

void B6Chapter::DrawB6CAnswers(bool show) {
    const FillInShown shown = show ? FillInShown::Answers : FillInShown::BlanksAgain;
    for (std::span<const FillInRow> part : Look().answerParts)
        text_.DrawFillIn(part, shown, FillInRows::WithAnswer);
    b6AnswersShown = show;
    b6AnswersToggled = true;
}

// The areas are erased as the resistive picture has them: never since the entry, except the
// boxes of the lines F9 has rewritten.
void B6Chapter::DrawB6CLoadTexts() {
    for (const Rect& a : kGapTextAreas) p_.canvas.FillBox(a, kClearedCanvas);
    if (CarriesCurrent()) {
        text_.DrawTexts(Look().column);
        text_.DrawTexts(Look().followPulses);
        return;
    }
    if (b6AnswersToggled)
        for (std::span<const FillInRow> part : kGapTextC) text_.ClearFillInAnswers(part);
    // The page's own lines there, each with its blank, its answer or its blank as F9 left it.
    const FillInShown shown = b6AnswersShown     ? FillInShown::Answers
                              : b6AnswersToggled ? FillInShown::BlanksAgain
                                                 : FillInShown::Blanks;
    for (std::span<const FillInRow> part : kGapTextC) text_.DrawFillIn(part, shown);
}

void B6Chapter::DrawB6CInverterNote() {
    p_.canvas.FillBox(kInverterNoteArea, g_.colBackground);
    const bool negative = b6UdiText.find('-') != std::string::npos;
    if (!b6Load.IsMachine()) {
        if (negative) text_.DrawTexts(kInverterNoteC);
        return;
    }
    text_.DrawTexts(kMachineFormulaC);
    const float id = IdAmperes();
    // The operating point: Ud = Udiα while the current flows, E while every valve blocks; Id
    // against its highest value 2·Udi/Ra.
    p_.canvas.FillBox(kPlaneAreaC, g_.colBackground);
    const float udi = 5.0f * kB6CUdiPx;
    OperatingPlane(p_).Draw(
        kB6CPlane, id > 0 ? B6CUdiAlphaPx(b6Alpha.value, g_.PI, b6Load) / kB6CUdiPx : b6Load.e,
        id / (2 * udi / kRaOhmC));
    p_.GTEXT(320, 526, g_.colAxis, 32, 0,
             Compose({CounterVoltageVolts(b6Load, 5.0f * kB6CUdiPx), ", Id="_cp, FormatWhole(id, 1),
                      "A"_cp}));
    text_.DrawTexts(id <= 0    ? std::span<const PlacedText>(kNoCurrentFlowC)
                    : negative ? std::span<const PlacedText>(kInverterFlowC)
                               : std::span<const PlacedText>(kRectifierFlowC));
}

float B6Chapter::IdAmperes() const {
    if (!b6Load.IsMachine()) return kImpressedAmperes;
    return MachineCurrent(kB6Circuit, 5.0f * kB6CUdiPx, kRaOhmC, b6Alpha.value, g_.PI, b6Load);
}

// F5: the other load, ignored during a simulation run (the automatic run's handlers swallow
// it, a manual run is left alone: the lit pair would no longer match the drawn bars). Back
// to resistive load α returns into its range of 0° to 120°.
void B6Chapter::NextB6CLoad() {
    if (b6ManualMode) return;
    b6Load = NextLoad(b6Load);
    symbols_.DrawLoadParts(kLoadPartsC, b6Load.kind);
    b6Alpha.max = Look().maxAlpha;
    b6Alpha.value = std::min(b6Alpha.value, b6Alpha.max);
    page_.DrawChapterTitle(b6Load);
    DrawB6KeyHelpC();
    ClearB6ScaleLabels();
    if (!CarriesCurrent()) p_.canvas.FillBox(kUdmaxLeaderTop, kClearedCanvas);
    DrawB6CLoadTexts();
    DrawB6CFormulas();
    b6DrawnAlpha = -1;
}

void B6Chapter::RaiseB6Alpha() {
    b6Alpha.Step(+1);
}

void B6Chapter::LowerB6Alpha() {
    b6Alpha.Step(-1);
}

// The lower panel is drawn again only when it would change: after a change of α, and after
// a simulation (which asks for it by forgetting the angle drawn). During a manual run only
// the marker moves; the diagrams catch up when the run ends. A pass draws the picture of the
// angle it starts with; a key served during the pass is caught up by the next one.
void B6Chapter::RunB6CPage() {
    Runtime& rt = p_.rt;
    b6DrawnAlpha = -1;
    while (true) {
        b6AlphaPx = 2 * b6Alpha.value / 3;
        if (!b6ManualMode && b6Alpha.value != b6DrawnAlpha) {
            b6DrawnAlpha = b6Alpha.value;
            DrawB6CLowerPanel();
        }
        DrawB6Marker();
        rt.Pause(0);
        rt.SetKeyHandler(Key::F3, [this] { StartB6CSimulation(); });
        rt.SetKeyHandler(Key::F9, [this] { ToggleB6CAnswers(); });
        rt.SetKeyHandler(Key::Down, [this] { LowerB6Alpha(); });
        rt.SetKeyHandler(Key::Up, [this] { RaiseB6Alpha(); });
        rt.SetKeyHandler(Key::Right, [this] { ManualB6CStep(); });
        rt.SetKeyHandler(Key::F5, [this] { NextB6CLoad(); });
        rt.SetKeyHandler(Key::F7, [this] { b6SupplyAsked = !b6ManualMode; });
        if (b6SupplyAsked) {
            b6SupplyAsked = false;
            if (!ShowB6CSupply()) return;
            continue;
        }
        if (rt.KeyPending()) {
            // With the machine, + and − move E (not during a simulation run).
            if (b6Load.IsMachine() && !b6ManualMode) {
                if (const int step = TakeCounterVoltageKey(rt)) {
                    b6Load = StepCounterVoltage(b6Load, step);
                    b6DrawnAlpha = -1;
                    continue;
                }
            }
            while (rt.KeyPending()) rt.ReadKey();
            return;
        }
    }
}

void B6Chapter::DrawB6CLowerPanel() {
    DrawB6CCurrentTable();
    DrawB6LowerAxes(B6Page::Controlled);
    DrawLineVoltages(B6Page::Controlled);
    DrawB6COutput();
    DrawB6CBarGrid();
    DrawB6CBarsAndPulses();
    DrawB6CUdi();
    DrawB6CAngles();
}

bool B6Chapter::ShowB6CSupply() {
    const SupplySide side{
        SupplyCircuit::B6C, &kB6Circuit, &b6Alpha, &b6Load, Key::Down, Key::Up, [this] {
            b6Load = NextLoad(b6Load);
            b6Alpha.max = Look().maxAlpha;
            b6Alpha.value = std::min(b6Alpha.value, b6Alpha.max);
        }};
    if (SupplySidePage(p_).Run(side) == SupplySidePage::Outcome::Ended) return false;
    // Back: the page as on entry, then the load and α it had.
    const Load keptLoad = b6Load;
    const float keptAlpha = b6Alpha.value;
    const bool answersToggled = b6AnswersToggled, answersShown = b6AnswersShown;
    static_cast<B6CState&>(*this) = {};
    DrawB6CScreen();
    for (int k = 0; k < KindIndex(keptLoad.kind); ++k) NextB6CLoad();
    b6Load = keptLoad;
    b6Alpha.value = std::min(keptAlpha, b6Alpha.max);
    if (answersToggled) DrawB6CAnswers(answersShown);
    b6DrawnAlpha = -1;
    return true;
}

// Unlike the chapter-end step, any key returns to the menu and the traps are always reset.
void B6Chapter::EndB6CPage() {
    Runtime& rt = p_.rt;
    page_.ShowPageEnded();
    while (!rt.KeyPending()) {
    }
    while (rt.KeyPending()) rt.ReadKey();
    rt.ResetKeyTraps();
}

void B6Chapter::DrawB6CCurrentTable() {
    const float alpha = b6Alpha.value;
    p_.canvas.FillBox(24, 189, 456, 214, g_.colBackground);
    // While the machine's E blocks every valve no current flows: the table stays empty.
    if (IdAmperes() <= 0) {
        DrawB6TableSeparators();
        return;
    }
    for (int i = 0; i < static_cast<int>(kB6CTableOffsets.size()); ++i) {
        if (!B6CTableLabelShown(i, alpha)) continue;
        const B6Step& step = kB6Steps[B6IntervalStep(i)];
        const float column = B6CTableColumn(i, alpha);
        p_.GTEXT(189, column, g_.colAxis, 35, 0, kB6PhaseNames[step.fromPhase]);
        p_.GTEXT(203, column, g_.colAxis, 35, 0, kB6PhaseNames[step.toPhase]);
    }
    for (int entry = 1; entry <= kB6CLeadEntries; ++entry) {
        if (!B6CLeadLabelShown(entry, alpha, b6Load)) continue;
        const B6Step& step = kB6Steps[B6CLeadStep(entry)];
        const float column = B6CLeadColumn(entry, alpha);
        p_.GTEXT(189, column, g_.colAxis, 35, 0, kB6PhaseNames[step.fromPhase]);
        p_.GTEXT(203, column, g_.colAxis, 35, 0, kB6PhaseNames[step.toPhase]);
    }
    // The separators stay at the columns where the phases change at α = 0.
    DrawB6TableSeparators();
}

// The output: each step of the bridge from the firing of its pair to the next firing
// (the firing instants drawn for both pairs), negative values on the zero line, within 0°
// to 655°.
void B6Chapter::DrawB6COutput() {
    const float alpha = b6Alpha.value;
    const LoadState state = StateOf(kB6Circuit, b6Load, alpha, g_.PI);
    const bool choked = CarriesCurrent();
    const TimeDiagram& d = choked ? kB6CLowerInductive : kB6CLower;
    const OutputCurve& curve = choked ? kOutputCurveChoked : kOutputCurve;
    if (choked) {
        // Through the negative parts, at half the scale; the Udmax mark there.
        // The constant load current Id beside it (the page has no current scale): a flat
        // line 20 rows above the zero line, labelled at its left end.
        const float id = IdAmperes();
        const float row = d.Row(id / kAmperesPerPixel);
        p_.canvas.DrawLine(21, row, 454, row, g_.colCurrent);
        plot_.DrawCurrentLabel(row, CurrentLabel(b6Load, id, kAmperesPerPixel, *p_.language));
        plot_.PlotOutput(d, kB6Circuit, alpha, curve, state);
    } else {
        plot_.PlotOutput(d, kB6Circuit, alpha, curve);
    }
    // The flanks for the α of this moment (an arrow key served while the curve was drawn
    // may have moved it); the dimension marks end at the flank of the first pair fired (V1
    // with V6, at 30° + α).
    const float now = b6Alpha.value;
    const LoadState nowState = StateOf(kB6Circuit, b6Load, now, g_.PI);
    const float firstFiring = kB6Circuit.steps[1].naturalStart + now;
    const FiringFlank first =
        plot_.FlankAtFiring(d, kB6Circuit, 1, firstFiring, nowState, curve, kFlanks);
    yFlankTop = first.rightRow;
    yFlankBottom = first.leftRow;
    plot_.DrawFiringFlanks(d, kB6Circuit, now, nowState, curve, kFlanks);
    plot_.DrawOutputLevel(d, kUdmaxLevelC);
}

void B6Chapter::DrawB6CUdi() {
    Canvas& c = p_.canvas;
    const float alpha = b6Alpha.value;
    c.FillBox(458, 229, 524, 345, g_.colBackground);
    const float udiAlpha = B6CUdiAlphaPx(alpha, g_.PI, b6Load);
    // With inductive load a minus sign makes the label wider: it starts at the divider and
    // the line stops there, the label kept above the row where the panel's text goes on, 347.
    // Beside the inverter note it is set in the note's narrow spacing, a blank clear of it.
    const B6CLoadLook& look = Look();
    const float y = plot_.DrawOutputLevel(*look.diagram, {udiAlpha, 20, look.udiLineEnd});
    b6UdiText = FormatWhole(5.0f * udiAlpha);
    const int labelRow = std::min(RoundHalfEven(y - 3), look.udiLabelLastRow);
    p_.GTEXT(labelRow, look.udiLabelColumn, g_.colVoltage, 32, look.udiLabelSpacing,
             Compose({"Udiα="_cp, b6UdiText, "V"_cp}));
    b6AlphaText = Compose({FormatWhole(alpha), "°"_cp});
    const float row = static_cast<float>(RoundHalfEven(alpha < 30 ? y + 6 : y - 13));
    p_.GTEXT(row, 481, g_.colText, 32, 0, Compose({"α = "_cp, b6AlphaText}));
    if (look.choked) {
        p_.canvas.FillBox(kUdmaxLeaderFoot, kClearedCanvas);
        const float crest = kB6CLowerInductive.Row(kB6CLowerInductive.scale * kUdmaxLevelC.value);
        p_.canvas.DrawLine(kUdmaxLeaderFrom, crest, kUdmaxLeaderFoot.x2, kUdmaxLeaderFoot.y1,
                           g_.*kUdmaxLevelC.colour, LineForm::Line, kDotted);
        DrawB6CInverterNote();
    }
}

}  // namespace sr
