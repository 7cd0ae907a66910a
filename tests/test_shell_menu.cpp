// The main menu: its screen in each colour scheme, the blinking prompt, and where each key
// leads (chapter entries, redraw, traps).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "tests/support/trace_queries.h"

namespace sr::shelltest {
namespace {

struct Item {
    int y, x;
    const char* text;
};

// What the menu screen shows, in drawing order after the clearing: title, program label,
// version stamp, the 27 menu items, the stroke and corner of the Enter sign after the last
// one's chevron, and the language item with its key.
constexpr std::array<Item, 34> kMenuScreen = {{
    {2, 70, " >>>>>                        Stromrichterschaltungen                         <<<<< "},
    {466, 222, "ein »wellenkunde♪« -Programm"},  // ♪: code 13, the circled R
    {466, 555, "♫kowa 03/06"},                   // ♫: code 14, the circled C
    {30, 40, "Einpuls-Mittelpunkt-Schaltung   M1 "},
    {42, 40, "  ungesteuert M1U  + gesteuert M1C "},
    {78, 40, "Zweipuls-Brückenschaltung       B2 "},
    {90, 40, "  ungesteuert B2U  +  gesteuert B2C"},
    {114, 40, "Dreipuls-Mittelpunkt-Schaltung M3 "},
    {126, 70, "               ungesteuert     M3U"},
    {138, 76, "                 gesteuert     M3C"},
    {162, 40, "Sechspuls-Brückenschaltungen  B6 "},
    {174, 50, "- ungesteuert  "},
    {186, 50, "- vollgesteuert  α wählbar"},
    {174, 320, "B6U"},
    {186, 320, "B6C"},
    {270, 40, "-> Allgemeines:"},
    {282, 140, "   Farbauswahl                "},
    {294, 140, "   Hinweise zum Programm      "},
    {306, 140, "   Hinweise zum Drucken       "},
    {318, 140, "   Ende des Programmes        "},
    {42, 370, "= 1"},
    {90, 370, "= 2"},
    {126, 370, "= 3"},
    {138, 370, "= 4"},
    {174, 370, "= 5"},
    {186, 370, "= 6"},
    {282, 370, "= f"},
    {294, 370, "= F1"},
    {306, 370, "= F2"},
    {318, 370, "= <"},
    {318, 385, "─"},
    {317, 391, "┘"},
    {228, 40, "Sprache / Language"},
    {228, 370, "= l"},
}};

// The Enter sign "<─┘" of the last item is whole: the stroke continues the chevron's point on
// rows 324 and 325 up to the corner, whose foot lies on the same rows and whose upright rises
// from them.
TEST(MenuScreen, EnterSignIsWhole) {
    auto r = RunShell("wait:1 F5");
    ASSERT_EQ(r.status, 0);
    const Canvas& c = r.program->canvas;
    const int text = r.program->g.colText & 15;
    for (int x = 384; x <= 394; ++x)
        for (int y : {324, 325}) EXPECT_EQ(c.At(x, y), text) << x << "," << y;
    EXPECT_EQ(c.At(383, 324), text);  // the chevron's point
    for (int y = 317; y <= 325; ++y)
        for (int x : {393, 394}) EXPECT_EQ(c.At(x, y), text) << x << "," << y;
    EXPECT_NE(c.At(395, 324), text);  // and nothing beyond the corner
}

struct SchemeCase {
    const char* name;
    const char* keys;  // how the scheme is reached from the start
    int text, bar, prompt;
    std::array<std::uint8_t, 3> background;  // displayed colour of attribute 0
};

const SchemeCase kSchemeCases[] = {
    {"c_at_start", "", 8, 15, 6, {0xFF, 0xFF, 0xFF}},   {"w", "f w", 15, 0, 15, {0x00, 0x00, 0x00}},
    {"full", "f Enter", 15, 1, 14, {0xAA, 0xAA, 0xAA}}, {"s", "f s", 8, 15, 8, {0xFF, 0xFF, 0xFF}},
    {"f", "f f", 15, 0, 14, {0x00, 0x00, 0x00}},        {"b", "f b", 15, 0, 4, {0x00, 0x00, 0x00}},
};

class MenuScreen : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(MenuScreen, DrawsTitleStatusBarFrameAndItemsInTheSchemeInForce) {
    const SchemeCase& c = GetParam();
    const std::string shot = test::TempPath(".png");
    auto r = RunShell(ThenShot(c.keys, shot));
    ASSERT_EQ(r.status, 0);
    const std::size_t shotAt = Find(r, Kind("shot"));
    ASSERT_NE(shotAt, kNone) << "the program ended before the shot";

