#include <cstdio>

#include "base/cp437.h"
#include "shell/program.h"
#include "shell/shell.h"

namespace sr {

namespace {

// The one reported failure of the start: the graphics-text working buffer could not be
// reserved. The canvas is not open yet, so the message goes to the text screen, which then
// waits for a key.
void ReportBufferFailure(Trace* trace, TextScreen* screen) {
    if (trace) trace->Beep(0.0);
    if (!screen) return;
    screen->Beep();
    screen->WriteLine(cp437::ToUtf8("LAUFZEITFEHLER: POWERGRAPH GRAPHIKPUFFER KONNTE NICHT "
                                    "EINGERICHTET WERDEN."_cp));
    screen->WriteLine(cp437::ToUtf8("ÄNDERN SIE DEN WERT VON %VDK.MEMSPACE IN VIDOKIT.INC AUF "
                                    "MIND. 1024 BYTES."_cp));
    screen->WaitForKey();
}

}  // namespace

int RunProgram(Program& p, const StartupOptions& o) {
    GlobalState& g = p.g;
    // Note frequencies, version stamp, PI.
    g.noteA4 = 440.0f;
    g.noteC5 = 523.25f;
    g.noteE5 = 659.26f;
    g.noteF5 = 698.46f;
    g.noteG5 = 783.99f;
    g.noteC6 = 1046.5f;
    g.versionStamp = std::string("\x0E") + "kowa 03/06";
    g.PI = 3.1415927f;
    // The start scheme c.
    g.ApplySchemeC();
    // The graphics-text working buffer (its failure is the one reported at start-up).
    if (!p.text.InitGraphicsKit(o.bufferBytes)) {
        ReportBufferFailure(o.trace, o.textScreen);
        return 1;
    }
    // The three fonts.
    std::string error;
    if (!p.text.LoadProgramFonts(&error)) {
        std::fprintf(stderr, "stromrichter: font data damaged: %s\n", error.c_str());
        return 1;
    }
    // No scheme chosen yet.
    g.schemeKey.clear();
    // The canvas, on the platform's display.
    p.platform = o.makePlatform(&error);
    if (!p.platform) {
        std::fprintf(stderr, "stromrichter: %s\n", error.c_str());
        return 1;
    }
    p.rt.Attach(p.platform.get(), o.script);
    p.rt.SetTrace(o.trace);
    p.canvas.SetCellFont(&CellFontImages());
    p.canvas.OpenCanvas();
    // The main menu, until the program ends.
    try {
        Shell(p).ShowMainMenu();
        p.rt.ShowLastPicture();
    } catch (const QuitProgram&) {
        return 0;
    } catch (const WriteFailed& e) {
        std::fprintf(stderr, "stromrichter: %s\n", e.message.c_str());
        return 1;
    }
    return 0;
}

}  // namespace sr
