// Test support: which texts are still on the screen at each shot of a traced run.
//
// The trace lists every text (gtext, print), every filled box and every clear. Replaying it
// with the glyph shapes of the program's own fonts gives, for each shot, the texts whose ink
// is still visible, glyph by glyph:
//   - a clear removes everything;
//   - a filled box (and the opaque cell of a print) removes the glyphs it covers, and trims
//     a glyph it covers along one whole side;
//   - a glyph drawn again at the same place (same code, font and origin) replaces the earlier
//     one; drawn in a colour that shows as the background, it erases it;
//   - a text whose colour shows as the background at the shot is not visible at all.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/canvas/canvas.h"
#include "graphics/text/textkit.h"
#include "tests/support/headless_run.h"

namespace sr::test {

// A rectangle of pixels, corners included.
struct Box {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    bool Empty() const { return x2 < x1 || y2 < y1; }
    bool Contains(const Box& b) const {
        return b.x1 >= x1 && b.x2 <= x2 && b.y1 >= y1 && b.y2 <= y2;
    }
    bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    Box Intersection(const Box& b) const;
    Box Union(const Box& b) const;
    std::string Str() const;  // "(x1,y1)-(x2,y2)"
};

// One drawn glyph that is still visible.
struct VisibleGlyph {
    unsigned char code = 0;
    int originX = 0, originY = 0;        // top-left of the glyph cell
    Box ink;                             // the part of its ink bounding box still visible
    const Font::Glyph* glyph = nullptr;  // gtext glyph
    const std::array<std::uint8_t, 16>* cell = nullptr;  // print cell
    bool InkAt(int x, int y) const;  // is (x, y) a set pixel of the glyph shape?
};

struct VisibleText {
    std::string kind;  // "gtext" or "print"
    std::string text;  // as traced (UTF-8)
    int x = 0, y = 0;  // anchor (print: top-left pixel of the first cell)
    int font = 0, spacing = 0, colour = 0;
    std::size_t event = 0;  // index of its trace event
    std::vector<VisibleGlyph> glyphs;
    Box Ink() const;
    std::string Describe() const;  // "\"text\" at (row y, column x)"
};

struct ShotTexts {
    std::string path;
    std::size_t event = 0;
    std::vector<VisibleText> texts;
};

// The glyph shapes of the program's fonts (31, 32, 35 and the 8 x 16 cells).
class GlyphShapes {
public:
    GlyphShapes();
    // The glyphs with ink of a gtext or print event, at their places on the canvas.
    std::vector<VisibleGlyph> Layout(const TraceEvent& e) const;
    const TextKit& Kit() const { return text_; }

private:
    Canvas canvas_;
    TextKit text_{canvas_};
};

// Replays the trace up to each shot. `isBackground(shot, colour)` tells whether a colour
// attribute shows as the background colour at the given shot (index into the shots); the
// events before a shot are judged with that shot's colours.
std::vector<ShotTexts> VisibleTextsAtShots(
    const std::vector<TraceEvent>& events, const GlyphShapes& shapes,
    const std::function<bool(std::size_t shot, int colour)>& isBackground);

}  // namespace sr::test