    // The menu on screen at the shot is the one drawn after the last clearing.
    std::size_t clear = kNone;
    for (std::size_t i = 0; i < shotAt; ++i)
        if (r.events[i].kind == "clear") clear = i;
    ASSERT_NE(clear, kNone);

    const auto fills = Between(r, clear, shotAt, "fill");
    ASSERT_GE(fills.size(), 2u);
    EXPECT_TRUE(Fill(0, 0, 639, 16)(*fills[0]));
    EXPECT_EQ(fills[0]->Field(4), c.bar);
    EXPECT_TRUE(Fill(0, 463, 639, 479)(*fills[1]));
    EXPECT_EQ(fills[1]->Field(4), c.bar);

    const auto texts = Between(r, clear, shotAt, "gtext");
    ASSERT_GE(texts.size(), kMenuScreen.size());
    for (std::size_t i = 0; i < kMenuScreen.size(); ++i) {
        const TraceEvent& e = *texts[i];
        SCOPED_TRACE(kMenuScreen[i].text);
        EXPECT_EQ(e.text, kMenuScreen[i].text);
        EXPECT_EQ(e.Field(0), kMenuScreen[i].y);
        EXPECT_EQ(e.Field(1), kMenuScreen[i].x);
        EXPECT_EQ(e.Field(2), c.text);
        EXPECT_EQ(e.Field(3), 31);
        EXPECT_EQ(e.Field(4), 1);
    }
    // Nothing else is written on the menu screen with graphics text.
    EXPECT_EQ(texts.size(), kMenuScreen.size());

    // The prompt blinks in its cell in the prompt colour: "?" and "¿" by turns.
    const auto prints = Between(r, clear, shotAt, "print");
    ASSERT_GE(prints.size(), 2u);
    for (std::size_t i = 0; i < prints.size(); ++i) {
        EXPECT_EQ(prints[i]->Field(0), 13);
        EXPECT_EQ(prints[i]->Field(1), 55);
        EXPECT_EQ(prints[i]->Field(2), c.prompt);
        EXPECT_EQ(prints[i]->text, i % 2 == 0 ? "?" : "¿");
    }

    test::Picture pic;
    ASSERT_TRUE(test::ReadPalettePng(shot, pic));
    std::remove(shot.c_str());
    EXPECT_EQ(pic.palette.at(0), c.background);
    // Frame box, line under the title bar, upper edge of the lower panel, status bar edge.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 200},
                                                               {639, 200},
                                                               {320, 0},
                                                               {320, 479},
                                                               {320, 16},
                                                               {5, 341},
                                                               {634, 341},
                                                               {5, 463},
                                                               {634, 463}})
        EXPECT_EQ(pic.At(x, y), c.text) << x << "," << y;
    // The lower panel stays empty on the menu.
    for (int y = 342; y <= 462; ++y)
        for (int x = 1; x <= 638; ++x) ASSERT_EQ(pic.At(x, y), 0) << x << "," << y;
    // The bars keep their fill beside the texts.
    EXPECT_EQ(pic.At(5, 8), c.bar & 15);
    EXPECT_EQ(pic.At(100, 470), c.bar & 15);
}

