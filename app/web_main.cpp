// stromrichter in a web browser: no command line; the page is the display, the keyboard and
// the speaker.
#include <emscripten.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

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

using Kind = sr::Program::PageShown::Kind;

// What the page calls the pages the program shows, for screen readers.
struct PageName {
    Kind kind;
    sr::TextKey name;
};
constexpr PageName kPageNames[] = {
    {Kind::Menu, sr::TextKey::page_main_menu},
    {Kind::ProgramNotes, sr::TextKey::page_program_notes},
    {Kind::PrintingNotes, sr::TextKey::page_printing_notes},
    {Kind::ColourPage, sr::TextKey::page_colour_page},
    {Kind::ExitQuestion, sr::TextKey::page_exit_question},
};

// The chapters by their menu keys.
struct ChapterName {
    std::string_view key;
    sr::TextKey name;
};
constexpr ChapterName kChapterNames[] = {
    {"1", sr::TextKey::page_chapter_m1},  {"2", sr::TextKey::page_chapter_b2},
    {"3", sr::TextKey::page_chapter_m3u}, {"4", sr::TextKey::page_chapter_m3c},
    {"5", sr::TextKey::page_chapter_b6u}, {"6", sr::TextKey::page_chapter_b6c}};

// The kinds of load, in the order F5 steps through them.
constexpr sr::TextKey kLoadNames[] = {sr::TextKey::page_load_resistive,
                                      sr::TextKey::page_load_impressed,
                                      sr::TextKey::page_load_machine};

// The label of a page in the language in force (UTF-8): a chapter with its load.
std::string LabelOf(const sr::Program& p, const sr::Program::PageShown& page) {
    const auto text = [&](sr::TextKey key) { return sr::cp437::ToUtf8(p.Tr(key)); };
    if (page.kind != Kind::Chapter) {
        for (const PageName& n : kPageNames)
            if (n.kind == page.kind) return text(n.name);
        return {};
    }
    std::string label(page.chapterKey);
    for (const ChapterName& n : kChapterNames)
        if (n.key == page.chapterKey) label = text(n.name);
    if (page.load >= 0 && page.load < static_cast<int>(std::size(kLoadNames)))
        label += ", " + text(kLoadNames[page.load]);
    return label;
}

// The program's canvas as it was at the end, beside the picture the page shows (for the
// page's own test: the last drawing must have reached the page).
std::vector<std::uint8_t> gLastCanvas;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* sr_web_last_canvas() {
    return gLastCanvas.empty() ? nullptr : gLastCanvas.data();
}

int main() {
    auto program = std::make_unique<sr::Program>();
    sr::RegisterChapters(*program);
    // ?lang= wins; otherwise the browser's language.
    const sr::Catalogue* asked = sr::LanguageOf(PageLanguage(0));
    program->language = asked ? asked : &sr::LanguageOfLocale(PageLanguage(1));
    // The picture's label follows the page shown, in the language in force.
    program->pageShown = [&p = *program](const sr::Program::PageShown& page) {
        sr_page_showing(LabelOf(p, page).c_str());
    };
    sr::PageTextScreen page;
    sr::StartupOptions options;
    options.textScreen = &page;
    options.makePlatform = [](std::string*) { return sr::MakeWebPlatform(); };
    const int status = sr::RunProgram(*program, options);
    const std::uint8_t* pixels = program->canvas.Pixels();
    gLastCanvas.assign(pixels, pixels + sr::Frame::kPixels);
    sr_page_ended(status);
    return status;
}
