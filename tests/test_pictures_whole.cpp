// Signs and letters of the chapter screens that must look whole: the legend letters of the
// lower diagram stay after the passes of the controlled page have cleared it again and
// again, the time axes' arrow has no gap between shaft and head, and the fraction bars of the
// formula boxes are unbroken.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "tests/support/headless_run.h"
#include "tests/support/trace_queries.h"

namespace sr {
namespace {

struct Screen {
    const char* name;
    const char* keys;  // opens the chapter and lets its controlled page repeat
    // The main rows of the formulas, with their fraction bars.
    struct Formula {
        int y, x;
        std::string_view text;  // code page 437
    };
    Formula formulas[4];
};

const Screen kScreens[] = {
    {"M1",
     "1 wait:2 F4",
     {{168, 52, "Udi = ───∙û"_cp},
      {168, 282, "Udeff = ───∙û"_cp},
      {443, 25, "Udiα = ───∙──────────"_cp},
      {443, 225, "Udeffα = ───∙  ─── - ──── + ─────"_cp}}},
    {"B2",
     "2 wait:2 F4",
     {{168, 52, "Udi = ───∙û"_cp},
      {168, 282, "Udeff = ───∙û"_cp},
      {443, 25, "Udiα = ───∙──────────"_cp},
      {443, 225, "Udeffα = û ∙  ─── - ──── + ─────"_cp}}},
};

int Passes(const test::RunResult& r) {
    int n = 0;
    for (const auto& e : r.events) n += test::IsFill(e, 1, 217, 456, 412);
    return n;
}

TEST(PicturesWhole, LegendLettersStayOnTheLowerDiagramAfterManyPasses) {
    for (const Screen& s : kScreens) {
        // A page left alone draws its pass until the passes repeat, then waits: keys without
        // an action on the page (F7) give it more passes.
        auto r = test::RunScript(std::string(s.keys) + " wait:0.1 F7*6 wait:1");
        ASSERT_EQ(r.status, 0) << s.name;
        ASSERT_GE(Passes(r), 5) << s.name << ": the controlled page must have repeated";
        const Program& p = *r.program;
        struct Cell {
            int row;
            int colour;
        };
        // Text rows 17, 18, 19 (pixel rows 256..303), column 2 (pixels 8..15): P, U, I.
        for (const Cell& cell : {Cell{17, p.g.colPower & 15}, Cell{18, p.g.colVoltage & 15},
                                 Cell{19, p.g.colCurrent & 15}}) {
            int ink = 0;
            for (int y = 16 * (cell.row - 1); y < 16 * cell.row; ++y)
                for (int x = 8; x < 16; ++x) ink += p.canvas.At(x, y) == cell.colour;
            EXPECT_GE(ink, 8) << s.name << ": legend letter in text row " << cell.row;
        }
        // After the last clearing of the lower panel the letters were printed again.
        const auto pass = test::LastPass(r);
        int prints = 0;
        for (const auto* e : pass) prints += e->kind == "print" && e->Field(1) == 2;
        EXPECT_EQ(prints, 3) << s.name;
    }
}

TEST(PicturesWhole, TimeAxisArrowsJoinShaftAndHead) {
    for (const Screen& s : kScreens) {
        auto r = test::RunScript(s.keys);
        ASSERT_EQ(r.status, 0) << s.name;
        const Program& p = *r.program;
        const int axis = p.g.colAxis & 15;
        // Font 31's stroke and arrow head have their middle on glyph rows 6 and 7; text rows
        // 113 (upper diagram) and 314 (lower). From the shaft's start to the head's point, both
        // rows are ink without a break.
        for (int textRow : {113, 314}) {
            for (int y : {textRow + 6, textRow + 7})
                for (int x = 411; x <= 423; ++x)
                    EXPECT_EQ(p.canvas.At(x, y), axis) << s.name << " at " << x << "," << y;
            EXPECT_NE(p.canvas.At(424, textRow + 6), axis) << s.name << ": past the point";
        }
    }
}

// The runs of ink of one colour along a pixel row, from column x1 to x2: their lengths, left
// to right.
std::vector<int> InkRuns(const Canvas& c, int y, int x1, int x2, int colour) {
    std::vector<int> runs;
    for (int x = x1, run = 0; x <= x2 + 1; ++x) {
        if (x <= x2 && c.At(x, y) == colour) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

// Read from the picture: on every ink row of the bar glyph, each run of "─" in a formula is
// one line at least as long as its glyphs side by side with the spacing between them closed,
// and nothing else on that row of the formula is longer than one glyph.
TEST(PicturesWhole, FractionBarsAreUnbroken) {
    for (const Screen& s : kScreens) {
        auto r = test::RunScript(s.keys);
        ASSERT_EQ(r.status, 0) << s.name;
        const Program& p = *r.program;
        const int colour = p.g.colAxis & 15;
        const Font* font = p.text.FontAt(32);
        ASSERT_NE(font, nullptr);
        const auto& bar = font->glyphs[0xC4];
        for (const auto& f : s.formulas) {
            SCOPED_TRACE(std::string(s.name) + " formula at row " + std::to_string(f.y) +
                         ", column " + std::to_string(f.x));
            // Where the formula was drawn: its first and last column from the trace.
            const test::TraceEvent* drawn = nullptr;
            for (const auto& e : r.events)
                if (e.kind == "gtext" && e.Field(0) == f.y && e.Field(1) == f.x) drawn = &e;
            ASSERT_NE(drawn, nullptr);
            // The bars the text holds: the least length of each, from its number of glyphs.
            std::vector<int> least;
            for (std::size_t i = 0; i < f.text.size();) {
                std::size_t j = i;
                while (j < f.text.size() && static_cast<unsigned char>(f.text[j]) == 0xC4) ++j;
                if (j > i) least.push_back(static_cast<int>(j - i) * (bar.width + 1) - 1);
                i = std::max(j, i + 1);
            }
            ASSERT_FALSE(least.empty());
            for (int row = 0; row < bar.height; ++row) {
                if (!bar.Ink(0, row)) continue;
                std::vector<int> lines;
                for (int run : InkRuns(p.canvas, f.y + row, f.x, drawn->Field(5), colour))
                    if (run > bar.width) lines.push_back(run);
                ASSERT_EQ(lines.size(), least.size()) << "on row " << f.y + row;
                for (std::size_t k = 0; k < least.size(); ++k)
                    EXPECT_GE(lines[k], least[k]) << "bar " << k << " on row " << f.y + row;
            }
        }
    }
}

}  // namespace
}  // namespace sr
