// The run skeleton of the simulations, on a page of its own (menu key 9): Enter stops the run
// at its next step and the end state follows at once; the swallowed keys do nothing while it
// runs, the others act; the pause is read at every step; without the Enter check Enter stays
// in the buffer; a key whose presses are forgotten does not start a second run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagrams/simulation_run.h"
#include "tests/support/headless_run.h"

namespace sr {
namespace {

using test::RunResult;
using test::TraceEvent;

// The steps' texts ("step N") in the order drawn.
std::vector<const TraceEvent*> Steps(const RunResult& r) {
    std::vector<const TraceEvent*> out;
    for (const TraceEvent& e : r.events)
        if (e.kind == "gtext" && e.text.rfind("step ", 0) == 0) out.push_back(&e);
    return out;
}

double KeyTime(const RunResult& r, const std::string& key) {
    for (const TraceEvent& e : r.events)
        if (e.kind == "key" && e.text == key) return e.time;
    ADD_FAILURE() << "no key " << key;
    return 0;
}

// A page that runs steps 0..40 at once on entry, a tenth of a second apart; F3 (swallowed)
// and F5 (not swallowed, it makes the pause half a second) write their names when they act.
RunResult RunPage(const std::string& keys) {
    // The menu takes the key 9 and enters the page within a second (a wait token sets the
    // gap to the next key).
    return test::RunScriptWith("9 " + keys, [](Program& p) {
        p.chapters.push_back(
            {"9", 40, "", [&p] {
                 Runtime& rt = p.rt;
                 rt.ResetKeyTraps();
                 double pause = 0.1;
                 rt.SetKeyHandler(Key::F3, [&p] { p.GTEXT(100, 100, 15, 32, 1, "F3"); });
                 rt.SetKeyHandler(Key::F5, [&p, &pause] {
                     p.GTEXT(100, 200, 15, 32, 1, "F5");
                     pause = 0.5;
                 });
                 constexpr Key kSwallowed[] = {Key::F3};
                 RunAutomatic(
                     rt, SimulationRun{kSwallowed}, 40, pause,
                     [&p] { p.GTEXT(50, 20, 15, 32, 1, "start"); },
                     [&p](int i) { p.GTEXT(60, 20, 15, 32, 1, "step " + std::to_string(i)); },
                     [&p] { p.GTEXT(70, 20, 15, 32, 1, "end"); });
                 // Back at the page's own key handling: F3 has not been queued for it.
                 for (int i = 0; i < 5; ++i) rt.Pause(0.1);
             }});
    });
}

TEST(SimulationRun, EnterStopsAtTheNextStepAndTheEndStateFollowsAtOnce) {
    const RunResult r = RunPage("wait:2.02 Enter wait:2");
    const auto steps = Steps(r);
    ASSERT_FALSE(steps.empty());
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i]->text, "step " + std::to_string(i));
    const double enter = KeyTime(r, "Enter");
    ASSERT_LT(steps.size(), 41u) << "the run went on to its last step";
    int after = 0;
    for (const TraceEvent* e : steps) after += e->time >= enter;
    EXPECT_EQ(after, 1) << "the step after Enter is the run's last";
    ASSERT_NE(r.FindText("start"), nullptr);
    EXPECT_LT(r.FindText("start")->time, steps.front()->time + 1e-9);
    const auto ends = r.FindTexts("end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_DOUBLE_EQ(ends[0]->time, steps.back()->time) << "the end state at once";
}

TEST(SimulationRun, SwallowedKeysDoNothingOthersActAndThePauseIsReadAtEveryStep) {
    const RunResult r = RunPage("wait:1.5 F3 wait:0.3 F5 wait:30");
    EXPECT_EQ(r.FindText("F3"), nullptr) << "F3 is swallowed, during the run and after it";
    const TraceEvent* f5 = r.FindText("F5");
    ASSERT_NE(f5, nullptr) << "F5 keeps its handler";
    const auto steps = Steps(r);
    ASSERT_EQ(steps.size(), 41u) << "no Enter: the run goes to its last step";
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const double gap = steps[i]->time - steps[i - 1]->time;
        // The pause under way when F5 came is the old one; the next one is the new one
        // (the pauses are whole ticks of the 18.2 Hz clock).
        if (steps[i - 1]->time < f5->time)
            EXPECT_LT(gap, 0.25) << "before step " << i;
        else
            EXPECT_NEAR(gap, 0.5, 0.06) << "before step " << i;
    }
    EXPECT_EQ(r.FindTexts("end").size(), 1u);
}

// Started from a key's handler, as M3U's F3 starts its run, without the Enter check: the
// run's key pressed again is forgotten, Enter waits in the buffer for the page.
TEST(SimulationRun, WithoutTheEnterCheckEnterWaitsAndTheRunsOwnKeyIsForgotten) {
    int runs = 0;
    std::string afterRun;
    const RunResult r =
        test::RunScriptWith("9 wait:2 F6 wait:0.5 F6 wait:0.3 Enter wait:4", [&](Program& p) {
            p.chapters.push_back(
                {"9", 40, "", [&] {
                     Runtime& rt = p.rt;
                     rt.ResetKeyTraps();
                     constexpr Key kForgotten[] = {Key::F6};
                     constexpr double kPause = 0.1;
                     rt.SetKeyHandler(Key::F6, [&] {
                         ++runs;
                         RunAutomatic(
                             rt, SimulationRun{{}, kForgotten, false}, 20, kPause, [] {},
                             [&p](int i) {
                                 p.GTEXT(60, 20, 15, 32, 1, "step " + std::to_string(i));
                             },
                             [] {});
                     });
                     for (int i = 0; i < 40 && !rt.KeyPending(); ++i) rt.Pause(0.1);
                     afterRun = rt.ReadKey();
                 }});
        });
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(runs, 1) << "the second F6 started a second run";
    EXPECT_EQ(Steps(r).size(), 21u) << "Enter stopped a run that ignores it";
    EXPECT_EQ(afterRun, "\r") << "Enter was taken from the buffer";
}

}  // namespace
}  // namespace sr
