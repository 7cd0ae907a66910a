#include <cstdio>
#include <string>

#include "base/cp437.h"
#include "shell/program.h"
#include "shell/shell.h"

namespace sr {

namespace {

// The one reported failure of the start: the graphics-text working buffer could not be
// reserved. The canvas is not open yet, so the message goes to the text screen, which then
// waits for a key.
void ReportBufferFailure(const Program& p, Trace* trace, TextScreen* screen) {
    if (trace) trace->Beep(0.0);
    if (!screen) return;
    screen->Beep();
    screen->WriteLine(cp437::ToUtf8(p.Tr(TextKey::startup_buffer_failure_1)));
    screen->WriteLine(cp437::ToUtf8(p.Tr(TextKey::startup_buffer_failure_2)));
    screen->WaitForKey();
}

// The program ended (the exit question) before its key script did: one line names what was
// not carried out. A screenshot among it is a figure that is missing: status 1.
int ReportScriptLeft(const ScriptLeft& left) {
    if (left.tokens == 0) return 0;
    auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string line =
        "the program ended before the key script did: " + count(left.tokens, "token", "tokens") +
        " not carried out, from " + left.first + " on";
    if (left.shots > 0)
        line += ", " + count(left.shots, "screenshot", "screenshots") + " among them";
    std::fprintf(stderr, "stromrichter: %s\n", line.c_str());
    return left.shots > 0 ? 1 : 0;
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
        ReportBufferFailure(p, o.trace, o.textScreen);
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
    // The picture is recorded as vectors too where an SVG shot may come: in a window that
    // writes them (Shift+PrintScreen, at any moment), and for a script that names one.
    bool vectors = p.platform->SavesSvg() && p.platform->Displays();
    if (o.script)
        for (const ScriptToken& t : o.script->tokens)
            vectors |=
                t.kind == ScriptToken::Kind::Shot && IsSvgName(std::string(o.script->Name(t)));
    if (vectors) {
        p.canvas.SetDevice(&p.figure);
        p.rt.SetRecorder(&p.figure);
    }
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
    return ReportScriptLeft(p.rt.ScriptNotCarriedOut());
}

}  // namespace sr
