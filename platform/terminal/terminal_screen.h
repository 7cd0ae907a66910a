// The terminal the program was started from, as its text screen before the canvas opens.
#pragma once

#include "platform/platform.h"

namespace sr {

class TerminalScreen final : public TextScreen {
public:
    void Beep() override;                            // the terminal bell
    void WriteLine(std::string_view utf8) override;  // to stderr
    // One key from the terminal, unbuffered and unechoed; at once when stdin is no terminal.
    void WaitForKey() override;
};

}  // namespace sr
