/*
 * Sends text and the bell to stderr and reads a single key from stdin, changing the terminal's
 * mode only for that read.
 */
#include "platform/terminal/terminal_screen.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace sr {

void TerminalScreen::Beep() {
    std::fputs("\a", stderr);
}

void TerminalScreen::WriteLine(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fputs("\n", stderr);
}

void TerminalScreen::WaitForKey() {
    if (!isatty(STDIN_FILENO)) return;
    termios old{};
    if (tcgetattr(STDIN_FILENO, &old) != 0) return;
    termios raw = old;
    // Without ICANON the read does not wait for Enter; old is kept to undo the changes afterwards.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char c;
    (void)!read(STDIN_FILENO, &c, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
}

}  // namespace sr
