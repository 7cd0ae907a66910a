// The exit question of the main menu: a rising melody, the question with its blinking
// mark, and the answer (j, J or Enter: falling melody and end; n, N: back to the menu).
#include <array>

#include "base/cp437.h"
#include "shell/shell.h"

namespace sr {

namespace {
constexpr std::string_view kQuestion =
    "=>    Wollen Sie das Programm wirklich verlassen  j oder      / n  ? "_cp;
// F5, A4, C6 as the question appears; C6, A4, F5 when the end is confirmed.
constexpr std::array<Shell::Note, 3> kQuestionMelody = {{
    {&GlobalState::noteF5, 3}, {&GlobalState::noteA4, 3}, {&GlobalState::noteC6, 5},
}};
constexpr std::array<Shell::Note, 3> kFarewellMelody = {{
    {&GlobalState::noteC6, 3}, {&GlobalState::noteA4, 3}, {&GlobalState::noteF5, 5},
}};
}  // namespace

bool Shell::ConfirmExit() {
    SilenceHelpKeys();
    p_.ShowingPage({Program::PageShown::Kind::ExitQuestion});
    PlayMelody(kQuestionMelody);
    // Drawn over the menu screen; the Enter sign fills the gap after "j oder".
    p_.GTEXT(440, 50, g_.colCurrent, 31, 1, kQuestion);
    DrawEnterSign(440, 425, g_.colCurrent);
    std::string answer;
    BlinkUntilKey(answer, 440, 560, &Colours::colCurrent, &Colours::colCurrent);
    // Enter counts as "j".
    if (answer == "\r" || answer == "j" || answer == "J") {
        PlayMelody(kFarewellMelody);
        return true;
    }
    if (answer == "n" || answer == "N") return false;
    return true;   // any other key ends at once, without the melody
}

}  // namespace sr
