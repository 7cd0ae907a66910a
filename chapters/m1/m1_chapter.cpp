// The M1 chapter driver and the two circuit diagrams of its right column.
#include "chapters/m1/m1_chapter.h"

#include <cmath>

namespace sr {

namespace {

// The keys of the chapter: do-nothing handlers until the controlled page registers its own.
constexpr Key kChapterTraps[] = {Key::F9, Key::Left, Key::Right, Key::F12};

}  // namespace

void M1Chapter::Run() {
    static_cast<M1State&>(*this) = {};
    page_.EnterChapter(kChapterTraps);
    plot_.DrawUpperTimeDiagram();
    plot_.DrawLowerTimeDiagram();
    DrawM1UCircuit();
    DrawM1CCircuit();
    DrawM1UPage();
    DrawM1UFormulas();
    DrawM1CStatic();
    DrawM1CFormulas();
    // The repeating page ends the chapter itself (chapter-end step from the program label);
    // when it returns, the menu takes over.
    RunM1CPage();
}

void M1Chapter::DrawM1UCircuit() {
    Canvas& c = p_.canvas;
    c.SetColours(g_.colAxis);
    symbols_.DrawDiodeRight({550, 120});
    c.DrawPath("BM475,200");
    symbols_.DrawLoadCircuit({465, 120});
}

void M1Chapter::DrawM1CCircuit() {
    Canvas& c = p_.canvas;
    c.SetColours(g_.colAxis);
    symbols_.DrawThyristorRight({530, 340});
    // Gate line and control-unit box, in the drawing colour colAxis of the load circuit.
    c.DrawPath("BM547,346");
    c.DrawPath("D20L15D30R30U30L15");
    // The pulse symbol inside the box: base lines, needle and its decay.
    c.DrawPathColour(g_.colPulse);
    c.DrawPath("BD23BL11R8NU15BR10R5");
    for (float s = 0.0f; s <= 10.0f; s += 0.2f)
        c.SetPixel(544 + s, 388 - 15 * std::exp(-s / 2), g_.colPulse);
    c.SetColours(g_.colVoltage);
    c.DrawPath("BM475,420");
    symbols_.DrawLoadCircuit({465, 340});
}

}  // namespace sr
