// stromrichter in a web browser: no command line; the page is the display, the keyboard and
// the speaker.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "app/chapter_table.h"
#include "app/language_choice.h"
#include "base/cp437.h"
#include "platform/web/web_platform.h"
#include "shell/program.h"

EM_JS(void, sr_page_ended, (int status), { Module.page.ended(status); });
EM_JS(void, sr_page_showing, (const char* name), { Module.page.showing(UTF8ToString(name)); });
// The language the page's address asks for (?lang=; which 0), and the browser's first
// language (which 1), into a buffer of `size` bytes.
EM_JS(void, sr_page_language, (int which, char* out, int size), {
    stringToUTF8(which ? Module.page.browserLanguage() : Module.page.askedLanguage(), out, size);
});

namespace {

std::string PageLanguage(int which) {
    char text[64] = {};
    sr_page_language(which, text, sizeof text);
    return text;
}

// The chapters by their menu keys, as the page names them for screen readers.
struct ChapterName {
    std::string_view key;
    sr::TextKey name;
};
constexpr ChapterName kChapterNames[] = {
    {"1", sr::TextKey::page_chapter_m1},  {"2", sr::TextKey::page_chapter_b2},
    {"3", sr::TextKey::page_chapter_m3u}, {"4", sr::TextKey::page_chapter_m3c},
    {"5", sr::TextKey::page_chapter_b6u}, {"6", sr::TextKey::page_chapter_b6c}};

}  // namespace

int main() {
    auto program = std::make_unique<sr::Program>();
    sr::RegisterChapters(*program);
    // ?lang= wins; otherwise the browser's language.
    const sr::Catalogue* asked = sr::LanguageOf(PageLanguage(0));
    program->language = asked ? asked : &sr::LanguageOfLocale(PageLanguage(1));
    // The picture's label follows the chapter: named on entry, the menu again when it ends,
    // in the language in force then.
    sr::Program& p = *program;
    for (sr::Program::Chapter& chapter : program->chapters) {
        for (const ChapterName& n : kChapterNames) {
            if (n.key != chapter.key) continue;
            chapter.run = [run = chapter.run, name = n.name, &p] {
                sr_page_showing(sr::cp437::ToUtf8(p.Tr(name)).c_str());
                run();
                sr_page_showing(sr::cp437::ToUtf8(p.Tr(sr::TextKey::page_main_menu)).c_str());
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
