// Test support: does a curve run through a text of a time diagram? Each pixel within the
// ink box of the text's glyphs that shows one of the curve colours, and is not the text's
// own ink, is a crossing.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/key_presses.h"
#include "tests/support/visible_texts.h"

namespace sr::test {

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

}  // namespace sr::test
