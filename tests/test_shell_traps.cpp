// Key traps on the menu screen: F1 and F2 while the colour page or the exit question waits,
// and handlers that a chapter page leaves behind when it is not left with Enter.
#include <gtest/gtest.h>

#include <string>

#include "app/chapter_table.h"
#include "tests/support/trace_queries.h"

namespace sr::shelltest {
namespace {

constexpr const char* kQuestion =
    "=>    Wollen Sie das Programm wirklich verlassen  j oder      / n  ? ";
constexpr const char* kFirstNotesLine =
    "* Das Programm stellt die Vorgänge bei ungesteuerten und gesteuerten Stromrichterschaltungen dar.";
constexpr const char* kFirstPrintingLine =
    "Die Auflösung der Programme ist VGA (640*480Pixel).  Ausdrucken einer Bildschirmseite: Bis Windows 98 mit der 'Druck'-Taste";

// Nothing but the blink of the waiting page between two events: no help page, no fill.
void ExpectOnlyTheBlink(const RunResult& r, std::size_t from, std::size_t to, int row,
                        int column) {
    for (std::size_t i = from; i < to; ++i) {
        const TraceEvent& e = r.events[i];
        if (e.kind == "gtext") {
            EXPECT_TRUE(e.Field(0) == row && e.Field(1) == column)
                << "drawn while the page waits: \"" << e.text << "\" at row " << e.Field(0)
                << ", column " << e.Field(1);
        } else {
            EXPECT_TRUE(e.kind == "key" || e.kind == "tone")
                << e.kind << " while the page waits";
        }
    }
}

// At the exit question F1 and F2 do nothing: the question stays, and the answer that
// follows is read as always (n returns to the menu, any other key ends the program).
TEST(ExitQuestionTraps, F1AndF2DoNothingAndTheAnswerStillCounts) {
    for (const char* answer : {"n", "x"}) {
        SCOPED_TRACE(answer);
        auto r = RunShell(std::string("Enter wait:1 F1 wait:1 F2 wait:1 ") + answer +
                          " wait:2 shot:/dev/null");
        ASSERT_EQ(r.status, 0);
        const std::size_t question = Find(r, Gtext(440, 50, kQuestion));
        ASSERT_NE(question, kNone);
        const std::size_t f1 = Find(r, Key("F1"), question);
        const std::size_t key = Find(r, Key(answer), question);
        ASSERT_NE(f1, kNone);
        ASSERT_NE(key, kNone);
        ExpectOnlyTheBlink(r, f1, key, 440, 560);
        EXPECT_EQ(Find(r, Gtext(345, 5, kFirstNotesLine)), kNone);
        EXPECT_EQ(Find(r, Gtext(343, 5, kFirstPrintingLine)), kNone);
        const bool menuAgain = Find(r, Kind("clear"), key) != kNone;
        EXPECT_EQ(menuAgain, std::string(answer) == "n");
        EXPECT_EQ(Find(r, Kind("shot"), key) != kNone, menuAgain);
    }
}

// On the colour page F1 and F2 do nothing; the scheme key after them is applied.
TEST(ColourPageTraps, F1AndF2DoNothingAndTheSchemeKeyStillCounts) {
    auto r = RunShell("f wait:1 F2 wait:1 F1 wait:1 w wait:2 shot:/dev/null");
    ASSERT_EQ(r.status, 0);
    const std::size_t f2 = Find(r, Key("F2"));
    const std::size_t w = Find(r, Key("w"));
    ASSERT_NE(f2, kNone);
    ASSERT_NE(w, kNone);
    ExpectOnlyTheBlink(r, f2, w, 390, 560);
    EXPECT_EQ(Find(r, Gtext(345, 5, kFirstNotesLine)), kNone);
    EXPECT_EQ(Find(r, Gtext(343, 5, kFirstPrintingLine)), kNone);
    EXPECT_EQ(r.program->g.schemeKey, "w");
    EXPECT_EQ(r.program->g.colText, 15);   // scheme w in force
}

// A chapter page left with a key other than Enter at its end leaves its traps armed; on the
// menu those keys are caught and do nothing: the menu stays as it is, only its prompt blinks.
struct LeftBehindCase {
    const char* name;
    const char* chapter;   // menu key
    const char* keys;      // trap keys of the page, pressed on the menu
};

const LeftBehindCase kLeftBehind[] = {
    {"M1_arrows_and_F9", "1", "Right Left F9 F12"},
    {"B2_variant_arrows_alpha_arrows_and_F9", "2", "Down Up Right Left F9"},
};

class LeftBehindHandlers : public ::testing::TestWithParam<LeftBehindCase> {};

TEST_P(LeftBehindHandlers, DoNotDrawOnTheMenu) {
    const LeftBehindCase& c = GetParam();
    for (const char* last : {"y", "Enter"}) {
        SCOPED_TRACE(last);
        auto r = RunShell(std::string(c.chapter) + " wait:2 x wait:0.5 " + last +
                              " wait:2 " + c.keys + " wait:1 shot:/dev/null",
                          [](Program& p) { RegisterChapters(p); });
        ASSERT_EQ(r.status, 0);
        const std::size_t left = Find(r, Key(last), Find(r, Key("x")));
        ASSERT_NE(left, kNone);
        // The menu drawn after the chapter: its last text is the corner of the Enter sign in
        // the key column.
        const std::size_t menu = Find(r, Gtext(317, 391, "┘"), left);
        ASSERT_NE(menu, kNone);
        const std::size_t firstKey = Find(
            r, [](const TraceEvent& e) { return e.kind == "key"; }, menu);
        ASSERT_NE(firstKey, kNone);
        const std::size_t shot = Find(r, Kind("shot"), firstKey);
        ASSERT_NE(shot, kNone) << "the menu still runs";
        for (std::size_t i = firstKey; i < shot; ++i) {
            const TraceEvent& e = r.events[i];
            if (e.kind == "key") continue;
            EXPECT_TRUE(e.kind == "print" && e.Field(0) == 13 && e.Field(1) == 55)
                << e.kind << " \"" << e.text << "\" on the menu after a page's trap key";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Chapters, LeftBehindHandlers, ::testing::ValuesIn(kLeftBehind),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sr::shelltest
