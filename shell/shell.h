// The application shell: main menu, program label, colour page, help pages and exit.
#pragma once

#include "shell/program.h"

namespace sr {

class Shell {
public:
    explicit Shell(Program& p) : p_(p), g_(p.g) {}

    // The menu loop: draws the menu, dispatches keys; returns only when the program ends.
    void ShowMainMenu();
    void DrawProgramLabel();
    void ShowLabelAndWait();
    void ShowColourPage();
    void ShowProgramNotes();
    void ShowPrintingNotes();
    // The exit question; true when the program is to end.
    bool ConfirmExit();

private:
    Program& p_;
    GlobalState& g_;
};

}  // namespace sr
