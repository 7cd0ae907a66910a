// stromrichter in a web browser: no command line; the page is the display, the keyboard and
// the speaker.
#include <emscripten.h>

#include <string_view>

#include "app/chapter_table.h"
#include "platform/web/web_platform.h"
#include "shell/program.h"

EM_JS(void, sr_page_ended, (int status), { Module.page.ended(status); });
EM_JS(void, sr_page_showing, (const char* name), { Module.page.showing(UTF8ToString(name)); });

namespace {

// The chapters by their menu keys, as the page names them for screen readers.
struct ChapterName {
    std::string_view key;
    const char* name;
};
constexpr ChapterName kChapterNames[] = {{"1", "Kapitel M1"},  {"2", "Kapitel B2"},
                                         {"3", "Kapitel M3U"}, {"4", "Kapitel M3C"},
                                         {"5", "Kapitel B6U"}, {"6", "Kapitel B6C"}};

}  // namespace

int main() {
    auto program = std::make_unique<sr::Program>();
    sr::RegisterChapters(*program);
    // The picture's label follows the chapter: named on entry, the menu again when it ends.
    for (sr::Program::Chapter& chapter : program->chapters) {
        for (const ChapterName& n : kChapterNames) {
            if (n.key != chapter.key) continue;
            chapter.run = [run = chapter.run, name = n.name] {
                sr_page_showing(name);
                run();
                sr_page_showing("Hauptmenü");
            };
        }
    }
    sr::PageTextScreen page;
    sr::StartupOptions options;
    options.textScreen = &page;
    options.makePlatform = [](std::string*) { return sr::MakeWebPlatform(); };
    const int status = sr::RunProgram(*program, options);
    sr_page_ended(status);
    return status;
}
