// stromrichter in a web browser: no command line; the page is the display, the keyboard and
// the speaker.
#include <emscripten.h>

#include "app/chapter_table.h"
#include "platform/web/web_platform.h"
#include "shell/program.h"

EM_JS(void, sr_page_ended, (int status), { Module.page.ended(status); });
EM_JS(void, sr_page_showing, (const char* name), { Module.page.showing(UTF8ToString(name)); });

namespace {

// The chapters by their menu keys, as the page names them for screen readers.
constexpr const char* kChapterNames[] = {"", "Kapitel M1", "Kapitel B2", "Kapitel M3U",
                                         "Kapitel M3C", "Kapitel B6U", "Kapitel B6C"};

}  // namespace

int main() {
    auto program = std::make_unique<sr::Program>();
    sr::RegisterChapters(*program);
    // The picture's label follows the chapter: named on entry, the menu again when it ends.
    for (int key = 1; key <= 6; ++key) {
        auto run = program->chapters[key];
        program->chapters[key] = [run, key] {
            sr_page_showing(kChapterNames[key]);
            run();
            sr_page_showing("Hauptmenü");
        };
    }
    sr::PageTextScreen page;
    sr::StartupOptions options;
    options.textScreen = &page;
    options.makePlatform = [](std::string*) { return sr::MakeWebPlatform(); };
    const int status = sr::RunProgram(*program, options);
    sr_page_ended(status);
    return status;
}
