// The second device beside the raster: it keeps the picture as what it was drawn with (lines,
// boxes, fills, curves, texts) and writes it as SVG.
//
// What a later statement covers wholly (a filled box over a diagram, a cleared canvas) is
// forgotten, so that a page redrawn in a loop keeps one picture's worth of records. Should
// the records ever grow past a bound regardless (a page that never clears what it draws
// over), the recorder stops recording and the SVG holds the raster's pixels instead, so
// that it always shows the picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/rgb.h"
#include "graphics/canvas/drawing.h"
#include "platform/frame.h"

namespace sr {

class VectorRecorder final : public DrawingDevice {
public:
    // A bound on what is kept, in stored numbers (a few MB).
    static constexpr std::size_t kMaxStored = std::size_t{1} << 22;

    static constexpr std::uint32_t kNone = 0xFFFFFFFF;  // no index

    struct Rect {
        int left = 0, top = 0, right = -1, bottom = -1;  // pixels, inclusive
    };
    // One record: plain numbers only. What it holds besides (a curve's points, pixels, runs,
    // the text and its words) lies in the recorder's shared stores, found by index.
    struct Item {
        enum class Kind : std::uint8_t { Line, Box, Fill, Circle, Pixels, Curve, Region, Text };
        Kind kind = Kind::Line;
        bool touched = false;  // a later fill covered part of it
        bool dead = false;     // painted over: let go at the next cleaning
        bool cells = false;
        // Drawn as its glyphs' pixels: it holds glyph-art symbols, or it erases (attribute 0).
        bool art = false;
        int colour = 15;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends, box corners, circle centre and radius
        unsigned style = 0xFFFF;
        int phase = 0;  // a line: the place in its style of its first pixel (a cut line)
        Rect bounds;
        int curve = 0;  // an open curve's number, 0 once it has ended
        int font = 0, spacing = 0;
        // Curve: its points in chunks, from chunk `first` to chunk `last`, `count` of them.
        // Pixels: x, y pairs; Region and the glyph art of a text: runs x, y, length; `count`
        // numbers from `first` in the store of numbers.
        std::uint32_t first = 0, last = 0, count = 0;
        // Text: the code page 437 text in the store of characters.
        std::uint32_t text = 0, textSize = 0;
        // Text: the first and last column of each word (a run of letters without blanks),
        // as its glyphs were placed, in the store of numbers; none when the glyphs do not
        // match the text.
        std::uint32_t words = 0, wordNumbers = 0;
        std::uint32_t stored = 8;        // the numbers it counts towards the bound
        std::uint32_t nextText = kNone;  // Text: the text before it in its row band
        std::uint32_t hash = 0;          // a line, box, fill or circle: what it draws, hashed
    };

    VectorRecorder() { textHead_.fill(kNone); }

    void Clear() override;
    void Line(int x1, int y1, int x2, int y2, int colour, unsigned style) override;
    void Box(int x1, int y1, int x2, int y2, int colour, unsigned style) override;
    void Fill(int x1, int y1, int x2, int y2, int colour) override;
    void Circle(int cx, int cy, int radius, int colour) override;
    void Pixel(int x, int y, int colour) override;
    void CurvePoint(int curve, float x, float y, int px, int py, int colour) override;
    void EndCurve(int curve) override;
    void CurvePoints(std::span<const CurveRunPoint> points) override;
    void Region(std::span<const int> pixels, int colour) override;
    void Text(const TextRecord& text) override;

    // True once the records outgrew their bound: the SVG then holds the raster.
    bool Overflowed() const { return overflowed_; }

    // The picture as an SVG document: viewBox 640 x 480, in the colours given for the
    // attributes; `pixels` (640 x 480 attributes) stands in when the records overflowed.
    // `area`: the part of the picture the document shows (its viewBox).
    std::string Svg(const std::array<Rgb, 16>& palette, const std::uint8_t* pixels,
                    const FrameArea& area = {}) const;

private:
    // A curve's exact place and the raster's pixel for it.
    struct CurvePt {
        float x, y;
        int px, py;
    };
    static constexpr std::uint32_t kChunk = 64;  // curve points per chunk

