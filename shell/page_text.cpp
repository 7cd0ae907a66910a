// Pieces the shell pages share: text tables, melodies, the composed Enter-key sign and the
// two-glyph blinking question mark.
#include "base/cp437.h"
#include "shell/shell.h"

namespace sr {

void Shell::DrawTexts(std::span<const Text> texts, int font, int spacing) {
    for (const Text& t : texts) p_.GTEXT(t.y, t.x, g_.*t.colour, font, spacing, Tr(t.key));
}

void Shell::DrawTexts(std::span<const Fixed> texts, int font, int spacing) {
    for (const Fixed& t : texts) p_.GTEXT(t.y, t.x, g_.*t.colour, font, spacing, t.text);
}

void Shell::PlayMelody(std::span<const Note> notes) {
    for (const Shell::Note& n : notes) p_.rt.Tone(g_.*n.frequency, n.ticks);
}

void Shell::DrawEnterSign(int row, int column, int colour) {
    // Tip (a small left triangle) a little lower, then the bar through the middle row and the
    // corner one row higher, so that the three glyphs join into one key sign.
    p_.GTEXT(row + 3, column, colour, 31, 1, "\x07"_cp);
    p_.GTEXT(row, column + 4, colour, 31, 1, "─"_cp);
    p_.GTEXT(row - 1, column + 10, colour, 31, 1, "┘"_cp);
}

void Shell::BlinkUntilKey(std::string& key, int row, int column, std::int16_t Colours::*first,
                          std::int16_t Colours::*second) {
    do {
        key = p_.rt.ReadKey();
        p_.GTEXT(row, column, g_.*first, 31, 0, "?");
        p_.rt.Pause(0.2);
        p_.GTEXT(row, column, g_.colBackground, 31, 0, "?");
        p_.GTEXT(row, column, g_.*second, 31, 0, "¿"_cp);
        p_.rt.Pause(0.2);
        p_.GTEXT(row, column, g_.colBackground, 31, 0, "¿"_cp);
    } while (key.empty());
}

}  // namespace sr
