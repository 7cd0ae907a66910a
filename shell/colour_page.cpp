// The colour page: six schemes listed in the lower panel of the menu screen, one key
// chooses, and the menu is drawn again in the scheme now in force.
#include <array>

#include "base/cp437.h"
#include "shell/shell.h"

namespace sr {

namespace {

constexpr auto kText = &Colours::colText;

// Option texts and the key column, font 31, spacing 1, in the order Enter, s, w, f, c, b;
// the Enter sign is drawn after the RETURN text, before the other keys.
constexpr std::array<Shell::Text, 7> kOptionsAndReturn = {{
    {360, 30, kText, TextKey::colour_full},
    {375, 30, kText, TextKey::colour_s},
    {390, 30, kText, TextKey::colour_w},
    {405, 30, kText, TextKey::colour_f},
    {420, 30, kText, TextKey::colour_c},
    {435, 30, kText, TextKey::colour_b},
    {360, 470, kText, TextKey::colour_return},
}};
constexpr std::array<Shell::Fixed, 5> kLetterKeys = {{
    {375, 470, kText, "=  s "},
    {390, 470, kText, "=  w "},
    {405, 470, kText, "=  f "},
    {420, 470, kText, "=  c "},
    {435, 470, kText, "=  b "},
}};
struct SchemeKey {
    std::string_view key;
    void (GlobalState::*apply)();
};
// Compared in this order; any other key applies nothing.
constexpr std::array<SchemeKey, 6> kSchemeKeys = {{
    {"s", &GlobalState::ApplySchemeS},
    {"w", &GlobalState::ApplySchemeW},
    {"f", &GlobalState::ApplySchemeF},
    {"c", &GlobalState::ApplySchemeC},
    {"b", &GlobalState::ApplySchemeB},
    {"\r", &GlobalState::ApplySchemeFull},
}};

}  // namespace

void Shell::ShowColourPage() {
    Canvas& c = p_.canvas;
    SilenceHelpKeys();
    p_.ShowingPage({Program::PageShown::Kind::ColourPage});
    c.FillBox(1, 344, 638, 462, g_.colBackground);
    DrawTexts(kOptionsAndReturn, 31, 1);
    const Shell::Text& enter = kOptionsAndReturn.back();
    DrawEnterSign(enter.y, enter.x + p_.text.TextWidth(31, 1, Tr(enter.key)) + Shell::kEnterSignGap,
                  g_.colText);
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