    Item& Add(Item::Kind kind, int colour, Rect bounds);
    // Forgets what lies wholly inside r (and the single points inside it); notes what it
    // covers in part.
    void Cover(const Rect& r);
    // Forgets the texts that `text` draws over: the same text at its place, or one of the
    // same font, colour and place within its extent whose changed part a fill erased (a
    // number written anew).
    void Overwrite(std::size_t text);
    // Forgets an earlier line, box, fill or circle that the new last one draws again: the
    // new one paints the same pixels over whatever came between.
    void Repeated();
    // Kills the live lines before index `before` that draw the same as `piece` (a piece of a
    // line cut by a cover); `cutLines`: the lines this cover cut so far.
    void KillEarlier(const Item& piece, std::size_t before,
                     const std::vector<std::uint32_t>& cutLines);
    void Grew(std::size_t numbers);
    // True once overflowed: what was kept is let go, and nothing more is recorded.
    bool Stopped();
    // Marks a record as painted over; Sweep lets the marked ones go once they are many.
    void Kill(Item& it);
    void Sweep();
    // The records' places changed (a cleaning, pieces of a cut line put in): the indices
    // that find them are made anew.
    void Reindex();
    // Puts the second pieces of cut lines in right after their lines (each `first` the
    // line's index, ascending), and moves the indices along.
    void PutInSeconds(const std::vector<std::pair<std::size_t, Item>>& seconds,
                      const std::vector<std::uint32_t>& cutLines);
    // A cut line draws another piece now: the table finds it under that.
    void Redrawn(std::uint32_t index);
    // The block of record `index` reaches as far as the record does.
    void Widen(std::size_t index) {
        const Rect& b = items_[index].bounds;
        if (b.right < b.left) return;
        const std::size_t block = index / kBlock;
        if (block >= blocks_.size()) blocks_.resize(block + 1);
        Rect& u = blocks_[block];
        if (u.right < u.left) {
            u = b;
            return;
        }
        u.left = u.left < b.left ? u.left : b.left;
        u.top = u.top < b.top ? u.top : b.top;
        u.right = u.right > b.right ? u.right : b.right;
        u.bottom = u.bottom > b.bottom ? u.bottom : b.bottom;
    }
    // The record of the open curve `curve` in the colour, begun anew when there is none.
    std::uint32_t OpenCurve(int curve, int colour);
    // The next points of open curves, one or a run of them.
    void AddCurvePoints(std::span<const CurveRunPoint> points);
    // `count` points of the curve of record `index`, every `stride`-th from p on.
    void AppendCurvePoints(std::uint32_t index, const CurveRunPoint* p, std::size_t count,
                           std::size_t stride);
    std::string_view TextOf(const Item& it) const { return {chars_.data() + it.text, it.textSize}; }
    std::span<const int> IntsOf(const Item& it) const {
        return {ints_.data() + it.first, it.count};
    }
    std::span<const int> WordsOf(const Item& it) const {
        return {ints_.data() + it.words, it.wordNumbers};
    }
    // A curve's points, exact places and pixels, as x, y pairs each.
    void CurveOf(const Item& it, std::vector<float>& points, std::vector<int>& pixels) const;

    std::vector<Item> items_;
    // The shared stores: numbers (pixels, runs, words), characters, curve points in chunks
    // (each chunk's successor in chunkNext_, the free ones chained from freeChunk_).
    std::vector<int> ints_;
    std::string chars_;
    std::vector<CurvePt> curvePts_;
    std::vector<std::uint32_t> chunkNext_;
    std::uint32_t freeChunk_ = kNone;
    // Lines, boxes, fills and circles by what they draw: the latest record of each, in an
    // open-addressed table of item indices (kNone: empty). `unique_`: no two live records
    // draw the same, so that the latest one is the only one that can be live.
    std::vector<std::uint32_t> drawn_;
    std::size_t drawnUsed_ = 0;
    bool unique_ = true;
    // Texts by their row: the latest text of each row band, each text linking the one
    // before it (kNone ends).
    std::array<std::uint32_t, 64> textHead_;
    // Open curves: their number and the index of its record.
    std::vector<std::pair<int, std::uint32_t>> open_;
    // The records in blocks of kBlock, each block's box spanning its records' (or more): a
    // cover passes over the blocks that do not reach it.
    static constexpr std::size_t kBlock = 32;
    std::vector<Rect> blocks_;
    std::size_t stored_ = 0;
    std::size_t dead_ = 0;  // records marked as painted over, not yet let go
    bool overflowed_ = false;
};

// Whether a code page 437 character of font `font` is drawn as glyph art (box drawing,
// blocks, the picture characters of the low codes other than the arrows, and every low code
// of the key caps' font), not as a letter of a text.
bool GlyphArt(unsigned char code, int font);
// A text of font `font` as the page means it, in UTF-8: code page 437 with 225 as β where it
// follows no letter ("ß=180°"), and as ß in a word ("fließt"); the key caps' own arrows as
// the arrows they show.
std::string MeantText(std::string_view cp437, int font);

}  // namespace sr
