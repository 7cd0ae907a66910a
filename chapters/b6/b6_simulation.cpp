// The B6U simulation: the cursor under the lower diagram, the trace of the output voltage,
// the manual step (→) and the automatic run (F3). Which pair is lit at a position comes from
// the position-to-pair table of the six-step table (b6_steps.h), which the B6C page uses too.
#include "chapters/b6/b6_chapter.h"
#include "diagrams/simulation_run.h"
#include "diagrams/time_curve.h"

namespace sr {

namespace {

// The last position the cursor reaches by hand, and the last one of the automatic run.
constexpr ManualSteps kManualSteps{433};
constexpr int kLastPosition = 435;
constexpr double kStepPause = 0.1;
// → and F3 are swallowed while the run goes: the position is the run's own, and a second F3
// does not queue a second run. F9 acts at once.
constexpr Key kSwallowed[] = {Key::Right, Key::F3};
constexpr SimulationRun kRun{kSwallowed};
// The lower diagram is cleared down to the row above the observation hint.
constexpr float kLowerDiagramBottom = 449;

}  // namespace

float B6Chapter::B6UOutputAt(float p) const {
    return OutputAt(kB6Circuit, 1.5f * p, 0, g_.PI);
}

void B6Chapter::DrawB6Cursor() {
    Canvas& c = p_.canvas;
    const float x = b6CursorX;
    c.DrawLine(x, 415, x, 435, g_.colText);
    c.DrawLine(x, 415, x - 2, 421, g_.colText);
    c.DrawLine(x, 415, x + 2, 421, g_.colText);
}

void B6Chapter::EraseB6Cursor() {
    const float x = b6PrevCursorX;
    p_.canvas.FillBox(x - 2, 415, x + 2, 435, g_.colBackground);
}

// Position p is the angle 1.5·p, in column 20 + p. The points of one trace, from the page's
// picture on until the diagram is drawn again, make one curve.
void B6Chapter::TraceB6UOutput() {
    const float p = b6CursorPos;
    if (b6TraceCurve == 0) b6TraceCurve = p_.canvas.NewCurve();
    TimeCurvePoint(p_.canvas, kB6ULower, b6TraceCurve, 1.5f * p, kB6ULower.Row(B6UOutputAt(p)),
                   g_.colTrace);
    if (p == static_cast<float>(kLastPosition)) DrawB6UOutputLevels();
}

void B6Chapter::EndB6UTrace() {
    p_.canvas.EndCurve(b6TraceCurve);
    b6TraceCurve = 0;
}

// Drawing the output over the trace would leave the trace's points that lie off the page's
// curve (it has one point per column, the page's curve one per degree): the diagram is
// drawn again instead, so that after a run or a wrap the page shows what it showed before.
void B6Chapter::RedrawB6UOutput() {
    EndB6UTrace();
    p_.canvas.FillBox(20, 216, 456, kLowerDiagramBottom, g_.colBackground);
    DrawB6LowerGrid(B6Page::Uncontrolled);
    DrawB6UConductionBars();
    DrawLineVoltages(B6Page::Uncontrolled);
    DrawB6UOutputVoltage();
    b6Wrapped = false;
}

void B6Chapter::ShowB6UStep() {
    const unsigned runs = b6URuns;
    // Back at position 0 after the last manual step: position 0 lights no pair, and the
    // trace starts again on the page's own picture.
    if (b6Wrapped) {
        DimAllPaths();
        RedrawB6UOutput();
    }
    DrawB6Cursor();
    ShowConductionAt(B6Page::Uncontrolled, b6CursorPos, 0, false);
    TraceB6UOutput();
    if (b6URuns != runs) {
        // An automatic run was served in the middle of this pass, which then drew on with
        // the position it had read before: back to the state the run left.
        DimAllPaths();
        RedrawB6UOutput();
        DrawB6Cursor();
        TraceB6UOutput();
    }
}

void B6Chapter::StepB6USimulation() {
    b6PrevCursorX = b6CursorX;
    if (!kManualSteps.Step(b6CursorPos)) b6Wrapped = true;
    b6CursorX = b6CursorPos + 20;
}

void B6Chapter::StartB6USimulation() {
    auto start = [this] {
        b6PrevCursorX = b6PrevCursorX + 1;
        EraseB6Cursor();
        RedrawB6UOutput();
        DimAllPaths();
    };
    auto step = [this](int p) {
        b6CursorPos = static_cast<float>(p);
        b6CursorX = b6CursorPos + 20;
        b6PrevCursorX = b6CursorX - 1;
        EraseB6Cursor();
        DrawB6Cursor();
        TraceB6UOutput();
        ShowConductionAt(B6Page::Uncontrolled, b6CursorPos, 0, true);
    };
    // The page's entry state, the cursor at position 0, no current, the beep.
    auto end = [this] {
        b6CursorPos = 0;
        b6CursorX = 20;
        b6PrevCursorX = 453;
        p_.canvas.FillBox(17, 415, 456, 435, g_.colBackground);
        RedrawB6UOutput();
        DrawB6Cursor();
        ClearB6Hint();
        DimAllPaths();
        p_.rt.Beep();
        ++b6URuns;
    };
    RunAutomatic(p_.rt, kRun, kLastPosition, kStepPause, start, step, end);
}

}  // namespace sr
