// Start-up: global state, colour schemes, the graphics-text buffer check.
#include <gtest/gtest.h>

#include "shell/global_state.h"
#include "tests/support/headless_run.h"

namespace sr {
namespace {

// The scheme table as the pages rely on it, one row per variable: Enter, s, w, f, c.
struct SchemeRow {
    const char* name;
    // A pointer to member, so a row names a variable of Colours without being tied to one object;
    // the test applies it to its own GlobalState.
    std::int16_t Colours::*var;
    int values[5];
};

// Read across a row for one variable, down a column for one scheme: colPrompt is 14 after Enter, 8
// after s, 15 after w, 14 after f and 6 after c.
constexpr SchemeRow kTable[] = {
    {"colText", &Colours::colText, {15, 8, 15, 15, 8}},
    {"colBackground", &Colours::colBackground, {7, 63, 0, 0, 63}},
    {"colBar", &Colours::colBar, {1, 63, 0, 0, 63}},
    {"colHelpPanel", &Colours::colHelpPanel, {3, 63, 0, 0, 63}},
    {"colFormulaBox", &Colours::colFormulaBox, {14, 63, 0, 0, 14}},
    {"colPrompt", &Colours::colPrompt, {14, 8, 15, 14, 6}},
    {"colKeyHelp", &Colours::colKeyHelp, {14, 8, 15, 14, 4}},
    {"colBlink", &Colours::colBlink, {1, 15, 8, 9, 15}},
    {"colAxis", &Colours::colAxis, {8, 8, 15, 15, 8}},
    {"colVoltage", &Colours::colVoltage, {1, 8, 15, 9, 9}},
    {"colCurrent", &Colours::colCurrent, {4, 8, 15, 4, 4}},
    {"colPower", &Colours::colPower, {2, 8, 15, 2, 2}},
    {"colPulse", &Colours::colPulse, {5, 8, 15, 13, 5}},
    {"colCompare", &Colours::colCompare, {9, 8, 15, 9, 9}},
    {"colValve1", &Colours::colValve1, {14, 8, 15, 14, 14}},
    {"colValve3", &Colours::colValve3, {10, 8, 15, 10, 10}},
    {"colValve4", &Colours::colValve4, {11, 8, 15, 11, 3}},
    {"colValves34", &Colours::colValves34, {11, 8, 15, 11, 3}},
    {"colHighlight", &Colours::colHighlight, {12, 12, 12, 12, 12}},
    {"colTrace", &Colours::colTrace, {15, 12, 12, 12, 12}},
};

TEST(ColourSchemes, EveryVariableHasItsValueInEveryScheme) {
    // One object goes through all five schemes in turn, so a variable that a scheme fails to set
    // keeps the previous value. If the w scheme skipped colBar, 63 from s would remain where the
    // table wants 0.
    GlobalState g;
    // The order must match the columns of SchemeRow::values, since the same index s picks both the
    // method and the expected value. ApplySchemeFull stands for the Enter column.
    void (GlobalState::*apply[5])() = {&GlobalState::ApplySchemeFull, &GlobalState::ApplySchemeS,
                                       &GlobalState::ApplySchemeW, &GlobalState::ApplySchemeF,
                                       &GlobalState::ApplySchemeC};
    for (int s = 0; s < 5; ++s) {
        (g.*apply[s])();
        for (const auto& row : kTable) EXPECT_EQ(g.*row.var, row.values[s]) << row.name << " " << s;
    }
}

TEST(Startup, StateAfterStartIsSchemeCWithStampAndConstants) {
    auto r = test::RunScript("");
    ASSERT_EQ(r.status, 0);
    // A reference into the program that r points to, not a copy, so r has to stay in scope for the
    // checks below.
    const GlobalState& g = r.program->g;
    // 8 and 63 are the entries of the last column of kTable for these two variables.
    EXPECT_EQ(g.colText, 8);
    EXPECT_EQ(g.colBackground, 63);
    EXPECT_EQ(g.versionStamp, std::string("\x0E") + "kowa 03/06");
    // Compared exactly, hence the f suffix: 3.1415927 has no exact binary form, and as a double
    // literal it would differ from the value rounded to float.
    EXPECT_EQ(g.PI, 3.1415927f);
    EXPECT_EQ(g.noteC6, 1046.5f);
    EXPECT_TRUE(g.schemeKey.empty());
}

TEST(Startup, BufferSizeMustLieIn1024To65000) {
    // The nearest sizes outside each end of the range, and zero.
    for (long bytes : {1023L, 65001L, 0L}) {
        auto r = test::RunScript("", bytes);
        EXPECT_EQ(r.status, 1) << bytes;
        // front() on an empty container is undefined, so the test stops here if nothing was
        // recorded.
        ASSERT_FALSE(r.events.empty());
        EXPECT_EQ(r.events.front().kind, "beep");
        EXPECT_EQ(r.OfKind("clear").size(), 0u) << "nothing is drawn after the failure";
    }
    // Both limits belong to the range: exactly 1024 and exactly 65000 bytes must start normally.
    for (long bytes : {1024L, 65000L}) EXPECT_EQ(test::RunScript("", bytes).status, 0) << bytes;
}

}  // namespace
}  // namespace sr
