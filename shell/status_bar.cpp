// The status bar's program label and the F12 action that shows it with a short melody.
#include <array>

#include "base/cp437.h"
#include "shell/shell.h"

namespace sr {

namespace {
// C5, G5, C5, E5.
constexpr std::array<Shell::Note, 4> kLabelMelody = {{
    {&GlobalState::noteC5, 5},
    {&GlobalState::noteG5, 5},
    {&GlobalState::noteC5, 5},
    {&GlobalState::noteE5, 5},
}};
}  // namespace

void Shell::DrawProgramLabel() {
    p_.GTEXT(466, 222, g_.colText, 31, 1, Tr(TextKey::program_label));
}

void Shell::ShowLabelAndWait(const std::function<void()>& keyHelp) {
    // The key help goes; the version stamp from column 555 on stays.
    p_.canvas.FillBox(1, 464, 553, 478, g_.colBackground);
    DrawProgramLabel();
    PlayMelody(kLabelMelody);
    // The page's keys still act: when the melody has played, or at the first key before,
    // its key help says so again.
    if (keyHelp) {
        int ticks = 0;
        for (const Note& n : kLabelMelody) ticks += n.ticks;
        Runtime& rt = p_.rt;
        const std::uint64_t served = rt.HandlerRuns();  // a trapped key counts too
        for (int t = 0; t < ticks && !rt.KeyPending() && rt.HandlerRuns() == served; ++t)
            rt.Pause(1.0 / kTickHz);
        keyHelp();
    }
    // The key stays in the buffer for the page's own key loop.
    while (!p_.rt.KeyPending()) {
    }
}

}  // namespace sr
