// The M1 chapter driver and the two circuit diagrams of its right column.
#include "chapters/m1/m1_chapter.h"

#include <cmath>

namespace sr {

void M1Chapter::Run() {
    Runtime& rt = p_.rt;
    rt.ResetKeyTraps();
    // F9, ←, → and F12: do-nothing handlers until the controlled page registers its own.
    for (int key : {9, 12, 13, 31}) rt.ArmKeyTrap(key);
    p_.canvas.ClearCanvas();
    d_.DrawChapterFrame();
    d_.DrawPageDividers();
    d_.DrawUpperTimeDiagram();
    d_.DrawLowerTimeDiagram();
    DrawM1UCircuit();
    DrawM1CCircuit();
    DrawM1UPage();
    DrawM1UFormulas();
    DrawM1CStatic();
    DrawM1CFormulas();
    // The repeating page ends the chapter itself (chapter-end step from step 3); when it
    // returns, the menu takes over.
    RunM1CPage();
}

void M1Chapter::DrawM1UCircuit() {
    Canvas& c = p_.canvas;
    c.SetColours(g_.colAxis);
    g_.symbolX = 550;
    g_.symbolY = 120;
    d_.DrawDiodeRight();
    g_.circuitX = 465;
    g_.circuitY = 120;
    c.DrawPath("BM475,200");
    d_.DrawLoadCircuit();
}

void M1Chapter::DrawM1CCircuit() {
    Canvas& c = p_.canvas;
    c.SetColours(g_.colAxis);
    g_.symbolX = 530;
    g_.symbolY = 340;
    d_.DrawThyristorRight();
    // Gate line and control-unit box, in the drawing colour colAxis of the load circuit.
    c.DrawPath("BM547,346");
    c.DrawPath("D20L15D30R30U30L15");
    // The pulse symbol inside the box: base lines, needle and its decay.
    c.DrawPathColour(g_.colPulse);
    c.DrawPath("BD23BL11R8NU15BR10R5");
    for (float s = 0.0f; s <= 10.0f; s += 0.2f)
        c.SetPixel(544 + s, 388 - 15 * std::exp(-s / 2), g_.colPulse);
    c.SetColours(g_.colVoltage);
    g_.circuitX = 465;
    g_.circuitY = 340;
    c.DrawPath("BM475,420");
    d_.DrawLoadCircuit();
}

bool M1Chapter::M1CBlocked(float t) const {
    const float a = g_.alpha;
    return (0 <= t && t <= a) || (180 <= t && t <= a + 360) || (540 <= t && t <= 630);
}

}  // namespace sr
