// Writes one picture of every glyph of the fonts 31, 32, 35 and of the 8 x 16 text cells, in a
// labelled grid (the code beside each glyph, its advance width shaded), with German sample
// lines per font at spacing 0 and 1:
//     font-specimen OUT.png
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/textkit.h"
#include "platform/png_file.h"

namespace {

using sr::operator""_cp;

// Both panels' grids and the closing row at y 820 are placed by hand within this size; Plot drops
// whatever falls outside, so an overfull layout loses pixels silently.
constexpr int kWidth = 1460, kHeight = 860;
constexpr int kPaper = 15, kInk = 0, kShade = 7, kLabel = 1, kTitle = 4;

// A byte per pixel, row by row, each holding a palette index. Drawing order matters: later pixels
// simply replace earlier ones.
class Sheet {
public:
    explicit Sheet(const sr::TextKit& kit) : kit_(kit), pixels_(kWidth * kHeight, kPaper) {}

    void Plot(int x, int y, int attr) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels_[y * kWidth + x] = attr;
    }
    // Both corners are included, so a box of width w ends at x + w - 1.
    void Fill(int x1, int y1, int x2, int y2, int attr) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) Plot(x, y, attr);
    }
    // The glyph drawing of GTEXT, on this larger sheet. Returns the advance.
    int Glyph(int y, int x, int font, unsigned char c, int attr, bool shade) {
        const sr::Font* f = kit_.FontAt(font);
        // A code outside the font draws nothing and advances by 0, which leaves only its label in
        // the grid.
        if (!f || c >= f->drawable) return 0;
        const sr::Font::Glyph& g = f->glyphs[c];
        // Shade goes down before the ink, which it would otherwise cover. It spans the full cell
        // height, while the glyph's own rows may stop earlier.
        if (shade && g.width) Fill(x, y, x + g.width - 1, y + f->cellHeight - 1, kShade);
        for (int r = 0; r < g.height; ++r)
            for (int i = 0; i < g.width; ++i)
                if (g.Ink(i, r)) Plot(x + i, y + r, attr);
        return g.width;
    }
    int Text(int y, int x, int font, int spacing, std::string_view text, int attr) {
        // Unsigned, so codes from 128 up don't turn into negative numbers.
        for (unsigned char c : text) {
            const sr::Font* f = kit_.FontAt(font);
            // Skipped here as well as in Glyph, because a return of 0 from there would still add
            // the spacing.
            if (!f || c >= f->drawable) continue;
            x += Glyph(y, x, font, c, attr, false) + spacing;
        }
        return x;
    }
    void Cell(int y, int x, unsigned char c, int attr) {
        const auto& cells = sr::CellFontImages();
        Fill(x, y, x + 7, y + 15, kShade);
        for (int r = 0; r < 16; ++r)
            for (int i = 0; i < 8; ++i)
                if (sr::CellInk(cells, c, i, r)) Plot(x + i, y + r, attr);
    }
    const std::uint8_t* Pixels() const { return pixels_.data(); }

private:
    // Only a reference: the kit must outlive the sheet.
    const sr::TextKit& kit_;
    std::vector<std::uint8_t> pixels_;
};

struct Panel {
    int font;  // 0: the 8 x 16 cells
    // Top left corner of the title, then the grid's step from one code to the next, not the glyph
    // size.
    int x, y, cellWidth, cellHeight;
    std::string_view title;
};

constexpr Panel kPanels[] = {
    {31, 8, 8, 44, 18, "Font 31 (titles, menus, status bars)"},
    {32, 740, 8, 40, 12, "Font 32 (labels, formulas, page text)"},
    {35, 8, 400, 44, 16, "Font 35 (explanations, help pages)"},
    {0, 740, 400, 40, 20, "8 x 16 text cells (code page 437)"},
};

// Text draws one glyph per byte, so the samples must hold one code page byte per character, not
// UTF-8.
constexpr std::string_view kSample =
    "Zündwinkel α = 30°, Stromflusswinkel ß = 150° - Brückenschaltung, Äquivalenz ü ö ä"_cp;
