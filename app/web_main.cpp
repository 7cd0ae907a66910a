// stromrichter in a web browser: no command line; the page is the display, the keyboard and
// the speaker.
#include <emscripten.h>

#include "app/chapter_table.h"
#include "platform/web/web_platform.h"
#include "shell/program.h"

EM_JS(void, sr_page_ended, (int status), { Module.page.ended(status); });

int main() {
    auto program = std::make_unique<sr::Program>();
    sr::RegisterChapters(*program);
    sr::PageTextScreen page;
    sr::StartupOptions options;
    options.textScreen = &page;
    options.makePlatform = [](std::string*) { return sr::MakeWebPlatform(); };
    const int status = sr::RunProgram(*program, options);
    sr_page_ended(status);
    return status;
}
