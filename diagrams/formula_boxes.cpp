// The formula boxes of the M1 and B2 pages: the same captions and boxes on both, with the
// formulas of each circuit written into them.
#include <array>
#include <cstddef>

#include "base/cp437.h"
#include "diagrams/page_text.h"

namespace sr {

namespace {

constexpr ColourVar kFormula = &Colours::colAxis;

constexpr std::array<PlacedText, 2> kUpperCaptionsLeft = {{
    {186, 28, kFormula, 35, TextKey::formula_mean_caption},
    {197, 28, kFormula, 35, TextKey::formula_mean_area},
}};
constexpr std::array<PlacedText, 2> kUdiRows = {{
    {168, 52, kFormula, 32, "Udi = ───∙û"_cp},
    {174, 93, kFormula, 32, "π"_cp},
}};
constexpr std::array<PlacedText, 3> kUpperCaptionsRight = {{
    {186, 245, kFormula, 35, TextKey::formula_rms_caption},
    {197, 207, kFormula, 35, TextKey::formula_rms_power},
    {200, 413, kFormula, 32, "u²/RL"_cp},
}};
constexpr std::array<PlacedText, 2> kUdeffRows = {{
    {162, 339, kFormula, 32, "1"_cp},
    {168, 282, kFormula, 32, "Udeff = ───∙û"_cp},
}};

constexpr std::array<PlacedText, 1> kLowerCaptionLeft = {{
    {416, 25, kFormula, 35, TextKey::formula_lower_mean},
}};
constexpr std::array<PlacedText, 1> kLowerCaptionRight = {{
    {416, 250, kFormula, 35, TextKey::formula_lower_rms},
}};

}  // namespace

void PageText::DrawFormulaTexts(std::span<const PlacedText> texts) {
    constexpr unsigned char kBar = 0xC4;  // "─"
    for (const PlacedText& t : texts) {
        const std::string_view text = t.text.In(*p_.language);
        p_.GTEXT(t.y, t.x, g_.*t.colour, t.font, 1, text);
        const Font* font = p_.text.FontAt(t.font);
        if (!font) continue;
        const Font::Glyph& bar = font->glyphs[kBar];
        // Each run of bar glyphs becomes one unbroken bar: a line over the ink rows of the
        // glyph, from the first bar pixel to the last, closing the spacing between them.
        for (std::size_t i = 0; i < text.size();) {
            if (static_cast<unsigned char>(text[i]) != kBar) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < text.size() && static_cast<unsigned char>(text[j]) == kBar) ++j;
            const int before = p_.text.TextWidth(t.font, 1, text.substr(0, i));
            const float x1 = t.x + (i > 0 ? before + 1 : 0);
            const float x2 = x1 + p_.text.TextWidth(t.font, 1, text.substr(i, j - i)) - 1;
            for (int row = 0; row < bar.height; ++row)
                if (bar.Ink(0, row)) p_.canvas.DrawLine(x1, t.y + row, x2, t.y + row, g_.*t.colour);
            i = j;
        }
    }
}

void PageText::DrawFormulaBox(const Rect& r) {
    p_.canvas.FillBox(r, g_.colFormulaBox);
    p_.canvas.DrawBox(r, g_.colPrompt);
}

void PageText::DrawUpperFormulaBoxes(std::string_view udiNumerator,
                                     std::string_view udeffDenominator) {
    DrawTexts(kUpperCaptionsLeft);
    DrawFormulaBox({45, 159, 125, 183});
    DrawFormulaBox({275, 159, 370, 183});
    p_.GTEXT(162, 94, g_.*kFormula, 32, 1, udiNumerator);
    DrawFormulaTexts(kUdiRows);
    DrawTexts(kUpperCaptionsRight);
    DrawFormulaTexts(kUdeffRows);
    p_.GTEXT(174, 338, g_.*kFormula, 32, 1, udeffDenominator);
}

void PageText::DrawLowerFormulaBoxes(std::span<const PlacedText> udiFormula,
                                     std::span<const PlacedText> udeffFormula,
                                     std::string_view rootSignStart) {
    DrawTexts(kLowerCaptionLeft);
    DrawFormulaBox({20, 428, 170, 461});
    DrawFormulaBox({220, 428, 440, 461});
    DrawFormulaTexts(udiFormula);
    DrawTexts(kLowerCaptionRight);
    DrawFormulaTexts(udeffFormula);
    // The root sign over the bracket, in the drawing colour in force (colAxis, left by the
    // load circuit).
    p_.canvas.DrawPath(rootSignStart);
    p_.canvas.DrawPath("R2D20TA80R28TA0R120");
}

}  // namespace sr
