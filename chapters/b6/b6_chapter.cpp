// The B6 chapter: the two entry sequences, and the diagrams both pages share (upper and
// lower time diagram, supply voltages, line-to-line voltages).
#include "chapters/b6/b6_chapter.h"

#include <cmath>
#include <cstddef>
#include <span>

#include "base/cp437.h"
#include "chapters/b6/b6c_model.h"
#include "diagrams/time_curve.h"

namespace sr {

namespace {

using C = Colours;

// The upper and the lower time diagram of both pages.
constexpr TimeDiagram kUpperDiagram{110, 20, 653, {}, 0, &kB6UpperAxes};
// Left of the axis, which the lower panel's clearing leaves alone.
constexpr Rect kScaleLabelArea = {1, 216, 19, 353};

// The keys each page arms after the trap reset.
constexpr Key kB6UTraps[] = {Key::F1, Key::F2, Key::F3, Key::F9, Key::Right};
// The four keys beyond B6U's set belong to this page alone: ↑ and ↓ move α, F5 changes the load
// and F7 asks for the supply side.
constexpr Key kB6CTraps[] = {Key::F1,    Key::F2,   Key::F3, Key::F9, Key::Up,
                             Key::Right, Key::Down, Key::F5, Key::F7};
// Each label stands just above its tick: 600 lies 120 rows above the zero line at 340, on row 220,
// and 500 lies 100 rows above it, on row 240. That makes 5 V a row.
constexpr PlacedText kLowerScaleTop[] = {
    {218, 2, &C::colVoltage, 32, "600"_cp, 0},
    {237, 2, &C::colVoltage, 32, "500"_cp, 0},
};

}  // namespace

// The lower scale goes on up to 600 for the line-to-line voltages.
const TimeDiagram B6Chapter::kB6ULower{340, 20, 654, {}, 0, &kB6ULowerAxes, {}, kLowerScaleTop};
const TimeDiagram B6Chapter::kB6CLower{340, 20, 654, {}, 0, &kB6CLowerAxes, {}, kLowerScaleTop};
// Takes no kLowerScaleTop, whose rows hold only at full scale: at half scale 600 V is 60 rows
// above zero, row 236 instead of 220.
const TimeDiagram B6Chapter::kB6CLowerInductive =
    TimeDiagram{kB6CInductiveZero, 20, 654, {}, 0, &kB6CLowerAxesInductive}.Scaled(
        kB6CInductiveZero, kB6CInductiveScale);

// ---------------------------------------------------------------------------- entries

void B6Chapter::RunB6U() {
    // Assigns only the B6UState part of the object; the B6C state and uHatPx keep their values.
    static_cast<B6UState&>(*this) = {};
    page_.EnterChapter(kB6UTraps);
    DrawB6KeyHelpU();
    DrawB6UpperAxes();
    // Clears the lower panel, so it has to come before the bars, line-to-line voltages and output
    // drawn there further down.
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
    // Has to precede the drawing: the lower axes are chosen by Look(), which depends on the load
    // set here.
    static_cast<B6CState&>(*this) = {};
    DrawB6CScreen();
    RunB6CPage();
    EndB6CPage();
}

// Leaves α and the load as they are. The lower panel gets only its axes here; the curves and bars
// that depend on α are drawn by DrawB6CLowerPanel.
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

void B6Chapter::DrawB6UpperAxes() {
    plot_.DrawAxes(kUpperDiagram);
}

void B6Chapter::DrawB6LowerAxes(B6Page page) {
    // Reaches into the hint's rows, which start at 450; RedrawB6UOutput therefore clears a shorter
    // box itself and calls DrawB6LowerGrid directly.
    p_.canvas.FillBox(20, 216, 456, 454, g_.colBackground);
    DrawB6LowerGrid(page);
}

void B6Chapter::DrawB6LowerGrid(B6Page page) {
    if (page == B6Page::Uncontrolled)
        plot_.DrawAxes(kB6ULower);
    else
        plot_.DrawAxes(*Look().diagram);
}

// Needed when the lower scale changes: DrawB6LowerAxes clears from column 20 on, so old labels
// such as "600" at column 2 would stay under the new ones.
void B6Chapter::ClearB6ScaleLabels() {
    p_.canvas.FillBox(kScaleLabelArea, kClearedCanvas);
}

void B6Chapter::DrawB6SupplyVoltages() {
    tp_.DrawSupplyVoltages(kUpperDiagram);
}

void B6Chapter::DrawLineVoltages(B6Page page) {
    Canvas& c = p_.canvas;
    if (page == B6Page::Controlled && CarriesCurrent()) {
        // The three line-to-line voltages and their opposites at half the scale: the output
        // follows one of the six below zero too.
        const TimeDiagram& d = kB6CLowerInductive;
        const float scale = d.scale;
        TimeCurve u12(c, d, g_.colPrompt), u23(c, d, g_.colPulse), u31(c, d, g_.colPower),
            u21(c, d, g_.colPrompt), u32(c, d, g_.colPulse), u13(c, d, g_.colPower);
        // The order must match the rows filled below: the pass with sign +1 gives u12, u23, u31,
        // the pass with -1 their opposites u21, u32, u13.
        TimeCurve* const curves[] = {&u12, &u23, &u31, &u21, &u32, &u13};
        const PhaseVoltageAlong v1 = tp_.PhaseAlong(1, uHatPx), v2 = tp_.PhaseAlong(2, uHatPx),
                                v3 = tp_.PhaseAlong(3, uHatPx);
        PlotAngles(curves, 0, 654, 2, [&](float t, std::span<float> row) {
            const float u1 = v1.At(t), u2 = v2.At(t), u3 = v3.At(t);
            std::size_t k = 0;
            for (float sign : {1.0f, -1.0f}) {
                row[k++] = d.Row(sign * scale * (u1 - u2));
                row[k++] = d.Row(sign * scale * (u2 - u3));
                row[k++] = d.Row(sign * scale * (u3 - u1));
            }
        });
        return;
    }
    // Carries the axis up to the 600 V row, with a tick every 50 V.
    c.DrawLine(20, 220, 20, 250, g_.colAxis);
    for (int y = 220; y <= 250; y += 10) c.DrawLine(18, y, 22, y, g_.colAxis);
    const TimeDiagram& d = kB6ULower;
    TimeCurve u12(c, d, g_.colPrompt), u23(c, d, g_.colPulse), u31(c, d, g_.colPower);
    TimeCurve* const curves[] = {&u12, &u23, &u31};
    const PhaseVoltageAlong v1 = tp_.PhaseAlong(1, uHatPx), v2 = tp_.PhaseAlong(2, uHatPx),
                            v3 = tp_.PhaseAlong(3, uHatPx);
    PlotAngles(curves, 0, 654, 2, [&](float t, std::span<float> row) {
        const float u1 = v1.At(t), u2 = v2.At(t), u3 = v3.At(t);
        // The absolute value folds the negative halves upward, so three curves show all six
        // pulses. At 90°, with u1 at its peak U and u2 = u3 = -U/2, rows 0 and 2 both give 1.5 U
        // and row 1 gives 0.
        row[0] = d.Row(std::fabs(u1 - u2));
        row[1] = d.Row(std::fabs(u2 - u3));
        row[2] = d.Row(std::fabs(u3 - u1));
    });
}

}  // namespace sr
