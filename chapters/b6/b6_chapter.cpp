// The B6 chapter: the two entry sequences, and the diagrams both pages share (upper and
// lower time diagram, supply voltages, line-to-line voltages).
#include "chapters/b6/b6_chapter.h"

#include <cmath>

#include "graphics/text/cp437.h"

namespace sr {

namespace {

using C = Colours;

// Trap numbers of the keys the chapter arms.
constexpr int kTrapF1 = 1, kTrapF2 = 2, kTrapF3 = 3, kTrapF9 = 9, kTrapUp = 11,
              kTrapRight = 13, kTrapDown = 14;

constexpr B6Text kUpperAxisLabels[] = {
    {20, 13, &C::colAxis, 32, 1, "↑"_cp},
    {113, 22, &C::colAxis, 35, 1, "0"_cp},
    {113, 75, &C::colAxis, 35, 1, "90"_cp},
    {113, 132, &C::colAxis, 35, 1, "180"_cp},
    {113, 190, &C::colAxis, 35, 1, "270"_cp},
    {113, 250, &C::colAxis, 35, 1, "360"_cp},
    {113, 410, &C::colAxis, 31, 1, "─┼ t/°"_cp},
    {26, 7, &C::colVoltage, 32, 1, "U"_cp},
    {31, 3, &C::colVoltage, 32, 1, "──"_cp},
    {37, 7, &C::colVoltage, 32, 1, "V"_cp},
    {48, 2, &C::colVoltage, 32, 0, "300"_cp},
    {68, 2, &C::colVoltage, 32, 0, "200"_cp},
    {88, 2, &C::colVoltage, 32, 0, "100"_cp},
    {108, 12, &C::colVoltage, 32, 1, "0"_cp},
};

constexpr B6Text kLowerAxisLabels[] = {
    {245, 9, &C::colAxis, 32, 1, "↑"_cp},
    {342, 22, &C::colAxis, 35, 1, "0"_cp},
    {342, 75, &C::colAxis, 35, 1, "90"_cp},
    {342, 132, &C::colAxis, 35, 1, "180"_cp},
    {342, 190, &C::colAxis, 35, 1, "270"_cp},
    {342, 250, &C::colAxis, 35, 1, "360"_cp},
    {342, 410, &C::colAxis, 31, 1, "─┼ t/°"_cp},
    {218, 2, &C::colVoltage, 32, 0, "600"_cp},
    {237, 2, &C::colVoltage, 32, 0, "500"_cp},
    {255, 7, &C::colVoltage, 32, 1, "U"_cp},
    {260, 3, &C::colVoltage, 32, 1, "──"_cp},
    {266, 7, &C::colVoltage, 32, 1, "V"_cp},
    {277, 2, &C::colVoltage, 32, 0, "300"_cp},
    {297, 2, &C::colVoltage, 32, 0, "200"_cp},
    {317, 2, &C::colVoltage, 32, 0, "100"_cp},
    {337, 12, &C::colVoltage, 32, 1, "0"_cp},
};

// The phase labels above the crests, in text cells (row, column).
struct PhaseLabel {
    int row, column;
    ColourVar colour;
    std::string_view text;
};
constexpr PhaseLabel kPhaseLabels[] = {
    {4, 10, &C::colPrompt, "L1"_cp}, {4, 40, &C::colPrompt, "L1"_cp},
    {4, 20, &C::colPower, "L2"_cp},  {4, 50, &C::colPower, "L2"_cp},
    {4, 30, &C::colPulse, "L3"_cp},
};

constexpr B6Text kSupplyTexts[] = {
    {22, 69, &C::colVoltage, 35, 0, "Ustr=230V"_cp},
    {22, 149, &C::colVoltage, 35, 0, "Ustr=230V"_cp},
    {22, 229, &C::colVoltage, 35, 0, "Ustr=230V"_cp},
    {33, 62, &C::colVoltage, 35, 0, "=U1N"_cp},
    {33, 142, &C::colVoltage, 35, 0, "=U2N"_cp},
    {33, 222, &C::colVoltage, 35, 0, "=U3N"_cp},
};

// Colours of the three phases L1, L2, L3.
constexpr ColourVar kPhaseColours[] = {&C::colPrompt, &C::colPower, &C::colPulse};

// Column of the angle t (degrees) on every B6 diagram.
float Column(float t) { return std::floor(2.0f * t / 3.0f + 20.0f); }

}  // namespace

// ---------------------------------------------------------------------------- entries

void B6Chapter::RunB6U() {
    Runtime& rt = p_.rt;
    rt.ResetKeyTraps();
    for (int trap : {kTrapF1, kTrapF2, kTrapF3, kTrapF9, kTrapRight}) rt.ArmKeyTrap(trap);
    p_.canvas.ClearCanvas();
    b6CursorPos = 0;
    b6CursorX = 20;
    b6PrevCursorX = 19;
    b6HintShown = 0;
    b6WrapFlag = 0;
    d_.DrawChapterFrame();
    d_.DrawPageDividers();
    DrawB6KeyHelpU();
    DrawB6UpperAxes();
    DrawB6LowerAxes();
    DrawB6SupplyVoltages();
    DrawB6UCurrentTable();
    DrawB6UCircuit();
    DrawB6UPageText();
    DrawB6UConductionBars();
    DrawLineVoltages();
    RunB6UOutput();
    d_.ChapterEnd(3);
}

void B6Chapter::RunB6C() {
    Runtime& rt = p_.rt;
    rt.ResetKeyTraps();
    for (int trap : {kTrapF1, kTrapF2, kTrapF3, kTrapF9, kTrapUp, kTrapRight, kTrapDown})
        rt.ArmKeyTrap(trap);
    p_.canvas.ClearCanvas();
    b6Alpha = 30;
    b6MarkerX = 17;
    b6SimPos = 0;
    b6ManualMode = 0;
    b6AnswersShown = 0;
    d_.DrawChapterFrame();
    d_.DrawPageDividers();
    DrawB6KeyHelpC();
    DrawB6UpperAxes();
    DrawB6LowerAxes();
    DrawB6SupplyVoltages();
    DrawB6CCircuit();
    DrawB6CPageText();
    RunB6CPage();
    EndB6CPage();
}

// Handlers stay in force after the page until the next trap reset (the chapter end resets
// them only on Enter), so a handler left behind for the main menu still does what it does
// on the page: once the chapter object is gone it runs on a fresh one.
Runtime::Handler B6Chapter::Bound(void (B6Chapter::*member)()) {
    return [self = self_, &program = p_, member] {
        if (B6Chapter* chapter = *self) {
            (chapter->*member)();
        } else {
            B6Chapter leftBehind(program);
            (leftBehind.*member)();
        }
    };
}

void B6Chapter::DrawB6Texts(std::span<const B6Text> texts) {
    for (const B6Text& t : texts) p_.GTEXT(t.y, t.x, g_.*t.colour, t.font, t.spacing, t.text);
}

// ---------------------------------------------------------------------------- voltages

float B6Chapter::PhaseVoltage(int phase, float t) const {
    const float r = t * 2.0f * g_.PI / 360.0f;
    switch (phase) {
        case 1:
            return uHatPx * std::sin(r);
        case 2:
            return uHatPx * std::sin(r - (2.0f / 3.0f) * g_.PI);
        default:
            return uHatPx * std::sin(r - (4.0f / 3.0f) * g_.PI);
    }
}

float B6Chapter::StepVoltage(int step, float t) const {
    const B6Step& s = kB6Steps[static_cast<std::size_t>(step)];
    return PhaseVoltage(s.fromPhase, t) - PhaseVoltage(s.toPhase, t);
}

// ---------------------------------------------------------------------------- diagrams

void B6Chapter::DrawB6UpperAxes() {
    Canvas& c = p_.canvas;
    const int axis = g_.colAxis;
    c.DrawLine(20, 20, 20, 175, axis);
    for (int y = 30; y <= 170; y += 10) c.DrawLine(18, y, 22, y, axis);
    c.DrawLine(20, 110, 454, 110, axis);
    for (int x = 40; x <= 440; x += 20) c.DrawLine(x, 108, x, 112, axis);
    for (int x = 40; x <= 440; x += 20) c.DrawLine(x, 20, x, 184, axis, LineForm::Line, kDotted);
    DrawB6Texts(kUpperAxisLabels);
}

void B6Chapter::DrawB6LowerAxes() {
    Canvas& c = p_.canvas;
    const int axis = g_.colAxis;
    c.FillBox(20, 216, 456, 454, g_.colBackground);
    c.DrawLine(20, 240, 20, 344, axis);
    for (int y = 260; y <= 340; y += 10) c.DrawLine(18, y, 22, y, axis);
    c.DrawLine(20, 340, 454, 340, axis);
    // The grid runs down through the bar strip: six bar rows on the B6U page, the bars and
    // the pulse rows on the B6C page.
    const bool controlled = g_.menuChoice == 6;
    const float top = controlled ? 226 : 220, bottom = controlled ? 452 : 410;
    for (int x = 20; x <= 440; x += 20)
        c.DrawLine(x, top, x, bottom, axis, LineForm::Line, kDotted);
    DrawB6Texts(kLowerAxisLabels);
}

void B6Chapter::DrawB6SupplyVoltages() {
    Canvas& c = p_.canvas;
    for (const PhaseLabel& l : kPhaseLabels) {
        c.SetColours(g_.*l.colour);
        c.LocateText(l.row, l.column);
        c.PrintText(l.text);
    }
    DrawB6Texts(kSupplyTexts);
    c.DrawPathColour(g_.colAxis);
    uHatPx = 65;
    for (int t = 0; t <= 653; ++t) {
        const float x = Column(static_cast<float>(t));
        for (int phase = 1; phase <= 3; ++phase)
            c.SetPixel(x, 110.0f - PhaseVoltage(phase, static_cast<float>(t)),
                       g_.*kPhaseColours[phase - 1]);
    }
}

void B6Chapter::DrawLineVoltages() {
    Canvas& c = p_.canvas;
    c.DrawLine(20, 220, 20, 250, g_.colAxis);
    for (int y = 220; y <= 250; y += 10) c.DrawLine(18, y, 22, y, g_.colAxis);
    for (int t = 0; t <= 654; t += 2) {
        const float tf = static_cast<float>(t), x = Column(tf);
        const float u1 = PhaseVoltage(1, tf), u2 = PhaseVoltage(2, tf), u3 = PhaseVoltage(3, tf);
        c.SetPixel(x, 340.0f - std::fabs(u1 - u2), g_.colPrompt);
        c.SetPixel(x, 340.0f - std::fabs(u2 - u3), g_.colPulse);
        c.SetPixel(x, 340.0f - std::fabs(u3 - u1), g_.colPower);
    }
}

}  // namespace sr
