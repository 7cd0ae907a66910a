// The B6 chapter: the two entry sequences, and the diagrams both pages share (upper and
// lower time diagram, supply voltages, line-to-line voltages).
#include "chapters/b6/b6_chapter.h"
#include "diagrams/time_curve.h"

#include <cmath>

#include "base/cp437.h"
#include "chapters/b6/b6c_model.h"

namespace sr {

namespace {

using C = Colours;

// The upper and the lower time diagram of both pages.
constexpr TimeAxes kUpperAxes{20, 175, 30, 170, 10, 454, 40, 440, 40, 20, 184, {13, 20},
                              113, kThreePhaseAngleLabels, 26, 48, 108};
constexpr TimeDiagram kUpperDiagram{110, 20, 653, {}, 0, &kUpperAxes};
// No time ticks; the grid runs down through the bar strip, to row 410 under the six bar
// rows of the B6U page, from 226 to 452 through the bars and pulse rows of the B6C page.
// The scale goes on up to 600 for the line-to-line voltages.
constexpr TimeAxes kLowerAxesU{240, 344, 260, 340, 10, 454, 1, 0, 20, 220, 410, {9, 245},
                               342, kThreePhaseAngleLabels, 255, 277, 337};
constexpr TimeAxes kLowerAxesC{240, 344, 260, 340, 10, 454, 1, 0, 20, 226, 452, {9, 245},
                               342, kThreePhaseAngleLabels, 255, 277, 337};
// B6C with inductive load: the output runs down to -563 V, so the zero line moves up to row
// 296 and the voltages are drawn at half the scale (0.1 pixel per volt), between the angle
// texts on row 218 and the bar strip from row 354.
constexpr TimeAxes kLowerAxesInductive{226, 352, 236, 346, 10, 454, 1, 0, 20, 226, 452, {9, 222},
                                       298, kThreePhaseAngleLabels, 232, 263, 293, 0.5f};
// Left of the axis, which the lower panel's clearing leaves alone.
constexpr Rect kScaleLabelArea = {1, 216, 19, 353};

// The keys each page arms after the trap reset.
constexpr Key kB6UTraps[] = {Key::F1, Key::F2, Key::F3, Key::F9, Key::Right};
constexpr Key kB6CTraps[] = {Key::F1, Key::F2,    Key::F3,   Key::F9, Key::Up,
                             Key::Right, Key::Down, Key::F5, Key::F7};
constexpr PlacedText kLowerScaleTop[] = {
    {218, 2, &C::colVoltage, 32, "600"_cp, 0},
    {237, 2, &C::colVoltage, 32, "500"_cp, 0},
};

}  // namespace

const TimeDiagram B6Chapter::kB6ULower{340, 20, 654, {}, 0, &kLowerAxesU, {}, kLowerScaleTop};
const TimeDiagram B6Chapter::kB6CLower{340, 20, 654, {}, 0, &kLowerAxesC, {}, kLowerScaleTop};
const TimeDiagram B6Chapter::kB6CLowerInductive =
    TimeDiagram{kB6CInductiveZero, 20, 654, {}, 0, &kLowerAxesInductive}.Scaled(kB6CInductiveZero,
                                                                             kB6CInductiveScale);

// ---------------------------------------------------------------------------- entries

void B6Chapter::RunB6U() {
    static_cast<B6UState&>(*this) = {};
    page_.EnterChapter(kB6UTraps);
    DrawB6KeyHelpU();
    DrawB6UpperAxes();
    DrawB6LowerAxes(B6Page::Uncontrolled);
    DrawB6SupplyVoltages();
    DrawB6UCurrentTable();
    DrawB6UCircuit();
    DrawB6UPageText();
    DrawB6UConductionBars();
    DrawLineVoltages(B6Page::Uncontrolled);
    RunB6UOutput();
    page_.ChapterEnd(ChapterPage::EndFrom::ProgramLabel);
}

void B6Chapter::RunB6C() {
    static_cast<B6CState&>(*this) = {};
    DrawB6CScreen();
    RunB6CPage();
    EndB6CPage();
}

void B6Chapter::DrawB6CScreen() {
    page_.EnterChapter(kB6CTraps);
    DrawB6KeyHelpC();
    DrawB6UpperAxes();
    DrawB6LowerAxes(B6Page::Controlled);
    DrawB6SupplyVoltages();
    DrawB6CCircuit();
    DrawB6CPageText();
}

// ---------------------------------------------------------------------------- voltages

float B6Chapter::PhaseVoltage(int phase, float t) const {
    return tp_.PhaseVoltage(phase, t, uHatPx);
}


// ---------------------------------------------------------------------------- diagrams

void B6Chapter::DrawB6UpperAxes() { plot_.DrawAxes(kUpperDiagram); }

void B6Chapter::DrawB6LowerAxes(B6Page page) {
    p_.canvas.FillBox(20, 216, 456, 454, g_.colBackground);
    DrawB6LowerGrid(page);
}

void B6Chapter::DrawB6LowerGrid(B6Page page) {
    if (page == B6Page::Uncontrolled) plot_.DrawAxes(kB6ULower);
    else plot_.DrawAxes(*Look().diagram);
}

void B6Chapter::ClearB6ScaleLabels() { p_.canvas.FillBox(kScaleLabelArea, kClearedCanvas); }

void B6Chapter::DrawB6SupplyVoltages() { tp_.DrawSupplyVoltages(653); }

void B6Chapter::DrawLineVoltages(B6Page page) {
    Canvas& c = p_.canvas;
    if (page == B6Page::Controlled && CarriesCurrent()) {
        // The three line-to-line voltages and their opposites at half the scale: the output
        // follows one of the six below zero too.
        const float zero = kB6CInductiveZero, scale = kB6CInductiveScale;
        TimeCurve u12(c, kB6CLower, g_.colPrompt), u23(c, kB6CLower, g_.colPulse),
            u31(c, kB6CLower, g_.colPower), u21(c, kB6CLower, g_.colPrompt),
            u32(c, kB6CLower, g_.colPulse), u13(c, kB6CLower, g_.colPower);
        for (int t = 0; t <= 654; t += 2) {
            const float tf = static_cast<float>(t);
            const float u1 = PhaseVoltage(1, tf), u2 = PhaseVoltage(2, tf),
                        u3 = PhaseVoltage(3, tf);
            for (float sign : {1.0f, -1.0f}) {
                const bool up = sign > 0;
                (up ? u12 : u21).At(tf, zero - sign * scale * (u1 - u2));
                (up ? u23 : u32).At(tf, zero - sign * scale * (u2 - u3));
                (up ? u31 : u13).At(tf, zero - sign * scale * (u3 - u1));
            }
        }
        return;
    }
    c.DrawLine(20, 220, 20, 250, g_.colAxis);
    for (int y = 220; y <= 250; y += 10) c.DrawLine(18, y, 22, y, g_.colAxis);
    TimeCurve u12(c, kB6ULower, g_.colPrompt), u23(c, kB6ULower, g_.colPulse),
        u31(c, kB6ULower, g_.colPower);
    for (int t = 0; t <= 654; t += 2) {
        const float tf = static_cast<float>(t);
        const float u1 = PhaseVoltage(1, tf), u2 = PhaseVoltage(2, tf), u3 = PhaseVoltage(3, tf);
        u12.At(tf, 340.0f - std::fabs(u1 - u2));
        u23.At(tf, 340.0f - std::fabs(u2 - u3));
        u31.At(tf, 340.0f - std::fabs(u3 - u1));
    }
}

}  // namespace sr
