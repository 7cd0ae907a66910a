// Benchmarks of the drawing work, each reported as a ratio to the baseline measured in the
// same run: clearing the whole canvas once. Ratios survive noisy and slow machines.
//
//   BUILD/stromrichter-bench [--benchmark_filter=REGEX] [other Google Benchmark options]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/chapter_table.h"
#include "base/cp437.h"
#include "chapters/b2/b2_chapter.h"
#include "chapters/b6/b6_chapter.h"
#include "chapters/m1/m1_chapter.h"
#include "chapters/m3/m3_chapter.h"
#include "diagrams/circuits.h"
#include "diagrams/supply_page.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_script.h"
#include "shell/program.h"

namespace {

using sr::Program;
using sr::operator""_cp;

// A program with fonts, canvas and a headless platform without keys attached, as the pages
// see it at run time (no trace); `recorded`: with the vector recorder beside the raster, as
// the window runs it.
std::unique_ptr<Program> MakeProgram(bool recorded = false) {
    auto p = std::make_unique<Program>();
    p->text.InitGraphicsKit(sr::kGraphicsBufferBytes);
    p->text.LoadProgramFonts();
    p->platform = std::make_unique<sr::HeadlessPlatform>();
    p->rt.Attach(p->platform.get(), sr::KeyScript{});
    p->canvas.OpenCanvas();
    if (recorded) p->canvas.SetDevice(&p->figure);
    return p;
}

// The headless platform, counting the frames the program waits (one at each zero pause and
// at each key poll that finds none: two per pass of a repeating page). Those are the waits
// of exactly one frame; the ticks of a pause are longer.
class CountingPlatform final : public sr::Platform {
public:
    double Now() override { return inner_.Now(); }
    sr::PlatformEvent Poll() override { return inner_.Poll(); }
    void WaitUntil(double t) override {
        if (t == inner_.Now() + 1.0 / 60.0) ++frames;
        inner_.WaitUntil(t);
    }
    void Show(const sr::Frame& f) override { inner_.Show(f); }
    void QueueTone(int hz, double s) override { inner_.QueueTone(hz, s); }
    bool SaveFrame(const sr::Frame& f, const std::string& name, std::string* error) override {
        return inner_.SaveFrame(f, name, error);
    }
    bool VirtualClock() const override { return inner_.VirtualClock(); }
    bool Displays() const override { return inner_.Displays(); }
    long frames = 0;

private:
    sr::HeadlessPlatform inner_;
};

struct RunCost {
    double seconds;
    long frames;
};

// One whole headless run of the program on a key script, timed.
RunCost TimedRun(const std::string& keys) {
    sr::KeyScript script;
    sr::ParseKeyScript(keys, script, nullptr);
    auto p = std::make_unique<Program>();
    sr::RegisterChapters(*p);
    CountingPlatform* counter = nullptr;
    sr::StartupOptions o;
    o.script = std::move(script);
    o.makePlatform = [&](std::string*) -> std::unique_ptr<sr::Platform> {
        auto c = std::make_unique<CountingPlatform>();
        counter = c.get();
        return c;
    };
    const auto t0 = std::chrono::steady_clock::now();
    sr::RunProgram(*p, o);
    const auto t1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(t1 - t0).count(), counter ? counter->frames : 0};
}

void ClearCanvas(benchmark::State& state) {
    auto p = MakeProgram();
    for (auto _ : state) {
        p->canvas.ClearCanvas();
        benchmark::DoNotOptimize(p->canvas.Pixels());
    }
}
BENCHMARK(ClearCanvas);

