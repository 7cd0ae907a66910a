/*
 * Replays a recorded run as bookkeeping on glyph boxes. Layout turns one text event into placed
 * glyphs, each with the tight box of its ink, and VisibleTextsAtShots walks the events once in
 * order, keeping a running list of them grouped by text. Fills and print cells go through
 * CoverAll, which trims or drops glyphs in that list, and each shot copies what is left. Glyphs
 * point into font data instead of copying it, so a GlyphShapes must outlive the results taken from
 * it.
 */
#include "tests/support/visible_texts.h"

#include <algorithm>

#include "base/cp437.h"

namespace sr::test {

// Boxes that do not meet give crossed corners, which Empty() reports: columns 0-3 against 5-8 give
// x1 = 5, x2 = 3.
Box Box::Intersection(const Box& b) const {
    return {std::max(x1, b.x1), std::max(y1, b.y1), std::min(x2, b.x2), std::min(y2, b.y2)};
}

// The smallest box around both. Empty boxes bypass the min/max, because the default corners
// (0,0)-(-1,-1) would otherwise drag the result to the canvas origin.
Box Box::Union(const Box& b) const {
    if (Empty()) return b;
    if (b.Empty()) return *this;
    return {std::min(x1, b.x1), std::min(y1, b.y1), std::max(x2, b.x2), std::max(y2, b.y2)};
}

std::string Box::Str() const {
    return "(" + std::to_string(x1) + "," + std::to_string(y1) + ")-(" + std::to_string(x2) + "," +
           std::to_string(y2) + ")";
}

// Asks the glyph's full shape and ignores `ink`, so a pixel counts even where a fill has since
// covered it. With neither glyph nor cell set, nothing is ink.
bool VisibleGlyph::InkAt(int x, int y) const {
    const int i = x - originX, r = y - originY;
    if (i < 0 || r < 0) return false;
    if (glyph) {
        if (i >= glyph->width || r >= glyph->height) return false;
        return glyph->Ink(i, r);
    }
    if (cell) return i < 8 && r < 16 && ((*cell)[r] & font_record::InkBit(i));
    return false;
}

Box VisibleText::Ink() const {
    Box b;
    for (const auto& g : glyphs) b = b.Union(g.ink);
    return b;
}

std::string VisibleText::Describe() const {
    if (kind == "print")
        return "\"" + text + "\" (text cell at pixel " + std::to_string(x) + "," +
               std::to_string(y) + ")";
    return "\"" + text + "\" at (row " + std::to_string(y) + ", column " + std::to_string(x) +
           ", font " + std::to_string(font) + ")";
}

GlyphShapes::GlyphShapes() {
    text_.InitGraphicsKit(kGraphicsBufferBytes);
    text_.LoadProgramFonts();
}

namespace {

// The tight box of the set pixels of a glyph placed at (x, y), clipped to the canvas.
template <class Bit>
Box InkBox(int x, int y, int w, int h, Bit bit) {
    Box b;
    for (int r = 0; r < h; ++r)
        for (int i = 0; i < w; ++i)
            if (bit(i, r)) b = b.Union(Box{x + i, y + r, x + i, y + r});
    return b.Intersection({0, 0, Canvas::kWidth - 1, Canvas::kHeight - 1});
}

// What a filled box leaves of a glyph: nothing when it covers the glyph's ink, the glyph
// trimmed when it covers one whole side, else the glyph as it was (partly visible).
bool Cover(VisibleGlyph& g, const Box& fill) {
    const Box cut = g.ink.Intersection(fill);
    if (cut.Empty()) return true;
    if (fill.Contains(g.ink)) return false;
    // A trim needs the cut to span one whole dimension and touch an edge: ink rows 10-19 under a
    // full-width fill of rows 5-12 keep rows 13-19. A band across the middle or a bite from a
    // corner leaves the box whole, as the rest is no rectangle.
    if (cut.x1 == g.ink.x1 && cut.x2 == g.ink.x2) {
        if (cut.y1 == g.ink.y1)
            g.ink.y1 = cut.y2 + 1;
        else if (cut.y2 == g.ink.y2)
            g.ink.y2 = cut.y1 - 1;
    } else if (cut.y1 == g.ink.y1 && cut.y2 == g.ink.y2) {
        if (cut.x1 == g.ink.x1)
            g.ink.x1 = cut.x2 + 1;
        else if (cut.x2 == g.ink.x2)
            g.ink.x2 = cut.x1 - 1;
    }
    return !g.ink.Empty();
}

void CoverAll(std::vector<VisibleText>& texts, const Box& fill) {
    for (auto& t : texts) std::erase_if(t.glyphs, [&](VisibleGlyph& g) { return !Cover(g, fill); });
    std::erase_if(texts, [](const VisibleText& t) { return t.glyphs.empty(); });
}

}  // namespace

std::vector<VisibleGlyph> GlyphShapes::Layout(const TraceEvent& e) const {
    std::vector<VisibleGlyph> out;
    std::string bytes;
    cp437::FromUtf8(e.text, bytes);
    if (e.kind == "gtext") {
        const Font* f = text_.FontAt(e.Field(3));
        if (!f) return out;
        int pen = e.Field(1);
        const int top = e.Field(0), spacing = e.Field(4);
        for (unsigned char c : bytes) {
            // A code the font cannot draw takes no room: the pen stays put. A glyph without ink is
            // left out further down but still moves the pen.
            if (c >= f->drawable) continue;
            const Font::Glyph& g = f->glyphs[c];
            VisibleGlyph v;
            v.code = c;
            v.originX = pen;
            v.originY = top;
            v.glyph = &g;
            v.ink = InkBox(pen, top, g.width, g.height, [&](int i, int r) { return g.Ink(i, r); });
            if (!v.ink.Empty()) out.push_back(v);
            pen += g.width + spacing;
        }
    } else if (e.kind == "print") {
        const auto& cells = CellFontImages();
        int row = e.Field(0), col = e.Field(1);
        for (unsigned char c : bytes) {
            // The wrap is tested before a character is placed, so text ending exactly in column 80
            // stays on its row. At row 30 the row no longer advances, and the text starts over at
            // column 1 of that row.
            if (col > 80) {
                col = 1;
                if (row < 30) ++row;
            }
            VisibleGlyph v;
            v.code = c;
            v.originX = 8 * (col - 1);
            v.originY = 16 * (row - 1);
            v.cell = &cells[c];
            v.ink = InkBox(v.originX, v.originY, 8, 16,
                           [&](int i, int r) { return CellInk(cells, c, i, r); });
            if (!v.ink.Empty()) out.push_back(v);
            ++col;
        }
    }
    return out;
}

// Events after the last shot are still replayed, so `isBackground` can be asked about an index
// equal to the number of shots and must accept it.
std::vector<ShotTexts> VisibleTextsAtShots(
    const std::vector<TraceEvent>& events, const GlyphShapes& shapes,
    const std::function<bool(std::size_t shot, int colour)>& isBackground) {
    std::vector<ShotTexts> shots;
    std::vector<VisibleText> visible;
    std::size_t shot = 0;  // index of the next shot
    for (std::size_t i = 0; i < events.size(); ++i) {
        const TraceEvent& e = events[i];
        if (e.kind == "clear") {
            visible.clear();
        } else if (e.kind == "fill") {
            CoverAll(visible, {e.Field(0), e.Field(1), e.Field(2), e.Field(3)});
        } else if (e.kind == "gtext" || e.kind == "print") {
            std::vector<VisibleGlyph> glyphs = shapes.Layout(e);
            if (e.kind == "print") {
                // Opaque cells: the whole cell is painted.
                for (const auto& g : glyphs)
                    CoverAll(visible, {g.originX, g.originY, g.originX + 7, g.originY + 15});
            } else {
                // This runs before the colour test below, since a redraw in the background colour
                // has to remove the old glyph without adding a new one.
                for (auto& t : visible) {
                    if (t.kind != "gtext" || t.font != e.Field(3)) continue;
                    std::erase_if(t.glyphs, [&](const VisibleGlyph& old) {
                        return std::any_of(glyphs.begin(), glyphs.end(), [&](const auto& g) {
                            return g.code == old.code && g.originX == old.originX &&
                                   g.originY == old.originY;
                        });
                    });
                }
                std::erase_if(visible, [](const VisibleText& t) { return t.glyphs.empty(); });
            }
            const int colour = e.Field(2) & 15;
            if (!glyphs.empty() && !isBackground(shot, colour)) {
                VisibleText t;
                t.kind = e.kind;
                t.text = e.text;
                t.colour = colour;
                t.event = i;
                if (e.kind == "gtext") {
                    t.y = e.Field(0);
                    t.x = e.Field(1);
                    t.font = e.Field(3);
                    t.spacing = e.Field(4);
                } else {
                    t.x = 8 * (e.Field(1) - 1);
                    t.y = 16 * (e.Field(0) - 1);
                }
                t.glyphs = std::move(glyphs);
                visible.push_back(std::move(t));
            }
        } else if (e.kind == "shot") {
            // The list is copied and then carried on, as a shot clears nothing; later fills do not
            // change the copy.
            shots.push_back({e.text, i, visible});
            ++shot;
        }
    }
    return shots;
}

}  // namespace sr::test
