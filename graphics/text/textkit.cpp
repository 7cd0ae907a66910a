/*
 * Turns font records into Font objects and draws text with them, glyph by glyph. A slot number is
 * chosen first; LoadFont then checks a record and stores the font under that number, and drawing
 * and measuring find it again through FontAt. Both walk the text by the same rules, so a measured
 * width matches what is drawn. Pixels go to the canvas first; a recording device and the observer,
 * where present, are told afterwards.
 */
#include "graphics/text/textkit.h"

#include <algorithm>
#include <new>

#include "graphics/canvas/canvas.h"

namespace sr {

namespace {

using namespace font_record;

constexpr int kFirstNumber = 30;

// Reads a little-endian word: the bytes 0x6C, 0x02 give 620. It checks no bounds; LoadFont first
// makes sure of kRecordsAt bytes, which cover the header and the whole offset table.
int Word(std::span<const std::uint8_t> d, std::size_t at) {
    return d[at] | (d[at + 1] << 8);
}

// Returns false in every case, so a caller can report and leave in one statement; error may be
// null.
bool Reject(std::string* error, std::string why) {
    if (error) *error = "font record rejected: " + std::move(why);
    return false;
}

}  // namespace

bool TextKit::InitGraphicsKit(long bufferBytes) {
    if (bufferBytes < 1024 || bufferBytes > 65000) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // Growing can need the old and the new block at once, so a failed first attempt frees
            // the old one before the second. If that fails too, the buffer stays empty.
            buffer_.assign(static_cast<std::size_t>(bufferBytes), 0);
            return true;
        } catch (const std::bad_alloc&) {
            // Give back what we hold and ask once more.
            std::vector<std::uint8_t>().swap(buffer_);
        }
    }
    return false;
}

bool TextKit::LoadFont(std::span<const std::uint8_t> data, std::string* error) {
    // slot_ starts at 0, which is no valid number, so SelectFontSlot must come before the first
    // load.
    if (slot_ < kFirstNumber || slot_ >= kFirstNumber + static_cast<int>(fonts_.size()))
        return Reject(error, "font number " + std::to_string(slot_) + " has no slot");
    if (data.size() < kRecordsAt)
        return Reject(
            error, "data of " + std::to_string(data.size()) + " bytes is shorter than its header");
    auto font = std::make_unique<Font>();
    font->cellWidth = Word(data, kCellWidth);
    font->cellHeight = Word(data, kCellHeight);
    const int type = Word(data, kType);
    const int tableSize = Word(data, kTableSize);
    font->drawable = Word(data, kDrawable);
    const std::size_t end = static_cast<std::size_t>(Word(data, kEndOffset));
    if (type != kBitmapType)
        return Reject(error, "font type " + std::to_string(type) + " is not a bitmap font");
    if (tableSize != kCodes)
        return Reject(error, "code table of " + std::to_string(tableSize) + " entries");
    if (font->drawable < 1 || font->drawable > kCodes)
        return Reject(error, std::to_string(font->drawable) + " drawable codes");
    if (font->cellWidth < 1 || font->cellWidth > 255 || font->cellHeight < 1 ||
        font->cellHeight > 255)
        return Reject(error, "cell of " + std::to_string(font->cellWidth) + " x " +
                                 std::to_string(font->cellHeight));
    if (end < kRecordsAt || end > data.size())
        return Reject(error, "end offset " + std::to_string(end) + " outside the data of " +
                                 std::to_string(data.size()) + " bytes");
    // A glyph is at most as wide as the larger side of the nominal cell: the narrow font 35
    // has a 6-wide nominal cell and a 12-wide W.
    const int widthLimit = std::max(font->cellWidth, font->cellHeight);
    for (int c = 0; c < font->drawable; ++c) {
        const std::size_t off = static_cast<std::size_t>(Word(data, GlyphOffsetAt(c)));
        const std::string where = "code " + std::to_string(c) + ": ";
        if (off < kRecordsAt || off + 2 > end)
            return Reject(error,
                          where + "glyph offset " + std::to_string(off) + " outside the records");
        const int w = data[off], h = data[off + 1];
        if (w > widthLimit)
            return Reject(error, where + "width " + std::to_string(w) + " exceeds the cell");
        if (h > font->cellHeight)
            return Reject(error, where + "height " + std::to_string(h) + " exceeds the cell");
        // A glyph 12 wide and 16 high takes 16 rows of 2 bytes, 32 in all. A width or height of 0
        // passes and takes none.
        const std::size_t bytes = static_cast<std::size_t>(h) * RowBytes(w);
        if (off + 2 + bytes > end)
            return Reject(error, where + "rows run past the end of the records");
        Font::Glyph& g = font->glyphs[c];
        g.width = static_cast<std::uint8_t>(w);
        g.height = static_cast<std::uint8_t>(h);
        g.rows.assign(data.begin() + off + 2, data.begin() + off + 2 + bytes);
        // Column i goes to bit 31 - i, so column 5 sets 0x04000000. A 33rd column would have no
        // bit.
        if (w <= 32) {
            g.inkRows.assign(static_cast<std::size_t>(h), 0);
            for (int r = 0; r < h; ++r)
                for (int i = 0; i < w; ++i)
                    if (g.Ink(i, r)) g.inkRows[r] |= 0x80000000u >> i;
        }
    }
    // Only a record that passed every check gets here, so a rejected one leaves the slot's former
    // font in place. Replacing a font destroys it, and pointers FontAt gave out for it end with
    // it.
    fonts_[slot_ - kFirstNumber] = std::move(font);
    return true;
}