// The sines of one curve of a page (0° to 650° in steps of 0.5°). Keeping them from one
// pass to the next measured no faster than computing them (0.76 to 1.19 of the time).
void SinesOfACurveComputed(benchmark::State& state) {
    const float pi = 3.1415927f;
    for (auto _ : state) {
        float sum = 0;
        for (float t = 0; t <= 650; t += 0.5f) sum += std::sin(t * 2.0f * pi / 360.0f);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(SinesOfACurveComputed);

void Gtext60Characters(benchmark::State& state) {
    auto p = MakeProgram();
    constexpr auto line = "Steuerwinkel  α wählen, zwischen 0° und 180° - Udiα = û·0.297"_cp;
    static_assert(line.size() >= 60);
    const std::string_view text = std::string_view(line).substr(0, 60);
    for (auto _ : state) p->GTEXT(200, 10, 8, 31, 1, text);
}
BENCHMARK(Gtext60Characters);

void DrawingLanguagePath(benchmark::State& state) {
    auto p = MakeProgram();
    // The root sign and the control unit of the M1C page.
    for (auto _ : state) {
        p->canvas.DrawPath("BM308,439R2D20TA80R28TA0R120");
        p->canvas.DrawPath("BM547,346D20L15D30R30U30L15");
    }
}
BENCHMARK(DrawingLanguagePath);

// One pass of the repeating M1C page: the pass, its key help, and the clearing redraw of
// the lower diagram that precedes the next pass.
// Each pass also "Recorded": with the vector recorder beside the raster, as the window and
// the browser run it (an SVG shot may come at any moment).
void M1CPassOf(benchmark::State& state, bool recorded) {
    auto p = MakeProgram(recorded);
    sr::M1Chapter m(*p);
    sr::TimePlot d(*p);
    m.alpha.value = 30;
    for (auto _ : state) {
        m.DrawM1CPass();
        m.DrawM1CKeyHelp();
        d.DrawLowerTimeDiagram();
    }
}
void M1CRedrawPass(benchmark::State& state) {
    M1CPassOf(state, false);
}
void M1CRedrawPassRecorded(benchmark::State& state) {
    M1CPassOf(state, true);
}
BENCHMARK(M1CRedrawPass);
BENCHMARK(M1CRedrawPassRecorded);

// One redraw of the B6C lower panel for α = 30 (what the page draws after a change of α or a
// simulation), and one pass of the waiting B6C page, which redraws only the marker.
void B6CPassOf(benchmark::State& state, bool recorded) {
    auto p = MakeProgram(recorded);
    p->g.menuChoice = 6;
    sr::B6Chapter b(*p);
    b.b6Alpha.value = 30;
    for (auto _ : state) b.DrawB6CLowerPanel();
}
void B6CRedrawPass(benchmark::State& state) {
    B6CPassOf(state, false);
}
void B6CRedrawPassRecorded(benchmark::State& state) {
    B6CPassOf(state, true);
}
BENCHMARK(B6CRedrawPass);
BENCHMARK(B6CRedrawPassRecorded);

// One pass of the B6U key loop during a manual simulation: the cursor erased and drawn, the
// seven segments of the pair lit or dimmed, one trace point; positions 1..433 in turn.
void B6UStepPass(benchmark::State& state) {
    auto p = MakeProgram();
    p->g.menuChoice = 5;
    sr::B6Chapter b(*p);
    b.b6HintShown = 1;
    for (auto _ : state) {
        b.StepB6USimulation();
        b.EraseB6Cursor();
        b.ShowB6UStep();
    }
}
BENCHMARK(B6UStepPass);

// One pass of the M3C firing-angle loop at its entry angle: the pass with its key help and
// dimension lines, and the clearing redraw of the lower diagram that precedes the next pass.
void M3CPassOf(benchmark::State& state, bool recorded) {
    auto p = MakeProgram(recorded);
    sr::M3Chapter m(*p);
    m.m.uHat = sr::ThreePhase::kPeakPixels;
    m.m.alpha.value = 60;
    for (auto _ : state) {
        m.DrawM3CPass();
        m.DrawM3CLowerAxes();
    }
}
void M3CRedrawPass(benchmark::State& state) {
    M3CPassOf(state, false);
}
void M3CRedrawPassRecorded(benchmark::State& state) {
    M3CPassOf(state, true);
}
BENCHMARK(M3CRedrawPass);
BENCHMARK(M3CRedrawPassRecorded);

// The same passes with each load (F5), at angles in the inverter range: the B2C and B2H
// passes (with their clearing redraw of the lower diagram at its own zero line), the M3C
// pass at 120° and the B6C lower panel at 120°;
// the machine with E = −0,5·Udi, so that its current flows.
constexpr sr::Load kBenchMachine = sr::Load::Machine(-0.5f);
// B2's lower half (B2C, or B2H: the down arrow's variant) at 120° with the load given.
void B2Pass(benchmark::State& state, sr::B2Variant variant, sr::Load load, bool recorded = false) {
    auto p = MakeProgram(recorded);
    p->g.menuChoice = 2;
    sr::B2Chapter b(*p);
    sr::TimePlot d(*p);
    b.b2Variant = variant;
    b.load = load;
    b.alpha.value = 120;
    for (auto _ : state) {
        b.DrawB2CPass();
        d.DrawAxes(b.Lower());
    }
}
BENCHMARK_CAPTURE(B2Pass, B2C_resistive, sr::B2Variant::B2C, sr::Load::Resistive);
BENCHMARK_CAPTURE(B2Pass, B2C_resistive_recorded, sr::B2Variant::B2C, sr::Load::Resistive, true);
BENCHMARK_CAPTURE(B2Pass, B2C_impressed_current, sr::B2Variant::B2C, sr::Load::ImpressedCurrent);
BENCHMARK_CAPTURE(B2Pass, B2C_machine, sr::B2Variant::B2C, kBenchMachine);
BENCHMARK_CAPTURE(B2Pass, B2H_resistive, sr::B2Variant::B2H, sr::Load::Resistive);
BENCHMARK_CAPTURE(B2Pass, B2H_impressed_current, sr::B2Variant::B2H, sr::Load::ImpressedCurrent);
BENCHMARK_CAPTURE(B2Pass, B2H_machine, sr::B2Variant::B2H, kBenchMachine);

void M3CPass(benchmark::State& state, sr::Load load) {
    auto p = MakeProgram();
    p->g.menuChoice = 4;
    sr::M3Chapter m(*p);
    m.m.uHat = sr::ThreePhase::kPeakPixels;
    m.m.load = load;
    m.m.alpha.value = 120;
    for (auto _ : state) {
        m.DrawM3CPass();
        m.DrawM3CLowerAxes();
    }
}
BENCHMARK_CAPTURE(M3CPass, resistive, sr::Load::Resistive);
BENCHMARK_CAPTURE(M3CPass, impressed_current, sr::Load::ImpressedCurrent);
BENCHMARK_CAPTURE(M3CPass, machine, kBenchMachine);

void B6CLoadPass(benchmark::State& state, sr::Load load) {
    auto p = MakeProgram();
    p->g.menuChoice = 6;
    sr::B6Chapter b(*p);
    b.b6Load = load;
    b.b6Alpha.value = 120;
    for (auto _ : state) b.DrawB6CLowerPanel();
}
BENCHMARK_CAPTURE(B6CLoadPass, resistive, sr::Load::Resistive);
BENCHMARK_CAPTURE(B6CLoadPass, impressed_current, sr::Load::ImpressedCurrent);
BENCHMARK_CAPTURE(B6CLoadPass, machine, kBenchMachine);

// One redraw of the supply side (the line current's DFT, the time diagram, the bars and the
// values) of B6C with the impressed current at 30°, as after a change of α or the load.
void SupplySideRedraw(benchmark::State& state) {
    auto p = MakeProgram();
    sr::FiringAngle alpha{30, 0, 150};
    sr::Load load = sr::Load::ImpressedCurrent;
    const sr::SupplySide side{sr::SupplyCircuit::B6C, &sr::kB6Circuit, &alpha, &load,
                              sr::Key::Down,          sr::Key::Up,     [] {}};
    sr::SupplySidePage page(*p);
    page.DrawStatic(side);
    for (auto _ : state) page.DrawVariable(side);
}
BENCHMARK(SupplySideRedraw);

// One pass of a repeating page, from two whole runs that stay on it for different times:
// the extra time over the extra passes (two waited frames per pass). A page left alone
// repeats its pass only until the passes are alike, then waits without drawing; keys without
// an action on the page (F7, every 0.05 s) keep it passing.
void RedrawPassFromRuns(benchmark::State& state, const char* key) {
    const std::string shortStay = std::string(key) + " wait:2 Enter x";
    const std::string longStay = std::string(key) + " wait:2 F7 wait:0.05 F7*200 wait:0.5 Enter x";
    for (auto _ : state) {
        const RunCost a = TimedRun(shortStay), b = TimedRun(longStay);
        const double passes = (b.frames - a.frames) / 2.0;
        state.SetIterationTime(passes > 0 ? (b.seconds - a.seconds) / passes : 0);
    }
}
void B2CRedrawPass(benchmark::State& state) {
    RedrawPassFromRuns(state, "2");
}
BENCHMARK(B2CRedrawPass)->UseManualTime()->Iterations(5);
void B6CWaitingPassFromRuns(benchmark::State& state) {
    RedrawPassFromRuns(state, "6");
}
BENCHMARK(B6CWaitingPassFromRuns)->UseManualTime()->Iterations(5);
void M1CRedrawPassFromRuns(benchmark::State& state) {
    RedrawPassFromRuns(state, "1");
}
BENCHMARK(M1CRedrawPassFromRuns)->UseManualTime()->Iterations(5);

// A page left waiting, headless: the whole run with a wait of 10^6 s on the page, and the same
// with a wait of 1 s. The reporter gives the one as a multiple of the other; frame by frame,
// the long wait would cost 10^6 times the short one's waiting.
void QuietWait(benchmark::State& state, const char* key, const char* seconds) {
    const std::string keys = std::string(key) + " wait:" + seconds + " Enter x";
    for (auto _ : state) state.SetIterationTime(TimedRun(keys).seconds);
}
BENCHMARK_CAPTURE(QuietWait, M1_1s, "1", "1")->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(QuietWait, M1_1e6s, "1", "1000000")->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(QuietWait, B2_1s, "2", "1")->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(QuietWait, B2_1e6s, "2", "1000000")->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(QuietWait, B6C_1s, "6", "1")->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(QuietWait, B6C_1e6s, "6", "1000000")->UseManualTime()->Iterations(20);

// A full draw of a chapter page: entry, frame, diagrams, circuits, texts, formula boxes and
// the first pass (a key typed ahead ends the page after it; one more key returns to the
// menu), less the same run with a digit that only redraws the menu. So the figure is the
// page less one menu draw.
void FullPageDraw(benchmark::State& state, const char* key, const char* end = "x") {
    const std::string page = std::string(key) + " wait:0 " + end + " wait:3 Space";
    for (auto _ : state) {
        const RunCost a = TimedRun(page), b = TimedRun("9 wait:3 Space");
        state.SetIterationTime(std::max(0.0, a.seconds - b.seconds));
    }
}
void M1FullPageDraw(benchmark::State& state) {
    FullPageDraw(state, "1");
}
BENCHMARK(M1FullPageDraw)->UseManualTime()->Iterations(50);
void B2FullPageDraw(benchmark::State& state) {
    FullPageDraw(state, "2");
}
BENCHMARK(B2FullPageDraw)->UseManualTime()->Iterations(50);
void M3UFullPageDraw(benchmark::State& state) {
    FullPageDraw(state, "3");
}
BENCHMARK(M3UFullPageDraw)->UseManualTime()->Iterations(50);
void M3CFullPageDraw(benchmark::State& state) {
    FullPageDraw(state, "4");
}
BENCHMARK(M3CFullPageDraw)->UseManualTime()->Iterations(50);
// The B6U key loop drops a single key: Enter typed ahead ends it after its first read.
void B6UFullPageDraw(benchmark::State& state) {
    FullPageDraw(state, "5", "Enter");
}
BENCHMARK(B6UFullPageDraw)->UseManualTime()->Iterations(50);

// Prints the usual table, then every figure as a multiple of ClearCanvas.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                perIteration_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto base = perIteration_.find("ClearCanvas");
        if (base == perIteration_.end() || base->second <= 0) return;
        std::printf("\nRatio to ClearCanvas (%.3g ns) in this run:\n", base->second);
        for (const auto& [name, t] : perIteration_)
            std::printf("  %-48s %10.3f\n", name.c_str(), t / base->second);
        // A long quiet wait as a multiple of a short one on the same page.
        bool first = true;
        constexpr std::string_view kLong = "_1e6s", kShort = "_1s";
        for (const auto& [name, t] : perIteration_) {
            const auto at = name.find(kLong);
            if (name.rfind("QuietWait/", 0) != 0 || at == std::string::npos) continue;
            const std::string page = name.substr(0, at);
            const auto shortWait =
                perIteration_.find(page + std::string(kShort) + name.substr(at + kLong.size()));
            if (shortWait == perIteration_.end() || shortWait->second <= 0) continue;
            if (first) std::printf("\nA wait of 10^6 s as a multiple of a wait of 1 s:\n");
            first = false;
            std::printf("  %-48s %10.3f\n", page.c_str(), t / shortWait->second);
        }
    }

private:
    std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
