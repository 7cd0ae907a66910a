// Placeholder menu loop until the menu page lands: reads keys and dispatches digits.
#include "shell/shell.h"

namespace sr {

void Shell::ShowMainMenu() {
    while (true) {
        p_.canvas.ClearCanvas();
        p_.canvas.SetColours(g_.colText, g_.colBackground);
        while (true) {
            g_.keyText = p_.rt.ReadKey();
            p_.rt.Pause(0.2);
            if (g_.keyText.empty()) continue;
            if (g_.keyText == "\r") return;
            const int d = g_.keyText[0] - '0';
            if (d >= 1 && d <= 6 && p_.chapters[d]) {
                g_.menuChoice = static_cast<float>(d);
                p_.chapters[d]();
            }
            break;
        }
    }
}

void Shell::DrawProgramLabel() {}
void Shell::ShowLabelAndWait() {}
void Shell::ShowColourPage() {}
void Shell::ShowProgramNotes() {}
void Shell::ShowPrintingNotes() {}
bool Shell::ConfirmExit() { return true; }

}  // namespace sr
