// The pages of the menu's lower panel and status bar: colour page, the two help pages, the
// exit question, and the F12 label action.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/chapter_table.h"
#include "base/cp437.h"
#include "shell/shell.h"
#include "tests/support/trace_queries.h"

namespace sr::shelltest {
namespace {

// Runs the shell on scripted keys and checks what it leaves behind: the trace of drawing, key and
// tone events, the final colour state and, for some pages, a saved picture. A test typically finds
// the event of the key that opens a page and searches onward from there, so the order of the steps
// is checked together with their content. ExpectTexts compares a page's lines with a table, and
// ExpectHelpPageCycle covers the closing of both help pages. The label action is called directly
// on a Program built by hand, and the last test listens through the pageShown callback instead of
// reading the trace.
struct Item {
    int y, x;
    const char* text;
};

// The next `n` gtext events from `from` match the items, in order, in one font, spacing
// and colour (colour < 0: not checked here).
void ExpectTexts(const RunResult& r, std::size_t from, const Item* items, std::size_t n, int font,
                 int spacing, int colour) {
    // The search runs to the end of the trace and only the first `n` texts are compared, so later
    // ones, such as a blinking sign or a status prompt, do no harm. A missing text fails the size
    // check before the loop can index past the end. That failure leaves this helper only; the
    // calling test goes on.
    const auto texts = Between(r, from, r.events.size(), "gtext");
    ASSERT_GE(texts.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(items[i].text);
        EXPECT_EQ(texts[i]->text, items[i].text);
        EXPECT_EQ(texts[i]->Field(0), items[i].y);
        EXPECT_EQ(texts[i]->Field(1), items[i].x);
        if (colour >= 0) {
            EXPECT_EQ(texts[i]->Field(2), colour);
        }
        EXPECT_EQ(texts[i]->Field(3), font);
        EXPECT_EQ(texts[i]->Field(4), spacing);
    }
}

// ------------------------------------------------------------------ colour page

constexpr Item kColourPage[] = {
    {360, 30, "* Farbdarstellung in vollen Farben                        "},
    {375, 30, "* Druckfarben Schwarz auf Weiß -  einfarbig               "},
    {390, 30, "* Druckfarben Weiß auf schwarz -  einfarbig               "},
    {405, 30, "* Hintergrund schwarz, sonst farbig für DOS-Farbdruck     "},
    {420, 30, "* Hintergrund weiß,    sonst farbig für Windows-Farbdruck "},
    {435, 30, "* Farben für Farbfehlsichtige (Bildschirm, Beamer)        "},
    {360, 470, "=  RETURN = "},
    {363, 558, "•"},  // code 7, the tip of the Enter sign
    {360, 562, "─"},
    {359, 568, "┘"},
    {375, 470, "=  s "},
    {390, 470, "=  w "},
    {405, 470, "=  f "},
    {420, 470, "=  c "},
    {435, 470, "=  b "},
};

TEST(ColourPage, ClearsThePanelAndListsTheSixSchemesWithTheirKeys) {
    const std::string shot = test::TempPath(".png");
    // No key follows the "f", so the colour page is still open when the shot is taken and the
    // picture shows the page itself, not the menu after it.
    auto r = RunShell("f wait:2 shot:" + shot);
    ASSERT_EQ(r.status, 0);
    const std::size_t key = Find(r, Key("f"));
    const std::size_t panel = Find(r, Fill(1, 344, 638, 462), key);
    ASSERT_NE(panel, kNone);
    // The trace carries only the low four bits of a colour: 63 & 15 = 15.
    EXPECT_EQ(r.events[panel].Field(4), 15);  // colBackground 63 of scheme c
    EXPECT_EQ(Find(r, Kind("clear"), key), kNone) << "the page is drawn over the menu";
    ExpectTexts(r, panel, kColourPage, std::size(kColourPage), 31, 1, 8);
    test::Picture pic;
    ASSERT_TRUE(test::ReadPalettePng(shot, pic));
    std::remove(shot.c_str());
    // The panel's fill ends on row 462. The line on row 463 belongs to the menu underneath and
    // must still have the text colour 8 at both ends and in the middle.
    for (int x : {1, 320, 638}) EXPECT_EQ(pic.At(x, 463), 8) << x;
}

// The "?" in colCurrent and the "¿" in colValve3 of the scheme in force, each erased in the
// background colour before the next.
struct BlinkCase {
    const char* name;
    const char* keys;  // reach the scheme, then open the colour page again
    int question, inverted, background;
};

// The expected numbers are the low four bits of the scheme's colours. In s and w both signs share
// one colour, so only c, f and full can show that "?" and "¿" take theirs from different fields.
const BlinkCase kBlinkCases[] = {
    {"c", "", 4, 10, 15},
    {"s", "f s wait:1", 8, 8, 15},
    {"w", "f w wait:1", 15, 15, 0},
    {"f", "f f wait:1", 4, 10, 0},
    {"full", "f Enter wait:1", 4, 10, 7},
};

class ColourPageBlink : public ::testing::TestWithParam<BlinkCase> {};

TEST_P(ColourPageBlink, BlinksInTwoColoursOfTheScheme) {
    const BlinkCase& c = GetParam();
    auto r = RunShell(std::string(c.keys) + " f wait:2 x wait:2 shot:/dev/null");
    // The last "f" is the one that opens the page under test. In the case "f" the script holds
    // three: the first two open the page and choose the scheme, the third opens the page again.
    const std::size_t key = FindLast(r, Key("f"));
    const std::size_t answer = FindLast(r, Key("x"));
    ASSERT_NE(key, kNone);
    ASSERT_NE(answer, kNone);
    // Row 390, column 560 is the blinking cell. The page's own texts on row 390 start at columns
    // 30 and 470, so the position alone tells the two apart.
    std::vector<const TraceEvent*> blink;
    for (const TraceEvent* e : Between(r, key, answer, "gtext"))
        if (e->Field(0) == 390 && e->Field(1) == 560) blink.push_back(e);
    ASSERT_GE(blink.size(), 8u);
    // One blink period is four draws: "?" shown, "?" erased, "¿" shown, "¿" erased. Erasing means
    // drawing the same sign again in the background colour. The count starts at the key that
    // opened the page, so the phase is fixed: draw 5 has 5 % 4 = 1 and must be the "?" in the
    // background colour.
    const std::array<std::pair<const char*, int>, 4> cycle = {
        {{"?", c.question}, {"?", c.background}, {"¿", c.inverted}, {"¿", c.background}}};
    for (std::size_t i = 0; i < blink.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blink[i]->text, cycle[i % 4].first);
        EXPECT_EQ(blink[i]->Field(2), cycle[i % 4].second);
        EXPECT_EQ(blink[i]->Field(3), 31);
        EXPECT_EQ(blink[i]->Field(4), 0);
    }
}

// The case's name becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once per suite, which new table rows have to respect.
INSTANTIATE_TEST_SUITE_P(Schemes, ColourPageBlink, ::testing::ValuesIn(kBlinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The key chooses the scheme; any other key keeps the one in force. The runs start from
// scheme w, so that choosing c is seen too.
struct ChoiceCase {
    const char* name;
    const char* token;
    const char* echo;
    Scheme result;
};

// Letters count in lower case only: "S" is echoed like "s" but leaves scheme w in force. Enter is
// echoed as "♪", the sign that stands for code 13 on this screen.
const ChoiceCase kChoiceCases[] = {
    {"s", "s", "s", Scheme::S},
    {"w", "w", "w", Scheme::W},
    {"f", "f", "f", Scheme::F},
    {"c", "c", "c", Scheme::C},
    {"b", "b", "b", Scheme::B},
    {"enter", "Enter", "♪", Scheme::Full},
    {"upper_case_S", "S", "S", Scheme::W},
    {"other", "x", "x", Scheme::W},
};

class ColourChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ColourChoice, AppliesTheSchemeAndReturnsToTheMenuDrawnInIt) {
    const ChoiceCase& c = GetParam();
    const std::string shot = test::TempPath(".png");
    auto r = RunShell(std::string("f w wait:1 f wait:1 ") + c.token + " wait:2 shot:" + shot);
    ASSERT_EQ(r.status, 0);
    // The tokens "f" and "w" already occur in the part of the script that reaches scheme w, so the
    // answer under test is the last event with this key, not the first.
    const std::size_t key = FindLast(r, Key(c.token));
    ASSERT_NE(key, kNone);
    ASSERT_NE(Find(r, Kind("shot"), key), kNone);
    // The enum value serves as the index, so the order of Scheme and the order of kSchemes must
    // agree.
    const Colours& want = kSchemes[static_cast<int>(c.result)];

    // The echo in cell (27, 73) in the menu's prompt colour of scheme w.
    const std::size_t echo = Find(r, Print(27, 73), key);
    // From here each search starts at the event found before it: echo, panel fill, clearing, first
    // text. Finding all of them therefore also proves their order. The echo still has scheme w's
    // prompt colour, while the fill after it already has the new background, so the scheme changes
    // between the two.
    ASSERT_NE(echo, kNone);
    EXPECT_EQ(r.events[echo].text, c.echo);
    EXPECT_EQ(r.events[echo].Field(2), 15);
    // The panel cleared in the new background, then the menu drawn afresh in the new scheme.
    const std::size_t panel = Find(r, Fill(1, 344, 638, 462), echo);
    ASSERT_NE(panel, kNone);
    EXPECT_EQ(r.events[panel].Field(4), want.colBackground & 15);
    const std::size_t clear = Find(r, Kind("clear"), panel);
    ASSERT_NE(clear, kNone);
    const std::size_t title = Find(r, Kind("gtext"), clear);
    ASSERT_NE(title, kNone);
    EXPECT_EQ(r.events[title].Field(2), want.colText & 15);

    const GlobalState& g = r.program->g;
    // schemeKey keeps the key that was pressed even when it selects nothing: after "x" it is "x"
    // while the colours stay those of scheme w. It cannot be used to tell which scheme is in
    // force. Enter is stored as the carriage return character, not as the script's token.
    EXPECT_EQ(g.schemeKey, c.token == std::string("Enter") ? "\r" : c.token);
    // The state holds the full colour values of the scheme table, so these comparisons are made
    // without the & 15 that the trace fields above need.
    EXPECT_EQ(g.colText, want.colText);
    EXPECT_EQ(g.colBackground, want.colBackground);
    EXPECT_EQ(g.colBar, want.colBar);
    EXPECT_EQ(g.colPrompt, want.colPrompt);
    EXPECT_EQ(g.colCurrent, want.colCurrent);
    test::Picture pic;
    ASSERT_TRUE(test::ReadPalettePng(shot, pic));
    std::remove(shot.c_str());
    // Palette entry 0 decides how attribute 0 looks in the picture. It has to follow the full
    // background value of the chosen scheme, otherwise the menu would be drawn in new colours on
    // the old background.
    EXPECT_EQ(pic.palette.at(0),
              (std::array<std::uint8_t, 3>{Canvas::BackgroundRgb(want.colBackground).r,
                                           Canvas::BackgroundRgb(want.colBackground).g,
                                           Canvas::BackgroundRgb(want.colBackground).b}));
}

INSTANTIATE_TEST_SUITE_P(Keys, ColourChoice, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ help pages

constexpr Item kProgramNotes[] = {
    {345, 5,
     "* Das Programm stellt die Vorgänge bei ungesteuerten und gesteuerten Stromrichterschaltungen "
     "dar."},
    {356, 5,
     "  Sie können die Zündwinkel interaktiv verändern. Die jeweiligen Mittelwerte Udi und Udeff "
     "werden"},
    {367, 5, "  ausgerechnet und eingezeichnet. Die Schaltungen werden erklärt."},
    {378, 5,
     "* Das Programm stellt auch die Vorgänge bei den Drehstrom-Gleichrichterschaltungen "
     "anschaulich dar."},
    {389, 5, "  Sie können für jeden Steuerwinkel die gerade durchgesteuerten Ventile ablesen."},
    {400, 5, "  Die Schaltungen lassen sich auch für jeden Zeitpunkt simulieren. "},
};

// The printing page mixes three colours, so each text carries its own here instead of sharing one
// as in ExpectTexts.
struct PrintingLine {
    Item item;
    int colour;  // in scheme c: colText 8, colVoltage 9, colPrompt 6
};

// The order is the order of drawing, not of reading, because the test compares by index. For rows
// 393 to 413 the left column comes first, then the three arrows at column 338, then the three
// notes at column 433.
constexpr PrintingLine kPrintingNotes[] = {
    {{343, 5,
      "Die Auflösung des Programms ist VGA (640*480 Pixel).  Ausdrucken einer Bildschirmseite: Im "
      "Fenster mit der 'Druck'-Taste"},
     8},
    {{353, 5,
      "oder mit 'ALT' + 'G' die Bildschirmseite als Bild speichern, im Browser mit dem Knopf "
      "'Bild' unter der Seite. Das Bild"},
     8},
    {{363, 5,
      "dann mit einem Grafikprogramm öffnen, bearbeiten und ausdrucken oder in ein Arbeitsblatt "
      "einfügen."},
     8},
    {{373, 5, "Bildschirmseiten für den Druck speichern, dazu:"}, 8},
    {{383, 5,
      "1.  Im Hauptmenü mit 'f' die Farbauswahl öffnen und 's' (schwarz auf weiß) oder 'c' (farbig "
      "auf weiß) wählen."},
     8},
    {{393, 5, "2. Die gewünschte Seite aufrufen und einstellen (Zündwinkel,"}, 8},
    {{403, 5, "   Lösungen mit F9, Simulation), dann das Bild speichern:"}, 8},
    {{413, 5, "   im Fenster mit einer der Tasten, im Browser mit dem Knopf"}, 8},
    {{393, 338, "=>  'Druck'"}, 9},
    {{403, 338, "=>  'ALT' + 'G'"}, 9},
    {{413, 338, "=>  'Bild'"}, 9},
    {{393, 433, "<=  Taste im Fenster"}, 6},
    {{403, 433, "<=  Taste im Fenster (z.B. am Notebook)"}, 6},
    {{413, 433, "<=  Knopf unter der Seite im Browser"}, 6},
    {{423, 5,
      "3. Eine kleine Tonfolge bestätigt den Vorgang. Das Bild erscheint als "
      "stromrichter-JJJJMMTT-HHMMSS.png im Arbeitsordner,"},
     8},
    {{433, 5,
      "   nie über ein vorhandenes Bild; im Browser wird es unter demselben Namen "
      "heruntergeladen."},
     8},
    {{443, 5,
      "4. Bilder ohne Fenster: stromrichter --headless --script DATEI schreibt jedes Bild, das ein "
      "'shot:' im Tastenskript verlangt."},
     8},
    {{453, 5,
      "Achtung: Die Bilder haben die Farben des gewählten Schemas: für den Druck vorher 's' oder "
      "'c' wählen."},
     6},
};

constexpr const char* kContinue = "-> Weiter mit beliebiger Taste !";

// What both help pages share once their texts are drawn: the status prompt, the wait for a
// key without any blinking, then the panel cleared and the bar restored, and the menu
// prompt blinking on without the menu being drawn again.
void ExpectHelpPageCycle(const RunResult& r, const char* trapKey, int prompt, int background,
                         int bar) {
    // Expects a script that opens the page with `trapKey`, closes it with "x" and takes a shot
    // later. These three events bound the two phases checked below: the page waiting, and the menu
    // afterwards.
    const std::size_t open = Find(r, Key(trapKey));
    const std::size_t close = Find(r, Key("x"), open);
    const std::size_t shotAt = Find(r, Kind("shot"), close);
    ASSERT_NE(open, kNone);
    ASSERT_NE(close, kNone);
    ASSERT_NE(shotAt, kNone);
    const std::size_t status = Find(r, Gtext(466, 5, kContinue), open);
    ASSERT_LT(status, close);
    EXPECT_EQ(r.events[status].Field(2), prompt);
    EXPECT_EQ(r.events[status].Field(3), 31);
    EXPECT_EQ(r.events[status].Field(4), 0);
    // The menu's prompt is written with "print", the page's texts with "gtext". No print between
    // opening and closing therefore means that the menu's blinking stands still.
    EXPECT_TRUE(Between(r, open, close, "print").empty()) << "the menu blinks while the page waits";

    // Exactly two fills undo the page. The first clears the panel, the second the left part of the
    // status bar where the prompt at column 5 stood. It stops at column 200, so the program label
    // that the menu draws from column 222 on is not touched.
    const auto after = Between(r, close, shotAt, "fill");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_TRUE(Fill(1, 342, 638, 462)(*after[0]));
    EXPECT_EQ(after[0]->Field(4), background);
    EXPECT_TRUE(Fill(1, 464, 200, 478)(*after[1]));
    EXPECT_EQ(after[1]->Field(4), bar);
    EXPECT_TRUE(Between(r, open, shotAt, "clear").empty()) << "the menu is drawn again";
    const auto prompts = Between(r, close, shotAt, "print");
    ASSERT_GE(prompts.size(), 4u);
    for (const TraceEvent* e : prompts) {
        EXPECT_TRUE(Print(13, 55)(*e));
        // The menu echoes a key in this same cell. If the "x" that closes the page were passed on,
        // it would appear here as a third text between the two signs.
        EXPECT_TRUE(e->text == "?" || e->text == "¿") << e->text << ": the key reached the menu";
    }
}

struct NotesCase {
    const char* name;
    const char* keys;  // reach the scheme
    int text, panel, prompt, background, bar;
};

// The "full" row tells the colours apart best: the page opens on a panel of colour 3, closing
// refills it with the background 7, and the bar gets 1. In c and w, panel, background and bar
// coincide, so a mix-up of the three would not show there.
const NotesCase kNotesCases[] = {
    {"c_panel_white_like_background", "", 8, 15, 6, 15, 15},
    {"full_panel_cyan", "f Enter wait:1", 15, 3, 14, 7, 1},
    {"w", "f w wait:1", 15, 0, 15, 0, 0},
};

class ProgramNotes : public ::testing::TestWithParam<NotesCase> {};

TEST_P(ProgramNotes, SixLinesOnThePanelThenTheEmptyPanelUnderTheBlinkingPrompt) {
    const NotesCase& c = GetParam();
    const std::string shot = test::TempPath(".png");
    auto r = RunShell(std::string(c.keys) + " F1 wait:2 x wait:2 shot:" + shot);
    ASSERT_EQ(r.status, 0);
    const std::size_t open = Find(r, Key("F1"));
    ASSERT_NE(open, kNone);
    const std::size_t panel = Find(r, Kind("fill"), open);
    ASSERT_NE(panel, kNone);
    EXPECT_TRUE(Fill(1, 344, 638, 462)(r.events[panel]));
    EXPECT_EQ(r.events[panel].Field(4), c.panel);
    ExpectTexts(r, panel, kProgramNotes, std::size(kProgramNotes), 35, 1, c.text);
    ExpectHelpPageCycle(r, "F1", c.prompt, c.background, c.bar);

    // The shot comes after the page was closed, so leftovers of the six lines or of the status
    // prompt would be found here as pixels that differ from the fill.
    test::Picture pic;
    ASSERT_TRUE(test::ReadPalettePng(shot, pic));
    std::remove(shot.c_str());
    // Panel and the bar's left part hold nothing but their fills.
    for (int y = 342; y <= 462; ++y)
        for (int x = 1; x <= 638; ++x) ASSERT_EQ(pic.At(x, y), c.background) << x << "," << y;
    for (int y = 464; y <= 478; ++y)
        for (int x = 1; x <= 200; ++x) ASSERT_EQ(pic.At(x, y), c.bar) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Schemes, ProgramNotes, ::testing::ValuesIn(kNotesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintingNotes, EighteenTextsInFont32ThenTheEmptyPanel) {
    auto r = RunShell("F2 wait:2 x wait:2 shot:/dev/null");
    ASSERT_EQ(r.status, 0);
    const std::size_t open = Find(r, Key("F2"));
    ASSERT_NE(open, kNone);
    const std::size_t panel = Find(r, Kind("fill"), open);
    ASSERT_NE(panel, kNone);
    // This fill starts on row 342, not on 344 as for the program notes, because the first text of
    // this page already begins on row 343.
    EXPECT_TRUE(Fill(1, 342, 638, 462)(r.events[panel]));
    EXPECT_EQ(r.events[panel].Field(4), 15);
    const auto texts = Between(r, panel, r.events.size(), "gtext");
    ASSERT_GE(texts.size(), std::size(kPrintingNotes));
    for (std::size_t i = 0; i < std::size(kPrintingNotes); ++i) {
        const Item& it = kPrintingNotes[i].item;
        SCOPED_TRACE(it.text);
        EXPECT_EQ(texts[i]->text, it.text);
        EXPECT_EQ(texts[i]->Field(0), it.y);
        EXPECT_EQ(texts[i]->Field(1), it.x);
        EXPECT_EQ(texts[i]->Field(2), kPrintingNotes[i].colour);
        EXPECT_EQ(texts[i]->Field(3), 32);
        EXPECT_EQ(texts[i]->Field(4), 0);
    }
    ExpectHelpPageCycle(r, "F2", 6, 15, 15);
}

// While a help page waits, F1 and F2 stay menu traps: they do not close it.
TEST(HelpPages, TrapKeysDoNotCloseAnOpenPage) {
    // The page is opened by the first F1; the second F1 and the F2 arrive while it waits, and no
    // ordinary key follows.
    auto r = RunShell("F1 wait:1 F1 wait:1 F2 wait:1 shot:/dev/null");
    const std::size_t open = Find(r, Key("F1"));
    ASSERT_NE(open, kNone);
    // This is the fill that takes away the status prompt when a help page closes. Its absence
    // shows that the page is still open.
    EXPECT_EQ(Find(r, Fill(1, 464, 200, 478), open), kNone);
}

// ------------------------------------------------------------------ exit question

constexpr std::vector<Tone> QuestionMelody() {
    return {{698, 3}, {440, 3}, {1046, 5}};
}
constexpr std::vector<Tone> FarewellMelody() {
    // The question's first values in reverse order; the longer last value, 5, stays at the end in
    // both melodies.
    return {{1046, 3}, {440, 3}, {698, 5}};
}

struct ExitCase {
    const char* name;
    const char* answer;
    bool farewell;  // the falling melody before the end
    bool backToMenu;
};

// Three outcomes: j, J and Enter end with the melody, n and N return to the menu, and anything
// else ends without a sound. A mistyped key thus leaves the program; only n or N keeps it running.
const ExitCase kExitCases[] = {
    {"enter_counts_as_j", "Enter", true, false}, {"j", "j", true, false},
    {"upper_case_J", "J", true, false},          {"n", "n", false, true},
    {"upper_case_N", "N", false, true},          {"other_key_ends_silently", "x", false, false},
    {"digit_ends_silently", "1", false, false},
};

class ExitQuestion : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitQuestion, AsksWithAMelodyAndActsOnTheAnswer) {
    const ExitCase& c = GetParam();
    auto r = RunShell(std::string("Enter wait:2 ") + c.answer + " wait:2 shot:/dev/null");
    // A program that ends leaves the script's shot undone: status 1.
    ASSERT_EQ(r.status, c.backToMenu ? 0 : 1);
    const std::size_t ask = Find(r, Key("Enter"));
    ASSERT_NE(ask, kNone);
    // The search starts one past `ask` because in the Enter case question and answer are the same
    // key; from `ask` itself it would find the opening key again.
    const std::size_t answer = Find(r, Key(c.answer), ask + 1);
    ASSERT_NE(answer, kNone);

    // The melody comes first, then the question over the menu screen.
    const std::size_t question = Find(
        r, Gtext(440, 50, "=>    Wollen Sie das Programm wirklich verlassen  j oder      / n  ? "),
        ask);
    ASSERT_NE(question, kNone);
    // The tones are taken only up to the question's text, so the whole melody must lie before it.
    EXPECT_EQ(TonesBetween(r, ask, question), QuestionMelody());
    EXPECT_TRUE(Between(r, ask, answer, "clear").empty());
    const Item question_and_sign[] = {
        {440, 50, "=>    Wollen Sie das Programm wirklich verlassen  j oder      / n  ? "},
        {443, 425, "•"},
        {440, 429, "─"},
        {439, 435, "┘"},
    };
    ExpectTexts(r, question, question_and_sign, 4, 31, 1, 4);  // colCurrent of scheme c

    std::vector<const TraceEvent*> blink;
    // The question's own texts on row 440 start at columns 50 and 429, so column 560 singles out
    // the blinking sign.
    for (const TraceEvent* e : Between(r, question, answer, "gtext"))
        if (e->Field(0) == 440 && e->Field(1) == 560) blink.push_back(e);
    ASSERT_GE(blink.size(), 4u);
    // Unlike on the colour page, both signs have the same colour here, 4 in scheme c, and both are
    // erased with the background 15.
    const std::array<std::pair<const char*, int>, 4> cycle = {
        {{"?", 4}, {"?", 15}, {"¿", 4}, {"¿", 15}}};
    for (std::size_t i = 0; i < blink.size(); ++i) {
        EXPECT_EQ(blink[i]->text, cycle[i % 4].first) << i;
        EXPECT_EQ(blink[i]->Field(2), cycle[i % 4].second) << i;
        EXPECT_EQ(blink[i]->Field(4), 0) << i;
    }

    const auto after = TonesBetween(r, answer, r.events.size());
    EXPECT_EQ(after, c.farewell ? FarewellMelody() : std::vector<Tone>{});
    const bool shotTaken = Find(r, Kind("shot"), answer) != kNone;
    const bool redrawn = Find(r, Kind("clear"), answer) != kNone;
    EXPECT_EQ(shotTaken, c.backToMenu) << "the program ends only when the answer says so";
    EXPECT_EQ(redrawn, c.backToMenu);
    if (!c.backToMenu) {
        // After the answer only the blink finishes its passes (the key is read at the start
        // of the next one); then the program has ended.
        const auto late = Between(r, answer, r.events.size(), "gtext");
        EXPECT_LE(late.size(), 5u);
        for (const TraceEvent* e : late) EXPECT_TRUE(e->Field(0) == 440 && e->Field(1) == 560);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ExitQuestion, ::testing::ValuesIn(kExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ F12 label action

// A page with key help in its status bar calls the F12 action directly.
TEST(ShowLabelAndWait, ShowsTheLabelPlaysFourTonesAndLeavesTheKeyInTheBuffer) {
    Program p;
    ASSERT_TRUE(p.text.InitGraphicsKit(kGraphicsBufferBytes));
    ASSERT_TRUE(p.text.LoadProgramFonts());
    KeyScript script;
    // The key that ends the wait, and a later one so that the run goes on afterwards.
    ASSERT_TRUE(ParseKeyScript("wait:1 q wait:30 z", script, nullptr));
    // The program owns the platform while Attach gets a plain pointer to it, so the platform must
    // exist before the call below.
    p.platform = std::make_unique<HeadlessPlatform>();
    Trace trace;
    const std::string tracePath = test::TempPath(".trace");
    ASSERT_TRUE(trace.Open(tracePath, nullptr));
    p.rt.Attach(p.platform.get(), std::move(script));
    p.rt.SetTrace(&trace);
    p.canvas.SetCellFont(&CellFontImages());
    p.canvas.OpenCanvas();
    // In this scheme the bar is 1 and the background 7, so the erased part of the bar can be told
    // from the rest. In scheme c both are 15 and the checks at the end would prove nothing.
    p.g.ApplySchemeFull();  // bar (blue) and background (grey) differ
    p.canvas.SetColours(p.g.colText, p.g.colBackground);
    p.canvas.FillBox(0, 463, 639, 479, p.g.colBar);
    p.GTEXT(466, 5, p.g.colKeyHelp, 31, 1, "F12 = Programm"_cp);

    Shell(p).ShowLabelAndWait();
    // Exactly one key is waiting: the "q" ended the wait without being taken out, and the "z" has
    // not come yet. The page that called the action can therefore still read the key and act on
    // it.
    EXPECT_EQ(p.rt.BufferedKeys(), 1u);
    EXPECT_EQ(p.rt.ReadKey(), "q");
    // The trace is closed before it is parsed, so that its last events are in the file.
    trace.Close();
    // Only the events are filled in here. The trace queries need no more, but status and program
    // of this result say nothing about the run.
    RunResult r;
    r.events = test::ParseTrace(tracePath);
    std::remove(tracePath.c_str());

    // The erased part ends at column 553, just before the version stamp, which the menu writes
    // from column 555 on.
    const std::size_t erase = Find(r, Fill(1, 464, 553, 478));
    ASSERT_NE(erase, kNone);
    EXPECT_EQ(r.events[erase].Field(4), 7);
    const std::size_t label = Find(r, Gtext(466, 222, "ein »wellenkunde♪« -Programm"), erase);
    ASSERT_NE(label, kNone);
    EXPECT_EQ(r.events[label].Field(2), 15);
    EXPECT_EQ(r.events[label].Field(3), 31);
    EXPECT_EQ(r.events[label].Field(4), 1);
    const std::size_t key = Find(r, Key("q"));
    ASSERT_NE(key, kNone) << "returned before the key came";
    EXPECT_EQ(TonesBetween(r, label, key),
              (std::vector<Tone>{{523, 5}, {784, 5}, {523, 5}, {659, 5}}));
    // The version stamp's part of the bar keeps its colour; the key help is gone.
    EXPECT_EQ(p.canvas.At(600, 470), 1);
    for (int y = 464; y <= 478; ++y)
        for (int x = 1; x <= 200; ++x) ASSERT_EQ(p.canvas.At(x, y), 7) << x << "," << y;
}

// Every page tells the display that it is shown, once it is: the menu (again after each
// page over it), the help pages, the colour page, the exit question, each chapter with its
// load, following F5.
TEST(PagesShown, EveryPageAndEveryLoadIsNamedWhenItComes) {
    using Kind = Program::PageShown::Kind;
    std::vector<std::string> said;
    const auto name = [](const Program::PageShown& page) {
        // The names are picked by the enum's value and must stand in its order. Key and load are
        // appended for a chapter only, which gives "chapter 4, load 1", for example.
        constexpr std::array<const char*, 6> kKinds = {"menu",    "notes", "printing",
                                                       "colours", "exit?", "chapter "};
        std::string n = kKinds[static_cast<std::size_t>(page.kind)];
        if (page.kind == Kind::Chapter)
            n += std::string(page.chapterKey) + ", load " + std::to_string(page.load);
        return n;
    };
    const RunResult r = test::RunScriptWith(
        "F1 wait:1 x wait:1 F2 wait:1 x wait:1 f wait:1 w wait:1.5 "
        "4 wait:3 F5 wait:1 F5 wait:1 F5 wait:1 x wait:1 x wait:1 "
        "2 wait:2 F5 wait:1 x wait:1 x wait:1 1 wait:2 x wait:1 x wait:1 "
        "Enter wait:1 n wait:1",
        [&](Program& p) {
            // Without registered chapters the digits would select nothing and only redraw the
            // menu.
            RegisterChapters(p);
            p.pageShown = [&](const Program::PageShown& page) {
                // Repeated reports of the same page are folded into one, so a menu drawn twice in
                // a row counts once. The list therefore checks the sequence of pages, not the
                // number of reports.
                if (said.empty() || said.back() != name(page)) said.push_back(name(page));
            };
        });
    ASSERT_EQ(r.status, 0);
    // F5 steps through a chapter's loads and wraps around: three presses in chapter 4 lead from
    // load 0 over 1 and 2 back to 0. Between two pages the menu is reported again each time, also
    // after the help pages, which close without redrawing it.
    EXPECT_EQ(said, (std::vector<std::string>{
                        "menu", "notes", "menu", "printing", "menu", "colours", "menu",
                        "chapter 4, load 0", "chapter 4, load 1", "chapter 4, load 2",
                        "chapter 4, load 0", "menu", "chapter 2, load 0", "chapter 2, load 1",
                        "menu", "chapter 1, load 0", "menu", "exit?", "menu"}));
}

}  // namespace
}  // namespace sr::shelltest
