/*
 * Sets up a heap-allocated Program by hand, text kit and fonts before the canvas, and hands its
 * ownership to the caller.
 */
#include "tests/support/program_fixture.h"

#include "graphics/text/textkit.h"

namespace sr::test {

std::unique_ptr<Program> FreshProgram(float menuChoice) {
    auto p = std::make_unique<Program>();
    p->text.InitGraphicsKit(kGraphicsBufferBytes);
    p->text.LoadProgramFonts();
    p->canvas.SetCellFont(&CellFontImages());
    p->canvas.OpenCanvas();
    p->g.menuChoice = menuChoice;
    return p;
}

}  // namespace sr::test
