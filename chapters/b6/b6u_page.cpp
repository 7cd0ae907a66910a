// The B6U page: key help, current-flow table, fill-in text with its formula box and bar
// legend, conduction-interval diagram, output voltage and the key loop.
#include <algorithm>
#include <cmath>

#include "base/cp437.h"
#include "chapters/b6/b6_chapter.h"
#include "diagrams/key_help.h"

namespace sr {

namespace {

using C = Colours;

constexpr auto kKeyHelp =
    KeyHelpRows(KeyText(5, TextKey::b6u_key_automatic), KeyText(234, TextKey::b6u_key_manual),
                ArrowCap(Arrow::Right, 375, CapOrder::FrameFirst),
                KeyText(395, TextKey::b6u_key_fill_in), kMenuKeyText);
constexpr float kKeyHelpSeparators[] = {229, 390, 485, 552};

constexpr PlacedText kTableTitles[] = {
    {177, 2, &C::colCurrent, 35, TextKey::b6_table_current, 0},
    {191, 2, &C::colCurrent, 32, TextKey::b6_table_from, 0},
    {205, 1, &C::colCurrent, 32, TextKey::b6_table_to, 0},
};
// Label columns of the twelve 60° intervals of the window (the first and the last are cut).
constexpr float kTableColumns[] = {24, 54, 94, 134, 174, 214, 254, 294, 334, 374, 414, 443};

// The text panel, in drawing order; the formula box goes in before its three texts.
constexpr PlacedText kTextAboveBox[] = {
    {19, 461, &C::colAxis, 32, TextKey::b6u_text_1, 1},
    {29, 461, &C::colAxis, 32, TextKey::b6u_text_2, 1},
    {39, 461, &C::colAxis, 32, TextKey::b6u_text_3, 1},
    {154, 461, &C::colAxis, 32, TextKey::b6u_text_4, 1},
    {164, 461, &C::colAxis, 32, TextKey::b6u_text_5, 1},
    {174, 461, &C::colAxis, 32, TextKey::b6u_text_6, 1},
    {184, 461, &C::colAxis, 32, TextKey::b6u_text_7, 1},
    {194, 459, &C::colAxis, 32, TextKey::b6u_text_8, 1},
    {204, 461, &C::colAxis, 32, TextKey::b6u_text_9, 1},
    {219, 470, &C::colCompare, 32, kB6UdmaxText, 1},
    {229, 470, &C::colCompare, 32, kB6UdiText, 1},
    {239, 460, &C::colAxis, 32, TextKey::b6u_in_general, 0},
};
// From the box on, with the two blanks and their answers (F9), each over its cleared blank.
constexpr FillInRow kTextFromBox[] = {
    {{251, 485, &C::colVoltage, 32, "Udmax=√3∙√2∙Ueff"_cp, 1}},
    {{261, 485, &C::colVoltage, 32, "Udeff≈Udi=(3∙√6/π)∙Ustr"_cp, 1}},
    {{271, 540, &C::colVoltage, 32, TextKey::b6u_udi_factor, 1}},
    {{282, 461, &C::colAxis, 32, TextKey::b6u_text_10, 1}},
    {{291, 461, &C::colAxis, 32, TextKey::b6u_text_11, 1}},
    {{301, 461, &C::colAxis, 32, TextKey::b6u_text_12, 1}},
    {{311, 461, &C::colAxis, 32, TextKey::b6u_text_13, 1}},
    {{321, 461, &C::colAxis, 32, TextKey::b6u_text_14, 1}},
    {{331, 461, &C::colAxis, 32, TextKey::b6u_text_15, 1},
     TextKey::b6u_text_15_answer,
     nullptr,
     0,
     {460, 331, 638, 340}},
    {{341, 461, &C::colAxis, 32, TextKey::b6u_text_16, 1}},
    {{351, 461, &C::colAxis, 32, TextKey::b6u_text_17, 1},
     TextKey::b6u_text_17_answer,
     nullptr,
     0,
     {460, 351, 620, 360}},
    {{361, 461, &C::colAxis, 32, TextKey::b6u_bars_1, 0}},
    {{369, 461, &C::colAxis, 32, TextKey::b6u_bars_2, 0}},
    {{377, 461, &C::colAxis, 32, TextKey::b6u_bars_3, 0}},
    {{385, 461, &C::colAxis, 32, TextKey::b6u_bars_4, 0}},
    {{393, 461, &C::colAxis, 32, TextKey::b6u_bars_5, 0}},
    {{401, 461, &C::colAxis, 32, TextKey::b6u_bars_6, 0}},
    {{409, 490, &C::colAxis, 32, TextKey::b6u_bars_7, 0}},
};

// The conduction-interval diagram: one row of 7 pixels per valve in the valve table's
// order, the first at row 361; the bars that belong to the previous period start at 21.
constexpr float kFirstBarRow = 361, kBarPitch = 8, kBarHeight = 6;
constexpr float kBarsFrom = 21, kWindowEnd = 456;

}  // namespace

void B6Chapter::DrawB6KeyHelpU() {
    page_.DrawKeyHelp(kKeyHelp, kKeyHelpSeparators);
}

void B6Chapter::DrawB6UCurrentTable() {
    text_.DrawTexts(kTableTitles);
    for (int k = 0; k < 12; ++k) {
        const B6Step& s = kB6Steps[static_cast<std::size_t>(B6IntervalStep(k))];
        p_.GTEXT(189, kTableColumns[k], g_.colAxis, 31, 1, kB6PhaseNames[s.fromPhase]);
        p_.GTEXT(203, kTableColumns[k], g_.colAxis, 31, 1, kB6PhaseNames[s.toPhase]);
    }
    DrawB6TableSeparators();
}

void B6Chapter::DrawB6TableSeparators() {
    Canvas& c = p_.canvas;
    for (float x = 40; x <= 440; x += 80)
        c.DrawLine(x, 166, x, 200, g_.colAxis, LineForm::Line, kDotted);
    for (float x = 80; x <= 400; x += 80)
        c.DrawLine(x, 202, x, 214, g_.colAxis, LineForm::Line, kDotted);
}

void B6Chapter::DrawB6UPageText() {
    text_.DrawTexts(kTextAboveBox);
    text_.DrawFormulaBox({480, 248, 633, 279});
    text_.DrawFillIn(kTextFromBox, FillInShown::Blanks);
    p_.rt.SetKeyHandler(Key::F9, [this] { ShowB6UAnswers(); });
    p_.rt.ArmKeyTrap(Key::F9);
}

void B6Chapter::ShowB6UAnswers() {
    text_.DrawFillIn(kTextFromBox, FillInShown::Answers, FillInRows::WithAnswer);
}

void B6Chapter::DrawB6UConductionBars() {
    Canvas& c = p_.canvas;
    for (int i = 0; i <= 6; ++i) {
        const float y = kFirstBarRow - 1 + kBarPitch * static_cast<float>(i);
        c.DrawLine(20, y, 454, y, g_.colAxis, LineForm::Line, kDotted);
    }
    float top = kFirstBarRow;
    for (const B6Valve& v : kB6Valves) {
        // Each diode's 120° in the previous, this and the next period.
        for (const ConductionInterval& run : ValveRuns<3>(kB6Circuit, v.number, kWindowPeriods)) {
            const float from = std::max(kBarsFrom, kB6ULower.ExactColumn(run.From(0)));
            const float to = std::min(kWindowEnd, kB6ULower.ExactColumn(run.To(0)));
            if (from < to) c.FillBox(from, top, to, top + kBarHeight, g_.*v.barColour);
        }
        p_.GTEXT(top, 5, g_.*v.labelColour, 32, 1, kB6ValveNames[v.number]);
        top += kBarPitch;
    }
}

void B6Chapter::DrawB6UOutputVoltage() {
    plot_.PlotOutput(kB6ULower, kB6Circuit, 0,
                     {1, &C::colCompare, 0, 630, kNoLimit, 0, true, false});
    DrawB6UOutputLevels();
}

void B6Chapter::DrawB6UOutputLevels() {
    plot_.DrawOutputLevels(kB6ULower, kB6OutputLevels);
}

void B6Chapter::RunB6UOutput() {
    Runtime& rt = p_.rt;
    DrawB6UOutputVoltage();

    while (true) {
        rt.Pause(0);
        if (rt.ReadKey() == "\r") return;
        rt.SetKeyHandler(Key::F3, [this] { StartB6USimulation(); });
        rt.ArmKeyTrap(Key::F3);
        rt.SetKeyHandler(Key::Right, [this] { StepB6USimulation(); });
        rt.ArmKeyTrap(Key::Right);
        // Another key typed together with the one just read ends the loop; the chapter end
        // reads it. Looked at without a wait point: a single key arriving now must reach
        // the read above on the next pass, not end the page.
        if (rt.BufferedKeys() > 0) return;
        EraseB6Cursor();
        ShowB6UStep();
    }
}

}  // namespace sr
