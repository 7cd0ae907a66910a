// The exit question of the main menu: a rising melody, the question with its blinking
// mark, and the answer (yes, j or J in German, or Enter: falling melody and end; no, n or N:
// back to the menu).
#include <array>
#include <string>

#include "base/cp437.h"
#include "shell/shell.h"

namespace sr {

namespace {
// Where the Enter sign stands in the question: drawn as a blank, the sign over it.
constexpr char kEnterSignMark = '|';
// F5, A4, C6 as the question appears; C6, A4, F5 when the end is confirmed.
constexpr std::array<Shell::Note, 3> kQuestionMelody = {{
    {&GlobalState::noteF5, 3},
    {&GlobalState::noteA4, 3},
    {&GlobalState::noteC6, 5},
}};
constexpr std::array<Shell::Note, 3> kFarewellMelody = {{
    {&GlobalState::noteC6, 3},
    {&GlobalState::noteA4, 3},
    {&GlobalState::noteF5, 5},
}};
}  // namespace

bool Shell::ConfirmExit() {
    SilenceHelpKeys();
    p_.ShowingPage({Program::PageShown::Kind::ExitQuestion});
    PlayMelody(kQuestionMelody);
    // Drawn over the menu screen; the Enter sign fills the gap after the yes key.
    std::string question(Tr(TextKey::exit_question));
    const std::size_t mark = question.find(kEnterSignMark);
    if (mark != std::string::npos) question[mark] = ' ';
    p_.GTEXT(440, 50, g_.colCurrent, 31, 1, question);
    if (mark != std::string::npos) {
        const int before = p_.text.TextWidth(31, 1, std::string_view(question).substr(0, mark));
        DrawEnterSign(440, 50 + before + Shell::kEnterSignGap, g_.colCurrent);
    }
    std::string answer;
    BlinkUntilKey(answer, 440, 560, &Colours::colCurrent, &Colours::colCurrent);
    // Enter counts as yes.
    auto oneOf = [&](TextKey keys) {
        return answer.size() == 1 && Tr(keys).find(answer[0]) != std::string_view::npos;
    };
    if (answer == "\r" || oneOf(TextKey::exit_yes)) {
        PlayMelody(kFarewellMelody);
        return true;
    }
    if (oneOf(TextKey::exit_no)) return false;
    return true;  // any other key ends at once, without the melody
}

}  // namespace sr
