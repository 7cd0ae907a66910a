// F5 on the controlled pages: the load steps from resistive to the impressed current, to the
// DC machine and back. F5 three times gives the resistive picture again, byte for byte above
// the status bar, in every state tried (both B2 variants, the answers of F9 shown or hidden,
// M3C in its α = 0 hint); back on resistive load B6C holds α at 120°, and B2C holds it at
// its inverter limit of 150° with a current-carrying load; a new visit starts resistive,
// with the machine's E at 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace sr::test {
namespace {

// Rows 0..461: everything above the status bar (which names F5 in both loads).
constexpr int kAboveStatusBar = 462;

// The first row where two pictures differ above the status bar (-1: none, -2: the palettes),
// with the first few pixels that differ for the failure message.
int FirstDifferingRow(const Picture& a, const Picture& b) {
    if (a.palette != b.palette) return -2;
    int first = -1, shown = 0;
    std::string where;
    for (int y = 0; y < kAboveStatusBar; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) == b.At(x, y)) continue;
            if (first < 0) first = y;
            if (shown++ < 8)
                where += " (" + std::to_string(x) + ", " + std::to_string(y) +
                         "): " + std::to_string(a.At(x, y)) + " then " + std::to_string(b.At(x, y));
        }
    if (first >= 0) ADD_FAILURE() << shown << " pixels differ:" << where;
    return first;
}

struct Shots {
    RunResult run;
    Picture before, after;
};
// `reach` from the menu, a shot, then `between`, a shot, then leave the page with F4 (a key
// no page takes) or as `leave` says. (Two waits in a row keep only the second: each wait here
// stands before a key.)
Shots TwoShots(const std::string& reach, const std::string& between,
               const std::string& leave = "F4") {
    const std::string a = TempPath(".png"), b = TempPath(".png");
    Shots s;
    s.run = RunScript(reach + " wait:1 shot:" + a + " " + between + " wait:1 shot:" + b +
                      " wait:0.5 " + leave);
    EXPECT_EQ(s.run.status, 0);
    EXPECT_TRUE(ReadPalettePng(a, s.before));
    EXPECT_TRUE(ReadPalettePng(b, s.after));
    std::remove(a.c_str());
    std::remove(b.c_str());
    return s;
}

TEST(LoadSwitch, F5ThriceGivesTheResistivePictureAgain) {
    struct Case {
        const char* name;
        const char* reach;
    };
    for (const Case& c : {
             Case{"B2C, α = 45", "2 wait:1.5"},
             Case{"B2H, α = 55, answers",
                  "2 wait:1 Down wait:0.3 F9 wait:0.3 Right wait:0.05 Right*9"},
             Case{"B2C, α = 120", "2 wait:1 Right wait:0.05 Right*74"},
             Case{"M3C, α = 60", "4 wait:2"},
             Case{"M3C, α = 61, answers", "4 wait:1.5 F9 wait:0.5 Right"},
             Case{"M3C, α = 0 (the hint)", "4 wait:1.5 Left wait:0.05 Left*59"},
             Case{"B6C, α = 30", "6 wait:1.5"},
             Case{"B6C, α = 90, answers", "6 wait:1.5 F9 wait:0.5 Up wait:0.05 Up*59"},
             Case{"B6C, α = 120, blanks again",
                  "6 wait:1.5 F9 wait:0.3 F9 wait:0.3 Up wait:0.05 Up*89"},
         }) {
        SCOPED_TRACE(c.name);
        const Shots s = TwoShots(c.reach, "F5 wait:1 F5 wait:1 F5");
        // The two other loads came in between: the title says so.
        for (const char* title : {"bei eingeprägtem Gleichstrom", "bei Gleichstrommaschine"}) {
            bool shown = false;
            for (const auto* e : s.run.OfKind("gtext"))
                shown = shown || (e->Field(0) == 2 && e->text.find(title) != std::string::npos);
            EXPECT_TRUE(shown) << title;
        }
        EXPECT_EQ(FirstDifferingRow(s.before, s.after), -1);
    }
}

// F5 at α = 150 on inductive load: back on resistive load α is 120, the picture that of
// α = 120 reached directly.
TEST(LoadSwitch, B6CBackOnResistiveLoadHoldsAlphaAt120) {
    const Shots s = TwoShots("6 wait:1.5 Up wait:0.05 Up*89",
                             "F5 wait:0.5 Up wait:0.05 Up*39 wait:0.5 F5 wait:0.5 F5");
    EXPECT_EQ(FirstDifferingRow(s.before, s.after), -1);
    const TraceEvent* last = nullptr;
    for (const auto* e : s.run.OfKind("gtext"))
        if (e->text.rfind("Steuerwinkel α =", 0) == 0) last = e;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text, "Steuerwinkel α =120°");
    // With the impressed current the angle went on to 150°.
    EXPECT_NE(s.run.FindText("Steuerwinkel α =150°"), nullptr);
}

