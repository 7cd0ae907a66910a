// Key traps on the menu screen: F1 and F2 while the colour page or the exit question waits,
// and handlers that a chapter page leaves behind when it is not left with Enter; and the
// trapped keys of a page that has ended.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <set>
#include <string>

#include "app/chapter_table.h"
#include "graphics/input_sound/runtime.h"
#include "tests/support/headless_run.h"
#include "tests/support/trace_queries.h"

namespace sr::shelltest {
namespace {

constexpr const char* kQuestion =
    "=>    Wollen Sie das Programm wirklich verlassen  j oder      / n  ? ";
constexpr const char* kFirstNotesLine =
    "* Das Programm stellt die Vorgänge bei ungesteuerten und gesteuerten Stromrichterschaltungen "
    "dar.";
constexpr const char* kFirstPrintingLine =
    "Die Auflösung des Programms ist VGA (640*480 Pixel).  Ausdrucken einer Bildschirmseite: Im "
    "Fenster mit der 'Druck'-Taste";

// Nothing but the blink of the waiting page between two events: no help page, no fill.
void ExpectOnlyTheBlink(const RunResult& r, std::size_t from, std::size_t to, int row, int column) {
    for (std::size_t i = from; i < to; ++i) {
        const TraceEvent& e = r.events[i];
        if (e.kind == "gtext") {
            EXPECT_TRUE(e.Field(0) == row && e.Field(1) == column)
                << "drawn while the page waits: \"" << e.text << "\" at row " << e.Field(0)
                << ", column " << e.Field(1);
        } else {
            EXPECT_TRUE(e.kind == "key" || e.kind == "tone") << e.kind << " while the page waits";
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
        // A program that ends leaves the script's shot undone: status 1.
        ASSERT_EQ(r.status, std::string(answer) == "n" ? 0 : 1);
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
    EXPECT_EQ(r.program->g.colText, 15);  // scheme w in force
}

// A chapter page left with a key other than Enter at its end leaves its traps armed; on the
// menu those keys are caught and do nothing: the menu stays as it is, only its prompt blinks.
struct LeftBehindCase {
    const char* name;
    const char* chapter;  // menu key
    const char* keys;     // trap keys of the page, pressed on the menu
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
        auto r = RunShell(std::string(c.chapter) + " wait:2 x wait:0.5 " + last + " wait:2 " +
                              c.keys + " wait:1 shot:/dev/null",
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

// A page that has ended (the program label in the status bar, waiting for the key back to the
// menu) does not answer its keys any more: every trapped key leaves it exactly as it is, draws
// and sounds nothing, and the key after it returns to the menu.
struct EndedPageCase {
    const char* name;
    const char* chapter;  // menu key
    const char* end;      // the key that ends the page
};

void PrintTo(const EndedPageCase& c, std::ostream* os) {
    *os << c.name;
}

const EndedPageCase kEndedPages[] = {
    {"M1", "1", "x"},  {"B2", "2", "x"},      {"M3U", "3", "x"},
    {"M3C", "4", "x"}, {"B6U", "5", "Enter"}, {"B6C", "6", "x"},
};

// The key-script token of a trappable key.
std::string Token(sr::Key key) {
    switch (key) {
        case sr::Key::Up:
            return "Up";
        case sr::Key::Down:
            return "Down";
        case sr::Key::Left:
            return "Left";
        case sr::Key::Right:
            return "Right";
        default:
            break;
    }
    const sr::Key fKeys[] = {sr::Key::F1, sr::Key::F2,  sr::Key::F3,  sr::Key::F4,
                             sr::Key::F5, sr::Key::F6,  sr::Key::F7,  sr::Key::F8,
                             sr::Key::F9, sr::Key::F10, sr::Key::F11, sr::Key::F12};
    for (int i = 0; i < 12; ++i)
        if (fKeys[i] == key) return "F" + std::to_string(i + 1);
    ADD_FAILURE() << "no token for a trap key";
    return "F5";
}

class EndedPage : public ::testing::TestWithParam<EndedPageCase> {};

TEST_P(EndedPage, TrappedKeysLeaveItAsItIsAndTheNextKeyReturnsToTheMenu) {
    const EndedPageCase& c = GetParam();
    for (sr::Key key : sr::Runtime::kTrapKeys) {
        const std::string token = Token(key);
        SCOPED_TRACE(token);
        const std::string ended = sr::test::TempPath(".png"), after = sr::test::TempPath(".png");
        auto r = RunShell(std::string(c.chapter) + " wait:2 " + c.end + " wait:1 shot:" + ended +
                              " " + token + " wait:3 shot:" + after + " y wait:2",
                          [](Program& p) { RegisterChapters(p); });
        ASSERT_EQ(r.status, 0);
        const sr::test::Picture before = sr::test::TakeShot(ended);
        const sr::test::Picture then = sr::test::TakeShot(after);
        EXPECT_EQ(before.pixels, then.pixels) << sr::test::ShownDifference(before, then).Str();
        // The page had ended: the program label stands in its status bar.
        const std::size_t endKey = Find(r, Key(c.end), Find(r, Key(c.chapter)));
        ASSERT_NE(endKey, kNone);
        const std::size_t label = Find(r, Gtext(466, 222, "ein »wellenkunde♪« -Programm"), endKey);
        ASSERT_NE(label, kNone);
        // Nothing drawn, cleared or sounded from the trapped key to the next one.
        const std::size_t pressed = Find(r, Key(token), label);
        const std::size_t next = Find(r, Key("y"), pressed);
        ASSERT_NE(next, kNone);
        for (std::size_t i = pressed + 1; i < next; ++i)
            EXPECT_EQ(r.events[i].kind, "shot")
                << r.events[i].kind << " \"" << r.events[i].text << "\" on the ended page";
        // The next key draws the menu: the canvas cleared, down to the corner of its Enter sign.
        const std::size_t clear = Find(r, Kind("clear"), next);
        ASSERT_NE(clear, kNone) << "the key after " << token << " did not reach the menu";
        EXPECT_NE(Find(r, Gtext(317, 391, "┘"), clear), kNone);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, EndedPage, ::testing::ValuesIn(kEndedPages),
                         [](const auto& info) { return std::string(info.param.name); });

// A page's status bar names only keys that act: every function key it names changes the
// page when pressed.
TEST(StatusBars, NameOnlyKeysThatAct) {
    for (const EndedPageCase& c : kEndedPages) {
        SCOPED_TRACE(c.name);
        const auto entry = RunShell(std::string(c.chapter) + " wait:2 F5 wait:0.5",
                                    [](Program& p) { RegisterChapters(p); });
        const std::size_t entered = Find(entry, Key(c.chapter));
        ASSERT_NE(entered, kNone);
        std::set<std::string> named;
        for (std::size_t i = entered; i < entry.events.size(); ++i) {
            const TraceEvent& e = entry.events[i];
            if (e.kind != "gtext" || e.Field(0) != 466) continue;
            for (const char* key : {"F3", "F6", "F9", "F12"}) {
                const std::size_t at = e.text.find(key);
                if (at != std::string::npos &&
                    (at + std::strlen(key) == e.text.size() ||
                     !std::isdigit(static_cast<unsigned char>(e.text[at + std::strlen(key)]))))
                    named.insert(key);
            }
        }
        EXPECT_FALSE(named.empty() && std::string(c.name) != "M1") << "no key named";
        for (const std::string& key : named) {
            SCOPED_TRACE(key);
            const std::string before = sr::test::TempPath(".png"),
                              after = sr::test::TempPath(".png");
            const auto r = RunShell(std::string(c.chapter) + " wait:2 shot:" + before + " " + key +
                                        " wait:1.5 shot:" + after + " wait:0.5",
                                    [](Program& p) { RegisterChapters(p); });
            ASSERT_EQ(r.status, 0);
            const auto d =
                sr::test::ShownDifference(sr::test::TakeShot(before), sr::test::TakeShot(after));
            EXPECT_GT(d.count, 0) << key << " is named in the status bar but changes nothing";
        }
    }
}

}  // namespace
}  // namespace sr::shelltest
