// The colour page: five schemes listed in the lower panel of the menu screen, one key
// chooses, and the menu is drawn again in the scheme now in force.
#include <array>

#include "base/cp437.h"
#include "shell/shell.h"

namespace sr {

namespace {

constexpr auto kText = &Colours::colText;

// Option texts and the key column, font 31, spacing 1, in the order Enter, s, w, f, c; the
// Enter sign is drawn after the RETURN line, before the other keys.
constexpr std::array<Shell::Text, 6> kOptionsAndReturn = {{
    {360, 30, kText, "* Farbdarstellung in vollen Farben                        "_cp},
    {375, 30, kText, "* Druckfarben Schwarz auf Weiß -  einfarbig               "_cp},
    {390, 30, kText, "* Druckfarben Weiß auf schwarz -  einfarbig               "_cp},
    {405, 30, kText, "* Hintergrund schwarz, sonst farbig für DOS-Farbdruck     "_cp},
    {420, 30, kText, "* Hintergrund weiß,    sonst farbig für Windows-Farbdruck "_cp},
    {360, 470, kText, "=  RETURN = "_cp},
}};
constexpr std::array<Shell::Text, 4> kLetterKeys = {{
    {375, 470, kText, "=  s "_cp},
    {390, 470, kText, "=  w "_cp},
    {405, 470, kText, "=  f "_cp},
    {420, 470, kText, "=  c "_cp},
}};

struct SchemeKey {
    std::string_view key;
    void (GlobalState::*apply)();
};
// Compared in this order; any other key applies nothing.
constexpr std::array<SchemeKey, 5> kSchemeKeys = {{
    {"s", &GlobalState::ApplySchemeS},
    {"w", &GlobalState::ApplySchemeW},
    {"f", &GlobalState::ApplySchemeF},
    {"c", &GlobalState::ApplySchemeC},
    {"\r", &GlobalState::ApplySchemeFull},
}};

}  // namespace

void Shell::ShowColourPage() {
    Canvas& c = p_.canvas;
    SilenceHelpKeys();
    p_.ShowingPage({Program::PageShown::Kind::ColourPage});
    c.FillBox(1, 344, 638, 462, g_.colBackground);
    DrawTexts(kOptionsAndReturn, 31, 1);
    DrawEnterSign(360, 558, g_.colText);
    DrawTexts(kLetterKeys, 31, 1);
    c.DrawLine(0, 463, 639, 463, g_.colText);
    BlinkUntilKey(g_.schemeKey, 390, 560, &Colours::colCurrent, &Colours::colValve3);
    // The key is echoed in the menu's prompt colour, still the current colour.
    c.LocateText(27, 73);
    c.PrintText(g_.schemeKey);
    for (const SchemeKey& k : kSchemeKeys) {
        if (g_.schemeKey == k.key) {
            (g_.*k.apply)();
            break;
        }
    }
    c.FillBox(1, 344, 638, 462, g_.colBackground);
}

}  // namespace sr
