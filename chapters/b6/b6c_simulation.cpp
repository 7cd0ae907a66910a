// The B6C simulation: a marker runs under the bar and pulse strips, and at every position
// the circuit lights the current path of the thyristor pair that conducts then for the
// firing angle α, or nothing in a current gap. → steps by hand, F3 runs it automatically.
#include "base/cp437.h"
#include "chapters/b6/b6_chapter.h"
#include "chapters/b6/b6c_model.h"
#include "diagrams/simulation_run.h"

namespace sr {

namespace {

constexpr ManualSteps kManualSteps{433};
constexpr int kLastAutomaticPosition = 432;
constexpr double kStepPause = 0.1;
// During the run F9 acts at once; the angle keys, →, F3 and F5 are swallowed (the run keeps
// its angle, load and position, and a second run does not queue up behind this one).
constexpr Key kSwallowed[] = {Key::F3, Key::Up, Key::Right, Key::Down, Key::F5};
constexpr SimulationRun kRun{kSwallowed};
constexpr float kMarkerOffset = 17;  // the marker's left column at position 0

// Steps of the six-step table used by the simulation.
constexpr int kStepV5V6 = 0, kStepV5V4 = 5;

// The end of a manual or automatic run: the marker back at position 0, no current, the
// beep; the page loop then draws the diagrams again.
void EndRun(B6Chapter& b, Runtime& rt) {
    b.EraseB6Marker();
    b.b6SimPos = 0;
    b.b6MarkerX = kMarkerOffset;
    b.b6ManualMode = false;
    b.DimAllPaths();
    b.DrawB6Marker();
    rt.Beep();
    b.b6DrawnAlpha = -1;
}

}  // namespace

void B6Chapter::DrawB6Marker() {
    p_.canvas.FillBox(17, 454, 456, 461, g_.colBackground);
    p_.GTEXT(455, RoundHalfEven(b6MarkerX), g_.colPrompt, 31, 0, "\x15"_cp);
}

void B6Chapter::EraseB6Marker() {
    p_.canvas.FillBox(b6MarkerX - 3, 454, b6MarkerX + 6, 461, g_.colBackground);
}

// The pair at position b6SimPos for the firing angle, in positions s = b6AlphaPx. Position 1
// first shows the pair that was fired before the window begins: V5/V6 up to 30°, V5/V4 from
// 30° to 90°. Above 60° the current stops at each zero of a line-to-line voltage until the
// next firing; between 90° and 120° the V5/V4 pair of the previous period is fired only
// within the window, at position s - 60, and conducts until the first zero at position 20.
void B6Chapter::StepB6CSimulation() {
    DrawB6Marker();
    const float p = b6SimPos, alpha = b6Alpha.value, s = b6AlphaPx;
    if (CarriesCurrent()) {
        // The current never stops: at every position (1.5° each) the pair of the bridge's
        // step that conducts then, from the circuit; the steps are in the six-step order.
        const Conduction rule = ConductionOf(kB6Circuit, b6Load, alpha, g_.PI);
        if (const ConductingStep step = StepAt(kB6Circuit, 1.5f * p, alpha, rule))
            ShowConduction(step.step, false);
        else
            DimAllPaths();  // the machine's E holds every valve blocked
        return;
    }
    if (p == 1) ShowB6CInitialPair();
    if (alpha > 60) {
        if (B6CInCurrentGap(p, alpha)) {
            DimAllPaths();
            return;
        }
        if (alpha > 90 && p >= s - 60.0f && p < 20.0f) {
            ShowConduction(kStepV5V4);
            return;
        }
    }
    ShowConductionAt(B6Page::Controlled, p, s, true);
}

// A step after a change of α draws the lower panel for the new angle first, so that the
// lit pair and the diagrams always show the same α.
void B6Chapter::ShowB6CInitialPair() {
    const float alpha = b6Alpha.value;
    if (alpha >= 0 && alpha < 30)
        ShowConduction(kStepV5V6);
    else if (alpha >= 30 && alpha <= 90)
        ShowConduction(kStepV5V4);
}

void B6Chapter::ManualB6CStep() {
    b6ManualMode = true;
    if (!kManualSteps.Step(b6SimPos)) {
        EndRun(*this, p_.rt);
        return;
    }
    if (b6Alpha.value != b6DrawnAlpha) {
        b6AlphaPx = 2 * b6Alpha.value / 3;
        b6DrawnAlpha = b6Alpha.value;
        DrawB6CLowerPanel();
        // What is lit belongs to the old angle. From no current: before the first row of
        // the position table the pair fired before the window, then the step itself.
        DimAllPaths();
        if (b6SimPos < b6AlphaPx - 20) ShowB6CInitialPair();
    }
    StepB6CSimulation();
    b6MarkerX = b6SimPos + kMarkerOffset;
}

void B6Chapter::StartB6CSimulation() {
    auto start = [this] {
        b6ManualMode = true;
        EraseB6Marker();
        DimAllPaths();
    };
    auto step = [this](int p) {
        b6SimPos = static_cast<float>(p);
        b6MarkerX = b6SimPos + kMarkerOffset;
        EraseB6Marker();
        StepB6CSimulation();
    };
    RunAutomatic(p_.rt, kRun, kLastAutomaticPosition, kStepPause, start, step,
                 [this] { EndRun(*this, p_.rt); });
}

}  // namespace sr