INSTANTIATE_TEST_SUITE_P(Schemes, MenuScreen, ::testing::ValuesIn(kSchemeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys that select nothing (no chapter entries in these runs): echoed, then the whole
// menu is drawn again; only "f" opens the colour page and only Enter asks for the end.
struct KeyCase {
    const char* name;
    const char* token;
    const char* echo;  // as the trace shows the prompt cell's text
    float menuChoice;
};

const KeyCase kKeyCases[] = {
    {"upper_case_F", "F", "F", 0},   {"letter", "x", "x", 0},
    {"digit_0", "0", "0", 0},        {"digit_4_without_chapter", "4", "4", 4},
    {"digit_7", "7", "7", 7},        {"digit_9", "9", "9", 9},
    {"untrapped_F3", "F3", " =", 0},  // code 0 (shown blank) and scan code 3D
};

class MenuKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MenuKey, IsEchoedAndTheMenuIsDrawnAgain) {
    const KeyCase& c = GetParam();
    const std::string shot = test::TempPath(".png");
    auto r = RunShell(ThenShot(c.token, shot));
    std::remove(shot.c_str());
    ASSERT_EQ(r.status, 0);
    const std::size_t key = Find(r, Key(c.token));
    const std::size_t shotAt = Find(r, Kind("shot"));
    ASSERT_NE(key, kNone);
    ASSERT_NE(shotAt, kNone);

    // The echo: the first print in the prompt cell that is neither "?" nor "¿".
    const std::size_t echo = Find(
        r, [](const TraceEvent& e) { return e.kind == "print" && e.text != "?" && e.text != "¿"; },
        key);
    ASSERT_NE(echo, kNone);
    EXPECT_TRUE(Print(13, 55)(r.events[echo]));
    EXPECT_EQ(r.events[echo].text, c.echo);

    const std::size_t redraw = Find(r, Kind("clear"), echo);
    ASSERT_NE(redraw, kNone) << "the menu is not drawn again";
    EXPECT_LT(redraw, shotAt);
    EXPECT_NE(Find(r, Gtext(2, 70, kMenuScreen[0].text), redraw), kNone);

    // Neither the colour page nor the exit question.
    EXPECT_EQ(Find(r, Fill(1, 344, 638, 462), key), kNone);
    EXPECT_TRUE(TonesBetween(r, key, r.events.size()).empty());
    EXPECT_FLOAT_EQ(r.program->g.menuChoice, c.menuChoice);
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKey, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The keys of the chapter table enter their chapter with menuChoice set, other keys nothing;
// the menu afterwards starts from a cleared screen.
TEST(MenuChapters, DigitsEnterTheirChapterAndTheMenuIsDrawnAfresh) {
    struct Call {
        int entry;
        float menuChoice;
    };
    std::vector<Call> calls;
    // The six chapters and a seventh on key 9: the table has no fixed size.
    auto setup = [&calls](Program& p) {
        for (int d : {1, 2, 3, 4, 5, 6, 9}) {
            p.chapters.push_back({std::to_string(d), 40, "", [&calls, &p, d] {
                                      calls.push_back({d, p.g.menuChoice});
                                      // A page leaves marks behind.
                                      p.canvas.FillBox(100, 100, 200, 200, 12);
                                  }});
        }
    };
    const std::string shot = test::TempPath(".png");
    auto r = RunShell(ThenShot("0 7 8 9 1 2 3 4 5 6", shot), setup);
    ASSERT_EQ(r.status, 0);
    ASSERT_NE(Find(r, Kind("shot")), kNone);
    const int order[] = {9, 1, 2, 3, 4, 5, 6};
    ASSERT_EQ(calls.size(), 7u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].entry, order[i]);
        EXPECT_FLOAT_EQ(calls[i].menuChoice, static_cast<float>(order[i]));
    }
    test::Picture pic;
    ASSERT_TRUE(test::ReadPalettePng(shot, pic));
    std::remove(shot.c_str());
    EXPECT_EQ(pic.At(150, 150), 0) << "the chapter's pixels survive the return to the menu";
    // Ten keys, ten redraws after the first menu.
    EXPECT_EQ(r.OfKind("clear").size(), 11u);
}

// The menu arms F1 and F2 only; the other trap keys are left as they were (unarmed after
// the start), so F3 reaches the menu as a two-byte key.
TEST(MenuTraps, OnlyF1AndF2AreArmed) {
    auto r = RunShell("");
    ASSERT_EQ(r.status, 0);
    const Runtime& rt = r.program->rt;
    EXPECT_TRUE(rt.TrapArmed(sr::Key::F1));
    EXPECT_TRUE(rt.TrapArmed(sr::Key::F2));
    for (sr::Key k : Runtime::kTrapKeys) {
        if (k == sr::Key::F1 || k == sr::Key::F2) continue;
        EXPECT_FALSE(rt.TrapArmed(k)) << "scan " << int(ScanCode(k));
    }
}

TEST(NumericValue, LeadingDigitsOrZero) {
    struct Case {
        std::string_view text;
        float value;
    };
    const Case cases[] = {{"4", 4},
                          {"0", 0},
                          {"9", 9},
                          {"x", 0},
                          {"", 0},
                          {"12a", 12},
                          {std::string_view("\0;", 2), 0},
                          {" 5", 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(NumericValue(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace sr::shelltest