constexpr std::string_view kSample32 =
    "Udeff≈Udi=2,339∙230V=538V  Udmax=√3∙√2∙230V  û·0,318  π ² ← → ↑ ───"_cp;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: font-specimen OUT.png\n");
        return 2;
    }
    // Nothing is drawn on this canvas here; it serves the kit and supplies the palette for the
    // PNG.
    sr::Canvas canvas;
    sr::TextKit kit(canvas);
    std::string error;
    if (!kit.LoadProgramFonts(&error)) {
        std::fprintf(stderr, "font-specimen: %s\n", error.c_str());
        return 1;
    }
    Sheet sheet(kit);
    for (const Panel& p : kPanels) {
        sheet.Text(p.y, p.x, 31, 1, p.title, kTitle);
        const int top = p.y + 18;
        for (int c = 0; c < 256; ++c) {
            // Code 225 lands in column 1, row 14: in the first panel at x = 8 + 44 = 52, y = 26 +
            // 14 * 18 = 278, with its glyph at x = 71.
            const int col = c % 16, row = c / 16;
            const int x = p.x + col * p.cellWidth, y = top + row * p.cellHeight;
            const std::string label = std::to_string(c);
            sheet.Text(y, x, 32, 0, label, kLabel);
            const int gx = x + 19;
            if (p.font == 0) {
                sheet.Cell(y, gx, static_cast<unsigned char>(c), kInk);
            } else {
                sheet.Glyph(y, gx, p.font, static_cast<unsigned char>(c), kInk, true);
            }
        }
        if (p.font != 0) {
            // Just below the 16 grid rows: 26 + 288 + 4 = 318 for font 31.
            int y = top + 16 * p.cellHeight + 4;
            for (int spacing = 0; spacing <= 1; ++spacing) {
                sheet.Text(y, p.x, 32, 0, spacing ? "sp 1"_cp : "sp 0"_cp, kLabel);
                sheet.Text(y, p.x + 30, p.font, spacing, p.font == 32 ? kSample32 : kSample, kInk);
                if (p.font == 32) sheet.Text(y + 10, p.x + 30, 32, spacing, kSample, kInk);
                // Font 32 has two samples per spacing, 10 apart, hence the larger step: lines at
                // 222, 232, 244 and 254.
                y += p.font == 32 ? 22 : 15;
            }
        }
    }
    // Composed signs: the Enter sign (code 7, "─", "┘") and the axis arrow ("─" then 197).
    int y = 820, x = 8;
    sheet.Text(y, x, 31, 1, "Enter-Zeichen:"_cp, kLabel);
    x = 130;
    // Unshaded, since the parts sit close together and a later part's shade could wipe out an
    // earlier one.
    sheet.Glyph(y + 3, x, 31, 7, kInk, false);
    sheet.Glyph(y, x + 4, 31, 196, kInk, false);
    sheet.Glyph(y - 1, x + 10, 31, 217, kInk, false);
    sheet.Text(y, x + 30, 31, 1, "= <─┘   Achse: ───┼   Taste: "_cp, kInk);
    // Two overlays: the second glyph is drawn over the first, 2 pixels right and 2 down.
    sheet.Glyph(y, 420, 31, 18, kInk, false);
    sheet.Glyph(y + 2, 422, 31, 24, kInk, false);
    sheet.Glyph(y, 435, 31, 18, kInk, false);
    sheet.Glyph(y + 2, 437, 31, 23, kInk, false);
    // Text treats no code as a control character; 14 and 13 are looked up as glyphs like the rest.
    sheet.Text(y, 460, 31, 1, "\x0E kowa 03/06   ein »wellenkunde\x0D« -Programm"_cp, kInk);

    const auto palette = canvas.Palette();
    if (!sr::WritePalettePng(argv[1], kWidth, kHeight, sheet.Pixels(), palette, &error)) {
        std::fprintf(stderr, "font-specimen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
