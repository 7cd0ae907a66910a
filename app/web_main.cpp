// stromrichter in a web browser: no command line; the page is the display, the keyboard and
// the speaker.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/chapter_table.h"
#include "platform/web/web_platform.h"
#include "shell/program.h"

EM_JS(void, sr_page_ended, (int status), { Module.page.ended(status); });
EM_JS(void, sr_page_showing, (const char* name), { Module.page.showing(UTF8ToString(name)); });

namespace {

using Kind = sr::Program::PageShown::Kind;

// What the page calls the pages the program shows, for screen readers.
struct PageName {
    Kind kind;
    const char* name;
};
constexpr PageName kPageNames[] = {
    {Kind::Menu, "Hauptmenü"},
    {Kind::ProgramNotes, "Hinweise zum Programm"},
    {Kind::PrintingNotes, "Hinweise zum Drucken"},
    {Kind::ColourPage, "Farbauswahl"},
    {Kind::ExitQuestion, "Frage: Programm verlassen?"},
};

// The chapters by their menu keys.
struct ChapterName {
    std::string_view key;
    const char* name;
};
constexpr ChapterName kChapterNames[] = {{"1", "Kapitel M1"},  {"2", "Kapitel B2"},
                                         {"3", "Kapitel M3U"}, {"4", "Kapitel M3C"},
                                         {"5", "Kapitel B6U"}, {"6", "Kapitel B6C"}};

std::string LabelOf(const sr::Program::PageShown& page) {
    if (page.kind != Kind::Chapter) {
        for (const PageName& n : kPageNames)
            if (n.kind == page.kind) return n.name;
        return {};
    }
    std::string label = "Kapitel " + std::string(page.chapterKey);
    for (const ChapterName& n : kChapterNames)
        if (n.key == page.chapterKey) label = n.name;
    if (!page.load.empty()) label += ", " + std::string(page.load);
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
    // The picture's label follows the page shown.
    program->pageShown = [](const sr::Program::PageShown& page) {
        sr_page_showing(LabelOf(page).c_str());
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
