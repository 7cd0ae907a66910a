// Test support: does a curve run through a text of a time diagram? Each pixel within the
// ink box of the text's glyphs that shows one of the curve colours, and is not the text's
// own ink, is a crossing.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/key_presses.h"
#include "tests/support/visible_texts.h"

namespace sr::test {

// The current-carrying loads, reached from a page's entry with the resistor: the impressed
// current (F5, then `settle` seconds), and the machine with E at its lower and at its upper
// end (F5 twice, then its ten steps of Udi/10 with - or +).
inline std::vector<std::pair<const char*, std::string>> CurrentCarryingLoads(const char* settle) {
    const auto toEnd = [](const char* key) {
        std::string keys = "F5 wait:0.3 F5 wait:0.3";
        for (int i = 0; i < 10; ++i) keys += std::string(" wait:0.05 ") + key;
        return keys + " wait:0.3 ";
    };
    return {
        {"impressed current", std::string("F5 wait:") + settle + " "},
        {"machine, E = -Udi", toEnd("-")},
        {"machine, E = +Udi", toEnd("+")},
    };
}

struct Crossing {
    std::string text;
    int x, y;
};

// The ink box of a traced text's glyphs (empty for a text without ink).
inline Box InkOf(const GlyphShapes& shapes, const TraceEvent& e) {
    Box ink;
    for (const auto& g : shapes.Layout(e)) ink = ink.Empty() ? g.ink : ink.Union(g.ink);
    return ink;
}

inline std::vector<Crossing> CurvesThrough(const RunResult& r, const GlyphShapes& shapes,
                                           const TraceEvent& e, const std::set<int>& curves) {
    std::vector<Crossing> out;
    const std::vector<VisibleGlyph> glyphs = shapes.Layout(e);
    const Box ink = InkOf(shapes, e);
    for (int y = ink.y1; y <= ink.y2; ++y)
        for (int x = ink.x1; x <= ink.x2; ++x) {
            bool own = false;
            for (const VisibleGlyph& g : glyphs) own |= g.InkAt(x, y);
            if (!own && curves.count(At(r, x, y))) out.push_back({e.text, x, y});
        }
    return out;
}

// The negative label of a half-scale voltage axis ("-300"): the digits (the traced text e)
// centred on the tick's row and ending left of the axis (column 20), after a minus of three
// pixels (columns 2 to 4) on the tick's row; no curve colour in the columns left of the axis
// on the label's rows but the label's own.
inline void ExpectNegativeScaleLabelLeftOfAxis(const RunResult& r, const GlyphShapes& shapes,
                                               const TraceEvent& e, int tickRow, int volts,
                                               const std::set<int>& curves) {
    const Box ink = InkOf(shapes, e);
    EXPECT_EQ(ink.y1 + ink.y2, 2 * tickRow) << ink.Str();
    EXPECT_LT(ink.x2, 20) << ink.Str();
    for (int x = 2; x <= 4; ++x) EXPECT_EQ(At(r, x, tickRow), volts) << "minus at " << x;
    for (int x : {1, 5}) EXPECT_NE(At(r, x, tickRow), volts) << "minus ends at " << x;
    const std::vector<VisibleGlyph> glyphs = shapes.Layout(e);
    for (int y = ink.y1; y <= ink.y2; ++y)
        for (int x = 1; x < 18; ++x) {
            bool own = y == tickRow && x >= 2 && x <= 4;
            for (const VisibleGlyph& g : glyphs) own |= g.InkAt(x, y);
            if (!own) {
                EXPECT_FALSE(curves.count(At(r, x, y))) << x << "," << y;
            }
        }
}

}  // namespace sr::test
