// Placeholder of the B6C page until its own files arrive (chapters/b6/b6c_*.cpp): the
// entry draws the shared diagrams, the page waits for a key and returns to the menu. The
// B6C files replace this file as a whole.
#include "chapters/b6/b6_chapter.h"

namespace sr {

void B6Chapter::DrawB6KeyHelpC() {}
void B6Chapter::DrawB6CCircuit() {
    p_.canvas.SetColours(g_.colAxis);
    p_.canvas.DrawPathColour(g_.colAxis);
    DrawB6Bridge();
    DrawB6Valves(true);
    DrawB6CircuitLabels(0);
}
void B6Chapter::DrawB6CPageText() {}
void B6Chapter::ToggleB6CAnswers() {}
void B6Chapter::RaiseB6Alpha() {}
void B6Chapter::LowerB6Alpha() {}
void B6Chapter::RunB6CPage() {
    Runtime& rt = p_.rt;
    while (true) {
        rt.Pause(0);
        if (rt.KeyPending()) {
            while (rt.KeyPending()) rt.ReadKey();
            return;
        }
    }
}
void B6Chapter::EndB6CPage() {
    Runtime& rt = p_.rt;
    p_.canvas.FillBox(1, 464, 553, 478, g_.colBackground);
    shell_.DrawProgramLabel();
    while (!rt.KeyPending()) {
    }
    while (rt.KeyPending()) rt.ReadKey();
    rt.ResetKeyTraps();
}
void B6Chapter::DrawB6CCurrentTable() {}
void B6Chapter::DrawB6COutput() {}
void B6Chapter::DrawB6CFlanks() {}
void B6Chapter::DrawB6CUdi() {}
void B6Chapter::DrawB6CBarGrid() {}
void B6Chapter::DrawB6CBarsAndPulses() {}
void B6Chapter::DrawPulseTail(float, float, int) {}
void B6Chapter::DrawB6CAngles() {}
void B6Chapter::DrawB6Marker() {}
void B6Chapter::EraseB6Marker() {}
void B6Chapter::StepB6CSimulation() {}
void B6Chapter::ManualB6CStep() {}
void B6Chapter::StartB6CSimulation() {}

}  // namespace sr
