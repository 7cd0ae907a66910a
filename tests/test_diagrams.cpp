// The diagram toolkit: number formats, chapter frame and end, time diagrams, symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/chapter_table.h"
#include "base/cp437.h"
#include "diagrams/chapter_page.h"
#include "diagrams/circuit_symbols.h"
#include "diagrams/controlled_page.h"
#include "diagrams/key_help.h"
#include "diagrams/load_choice.h"
#include "diagrams/page_text.h"
#include "diagrams/three_phase.h"
#include "diagrams/time_plot.h"
#include "platform/trace.h"
#include "tests/support/headless_run.h"
#include "tests/support/key_presses.h"
#include "tests/support/time_axis_shown.h"
#include "tests/support/trace_queries.h"

namespace sr {
namespace {

using test::TraceEvent;

// A fresh program context with fonts, cell font, an open canvas and a trace, without a
// platform: the toolkit's statements draw directly.
class Toolkit : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = test::TempPath(".trace");
        ASSERT_TRUE(trace_.Open(path_, nullptr));
        ASSERT_TRUE(p_.text.InitGraphicsKit(kGraphicsBufferBytes));
        ASSERT_TRUE(p_.text.LoadProgramFonts());
        p_.canvas.SetCellFont(&CellFontImages());
        p_.rt.SetTrace(&trace_);
        p_.canvas.OpenCanvas();
        p_.g.versionStamp =
            "\x0E"
            "kowa 03/06";
    }
    void TearDown() override { std::remove(path_.c_str()); }
    std::vector<TraceEvent> Events() {
        trace_.Close();
        return test::ParseTrace(path_);
    }
    int At(int x, int y) const { return p_.canvas.At(x, y); }

    Program p_;
    ChapterPage page_{p_};
    TimePlot plot_{p_};
    ControlledPage controlled_{p_};
    CircuitSymbols symbols_{p_};
    PageText text_{p_};
    Trace trace_;
    std::string path_;
};

