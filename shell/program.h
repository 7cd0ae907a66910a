// The program context: canvas, text kit, keyboard/sound runtime and the shared globals.
// One per run (tests make a fresh one per case).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/canvas/canvas.h"
#include "graphics/input_sound/runtime.h"
#include "graphics/text/textkit.h"
#include "platform/key_script.h"
#include "platform/platform.h"
#include "shell/catalogue.h"
#include "shell/global_state.h"
#include "shell/page_string.h"

namespace sr {

#ifndef STROMRICHTER_GTEXT_BUFFER
#define STROMRICHTER_GTEXT_BUFFER 32768
#endif
inline constexpr long kGraphicsBufferBytes = STROMRICHTER_GTEXT_BUFFER;

struct Program {
    Canvas canvas;
    TextKit text{canvas};
    Runtime rt{canvas, text};
    // The picture as vectors, beside the raster, for SVG shots (attached when a run takes
    // them).
    VectorRecorder figure;
    GlobalState g;
    std::unique_ptr<Platform> platform;
    // The language in force: where every screen text is looked up. It lasts for the run; the
    // main menu's language key switches it.
    const Catalogue* language = &German();

    // The chapters the menu offers, by their menu key (the app's chapter table), and the one
    // being shown (its title in the chapter frame); none on the menu.
    struct Chapter {
        std::string key;  // the menu key that enters it
        float titleColumn;
        PageString title;
        std::function<void()> run;
        // On the controlled pages that switch the load (F5), the title for each kind after
        // the resistive one (impressed current, DC machine): its column and text.
        struct LoadTitle {
            float column = 0;
            PageString text = {};
        };
        std::array<LoadTitle, 2> loadTitles = {};
    };
    std::vector<Chapter> chapters;
    const Chapter* shown = nullptr;

    // The text of a key in the language in force (code page 437).
    std::string_view Tr(TextKey key) const { return (*language)[key]; }

    // Which page the screen shows, for a display that names it to the user (the browser
    // labels its picture for screen readers): a chapter with its menu key and the index of
    // its kind of load (in the order F5 steps through them).
    struct PageShown {
        enum class Kind { Menu, ProgramNotes, PrintingNotes, ColourPage, ExitQuestion, Chapter };
        Kind kind;
        std::string_view chapterKey = {};
        int load = 0;
    };
    std::function<void(const PageShown&)> pageShown;  // none: nobody asks
    void ShowingPage(const PageShown& page) const {
        if (pageShown) pageShown(page);
    }

    // Shorthands for the drawing statements the pages use most.
    void GTEXT(double y, double x, int colour, int font, int spacing, std::string_view text_) {
        text.GTEXT(y, x, colour, font, spacing, text_);
    }
};

using PlatformFactory = std::function<std::unique_ptr<Platform>(std::string* error)>;

struct StartupOptions {
    long bufferBytes = kGraphicsBufferBytes;
    PlatformFactory makePlatform;  // opens the window (or the headless run)
    // The key script the run follows (headless, --keys in the window); none: the window
    // alone.
    std::optional<KeyScript> script;
    Trace* trace = nullptr;
    // Where the start-up failure is reported (the terminal); none: it is only traced.
    TextScreen* textScreen = nullptr;
};

// Start-up and the main loop; returns the exit status.
int RunProgram(Program& p, const StartupOptions& options);

}  // namespace sr
