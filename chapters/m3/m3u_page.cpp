// The M3U page: the lower diagram with the output voltage, its mean values and the
// conduction bars of the three diodes, the fill-in text with its answers, and the key help.
#include <algorithm>
#include <cmath>

#include "base/cp437.h"
#include "chapters/m3/m3_chapter.h"
#include "chapters/m3/m3_valves.h"
#include "diagrams/key_help.h"

namespace sr {

namespace {

using C = Colours;

// A redraw keeps the bar strip.
constexpr Rect kLowerClear[] = {{1, 244, 456, 415}};
}  // namespace

const TimeDiagram M3Chapter::kM3ULower{340, 20, 645, kLowerClear, 0, &kM3ULowerAxes};

namespace {

constexpr PlacedText kHeading[] = {
    {19, 461, &C::colAxis, 31, TextKey::m3u_heading},
};

// The fill-in text: upper panel (rows 36 to 116) and lower panel (rows 333 to 403), each
// line with its blanks and as F9 completes it.
constexpr FillInRow kPageText[] = {
    {{36, 461, &C::colAxis, 32, TextKey::m3u_text_1}},
    {{46, 461, &C::colAxis, 32, TextKey::m3u_text_2}},
    {{56, 461, &C::colAxis, 32, TextKey::m3u_text_3}, TextKey::m3u_text_3_answer},
    {{66, 461, &C::colAxis, 32, TextKey::m3u_text_4}, TextKey::m3u_text_4_answer},
    {{76, 461, &C::colAxis, 32, TextKey::m3u_text_5}},
    {{86, 461, &C::colAxis, 32, TextKey::m3u_text_6}, TextKey::m3u_text_6_answer},
    {{96, 461, &C::colAxis, 32, TextKey::m3u_text_7}},
    {{106, 460, &C::colAxis, 32, TextKey::m3u_text_8}},
    {{116, 461, &C::colAxis, 32, TextKey::m3u_text_9}, TextKey::m3u_text_9_answer, &C::colPrompt},
    {{333, 461, &C::colAxis, 32, TextKey::m3u_question_1}, TextKey::m3u_question_1_answer},
    {{343, 460, &C::colAxis, 32, TextKey::m3u_question_2},
     TextKey::m3u_question_2_answer,
     &C::colPrompt},
    {{353, 461, &C::colAxis, 32, TextKey::m3u_question_3},
     "           -> U1N-U2N-U3N."_cp,
     &C::colPrompt,
     460},
    {{363, 461, &C::colAxis, 32, TextKey::m3u_ripple_1}},
    {{373, 460, &C::colAxis, 32, TextKey::m3u_ripple_2}, TextKey::m3u_ripple_2_answer},
    {{383, 461, &C::colAxis, 32, TextKey::m3u_ripple_3}},
    {{393, 461, &C::colAxis, 32, TextKey::m3u_ripple_4}},
    {{403, 461, &C::colAxis, 32, TextKey::m3u_ripple_5}, TextKey::m3u_ripple_5_answer},
};

// The two formula boxes and their texts (spacing 0).
constexpr Rect kFormulaBoxes[] = {{465, 302, 560, 327}, {570, 302, 633, 327}};
constexpr PlacedText kFormulas[] = {
    {307, 470, &C::colAxis, 32, TextKey::m3u_formula_udeff},
    {317, 470, &C::colAxis, 32, TextKey::m3u_formula_udi},
    {307, 575, &C::colAxis, 32, "fBr = 3∙f"_cp},
    {317, 593, &C::colAxis, 32, "= 150Hz"_cp},
};

constexpr PlacedText kBarLegend[] = {
    {417, 6, &C::colPrompt, 32, "V1"_cp},
    {425, 6, &C::colPower, 32, "V2"_cp},
    {433, 6, &C::colPulse, 32, "V3"_cp},
    {417, 461, &C::colAxis, 32, TextKey::m3_bars_1},
    {425, 461, &C::colAxis, 32, TextKey::m3_bars_2},
    {433, 461, &C::colAxis, 32, TextKey::m3_bars_3},
};

constexpr OutputLevel kMeanValueLevels[] = {
    {ThreePhase::kPeakPixels, 400, 465},  // crest
    {55, 20, 465},                        // Udeff
    {53, 20, 465},                        // Udi
};
constexpr PlacedText kMeanValueTexts[] = {
    {270, 470, &C::colVoltage, 32, "Umax = √2∙230V = 325V"_cp},
    {280, 470, &C::colVoltage, 32, TextKey::m3u_value_udeff},
    {290, 470, &C::colVoltage, 32, TextKey::m3u_value_udi},
};

// The diodes' conduction: the thyristors' at α = 0, each for 120° while its phase voltage
// is the highest; the bars from row 417.
constexpr auto kDiodes = M3Valves(417);
constexpr ValveTable kDiodeTable{kDiodes};
// The bars run to column 450 (645°), on rows of 7 between dotted lines.
constexpr float kBarWindow = 645, kBarHeight = 7;
// The output, one point per degree up to 650°.
constexpr OutputCurve kOutputCurve{1, &C::colVoltage, 0, 650};

constexpr auto kKeyHelp =
    KeyHelpRows(KeyText(5, TextKey::m3u_key_simulation), KeyText(120, TextKey::m3u_key_speed),
                ArrowCap(Arrow::Left, 270), ArrowCap(Arrow::Right, 285),
                KeyText(307, TextKey::m3u_key_compare), kTextKeyText, kMenuKeyText);
constexpr float kKeyHelpSeparators[] = {111, 302, 425, 485, 552};

}  // namespace

void M3Chapter::DrawM3ULowerAxes() {
    Canvas& c = p_.canvas;
    c.FillBox(1, 244, 456, 450, g_.colBackground);
    c.DrawLine(20, 416, 20, 440, g_.colAxis);
    c.DrawLine(20, 440, 450, 440, g_.colAxis);
    RedrawM3ULowerAxes();
}

void M3Chapter::RedrawM3ULowerAxes() {
    plot_.DrawAxes(kM3ULower);
}

void M3Chapter::DrawM3UPageText() {
    Canvas& c = p_.canvas;
    text_.DrawTexts(kHeading);
    c.DrawLine(458, 33, 639, 33, g_.colText);
    text_.DrawFillIn(kPageText, FillInShown::Blanks);
    for (const Rect& b : kFormulaBoxes) text_.DrawFormulaBox(b);
    text_.DrawTexts(kFormulas, 0);
    text_.DrawTexts(kBarLegend);
    u.cursorColumn = 18;
    DrawSimulationCursor();  // with its legend
}

void M3Chapter::DrawCursorLegend() {
    p_.GTEXT(445, 30, g_.colPrompt, 32, 0, p_.Tr(TextKey::m3u_cursor_legend));
}

void M3Chapter::ShowM3UAnswers() {
    p_.canvas.FillBox(460, 34, 638, 125, g_.colBackground);
    p_.canvas.FillBox(460, 332, 638, 415, g_.colBackground);
    text_.DrawFillIn(kPageText, FillInShown::Answers);
}

void M3Chapter::PlotM3UOutput() {
    plot_.PlotOutput(kM3ULower, kM3Circuit, 0, kOutputCurve);
}

void M3Chapter::DrawM3UOutput() {
    Runtime& rt = p_.rt;
    tp_.PlotPhaseVoltages(kM3ULower, 3);
    PlotM3UOutput();
    DrawM3UMeanValuesAndBars();
    DrawM3UKeyHelp();
    // The page waits: its keys have their actions now.
    rt.SetKeyHandler(Key::F3, [this] { StartM3USimulation(); });
    rt.SetKeyHandler(Key::F6, [this] { ShowB6UComparison(); });
    rt.SetKeyHandler(Key::F9, [this] { ShowM3UAnswers(); });
    rt.SetKeyHandler(Key::F12, [this] { shell_.ShowLabelAndWait([this] { DrawM3UKeyHelp(); }); });
    rt.SetKeyHandler(Key::Left, [this] { SlowerSimulation(); });
    rt.SetKeyHandler(Key::Right, [this] { FasterSimulation(); });
    while (!rt.KeyPending()) {
    }
    while (rt.KeyPending()) rt.ReadKey();
}

void M3Chapter::DrawM3UMeanValuesAndBars() {
    Canvas& c = p_.canvas;
    plot_.DrawOutputLevels(kM3ULower, kMeanValueLevels);
    text_.DrawTexts(kMeanValueTexts, 0);
    for (float y : {416.0f, 424.0f, 432.0f})
        c.DrawLine(20, y, 450, y, g_.colAxis, LineForm::Line, kDotted);
    plot_.DrawConductionBars(kM3ULower, kDiodeTable, 0, kBarWindow, kBarHeight);
}

void M3Chapter::DrawM3UKeyHelp() {
    page_.DrawKeyHelp(kKeyHelp, kKeyHelpSeparators);
}

// The step pause moves on a grid of 0.05 s between 0 and 0.5 s; a running simulation takes
// the new pause from its next step on.
namespace {
float PauseStep(float pause, float change) {
    return std::clamp(std::round((pause + change) * 20.0f) / 20.0f, 0.0f, 0.5f);
}
}  // namespace

void M3Chapter::SlowerSimulation() {
    u.stepPause = PauseStep(u.stepPause, 0.05f);
}

void M3Chapter::FasterSimulation() {
    u.stepPause = PauseStep(u.stepPause, -0.05f);
}

}  // namespace sr