TEST(NumberFormats, MeanValuesAndWholeNumbersOfThePages) {
    struct Case {
        double value;
        const char* mean;
        const char* whole;
    };
    const Case cases[] = {
        {1.0 / 3.1415927, "0.318", "  0"},
        {0.5, "0.500", "  1"},  // rounded half away from zero
        {0.4927, "0.493", "  0"},
        {0.29698, "0.297", "  0"},
        {0.70711, "0.707", "  1"},
        {0.63662, "0.637", "  1"},
        {0.0, "0.000", "  0"},
        {-1e-9, "0.000", "  0"},
        {30.0, "30.000", " 30"},
        {150.0, "150.000", "150"},
        {179.6, "179.600", "180"},
        {6.0, "6.000", "  6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatMean(c.value), c.mean) << c.value;
        EXPECT_EQ(FormatWhole(c.value), c.whole) << c.value;
    }
}

// The figures the pages compose take the decimal sign of the language in force: a comma in
// German, a point in English; the words around them are the language's too.
TEST(NumberFormats, ComposedFiguresTakeTheLanguagesDecimalSign) {
    const Catalogue& de = German();
    const Catalogue& en = *LanguageOf("en");
    struct Case {
        std::string got;
        const char* want;  // UTF-8
    };
    const Case cases[] = {
        {CounterVoltageText(Load::Machine(-0.5f), de), "E=-0,5∙Udi"},
        {CounterVoltageText(Load::Machine(-0.5f), en), "E=-0.5∙Udi"},
        {CounterVoltageText(Load::Machine(0.9f), en), "E=0.9∙Udi"},
        {CounterVoltageText(Load::Machine(-1.0f), de), "E=-1,0∙Udi"},
        {CurrentLabel(Load::ImpressedCurrent, 100, 5, de), "Id = 100A konstant (5A/Pkt.)"},
        {CurrentLabel(Load::ImpressedCurrent, 100, 5, en), "Id = 100A constant (5A/px)"},
        {CurrentLabel(Load::Machine(0.2f), 67, 5, en), "Id = 67A (5A/px)"},
        {FormatTenths(-2.74, de[TextKey::decimal_sign]), "-2,7"},
        {FormatTenths(-2.74, en[TextKey::decimal_sign]), "-2.7"},
        {FormatTenths(12.0, en[TextKey::decimal_sign]), "12.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(cp437::ToUtf8(c.got), c.want);
}

// Every language pads each chapter title to the width of the German one, so that the one
// column of the chapter table centres the title in every language.
TEST(ChapterTitles, EveryLanguageIsAsWideAsTheGerman) {
    Canvas canvas;
    TextKit text{canvas};
    std::string error;
    ASSERT_TRUE(text.LoadProgramFonts(&error)) << error;
    Program p;
    RegisterChapters(p);
    for (const Catalogue* language : Languages()) {
        for (const Program::Chapter& chapter : p.chapters) {
            std::vector<PageString> titles = {chapter.title};
            for (const auto& t : chapter.loadTitles)
                if (!t.text.empty()) titles.push_back(t.text);
            for (const PageString& title : titles) {
                const int german = text.TextWidth(31, 1, title.In(German()));
                const int own = text.TextWidth(31, 1, title.In(*language));
                EXPECT_NEAR(own, german, 3)
                    << language->code << ": \"" << cp437::ToUtf8(title.In(*language)) << "\"";
            }
        }
    }
}

// The frame shows the title of the chapter shown, from the program's chapter table, and
// none on a frame drawn without a chapter.
TEST_F(Toolkit, ChapterTitleFromTheChapterTable) {
    struct Case {
        const char* key;
        int column;
        std::size_t length;
    };
    const Case cases[] = {{"1", 40, 83}, {"2", 50, 83}, {"3", 40, 87},
                          {"4", 40, 86}, {"5", 40, 85}, {"6", 40, 85}};
    RegisterChapters(p_);
    ASSERT_EQ(p_.chapters.size(), 6u);
    for (const Case& c : cases) {
        p_.shown = nullptr;
        for (const Program::Chapter& chapter : p_.chapters)
            if (chapter.key == c.key) p_.shown = &chapter;
        ASSERT_NE(p_.shown, nullptr) << c.key;
        page_.DrawChapterFrame();
    }
    p_.shown = nullptr;
    page_.DrawChapterFrame();
    const std::vector<TraceEvent> events = Events();
    std::vector<const TraceEvent*> titles, stamps;
    for (const auto& e : events) {
        if (e.kind != "gtext") continue;
        if (e.Field(0) == 2) titles.push_back(&e);
        if (e.Field(0) == 466 && e.Field(1) == 555) stamps.push_back(&e);
    }
    ASSERT_EQ(titles.size(), 6u);  // none without a chapter
    EXPECT_EQ(stamps.size(), 7u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(titles[i]->Field(1), cases[i].column);
        EXPECT_EQ(titles[i]->Field(3), 31);
        std::string bytes;
        ASSERT_TRUE(cp437::FromUtf8(titles[i]->text, bytes)) << "[" << titles[i]->text << "]";
        EXPECT_EQ(bytes.size(), cases[i].length) << titles[i]->text;
        EXPECT_EQ(bytes.substr(0, 5), ">>>>>");
        EXPECT_EQ(bytes.substr(bytes.size() - 6), "<<<<< ");
    }
    // Frame and rules in colText; the bars' interior in the background.
    for (auto [x, y] : {std::pair{0, 0}, {639, 479}, {320, 16}, {320, 463}, {0, 240}, {639, 240}})
        EXPECT_EQ(At(x, y), p_.g.colText & 15) << x << "," << y;
}

TEST_F(Toolkit, ChapterFrameWithoutTitleWithoutAChapter) {
    page_.DrawChapterFrame();
    int ink = 0;
    for (int y = 1; y <= 15; ++y)
        for (int x = 1; x <= 638; ++x) ink += At(x, y) != (p_.g.colBackground & 15);
    EXPECT_EQ(ink, 0);
    int stamp = 0;
    for (int y = 466; y <= 478; ++y)
        for (int x = 555; x <= 638; ++x) stamp += At(x, y) == (p_.g.colText & 15);
    EXPECT_GT(stamp, 20);
}

TEST_F(Toolkit, UpperDiagramGridStopsAtTheZeroLineAndTicksEndAt182) {
    plot_.DrawUpperTimeDiagram();
    const int axis = p_.g.colAxis & 15;
    for (int y = 20; y <= 110; ++y) EXPECT_EQ(At(40, y) == axis, y % 2 == 0 || y >= 108) << y;
    for (int y = 113; y <= 184; ++y) EXPECT_NE(At(40, y), axis) << y;
    for (int y = 20; y <= 190; ++y)
        EXPECT_EQ(At(18, y) == axis, y >= 22 && y <= 182 && (y - 22) % 8 == 0) << y;
    EXPECT_EQ(At(20, 184), axis);
    EXPECT_NE(At(20, 185), axis);
    EXPECT_EQ(At(450, 110), axis);  // the zero line runs on past 630° (column 440)
    EXPECT_NE(At(451, 110), axis);
    for (int x = 20; x <= 450; ++x) EXPECT_EQ(At(x, 108) == axis, x % 20 == 0 && x <= 440) << x;
}

TEST_F(Toolkit, LowerDiagramRunsThroughThePulseStripAndClearsOnlyItsBoxes) {
    p_.canvas.FillBox(0, 0, 639, 479, 5);  // stale drawing everywhere
    plot_.DrawLowerTimeDiagram();
    const int axis = p_.g.colAxis & 15, bg = p_.g.colBackground & 15;
    for (int y = 220; y <= 413; ++y)
        // Drawn from row 411 upwards: the dots stand on the odd rows.
        EXPECT_EQ(At(40, y) == axis, y % 2 == 1 || (y >= 308 && y <= 312) || y >= 409) << y;
    for (int y = 216; y <= 400; ++y)
        EXPECT_EQ(At(18, y) == axis, y >= 222 && y <= 382 && (y - 222) % 8 == 0) << y;
    // Pulse strip: base line, ticks down to 413, its axis from 391.
    EXPECT_EQ(At(450, 411), axis);
    EXPECT_EQ(At(60, 413), axis);
    EXPECT_EQ(At(20, 391), axis);
    EXPECT_EQ(At(20, 388), bg);
    // Cleared: the lower panel down to 412, the label band, the firing-angle number.
    for (auto [x, y] :
         {std::pair{1, 217}, {456, 412}, {459, 250}, {638, 315}, {580, 433}, {605, 445}})
        EXPECT_EQ(At(x, y), bg) << x << "," << y;
    // Left alone: formula boxes below, the rest of the right column, the bars.
    for (auto [x, y] : {std::pair{1, 413},
                        {456, 461},
                        {458, 250},
                        {459, 249},
                        {459, 316},
                        {579, 440},
                        {606, 440},
                        {580, 446},
                        {10, 216},
                        {300, 464}})
        EXPECT_EQ(At(x, y), 5) << x << "," << y;
}

TEST_F(Toolkit, ChapterEndClearsTheStatusBarOnlyToColumn553) {
    // F5 (swallowed by its reset trap) keeps the run going into the chapter-end step.
    test::RunResult r = test::RunScript("1 Enter F5");
    ASSERT_EQ(r.status, 0);
    const Program& p = *r.program;
    bool cleared = false;
    for (const auto* e : r.OfKind("fill"))
        if (e->Field(0) == 1 && e->Field(1) == 464 && e->Field(2) == 553 && e->Field(3) == 478)
            cleared = true;
    EXPECT_TRUE(cleared);
    int stamp = 0;
    for (int y = 466; y <= 478; ++y)
        for (int x = 555; x <= 638; ++x) stamp += p.canvas.At(x, y) == (p.g.colText & 15);
    EXPECT_GT(stamp, 20);  // the version stamp survives
}

TEST_F(Toolkit, DiodeAndThyristorAnchors) {
    p_.canvas.SetColours(3);
    symbols_.DrawDiodeRight({550, 120});
    EXPECT_EQ(p_.canvas.CurrentColour(), 3);
    for (int y = 114; y <= 126; ++y) {
        EXPECT_EQ(At(550, y), 3);  // cathode bar
        EXPECT_EQ(At(539, y), 3);  // anode side of the triangle
    }
    EXPECT_EQ(At(545, 114), 0);
    symbols_.DrawThyristorRight({530, 340});
    EXPECT_EQ(p_.canvas.CurrentColour(), p_.g.colAxis & 15);
    const int axis = p_.g.colAxis & 15;
    for (int y = 334; y <= 346; ++y) {
        EXPECT_EQ(At(530, y), axis);
        EXPECT_EQ(At(541, y), axis);
    }
    EXPECT_EQ(At(547, 346), axis);  // end of the gate lead
    EXPECT_EQ(At(547, 343), axis);
    p_.canvas.SetColours(2);
    symbols_.DrawDiodeUp({100, 100});
    symbols_.DrawGateLead({100, 100});
    EXPECT_EQ(At(94, 100), 2);
    EXPECT_EQ(At(106, 111), 2);
    EXPECT_EQ(At(107, 96), 2);
    EXPECT_EQ(p_.canvas.CurrentColour(), 2);
}

// A junction dot is a solid 3 x 3 block centred on its point, in the drawing colour, even where
// no wire runs through it; the pen stays at the centre. The star point of the three-phase
// windings has it centred on the star line.
TEST_F(Toolkit, JunctionDotIsASolidBlockOnItsPoint) {
    p_.canvas.SetColours(5);
    p_.canvas.DrawPathColour(5);
    symbols_.DrawJunctionDot({200, 100});
    EXPECT_EQ(p_.canvas.PenX(), 200);
    EXPECT_EQ(p_.canvas.PenY(), 100);
    for (int y = 97; y <= 103; ++y)
        for (int x = 197; x <= 203; ++x) {
            const bool inside = std::abs(x - 200) <= 1 && std::abs(y - 100) <= 1;
            EXPECT_EQ(At(x, y), inside ? 5 : 0) << x << "," << y;
        }
    p_.canvas.ClearCanvas();
    p_.g.colAxis = 7;
    p_.canvas.DrawPathColour(5);
    ThreePhase(p_).DrawStarWindings({300, 300});
    for (int x = 299; x <= 301; ++x) {
        EXPECT_EQ(At(x, 299), 5) << x;  // the dot around the star line at column 300
        EXPECT_EQ(At(x, 301), 5) << x;
    }
    EXPECT_EQ(At(298, 299), 0);
    EXPECT_EQ(At(298, 301), 0);
}

// An output level lies its value above the zero line at the diagram's scale, dotted from its
// first column to its last, and the call gives its row.
TEST_F(Toolkit, OutputLevelsStandTheirValueAboveTheZeroLine) {
    p_.g.colVoltage = 12;
    for (const TimeDiagram& d : {kLowerTimeDiagram, kLowerTimeDiagram.Scaled(270, 0.5f)}) {
        p_.canvas.ClearCanvas();
        const float row = plot_.DrawOutputLevel(d, {40, 20, 120});
        EXPECT_EQ(row, d.zeroRow - 40 * d.scale);
        const int y = RoundHalfEven(row);
        int set = 0;
        for (int x = 0; x < 640; ++x) {
            set += At(x, y) == 12;
            EXPECT_EQ(At(x, y - 1), 0);
            EXPECT_EQ(At(x, y + 1), 0);
        }
        EXPECT_EQ(At(20, y), 12);
        EXPECT_EQ(At(21, y), 0);
        EXPECT_EQ(At(120, y), 12);
        EXPECT_EQ(At(122, y), 0);
        EXPECT_EQ(set, 51);  // every second column of 20..120
    }
}

// The six-pulse bridge's levels are its output's crest and mean, within the row rounding.
TEST(OutputLevels, TheBridgeLevelsAreTheCrestAndTheMeanOfItsOutput) {
    float crest = 0, sum = 0;
    int n = 0;
    for (float t = 0; t < 360; t += 0.25f, ++n) {
        const float u = OutputAt(kB6Circuit, t, 0, 3.1415927f);
        crest = std::max(crest, u);
        sum += u;
    }
    EXPECT_NEAR(kB6OutputLevels[0].value, crest, 0.5f);
    EXPECT_NEAR(kB6OutputLevels[1].value, sum / static_cast<float>(n), 0.5f);
}

TEST_F(Toolkit, LoadCircuitFillsTheWindingButNotTheResistor) {
    p_.canvas.DrawPath("BM475,200");
    symbols_.DrawLoadCircuit({465, 120});
    const int axis = p_.g.colAxis & 15;
    EXPECT_EQ(At(477, 180), axis);  // inside the winding 469..481 x 135..185
    EXPECT_EQ(At(470, 140), axis);
    EXPECT_EQ(At(618, 160), 0);  // inside the resistor 612..624 x 140..180
    EXPECT_EQ(At(612, 160), axis);
    EXPECT_EQ(At(550, 120), axis);                  // upper wire
    EXPECT_EQ(At(550, 200), axis);                  // lower wire
    EXPECT_EQ(At(490, 195), p_.g.colVoltage & 15);  // tip of the U1 arrow
    EXPECT_EQ(At(603, 130), p_.g.colVoltage & 15);  // shaft of the Ud arrow
    EXPECT_EQ(p_.canvas.CurrentColour(), axis);
    auto events = Events();
    struct Label {
        const char* text;
        int row, column;
    };
    int labels = 0;
    for (const auto& e : events) {
        if (e.kind != "gtext") continue;
        for (const Label& l :
             {Label{"RL", 125, 623}, Label{"U1", 155, 496}, Label{"Ud", 155, 584}}) {
            if (e.text != l.text) continue;
            EXPECT_EQ(e.Field(0), l.row) << l.text;
            EXPECT_EQ(e.Field(1), l.column) << l.text;
            ++labels;
        }
    }
    EXPECT_EQ(labels, 3);
}

// A fill-in text patched row by row (the answered rows over their cleared boxes) shows the
// same picture as the whole text drawn in that state on a cleared canvas, and an answer stands
// in its own colour from its own column.
TEST_F(Toolkit, FillInRowsPatchedShowWhatTheWholeTextShows) {
    p_.g.colBackground = 0;
    p_.g.colAxis = 7;
    p_.g.colPrompt = 14;
    constexpr FillInRow kRows[] = {
        {{100, 461, &Colours::colAxis, 32, "Der Stromflusswinkel eines"_cp}},
        {{110, 461, &Colours::colAxis, 32, "jeden Ventils beträgt ......°."_cp},
         "jeden Ventils beträgt 120°."_cp,
         nullptr,
         0,
         {460, 110, 638, 118}},
        {{120, 471, &Colours::colAxis, 32, " ................ werden."_cp, 0},
         "gezündet werden."_cp,
         &Colours::colPrompt,
         490,
         {460, 120, 638, 128},
         "....... werden."_cp},
    };
    auto picture = [&] {
        return std::vector<std::uint8_t>(p_.canvas.Pixels(), p_.canvas.Pixels() + 640 * 480);
    };
    auto whole = [&](FillInShown shown) {
        p_.canvas.ClearCanvas();
        text_.DrawFillIn(kRows, shown);
        return picture();
    };
    const auto blanks = whole(FillInShown::Blanks);
    const auto answers = whole(FillInShown::Answers);
    const auto blanksAgain = whole(FillInShown::BlanksAgain);
    EXPECT_NE(blanks, answers);
    EXPECT_NE(blanks, blanksAgain);  // the last row's second blank is shorter

    p_.canvas.ClearCanvas();
    text_.DrawFillIn(kRows, FillInShown::Blanks);
    EXPECT_EQ(picture(), blanks);
    text_.DrawFillIn(kRows, FillInShown::Answers, FillInRows::WithAnswer);
    EXPECT_EQ(picture(), answers);
    text_.DrawFillIn(kRows, FillInShown::BlanksAgain, FillInRows::WithAnswer);
    EXPECT_EQ(picture(), blanksAgain);

    // The answer of the last row: colPrompt, its first ink at column 490 or right of it,
    // nothing of the line's colour left in its box.
    p_.canvas.ClearCanvas();
    text_.DrawFillIn(kRows, FillInShown::Blanks);
    text_.DrawFillIn(kRows, FillInShown::Answers, FillInRows::WithAnswer);
    int first = 640, axis = 0;
    for (int y = 120; y <= 128; ++y)
        for (int x = 460; x <= 638; ++x) {
            if (At(x, y) == 14) first = std::min(first, x);
            axis += At(x, y) == 7;
        }
    EXPECT_GE(first, 490);
    EXPECT_LT(first, 495);
    EXPECT_EQ(axis, 0);
}

// A key cap on the status bar: its frame of 11 x 11 pixels from its column and row 466, the
// arrow inside it without touching it, the tip on the side the arrow points and the shaft of
// three pixels on the other, in colKeyHelp; drawn in either order, one picture.
TEST_F(Toolkit, KeyCapsDrawTheirArrowInsideTheFrameAtTheirColumn) {
    p_.g.colKeyHelp = 11;
    struct Case {
        Arrow arrow;
        int dx, dy;  // the way it points
    };
    const Case cases[] = {
        {Arrow::Up, 0, -1}, {Arrow::Down, 0, 1}, {Arrow::Right, 1, 0}, {Arrow::Left, -1, 0}};
    for (const Case& c : cases) {
        for (int column : {93, 375}) {
            p_.canvas.ClearCanvas();
            text_.DrawTexts(ArrowCap(c.arrow, column, CapOrder::FrameFirst));
            const std::vector<std::uint8_t> frameFirst(p_.canvas.Pixels(),
                                                       p_.canvas.Pixels() + 640 * 480);
            p_.canvas.ClearCanvas();
            text_.DrawTexts(ArrowCap(c.arrow, column));
            EXPECT_TRUE(std::equal(frameFirst.begin(), frameFirst.end(), p_.canvas.Pixels()));
            const int left = column, right = column + 10, top = 466, bottom = 476;
            int outside = 0, wrong = 0;
            for (int y = 460; y < 480; ++y)
                for (int x = column - 5; x <= column + 15; ++x) {
                    const bool inFrame = x >= left && x <= right && y >= top && y <= bottom;
                    const bool onFrame =
                        inFrame && (x == left || x == right || y == top || y == bottom);
                    const bool ring =
                        inFrame && !onFrame &&
                        (x == left + 1 || x == right - 1 || y == top + 1 || y == bottom - 1);
                    const int v = At(x, y);
                    if (v != 0 && v != 11) ++wrong;
                    if (onFrame) {
                        EXPECT_EQ(v, 11) << x << "," << y;
                    }
                    if (!inFrame || ring) outside += v != 0;
                }
            EXPECT_EQ(outside, 0);
            EXPECT_EQ(wrong, 0);
            // The arrow's ink on its outermost line towards the tip and away from it.
            const int cx = column + 5, cy = 471;
            auto inkAcross = [&](int step) {  // step 3: the tip's line, -3: the shaft's
                int n = 0;
                for (int k = -3; k <= 3; ++k) {
                    const int x = c.dx != 0 ? cx + c.dx * step : cx + k;
                    const int y = c.dy != 0 ? cy + c.dy * step : cy + k;
                    n += At(x, y) != 0;
                }
                return n;
            };
            EXPECT_EQ(inkAcross(3), 1);
            EXPECT_EQ(At(cx + 3 * c.dx, cy + 3 * c.dy), 11);
            EXPECT_EQ(inkAcross(-3), 3);
        }
    }
}

TEST_F(Toolkit, AlphaKeysStepOneDegreeAndHoldAtTheEnds) {
    struct Case {
        float from;
        bool up;
        float to;
    };
    for (const Case& c : {Case{30, true, 31}, Case{30, false, 29}, Case{0, false, 0},
                          Case{180, true, 180}, Case{179, true, 180}, Case{1, false, 0}}) {
        FiringAngle alpha{c.from, 0, 180};
        alpha.Step(c.up ? +1 : -1);
        EXPECT_EQ(alpha.value, c.to) << c.from << (c.up ? " up" : " down");
    }
}

// --- the time axis as the picture shows it

test::RunResult RunM1C(int alpha) {
    return test::RunScript("1 wait:1.5 F5 wait:0.1 " + test::ToAlpha(30, alpha) + " wait:0.5 F5");
}

// The labels stand over ticks evenly spaced: the axis itself is a linear scale of angles.
TEST(TimeAxis, AngleLabelsStandOverEvenlySpacedTicks) {
    const test::RunResult r = RunM1C(30);
    ASSERT_EQ(r.status, 0);
    for (const TimeDiagram& d : {kUpperTimeDiagram, kLowerTimeDiagram}) {
        SCOPED_TRACE(d.zeroRow);
        const test::TimeAxisAsShown axis = test::TimeAxisAsShown::Read(r, d);
        ASSERT_EQ(axis.tickUnder.size(), 4u);
        for (int label : {180, 270})
            EXPECT_EQ(axis.tickUnder.at(label), axis.Place(label)) << label;
        EXPECT_GT(axis.tickUnder.at(360), axis.tickUnder.at(90));
    }
}

// The firing flanks of M1C (the current jumping up from the zero row) stand where the time
// axis shows α and 360° + α, to within a column, for every angle of the table; there are no
// others.
TEST(TimeAxis, FiringFlanksStandWhereTheAxisShowsTheFiringInstants) {
    for (int alpha : {30, 61, 90, 135, 161}) {
        SCOPED_TRACE(alpha);
        const test::RunResult r = RunM1C(alpha);
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(test::ShownFiringAngle(r), static_cast<float>(alpha));
        const Program& p = *r.program;
        const TimeDiagram& d = kLowerTimeDiagram;
        const test::TimeAxisAsShown axis = test::TimeAxisAsShown::Read(r, d);
        // A flank: current on at least 12 of the 16 rows above the zero row (the level lines
        // of the mean values cross it; the curve itself climbs less than 2 rows per column).
        std::vector<int> flanks;
        for (int x = 21; x <= static_cast<int>(d.axes->timeAxisEnd); ++x) {
            int ink = 0;
            for (int y = static_cast<int>(d.zeroRow) - 16; y < d.zeroRow; ++y)
                ink += p.canvas.At(x, y) == (p.g.colCurrent & 15);
            if (ink >= 12) flanks.push_back(x);
        }
        ASSERT_EQ(flanks.size(), 2u);
        EXPECT_LT(std::abs(flanks[0] - axis.Place(alpha)), 1.0) << flanks[0];
        EXPECT_LT(std::abs(flanks[1] - axis.Place(360 + alpha)), 1.0) << flanks[1];
    }
}

// The curves run from the place of 0° to the place of 630° on the axis: the current, at
// zero from 540° on, lies on the zero row up to that column, the bare axis after it. A
// column holds the angles from its own place up to the next one: the upper current's point
// at 1° (1.1 pixels up) stands in the column of 0°.
TEST(TimeAxis, CurvesRunFromTheZeroPlaceToThePlaceOf630) {
    const test::RunResult r = RunM1C(30);
    ASSERT_EQ(r.status, 0);
    const Program& p = *r.program;
    const int current = p.g.colCurrent & 15, axisColour = p.g.colAxis & 15;
    for (const TimeDiagram& d : {kUpperTimeDiagram, kLowerTimeDiagram}) {
        SCOPED_TRACE(d.zeroRow);
        const test::TimeAxisAsShown axis = test::TimeAxisAsShown::Read(r, d);
        const int zero = static_cast<int>(d.zeroRow);
        const int first = static_cast<int>(std::lround(axis.Place(0)));
        const int last = static_cast<int>(std::lround(axis.Place(630)));
        EXPECT_EQ(p.canvas.At(first, zero), current);
        EXPECT_EQ(p.canvas.At(last, zero), current);
        for (int x = last + 1; x <= static_cast<int>(d.axes->timeAxisEnd); ++x)
            EXPECT_EQ(p.canvas.At(x, zero), axisColour) << x;
    }
    const int zero = static_cast<int>(kUpperTimeDiagram.zeroRow);
    const int first =
        static_cast<int>(std::lround(test::TimeAxisAsShown::Read(r, kUpperTimeDiagram).Place(0)));
    EXPECT_EQ(p.canvas.At(first, zero - 1), current);
}

// A curve point's pixel column without the library's floor must be the column that the
// rounding of Column gives, on the curves' angles and beyond the coordinates' limits.
TEST(TimeDiagramColumns, PixelColumnIsTheRoundedColumnEverywhere) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> angles = {-0.0f,     -0.3f,    -1.5f,    -30.0f,   -29999.0f, -30031.5f,
                                 -40000.0f, 29969.0f, 29970.0f, 29971.0f, 40000.0f,  1e30f,
                                 -1e30f,    inf,      -inf,     nan};
    for (float t = 0.0f; t <= 650.0f; t += 0.1f) angles.push_back(t);
    for (float t = 0.0f; t <= 650.0f; t += 1.5f) angles.push_back(t);
    for (float first : {20.0f, 12.5f, 0.0f, -7.25f}) {
        TimeDiagram d{};
        d.firstColumn = first;
        for (float t : angles)
            EXPECT_EQ(d.PixelColumn(t), RoundCoordinate(d.Column(t)))
                << "t = " << t << ", first column " << first;
    }
}

}  // namespace
}  // namespace sr
