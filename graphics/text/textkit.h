// Graphics text: the font registry, the record-format loader and GTEXT.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/canvas/drawing.h"
#include "graphics/text/font_record.h"

namespace sr {

class Canvas;
struct CheckGate;

// A loaded font, parsed from the record format and validated.
struct Font {
    int cellWidth = 0, cellHeight = 0;
    int drawable = 0;  // codes 0 .. drawable-1 can be drawn
    struct Glyph {
        std::uint8_t width = 0, height = 0;
        std::vector<std::uint8_t> rows;  // height rows of ceil(width/8) bytes, MSB leftmost
        // The same rows as one word each, the leftmost pixel in the most significant bit,
        // for glyphs up to 32 pixels wide (empty for wider ones): drawn a row at a time.
        std::vector<std::uint32_t> inkRows;
        // True when the pixel at column x, row y of the glyph is ink.
        bool Ink(int x, int y) const { return font_record::Ink(rows.data(), width, x, y); }
    };
    std::array<Glyph, 256> glyphs;
};

// Told about every text drawn (check point before, trace line after).
class TextObserver {
public:
    virtual ~TextObserver() = default;
    virtual void CheckPoint() = 0;
    virtual void OnGtext(int y, int x, int colour, int font, int spacing, int xLast, int yLast,
                         std::string_view text) = 0;
};

class TextKit {
public:
    explicit TextKit(Canvas& canvas) : canvas_(canvas) {}

    // The gate, when given, is the observer's quick half of the check point (see CheckGate).
    void SetObserver(TextObserver* observer, CheckGate* gate = nullptr) {
        observer_ = observer;
        gate_ = gate;
    }

    // Reserves the working buffer of the given size; false when the size lies outside
    // 1024..65000 or the memory cannot be had.
    bool InitGraphicsKit(long bufferBytes);
    void SelectFontSlot(int number) { slot_ = number; }
    // Parses and registers a record under the selected slot. A malformed record is
    // rejected (false, reason in *error) and nothing is registered.
    bool LoadFont(std::span<const std::uint8_t> data, std::string* error = nullptr);
    // Loads the three fonts the program carries (31, 32, 35), in that order.
    bool LoadProgramFonts(std::string* error = nullptr);

    void GTEXT(double y, double x, int colour, int font, int spacing, std::string_view text);

    // Width in pixels that GTEXT would advance over (no trailing spacing).
    int TextWidth(int font, int spacing, std::string_view text) const;
    const Font* FontAt(int number) const;

private:
    Canvas& canvas_;
    TextObserver* observer_ = nullptr;
    CheckGate* gate_ = nullptr;
    int slot_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::array<std::unique_ptr<Font>, 16> fonts_;  // numbers 30..45
    std::vector<GlyphInk> glyphInk_;  // the glyphs of the text being drawn, for a device
};

// The embedded font records, generated at build time from fonts/*.txt.
std::span<const std::uint8_t> EmbeddedFontRecord(int number);  // 31, 32, 35; empty otherwise
// The 8 x 16 cell images for the text cursor, generated from fonts/cell8x16.txt.
const std::array<std::array<std::uint8_t, 16>, 256>& CellFontImages();

}  // namespace sr
