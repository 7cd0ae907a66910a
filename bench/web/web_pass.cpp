// The drawing of one M1C pass in the browser's WebAssembly, alone: no waits, no pictures
// going out, as the native M1CRedrawPass of stromrichter-bench measures it. Built twice, with
// and without the wait mechanism of the page (ASYNCIFY), so that the figures show what the
// browser's code costs and what the instrumentation of the waits adds. bench/web_page.mjs
// opens both and reads their lines from the console.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chapters/m1/m1_chapter.h"
#include "diagrams/time_plot.h"
#include "platform/key_script.h"
#include "shell/program.h"

namespace {

// A platform without display or keys, on the real clock (so that the drawing's check points
// read the clock as in the page). Nothing waits here.
class QuietPlatform final : public sr::Platform {
public:
    double Now() override { return emscripten_get_now() / 1000.0; }
    sr::PlatformEvent Poll() override { return {}; }
    void WaitUntil(double) override {}
    void Show(const sr::Frame&) override {}
    void QueueTone(int, double) override {}
    bool SaveFrame(const sr::Frame&, const std::string&, std::string*) override { return true; }
};

// Microseconds per call of f, the median of `rounds` rounds of `calls` calls each.
template <typename F>
double MedianMicroseconds(int rounds, int calls, F f) {
    std::vector<double> t;
    for (int r = 0; r < rounds; ++r) {
        const double t0 = emscripten_get_now();
        for (int i = 0; i < calls; ++i) f();
        t.push_back((emscripten_get_now() - t0) * 1000.0 / calls);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace

int main() {
    auto p = std::make_unique<sr::Program>();
    p->text.InitGraphicsKit(sr::kGraphicsBufferBytes);
    p->text.LoadProgramFonts();
    p->platform = std::make_unique<QuietPlatform>();
    // A script that never ends: the check points find no key and no end.
    sr::KeyScript script;
    sr::ParseKeyScript("wait:1000000", script, nullptr);
    p->rt.Attach(p->platform.get(), script);
    p->canvas.OpenCanvas();
    sr::M1Chapter m(*p);
    sr::TimePlot d(*p);
    m.alpha.value = 30;
    const auto pass = [&] {
        m.DrawM1CPass();
        m.DrawM1CKeyHelp();
        d.DrawLowerTimeDiagram();
    };
    // The first rounds warm up: the browser compiles hot code again, optimised.
    MedianMicroseconds(3, 1000, pass);
    std::printf("M1C pass drawn %.1f us\n", MedianMicroseconds(9, 1000, pass));
    std::printf("clear canvas %.2f us\n",
                MedianMicroseconds(9, 10000, [&] { p->canvas.ClearCanvas(); }));
    std::printf("done\n");
}