// B2C fires up to 150° with a current-carrying load (it must keep a margin to commutate
// before the voltage turns), B2H up to 180°; from B2H at 180° back on B2C α is held at 150°,
// and back on the resistive load it may go on to 180° again.
TEST(LoadSwitch, B2CHoldsItsInverterLimitWithACurrentCarryingLoad) {
    const RunResult r = RunScript(
        "2 wait:1.5 F5 wait:0.5 Right wait:0.05 Right*140 wait:0.5 Down wait:0.5 Right wait:0.05 "
        "Right*40 wait:0.5 Up wait:0.5 F5 wait:0.5 F5 wait:0.5 Right wait:0.05 Right*40 wait:0.5 "
        "F4");
    ASSERT_EQ(r.status, 0);
    bool half = false;
    int highestB2H = -1, lastB2C = -1;
    for (const auto* e : r.OfKind("gtext")) {
        if (e->text == "B2H = halb gesteuert") half = true;
        if (e->text == "B2C = voll gesteuert") half = false;
        if (e->Field(1) != 29 || e->text.rfind("Zündwinkel α =", 0) != 0) continue;
        const int a = std::atoi(e->text.c_str() + std::string("Zündwinkel α =").size());
        if (half)
            highestB2H = std::max(highestB2H, a);
        else
            lastB2C = a;
    }
    EXPECT_EQ(highestB2H, 180);
    EXPECT_EQ(lastB2C, 180) << "back on the resistive load";
    const RunResult held = RunScript(
        "2 wait:1.5 F5 wait:0.5 Right wait:0.05 Right*140 wait:0.5 Down wait:0.5 Right wait:0.05 "
        "Right*40 wait:0.5 Up wait:0.5 F4");
    int last = -1, highest = -1;
    half = false;
    for (const auto* e : held.OfKind("gtext")) {
        if (e->text == "B2H = halb gesteuert") half = true;
        if (e->text == "B2C = voll gesteuert") half = false;
        if (e->Field(1) != 29 || e->text.rfind("Zündwinkel α =", 0) != 0) continue;
        last = std::atoi(e->text.c_str() + std::string("Zündwinkel α =").size());
        if (!half) highest = std::max(highest, last);
    }
    EXPECT_EQ(last, 150) << "B2C after B2H at 180°";
    EXPECT_EQ(highest, 150) << "B2C beyond its inverter limit";
}

// Each page names F5 in its status bar, and a page entered again starts with resistive load.
TEST(LoadSwitch, StatusBarNamesF5AndEachVisitStartsResistive) {
    for (const char* page : {"2", "4", "6"}) {
        SCOPED_TRACE(std::string("menu key ") + page);
        const RunResult r =
            RunScript(std::string(page) + " wait:1.5 F5 wait:1 F5 wait:1 + wait:0.5 " +
                      "+ wait:0.5 Enter x wait:1.5 " + page + " wait:1.5 Enter x wait:1.5 " + page +
                      " wait:1.5 F5 wait:1 F5 wait:1 F4");
        ASSERT_EQ(r.status, 0);
        EXPECT_NE(r.FindText("Last=F5"), nullptr);
        // With the machine the status bar names the keys of E.
        EXPECT_TRUE(r.FindText("E=+/-") != nullptr || r.FindText("F5,E=+/-") != nullptr);
        int impressedTitles = 0, machineTitles = 0;
        for (const auto* e : r.OfKind("gtext")) {
            if (e->Field(0) != 2) continue;
            impressedTitles += e->text.find("bei eingeprägtem Gleichstrom") != std::string::npos;
            machineTitles += e->text.find("bei Gleichstrommaschine") != std::string::npos;
        }
        EXPECT_EQ(impressedTitles, 2);
        EXPECT_EQ(machineTitles, 2);
        // The machine's E: raised twice in the first visit, 0 again in the third.
        std::vector<std::string> e;
        for (const auto* t : r.OfKind("gtext"))
            if (t->text.rfind("E=", 0) == 0 && t->text != "E=+/-") e.push_back(t->text);
        ASSERT_FALSE(e.empty());
        EXPECT_EQ(e.back().rfind("E=0", 0), 0u) << e.back();
        EXPECT_TRUE(std::any_of(e.begin(), e.end(), [](const std::string& t) {
            return t.rfind("E=0,2", 0) == 0 || t.rfind("E=107V", 0) == 0 ||
                   t.rfind("E=54V", 0) == 0 || t.rfind("E=108V", 0) == 0;
        }));
    }
}

}  // namespace
}  // namespace sr::test