// Stops at the first failure: fonts loaded before it stay registered, and the failed number stays
// selected.
bool TextKit::LoadProgramFonts(std::string* error) {
    for (int number : {31, 32, 35}) {
        SelectFontSlot(number);
        if (!LoadFont(EmbeddedFontRecord(number), error)) {
            if (error) *error = "font " + std::to_string(number) + ": " + *error;
            return false;
        }
    }
    return true;
}

const Font* TextKit::FontAt(int number) const {
    if (number < kFirstNumber || number >= kFirstNumber + static_cast<int>(fonts_.size()))
        return nullptr;
    return fonts_[number - kFirstNumber].get();
}

// Codes without a glyph add neither width nor spacing. Widths 6, 12 and 6 with spacing 1 give 24 +
// 2 = 26.
int TextKit::TextWidth(int font, int spacing, std::string_view text) const {
    const Font* f = FontAt(font);
    if (!f) return 0;
    int width = 0, drawn = 0;
    for (unsigned char c : text) {
        if (c >= f->drawable) continue;
        width += f->glyphs[c].width;
        ++drawn;
    }
    return drawn ? width + spacing * (drawn - 1) : 0;
}

void TextKit::GTEXT(double y, double x, int colour, int font, int spacing, std::string_view text) {
    // Comes before any pixel is drawn, because a check point may end the run by throwing
    // QuitProgram.
    PassCheckPoint(gate_, observer_);
    const int top = RoundCoordinate(y);
    const int left = RoundCoordinate(x);
    const int attr = colour & 15;
    int pen = left, drawn = 0, tallest = 0;
    DrawingDevice* device = canvas_.Device();
    glyphInk_.clear();
    if (const Font* f = FontAt(font)) {
        for (unsigned char c : text) {
            if (c >= f->drawable) continue;
            const Font::Glyph& g = f->glyphs[c];
            if (device)
                glyphInk_.push_back({pen, top, g.height, g.width,
                                     g.inkRows.empty() ? nullptr : g.inkRows.data(), c});
            // inkRows is empty for a glyph wider than 32 pixels, drawn pixel by pixel below, and
            // for one of height 0, where that loop does nothing.
            if (!g.inkRows.empty()) {
                canvas_.PlotInk(pen, top, g.inkRows.data(), g.height, attr);
            } else {
                for (int r = 0; r < g.height; ++r)
                    for (int i = 0; i < g.width; ++i)
                        if (g.Ink(i, r)) canvas_.Plot(pen + i, top + r, attr);
            }
            pen += g.width + spacing;
            tallest = std::max(tallest, static_cast<int>(g.height));
            ++drawn;
        }
    }
    // The pen stands one spacing past the last glyph drawn: the text's width as TextWidth.
    const int width = drawn ? pen - left - spacing : 0;
    // From left 100, widths 6 and 12 with spacing 2 move the pen to 122, so width is 20 and xLast
    // 119. With no font or no drawable code the text is still reported, with xLast = left - 1 and
    // yLast = top - 1.
    if (device) {
        TextRecord r;
        r.x = left;
        r.y = top;
        r.xLast = left + width - 1;
        r.yLast = top + tallest - 1;
        r.colour = attr;
        r.font = font;
        r.spacing = spacing;
        r.text = text;
        r.glyphs = glyphInk_;
        device->Text(r);
    }
    if (Recording(gate_, observer_)) {
        observer_->OnGtext(top, left, attr, font, spacing, left + width - 1, top + tallest - 1,
                           text);
    }
}

}  // namespace sr
