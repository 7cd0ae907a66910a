// The three proportional fonts, their record format and loader, and GTEXT.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/textkit.h"

namespace sr {
namespace {

// One recorded GTEXT call, with y ahead of x as in the call itself. xLast and yLast are inclusive,
// so a text that draws nothing ends one column left of and one row above its start: (40, 30) gives
// 39 and 29.
struct GtextEvent {
    int y, x, colour, font, spacing, xLast, yLast;
    std::string text;
};

class Recorder : public TextObserver {
public:
    void CheckPoint() override { ++checkPoints; }
    void OnGtext(int y, int x, int colour, int font, int spacing, int xLast, int yLast,
                 std::string_view text) override {
        // The braces fill GtextEvent by position, and the seven numbers share one type, so
        // swapping two of them would still compile. The text is copied because the view need not
        // outlive the call.
        events.push_back({y, x, colour, font, spacing, xLast, yLast, std::string(text)});
    }
    int checkPoints = 0;
    std::vector<GtextEvent> events;
};

class TextTest : public ::testing::Test {
protected:
    // kit refers to *canvas, so canvas has to stay declared before it: members are initialised in
    // declaration order. The check is an EXPECT because the ASSERT macros return from the function
    // and cannot be used in a constructor, so a test body still runs after a failed load.
    TextTest() : canvas(std::make_unique<Canvas>()), kit(*canvas) {
        std::string error;
        EXPECT_TRUE(kit.LoadProgramFonts(&error)) << error;
        kit.SetObserver(&recorder);
    }
    // Pixels whose attribute differs from `paper`, as (x, y) pairs.
    std::set<std::pair<int, int>> Ink(const Canvas& c, int paper = 0) const {
        std::set<std::pair<int, int>> ink;
        for (int y = 0; y < Canvas::kHeight; ++y)
            for (int x = 0; x < Canvas::kWidth; ++x)
                if (c.At(x, y) != paper) ink.insert({x, y});
        return ink;
    }
    // Draws on a canvas and kit of its own, so neither the fixture's canvas nor its recorder sees
    // the text. Coordinates stay absolute, which lets tests compare a whole text with the union of
    // its separately placed parts. Attribute 15 differs from the paper value 0 that Ink assumes.
    std::set<std::pair<int, int>> Drawn(int y, int x, int font, int spacing,
                                        std::string_view text) {
        Canvas c;
        TextKit k(c);
        EXPECT_TRUE(k.LoadProgramFonts());
        k.GTEXT(y, x, 15, font, spacing, text);
        return Ink(c);
    }
    std::unique_ptr<Canvas> canvas;
    TextKit kit;
    Recorder recorder;
};

// The first set is taken by value and grown as a copy. Pixels present in both sets merge into one,
// so the result says nothing about whether the parts overlap.
std::set<std::pair<int, int>> Union(std::set<std::pair<int, int>> a,
                                    const std::set<std::pair<int, int>>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// The sign is 8 columns wide and spacing adds 1, so the text after it starts at 555 + 8 + 1 = 564.
// Drawing the two parts separately at 555 and 564 must give the same ink as the joined stamp.
TEST_F(TextTest, VersionStampTextStartsAt564AfterTheCircledC) {
    EXPECT_EQ(kit.FontAt(31)->glyphs[14].width, 8);
    auto stamp = Drawn(466, 555, 31, 1, "\x0Ekowa 03/06");
    auto parts = Union(Drawn(466, 555, 31, 1, "\x0E"), Drawn(466, 564, 31, 1, "kowa 03/06"));
    EXPECT_EQ(stamp, parts);
    // 640 is one past the last column, so the minimum stays there and the check fails if the k
    // leaves no ink at all.
    int firstTextColumn = 640;
    for (auto [x, y] : Drawn(466, 564, 31, 1, "k")) firstTextColumn = std::min(firstTextColumn, x);
    EXPECT_EQ(firstTextColumn, 564);  // the k has ink in its first column
}

TEST_F(TextTest, SecondGlyphFollowsTheFirstByItsWidthPlusSpacing) {
    EXPECT_EQ(kit.FontAt(32)->glyphs['A'].width, 6);
    // With spacing 1 the B starts at 50 + 6 + 1 = 57; with spacing 0 it starts at 50 + 6 = 56.
    EXPECT_EQ(Drawn(100, 50, 32, 1, "AB"),
              Union(Drawn(100, 50, 32, 1, "A"), Drawn(100, 57, 32, 1, "B")));
    EXPECT_EQ(Drawn(100, 50, 32, 0, "AB"),
              Union(Drawn(100, 50, 32, 0, "A"), Drawn(100, 56, 32, 0, "B")));
}

TEST_F(TextTest, TextIsTransparentAndRedrawingRecoloursOnlyTheInk) {
    canvas->FillBox(0, 0, 639, 479, 3);
    // This first pass in 5 has to disappear completely under the second: a pixel the redraw missed
    // would still read 5, which is neither the 9 nor the 3 accepted below. The second colour, 25,
    // keeps its low four bits and becomes 9.
    kit.GTEXT(200, 100, 5, 31, 1, "Zündwinkel α"_cp);
    kit.GTEXT(200, 100, 9 + 16, 31, 1, "Zündwinkel α"_cp);  // high bits are dropped
    auto ink = Drawn(200, 100, 31, 1, "Zündwinkel α"_cp);
    // Without a minimum amount of ink the loop below could pass on a text that was never drawn,
    // since untouched paper is what it expects elsewhere.
    ASSERT_GT(ink.size(), 50u);
    for (int y = 190; y < 220; ++y)
        for (int x = 90; x < 260; ++x)
            ASSERT_EQ(canvas->At(x, y), ink.count({x, y}) ? 9 : 3) << x << "," << y;
}

// Every ink bit of every glyph lands on its pixel, each pixel clipped on its own: texts of
// all three fonts at and across the four edges of the canvas, where the rows cannot be
// blended in whole, and inside it, where they are. Paper in another attribute shows that
// nothing but ink is touched.
TEST_F(TextTest, EveryInkBitLandsOnItsPixelAlsoAcrossTheEdges) {
    const std::string_view text = "WÄg_|ü«»α@M"_cp;
    const int columns[] = {-70, -13, -1, 0, 3, 300, 590, 601, 608, 609, 620, 633, 639, 640};
    // Row 466 is the last start at which a 14-row glyph fits whole (466 + 14 = 480), and 468 the
    // last for 12 rows. At -13 a 14-row glyph keeps just its bottom row on the canvas, and at 480
    // nothing is left.
    const int rows[] = {-13, -5, 0, 2, 200, 466, 468, 470, 476, 479, 480};
    for (int font : {31, 32, 35}) {
        const Font* f = kit.FontAt(font);
        ASSERT_NE(f, nullptr);
        for (int y : rows)
            for (int x : columns) {
                // A new canvas for each position keeps ink from earlier positions out of the
                // comparison.
                Canvas c;
                TextKit k(c);
                ASSERT_TRUE(k.LoadProgramFonts());
                c.FillBox(0, 0, 639, 479, 6);
                k.GTEXT(y, x, 13, font, 1, text);
                // The model is a plain pixel-by-pixel drawing kept row by row, a pixel lying at py
                // * kWidth + px. It starts as paper 6, like the canvas, and takes its ink from
                // Glyph::Ink, so it shares the font data with GTEXT but not the way of drawing.
                std::vector<int> model(Canvas::kWidth * Canvas::kHeight, 6);
                int pen = x;
                for (unsigned char ch : text) {
                    // The skip comes before the pen moves, so a code outside the font takes no
                    // room. In this text the highest code is α, 224, which is still below font
                    // 35's limit of 226.
                    if (ch >= f->drawable) continue;
                    const Font::Glyph& g = f->glyphs[ch];
                    for (int r = 0; r < g.height; ++r)
                        for (int i = 0; i < g.width; ++i) {
                            // The pen may be negative or beyond the right edge, so both
                            // coordinates are tested before indexing. Without the column test, px
                            // = 640 would land in column 0 of the next row instead of being
                            // dropped.
                            const int px = pen + i, py = y + r;
                            if (g.Ink(i, r) && px >= 0 && px < Canvas::kWidth && py >= 0 &&
                                py < Canvas::kHeight)
                                model[py * Canvas::kWidth + px] = 13;
                        }
                    // The pen advances even when the glyph was clipped away, so a text starting at
                    // -70 can still bring its later glyphs onto the canvas. The 1 is the spacing
                    // passed to GTEXT above and must change with it.
                    pen += g.width + 1;
                }
                std::vector<int> drawn;
                for (int py = 0; py < Canvas::kHeight; ++py)
                    for (int px = 0; px < Canvas::kWidth; ++px) drawn.push_back(c.At(px, py));
                ASSERT_EQ(drawn, model) << "font " << font << " at " << x << "," << y;
            }
    }
}

TEST_F(TextTest, RealCoordinatesRoundHalvesToEven) {
    // 100.5 goes to 100 and 19.5 to 20, the even neighbour in both cases. The text is drawn in a
    // lambda because Drawn takes int coordinates and would cut 19.5 down to 19 before GTEXT saw
    // it.
    EXPECT_EQ(Drawn(100, 20, 32, 1, "Ud"), [&] {
        Canvas c;
        TextKit k(c);
        k.LoadProgramFonts();
        k.GTEXT(100.5, 19.5, 15, 32, 1, "Ud");
        return Ink(c);
    }());
    // The recorded event shows the rounding directly: 11.5 goes up to 12, while 20.5 goes down to
    // 20.
    kit.GTEXT(11.5, 20.5, 1, 32, 0, "x");
    EXPECT_EQ(recorder.events.back().y, 12);
    EXPECT_EQ(recorder.events.back().x, 20);
}

TEST_F(TextTest, Font35SkipsCodesFrom226WithoutAdvancing) {
    EXPECT_EQ(kit.FontAt(35)->drawable, 226);
    // E2 is 226, the first code that is skipped. The literal is split because B is a hex digit and
    // would otherwise be read as part of the escape before it.
    EXPECT_EQ(Drawn(50, 10, 35, 1,
                    "A\xE2\xFF"
                    "B"),
              Drawn(50, 10, 35, 1, "AB"));
    EXPECT_EQ(kit.TextWidth(35, 1,
                            "A\xE3"
                            "B"),
              kit.TextWidth(35, 1, "AB"));
    EXPECT_FALSE(Drawn(50, 10, 35, 1, "\xE1").empty());  // 225, ß, is drawn
    // Fonts 31 and 32 draw every byte.
    for (int font : {31, 32})
        EXPECT_GT(kit.TextWidth(font, 1,
                                "A\xE3"
                                "B"),
                  kit.TextWidth(font, 1, "AB"))
            << font;
}

TEST_F(TextTest, BlankAdvancesByItsWidthPlusSpacingAndDrawsNothing) {
    struct Case {
        int font, blank;
    };
    for (Case c : {Case{31, 4}, Case{32, 4}, Case{35, 3}}) {
        const int a = kit.FontAt(c.font)->glyphs['A'].width;
        for (int spacing : {0, 1}) {
            // The blank is tested through where the B lands. In font 32 with spacing 1 that is 10
            // + 6 + 1 + 4 + 1 = 22: spacing is added after the blank just as after the A.
            auto both = Drawn(60, 10, c.font, spacing, "A B");
            auto parts =
                Union(Drawn(60, 10, c.font, spacing, "A"),
                      Drawn(60, 10 + a + spacing + c.blank + spacing, c.font, spacing, "B"));
            EXPECT_EQ(both, parts) << "font " << c.font << " spacing " << spacing;
        }
        EXPECT_TRUE(Drawn(60, 10, c.font, 1, " ").empty());
        kit.GTEXT(60, 10, 1, c.font, 1, " ");
        // The last column counts the blank's own width but not the spacing behind it: a blank 4
        // wide starting at 10 ends at 13, even with spacing 1.
        EXPECT_EQ(recorder.events.back().xLast, 10 + c.blank - 1);
    }
}

TEST_F(TextTest, Code13InFont31IsTheCircledRNotALineBreak) {
    const Font::Glyph& r = kit.FontAt(31)->glyphs[13];
    EXPECT_EQ(r.width, 8);
    auto label = Drawn(466, 222, 31, 1, "ein »wellenkunde\r« -Programm"_cp);
    // TextWidth leaves out the spacing after the last glyph, so the ring's start needs the extra 1
    // added to it. The ring's pixels are then looked up in the label, which holds the remaining
    // text as well, so a subset check is used and not equality.
    const int before = kit.TextWidth(31, 1, "ein »wellenkunde"_cp);
    auto ring = Drawn(466, 222 + before + 1, 31, 1, "\r");
    EXPECT_GE(ring.size(), 20u);
    for (auto p : ring) EXPECT_TRUE(label.count(p));
    for (auto [x, y] : label) EXPECT_LT(y, 466 + 14);  // nothing on a second line
}

TEST_F(TextTest, CircledCIsTheExampleRecord) {
    const Font::Glyph& c = kit.FontAt(31)->glyphs[14];
    const std::vector<std::uint8_t> example = {0x38, 0x44, 0xBA, 0xA2, 0xA2, 0xBA,
                                               0x44, 0x38, 0,    0,    0,    0};
    ASSERT_EQ(c.width, 8);
    // This has to hold before the resize below, which would cut off rows beyond the twelfth
    // instead of adding blank ones.
    ASSERT_LE(c.height, 12);
    std::vector<std::uint8_t> rows = c.rows;
    rows.resize(12, 0);  // blank rows below the last ink row are not stored
    EXPECT_EQ(rows, example);
}

TEST_F(TextTest, EveryTextGetsItsEventWithTheLastColumnAndRow) {
    // An empty text and a font number without a font both still produce a check point and an
    // event, and neither leaves ink on the canvas. Colour 0x38 is reported as its low four bits,
    // 8.
    kit.GTEXT(30, 40, 0x38, 31, 1, "");
    kit.GTEXT(30, 40, 7, 33, 1, "Text");  // no font under 33
    kit.GTEXT(30, 40, 7, 32, 1, "AB");
    kit.GTEXT(30, 140, 7, 32, 0, "-g");
    ASSERT_EQ(recorder.events.size(), 4u);
    EXPECT_EQ(recorder.checkPoints, 4);
    EXPECT_EQ(recorder.events[0].colour, 8);
    for (int i : {0, 1}) {
        EXPECT_EQ(recorder.events[i].xLast, 39);
        EXPECT_EQ(recorder.events[i].yLast, 29);
    }
    EXPECT_EQ(recorder.events[2].xLast, 40 + 6 + 1 + kit.FontAt(32)->glyphs['B'].width - 1);
    const Font* f = kit.FontAt(32);
    // The last row comes from the tallest glyph in the text, not from the font's cell height. Both
    // glyph heights are therefore looked up here.
    EXPECT_EQ(recorder.events[2].yLast,
              30 + std::max(f->glyphs['A'].height, f->glyphs['B'].height) - 1);
    EXPECT_EQ(recorder.events[3].yLast, 30 + 8 - 1);  // the descender of g reaches the last row
    // The first two calls must have drawn nothing, so the canvas holds exactly the ink of the last
    // two.
    EXPECT_EQ(Ink(*canvas), Union(Drawn(30, 40, 32, 1, "AB"), Drawn(30, 140, 32, 0, "-g")));
}

TEST_F(TextTest, GtextLeavesPenColoursAndTextCursorAlone) {
    canvas->OpenCanvas();
    // The colours, pen position and cursor position set here differ from the arguments of the
    // GTEXT call below, so a value leaking from the call into the canvas state would show in the
    // checks.
    canvas->SetColours(6, 7);
    canvas->DrawPath("BM100,120");
    canvas->LocateText(5, 9);
    kit.GTEXT(200, 200, 12, 31, 1, "Menü"_cp);
    EXPECT_EQ(canvas->CurrentColour(), 6);
    EXPECT_EQ(canvas->Background(), 7);
    EXPECT_EQ(canvas->PenX(), 100);
    EXPECT_EQ(canvas->PenY(), 120);
    EXPECT_EQ(canvas->TextRow(), 5);
    EXPECT_EQ(canvas->TextColumn(), 9);
    EXPECT_EQ(canvas->PathColour(), 15);
}

// ---- the fonts' metrics -------------------------------------------------------------------

TEST_F(TextTest, GlyphsAreTopAlignedWithinTheirHeights) {
    struct Case {
        int font, maxHeight;
    };
    for (Case c : {Case{31, 14}, Case{32, 8}, Case{35, 12}}) {
        const Font* f = kit.FontAt(c.font);
        for (int code = 0; code < f->drawable; ++code) {
            const Font::Glyph& g = f->glyphs[code];
            EXPECT_LE(g.height, c.maxHeight) << c.font << ":" << code;
            // A glyph without rows has no last row: height - 1 would be -1, so it must be left out
            // before Ink is asked.
            if (g.height == 0) continue;
            bool lastRowInked = false;
            for (int x = 0; x < g.width; ++x) lastRowInked |= g.Ink(x, g.height - 1);
            EXPECT_TRUE(lastRowInked)
                << "blank rows stored below code " << code << " of font " << c.font;
        }
    }
}

// Counts the set bits of the stored row bytes, not the pixels within the width, so a bit set in
// the padding to the right of a glyph would be counted too.
int InkCount(const Font::Glyph& g) {
    int n = 0;
    for (auto b : g.rows) n += __builtin_popcount(b);
    return n;
}

TEST_F(TextTest, WidthsOfTheCommonLetters) {
    struct Range {
        int font;
        std::string_view chars;
        int lo, hi;
    };
    const Range ranges[] = {
        {31, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3, 9},
        {31, "abcdefghijklmnopqrstuvwxyz", 3, 9},
        {31, "0123456789", 5, 7},
        {32, "ABCDEFGHKLMNOPRSUVXYZ0235689", 6, 6},
        {32, "il", 2, 2},
        {32, "abcdefghjkmnopqrstuvwxyz", 3, 7},
        {35, "ABCDEFGHKLMNOPQRSUVWXYZ", 6, 12},
        {35, "abcdefghijklmnopqrstuvwxyz", 2, 8},
        {35, "0123456789", 4, 6},
    };
    for (const Range& r : ranges)
        for (char ch : r.chars) {
            const int w = kit.FontAt(r.font)->glyphs[static_cast<unsigned char>(ch)].width;
            EXPECT_GE(w, r.lo) << r.font << " '" << ch << "'";
            EXPECT_LE(w, r.hi) << r.font << " '" << ch << "'";
        }
    // The narrow letters are narrower than the round ones.
    for (int font : {31, 32, 35})
        for (char narrow : std::string_view("iltfrj.,:;!'"))
            EXPECT_LT(kit.FontAt(font)->glyphs[static_cast<unsigned char>(narrow)].width,
                      kit.FontAt(font)->glyphs['o'].width)
                << font << " '" << narrow << "'";
}

TEST_F(TextTest, Font35HasRealGlyphsOnlyWhereItNeedsThem) {
    const Font* f = kit.FontAt(35);
    std::set<int> real = {129, 132, 142, 225};
    for (int c = 32; c <= 126; ++c) real.insert(c);
    for (int c = 145; c <= 158; ++c) real.insert(c);
    for (int c = 0; c < 226; ++c) {
        // Codes below 226 outside the set share one filler shape, 3 columns wide with a single ink
        // bit. Adding a real glyph to font 35 therefore means adding its code to the set as well.
        if (real.count(c) || c == 32) continue;
        EXPECT_EQ(f->glyphs[c].width, 3) << c;
        EXPECT_EQ(InkCount(f->glyphs[c]), 1) << c;
    }
    // 148, 153 and 154 entered the set through the range 145 to 158. More than 6 ink bits tells
    // these letters clearly from the one-bit filler.
    for (int c : {129, 132, 142, 148, 153, 154, 225}) EXPECT_GT(InkCount(f->glyphs[c]), 6) << c;
}

TEST_F(TextTest, EverySpecialSymbolHasItsGlyph) {
    struct Case {
        int font;
        std::string_view text;
    };
    const Case cases[] = {
        {31, "\x07\r\x0E\x12\x15\x16\x17\x18"},
        {31, "üäÄ¿«»─┼┘αß°"_cp},
        {32, "↑→←üäöû─αßπ≈°∙·√²"_cp},
        {35, "üäößÄÖÜ"_cp},
    };
    // The codes are read as unsigned char because a plain char may be signed, and those above 127
    // would then index the glyph table with a negative number.
    for (const Case& c : cases)
        for (unsigned char code : c.text)
            EXPECT_GT(InkCount(kit.FontAt(c.font)->glyphs[code]), 0) << c.font << ":" << int(code);
    const Font* f31 = kit.FontAt(31);
    EXPECT_EQ(f31->glyphs[18].width, 11);  // the key cap
    EXPECT_EQ(f31->glyphs[18].height, 11);
    // The border of an 11 x 11 square has 4 * 10 = 40 pixels, so together with the width and
    // height this count leaves no ink over for the inside.
    EXPECT_EQ(InkCount(f31->glyphs[18]), 40);  // an empty frame
    for (int arrow = 21; arrow <= 24; ++arrow) {
        EXPECT_EQ(f31->glyphs[arrow].width, 7) << arrow;
        EXPECT_EQ(f31->glyphs[arrow].height, 7) << arrow;
    }
    EXPECT_EQ(f31->glyphs[7].height, 7);
    const Font* f32 = kit.FontAt(32);
    EXPECT_EQ(InkCount(f32->glyphs[249]), 4);  // 2 x 2 dot
    EXPECT_EQ(InkCount(f32->glyphs[250]), 1);  // 1 x 1 dot
}

// Pixel ink forming one 8-connected shape.
bool Connected(const std::set<std::pair<int, int>>& ink) {
    // Ink that is missing altogether counts as not connected, so a sign that was never drawn fails
    // its test.
    if (ink.empty()) return false;
    // The search starts at one pixel and spreads to its eight neighbours. A pixel is marked as
    // seen when it is queued, not when it is taken out, so it is queued once at most and the loop
    // ends.
    std::set<std::pair<int, int>> seen{*ink.begin()};
    std::vector<std::pair<int, int>> todo{*ink.begin()};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                std::pair<int, int> n{x + dx, y + dy};
                if (ink.count(n) && seen.insert(n).second) todo.push_back(n);
            }
    }
    // Only pixels of the ink enter the seen set, so equal sizes mean that the whole ink was
    // reached from the first pixel.
    return seen.size() == ink.size();
}

TEST_F(TextTest, ComposedSignsJoin) {
    // The Enter sign of the colour page and the exit question: code 7, "─", "┘".
    auto enter = Union(Union(Drawn(363, 558, 31, 1, "\x07"), Drawn(360, 562, 31, 1, "─"_cp)),
                       Drawn(359, 568, 31, 1, "┘"_cp));
    EXPECT_TRUE(Connected(enter));
    // The axis arrow: "─" and then the arrowhead 197.
    EXPECT_TRUE(Connected(Drawn(100, 100, 31, 0, "──┼"_cp)));
    // Fraction bars of font 32: no gap at spacing 0.
    EXPECT_TRUE(Connected(Drawn(100, 100, 32, 0, "────"_cp)));
    // The arrows 24 and 23 sit inside their key caps as the key help draws them.
    for (int arrow : {23, 24}) {
        // The cap is 11 x 11 and covers columns 93 to 103 and rows 466 to 476. The strict
        // comparisons below keep the arrow within columns 94 to 102 and rows 467 to 475, clear of
        // the frame.
        auto cap = Drawn(466, 93, 31, 1, "\x12");
        auto tip = Drawn(468, 95, 31, 1, std::string(1, static_cast<char>(arrow)));
        for (auto [x, y] : tip) {
            EXPECT_GT(x, 93);
            EXPECT_LT(x, 103);
            EXPECT_GT(y, 466);
            EXPECT_LT(y, 476);
            EXPECT_FALSE(cap.count({x, y}));
        }
    }
}

// ---- widths that must fit ----------------------------------------------------------------

struct Fit {
    // The text is already in the program's code page, one byte for each character, which is what
    // TextWidth and GTEXT work on.
    std::string_view text;
    // first is the column where the text starts and last the furthest column it may reach, both
    // inclusive: from 585 to 605 there is room for 21 columns. Blanks at the end of a text count
    // towards its width.
    int font, spacing, first, last;
};

constexpr Fit kFits[] = {
    {"Die Schaltung ist die modifizierte B6U."_cp, 32, 0, 460, 638},
    {"Zeitrichtig darunter die Doppelimpul-"_cp, 32, 0, 460, 638},
    {"Nebenstehend bei variabl. α die Zeit-"_cp, 32, 0, 460, 638},
    {"weils nur ...... Ventile offen und zwar"_cp, 32, 0, 460, 638},
    {"eingesetzt. Wie bei der B6U sind je-"_cp, 32, 0, 460, 638},
    {"Die Thyristoren zünden beim jeweili-"_cp, 32, 0, 460, 638},
    {"tierungszeitpunkt, die Folgeimpulse"_cp, 32, 0, 460, 638},
    {"Differenzspannung Udiff liegen"_cp, 32, 1, 459, 638},
    {"zu den dargestellten Impulszeit"_cp, 32, 1, 460, 638},
    {"gegen den ..........leiter ... hat."_cp, 32, 1, 461, 638},
    {"gegen den Neutralleiter N hat."_cp, 32, 1, 461, 638},
    {"Udeff≈Udi=2,339∙230V=538V"_cp, 32, 1, 470, 638},
    {"Udmax=√3∙√2∙230V=563V"_cp, 32, 1, 470, 638},
    {"Der Steuerwinkel = Zündwinkel α zählt immer vom normalen ...................-Zeit-"_cp, 32, 1,
     4, 456},
    {"punkt an. Der maximale Steuerwinkel ist ......°. Ab einem Steuerwinkel von ....°"_cp, 32, 1,
     4, 456},
    {"beginnen ud und auch id zu lücken. Wenn id=0 wird,..............das Ventil."_cp, 32, 1, 4,
     456},
    {"langsamer-schneller ="_cp, 31, 1, 120, 269},
    {"Simulation manuell ="_cp, 31, 1, 234, 374},
    {"Steuerwinkel α <>"_cp, 31, 1, 5, 124},
    {"Simulation automat. = F3 ,  manuell ="_cp, 31, 1, 160, 407},
    {"B2C<-->B2H="_cp, 31, 1, 129, 213},
    {"Simulation = F3"_cp, 31, 1, 5, 110},
    {"Vergleich B6U=F6"_cp, 31, 1, 307, 424},
    // The firing angle in the right column of the M1C and B2C/B2H pages: a clearing box
    // (580, 433)-(605, 445) erases it every pass, and "°" stands at column 609.
    {"Steuerwinkel  α = 180"_cp, 31, 1, 465, 605},
    {"180", 31, 1, 585, 605},
    // The version stamp ends inside the frame line at column 639.
    {"\x0E"
     "kowa 03/06",
     31, 1, 555, 637},
    // The exit question leaves room for the Enter sign, whose tip starts at column 425.
    {"=>    Wollen Sie das Programm wirklich verlassen  j oder"_cp, 31, 1, 50, 422},
    {">>>>>          Einweggleichrichterschaltung  M1 bei ohmscher Last            <<<<< "_cp, 31,
     1, 40, 638},
    {">>>>>      Zweiweg-Brückengleichrichterschaltung B2 bei ohmscher Last        <<<<< "_cp, 31,
     1, 50, 638},
    {">>>>>   Dreipuls-Mittelpunktschaltung - ungesteuert - M3U , bei ohmscher Last    <<<<< "_cp,
     31, 1, 40, 638},
    {">>>>>    Dreipuls-Mittelpunktschaltung - gesteuert - M3C , bei ohmscher Last    <<<<< "_cp,
     31, 1, 40, 638},
    {">>>>>    Sechspuls-Brückenschaltung - ungesteuert - B6U , bei ohmscher Last    <<<<< "_cp, 31,
     1, 40, 638},
    {">>>>>     Sechspuls-Brückenschaltung - gesteuert - B6C , bei ohmscher Last     <<<<< "_cp, 31,
     1, 40, 638},
    {"* Das Programm stellt die Vorgänge bei ungesteuerten und gesteuerten Stromrichterschaltungen dar."_cp,
     35, 1, 5, 638},
    {"  Sie können die Zündwinkel interaktiv verändern. Die jeweiligen Mittelwerte Udi und Udeff werden"_cp,
     35, 1, 5, 638},
    {"  ausgerechnet und eingezeichnet. Die Schaltungen werden erklärt."_cp, 35, 1, 5, 638},
    {"* Das Programm stellt auch die Vorgänge bei den Drehstrom-Gleichrichterschaltungen anschaulich dar."_cp,
     35, 1, 5, 638},
    {"  Sie können für jeden Steuerwinkel die gerade durchgesteuerten Ventile ablesen."_cp, 35, 1,
     5, 638},
    {"  Die Schaltungen lassen sich auch für jeden Zeitpunkt simulieren. "_cp, 35, 1, 5, 638},
};

TEST_F(TextTest, TightestTextsFitTheirColumns) {
    for (const Fit& f : kFits) {
        // The - 1 turns a width into an inclusive column: a text 21 wide starting at 585 ends at
        // 605.
        const int lastColumn = f.first + kit.TextWidth(f.font, f.spacing, f.text) - 1;
        EXPECT_LE(lastColumn, f.last) << cp437::ToUtf8(f.text);
        // What GTEXT reports and draws agrees with the width.
        kit.GTEXT(100, f.first, 1, f.font, f.spacing, f.text);
        EXPECT_EQ(recorder.events.back().xLast, lastColumn);
    }
    // The texts were drawn over one another in row 100 of the same canvas. That does no harm here,
    // since just the rightmost ink matters, and 638 is the largest limit in the table.
    int rightmost = 0;
    for (auto [x, y] : Ink(*canvas)) rightmost = std::max(rightmost, x);
    EXPECT_LE(rightmost, 638);
}

TEST_F(TextTest, EveryFiringAngleFitsItsField) {
    // The angle is formatted "###" (right-aligned, blanks in front) and redrawn in place: with
    // digits of one width the units stay in one column, and no angle runs past the clearing
    // box that ends at column 605.
    const Font* f31 = kit.FontAt(31);
    for (char d : std::string_view("123456789"))
        EXPECT_EQ(f31->glyphs[static_cast<unsigned char>(d)].width, f31->glyphs['0'].width) << d;
    for (int angle = 0; angle <= 180; ++angle) {
        std::string field = std::to_string(angle);
        // Pads to three characters, so 7 becomes two blanks and the digit. The subtraction is
        // unsigned and cannot wrap, because angles up to 180 have at most three digits.
        field.insert(0, 3 - field.size(), ' ');
        EXPECT_LE(585 + kit.TextWidth(31, 1, field) - 1, 605) << angle;
        // Checks the label and the angle as one text from column 465, while the line above checks
        // the angle redrawn alone from column 585. Both have to stop at the same column.
        EXPECT_LE(465 + kit.TextWidth(31, 1, std::string("Steuerwinkel  α = "_cp) + field) - 1, 605)
            << angle;
    }
}

// ---- the loader -------------------------------------------------------------------------

int Word(const std::vector<std::uint8_t>& d, std::size_t at) {
    // Reads a 16-bit word with its low byte first: the bytes 0x6C 0x02 give 620. Nothing checks
    // the range, so callers must know that at + 1 lies within the data.
    return d[at] | (d[at + 1] << 8);
}
// The counterpart of Word. Only the low 16 bits of v are stored, and the vector is not enlarged.
void SetWord(std::vector<std::uint8_t>& d, std::size_t at, int v) {
    d[at] = static_cast<std::uint8_t>(v);
    d[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

TEST(FontRecord, EmbeddedHeadersCarryTheTableValues) {
    struct Case {
        int font, cw, ch, n, w12, rowBytes, glyphBytes;
    };
    // The last two columns follow from the cell: a row takes the cell width in bits rounded up to
    // whole bytes, so 19 gives 3, and a full glyph takes 14 * 3 = 42 bytes.
    for (Case c : {Case{31, 19, 14, 256, 184, 3, 42}, Case{32, 14, 8, 256, 182, 2, 16},
                   Case{35, 6, 12, 226, 35, 1, 12}}) {
        auto span = EmbeddedFontRecord(c.font);
        std::vector<std::uint8_t> d(span.begin(), span.end());
        // Stops the test before Word could read past the end of a record that is too short.
        ASSERT_GE(d.size(), font_record::kRecordsAt);
        const int expected[] = {c.cw,       c.ch,         3,  0,  256, c.n, c.w12, 0, 7, 0,
                                c.rowBytes, c.glyphBytes, 32, 32, 16,  1,   16};
        for (std::size_t i = 0; i < std::size(expected); ++i)
            EXPECT_EQ(Word(d, 2 * i), expected[i]) << "font " << c.font << " word at " << 2 * i;
        // Records start after the header, in code order.
        EXPECT_EQ(Word(d, font_record::GlyphOffsetAt(0)), 620);
        // The end offset may lie before the end of the data, so bytes after the last record are
        // accepted.
        EXPECT_LE(static_cast<std::size_t>(Word(d, font_record::kEndOffset)), d.size());
    }
    EXPECT_TRUE(EmbeddedFontRecord(33).empty());
}

TEST(FontRecord, LoaderRejectsCorruptedRecords) {
    auto span = EmbeddedFontRecord(31);
    const std::vector<std::uint8_t> good(span.begin(), span.end());
    using namespace font_record;
    // A glyph record begins with its width byte, followed by its height byte. The corruptions
    // below change d[a] and d[a + 1] on that basis.
    const std::size_t a = static_cast<std::size_t>(Word(good, GlyphOffsetAt('A')));
    const std::size_t end = static_cast<std::size_t>(Word(good, kEndOffset));
    const std::size_t last = static_cast<std::size_t>(Word(good, GlyphOffsetAt(255)));
    struct Corruption {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> apply;
    };
    // Each entry damages one thing in a good record. The lambdas capture a, end and last by
    // reference, so those must outlive the table.
    const Corruption cases[] = {
        {"shorter than the header", [](auto& d) { d.resize(500); }},
        {"end offset past the data",
         [](auto& d) { SetWord(d, kEndOffset, static_cast<int>(d.size()) + 1); }},
        {"end offset inside the header", [](auto& d) { SetWord(d, kEndOffset, 100); }},
        {"glyph offset past the end",
         [&](auto& d) { SetWord(d, GlyphOffsetAt('A'), static_cast<int>(end)); }},
        {"glyph offset inside the header", [](auto& d) { SetWord(d, GlyphOffsetAt('A'), 612); }},
        {"width above the cell", [&](auto& d) { d[a] = 20; }},
        {"height above the cell", [&](auto& d) { d[a + 1] = 15; }},
        {"rows past the end",
         [&](auto& d) {
             // Height 14 and width 19 are both still allowed by the cell, so the size checks pass.
             // The record is refused because 14 rows of 3 bytes, 42 in all, run past the end
             // offset.
             d[last + 1] = 14;
             d[last] = 19;
         }},
        {"truncated data", [&](auto& d) { d.resize(end - 1); }},
        {"not a bitmap font", [](auto& d) { SetWord(d, kType, 2); }},
        {"code table not 256", [](auto& d) { SetWord(d, kTableSize, 255); }},
        {"no drawable codes", [](auto& d) { SetWord(d, kDrawable, 0); }},
        {"too many drawable codes", [](auto& d) { SetWord(d, kDrawable, 257); }},
    };
    Canvas canvas;
    TextKit kit(canvas);
    // LoadFont fills the slot selected last. Slot 40 receives the good font and keeps it, while
    // slot 41 is used for the damaged records and has to stay empty.
    kit.SelectFontSlot(40);
    ASSERT_TRUE(kit.LoadFont(good));
    for (const Corruption& c : cases) {
        // Starting from the good record each time keeps the corruptions from adding up, so a
        // refusal belongs to the one named in the message.
        std::vector<std::uint8_t> bad = good;
        c.apply(bad);
        kit.SelectFontSlot(41);
        std::string error;
        EXPECT_FALSE(kit.LoadFont(bad, &error)) << c.what;
        EXPECT_NE(error.find("font record rejected"), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(kit.FontAt(41), nullptr) << c.what;
    }
    // A rejected record leaves an earlier font of its slot alone.
    kit.SelectFontSlot(40);
    std::vector<std::uint8_t> bad = good;
    bad[a] = 200;
    EXPECT_FALSE(kit.LoadFont(bad));
    ASSERT_NE(kit.FontAt(40), nullptr);
    EXPECT_EQ(kit.FontAt(40)->glyphs['A'].width, good[a]);
}

// The header of font 35 gives a cell width of 6, yet widths up to 12 are accepted for it. The cell
// width alone is therefore not the limit the loader applies.
TEST(FontRecord, AFont35WIsAllowedToBeTwelveWide) {
    auto span = EmbeddedFontRecord(35);
    std::vector<std::uint8_t> d(span.begin(), span.end());
    const std::size_t w = static_cast<std::size_t>(Word(d, font_record::GlyphOffsetAt('W')));
    // A 12-wide glyph with no rows still fits within the records.
    d[w] = 12;
    // With no rows the wider glyph needs no row data, so its new width cannot push the record past
    // the end. Going from 12 to 13 afterwards is then the sole reason for the refusal.
    d[w + 1] = 0;
    Canvas canvas;
    TextKit kit(canvas);
    kit.SelectFontSlot(35);
    std::string error;
    EXPECT_TRUE(kit.LoadFont(d, &error)) << error;
    d[w] = 13;
    EXPECT_FALSE(kit.LoadFont(d, &error));
}

TEST(TextKitStart, BufferSizeMustLieBetween1024And65000) {
    Canvas canvas;
    TextKit kit(canvas);
    struct Case {
        long bytes;
        bool ok;
    };
    // Both limits are themselves allowed and their outer neighbours are not. The size is signed,
    // so -1 arrives as a negative number and not as a huge one.
    for (Case c : {Case{1023, false}, Case{1024, true}, Case{32768, true}, Case{65000, true},
                   Case{65001, false}, Case{-1, false}})
        EXPECT_EQ(kit.InitGraphicsKit(c.bytes), c.ok) << c.bytes;
}

// ---- the code page of the program's texts -----------------------------------------------

static_assert("α"_cp == "\xE0" && "ß"_cp == "\xE1" && "π"_cp == "\xE3" && "°"_cp == "\xF8");
static_assert("ü"_cp == "\x81" && "ä"_cp == "\x84" && "ö"_cp == "\x94" && "û"_cp == "\x96");
static_assert("Ä"_cp == "\x8E" && "Ö"_cp == "\x99" && "Ü"_cp == "\x9A" && "é"_cp == "\x82");
static_assert("≈"_cp == "\xF7" && "∙"_cp == "\xF9" && "·"_cp == "\xFA" && "√"_cp == "\xFB");
static_assert("²"_cp == "\xFD" && "«"_cp == "\xAE" && "»"_cp == "\xAF" && "¿"_cp == "\xA8");
static_assert("─"_cp == "\xC4" && "┘"_cp == "\xD9" && "┼"_cp == "\xC5");
static_assert("↑"_cp == "\x18" && "→"_cp == "\x1A" && "←"_cp == "\x1B");
// Counts bytes after conversion: α takes one byte here but two in UTF-8, where the same text would
// have a size of 12.
static_assert("Udiα = 155V"_cp.size() == 11);

TEST(CodePage, ProgramTextsRoundTripThroughTheTrace) {
    constexpr std::string_view texts[] = {
        "Zündwinkel α ="_cp, "Stromflusswinkel ß="_cp, "Udeff≈Udi=2,350∙230V=541V"_cp,
        "= <─┘"_cp,          "ein »wellenkunde"_cp,    "û·0,318"_cp,
        "Ändern:"_cp};
    const std::string_view utf8[] = {
        "Zündwinkel α =", "Stromflusswinkel ß=", "Udeff≈Udi=2,350∙230V=541V",
        "= <─┘",          "ein »wellenkunde",    "û·0,318",
        "Ändern:"};
    // The two arrays are matched by index, so a text added to one needs its partner at the same
    // place in the other.
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(cp437::ToUtf8(texts[i]), utf8[i]);
        std::string back;
        // FromUtf8 reports failure through its result, so the converted text is compared only
        // after it succeeded.
        ASSERT_TRUE(cp437::FromUtf8(utf8[i], back));
        EXPECT_EQ(back, texts[i]);
    }
}

}  // namespace
}  // namespace sr
