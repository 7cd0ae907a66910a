// stromrichter: command line, choice of platform, and the run.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/chapter_table.h"
#include "app/command_line.h"
#include "app/language_choice.h"
#include "app/run_files.h"
#include "base/cp437.h"
#include "platform/headless/headless_platform.h"
#include "platform/interrupt.h"
#include "platform/key_script.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/trace.h"
#include "shell/program.h"
#ifdef STROMRICHTER_HAVE_SDL
#include "platform/sdl/sdl_platform.h"
#endif

// The version comes from the project's version in CMakeLists.txt, and from nowhere else.
#ifndef STROMRICHTER_VERSION
#error "STROMRICHTER_VERSION is set by the build"
#endif

namespace {

int BadArguments(const std::string& error) {
    // A read that waited (a script from a terminal or a pipe) gave way to a signal that ends
    // the run: that is what happened, not a bad file.
    if (const int signal = sr::CaughtSignal()) {
        std::fprintf(stderr, "stromrichter: stopped by %s before the run\n",
                     sr::SignalName(signal));
        sr::EndBySignal(signal);
    }
    std::fprintf(stderr, "stromrichter: %s\n", error.c_str());
    return 2;
}

constexpr const char* kOutOfMemory = "stromrichter: out of memory\n";

// Memory held from the start and given back at the first allocation that fails. A failed
// allocation is reported by an exception, whose object needs memory too: under a tight
// address-space limit the C++ runtime may have found no room for its own reserve, and the
// program would end in an abort instead of saying it is out of memory.
constexpr std::size_t kSpareBytes = 64 * 1024;
void* spare = nullptr;

void GiveBackSpare() {
    std::free(spare);
    spare = nullptr;
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

}  // namespace

// The program from its command line to its exit status.
static int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    sr::CommandLine cl;
    std::string error;
    if (!sr::ParseCommandLine(args, cl, &error)) {
        std::fprintf(stderr, "stromrichter: %s\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(sr::kUsage, stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("stromrichter %s\n", STROMRICHTER_VERSION);
        return 0;
    }
    // A run ends on SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE at its next wait point, or
    // where a trace write waits: headless and in the window alike (which closes).
    sr::CatchEndingSignals();
    sr::KeyScript script;
    if (cl.haveKeys) {
        if (!cl.scriptFile.empty() && !sr::ReadScriptFile(cl.scriptFile, cl.keys, &error))
            return BadArguments(error);
        if (!sr::ParseKeyScript(cl.keys, script, &error)) return BadArguments(error);
    }
    // No output over an input or another output, every shot writable, the trace too: found
    // before the run.
    if (!sr::CheckRunFiles(cl.scriptFile, cl.trace, script, &error)) return BadArguments(error);
    sr::Trace trace;
    if (!cl.trace.empty() && !trace.Open(cl.trace, &error)) return BadArguments(error);

    auto program = std::make_unique<sr::Program>();
    sr::RegisterChapters(*program);
    // --lang wins; a headless run is German, the window follows the user's locale.
    if (!cl.language.empty())
        program->language = sr::LanguageOf(cl.language);
    else if (!cl.headless)
        program->language = &sr::LanguageOfLocale(sr::LocaleOfEnvironment(std::getenv));
    sr::TerminalScreen terminal;
    sr::StartupOptions options;
    options.trace = trace.IsOpen() ? &trace : nullptr;
    options.textScreen = &terminal;
    if (cl.haveKeys || cl.headless) options.script = std::move(script);
    if (cl.headless) {
        options.makePlatform = [&](std::string*) -> std::unique_ptr<sr::Platform> {
            return std::make_unique<sr::HeadlessPlatform>(cl.shotScale);
        };
    } else {
#ifdef STROMRICHTER_HAVE_SDL
        options.makePlatform = [&](std::string* err) {
            sr::WindowOptions w;
            w.scale = cl.scale;
            w.fullscreen = cl.fullscreen;
            w.mute = cl.mute;
            w.shotScale = cl.shotScale;
            w.title = sr::cp437::ToUtf8(program->Tr(sr::TextKey::window_title));
            return sr::MakeSdlPlatform(w, err);
        };
#else
        options.makePlatform = [](std::string* err) -> std::unique_ptr<sr::Platform> {
            *err = "this build has no window (SDL2 was not found); use --headless";
            return nullptr;
        };
#endif
    }
    int status = sr::RunProgram(*program, options);
    if (const int signal = sr::CaughtSignal()) {
        // Every line of the trace and every shot is whole: the run stopped at a wait point,
        // or a write that waited gave up.
        const double at = program->rt.Now();
        program.reset();  // the window closes
        const bool traceWhole = trace.Close();
        std::fprintf(stderr, "stromrichter: stopped by %s at %.3f s of program time%s\n",
                     sr::SignalName(signal), at,
                     traceWhole ? "" : (" (" + trace.Error() + ")").c_str());
        sr::EndBySignal(signal);
    }
    // What the trace could not write shows when it is closed: the run went on without it
    // (a shot that failed afterwards has said so in a line of its own). A trace past its
    // limit ended the run, which has said so.
    if (!trace.Close() && !trace.PastLimit()) {
        std::fprintf(stderr, "stromrichter: %s\n", trace.Error().c_str());
        status = 1;
    }
    return status;
}

int main(int argc, char** argv) {
    // Under a memory limit (ulimit -v) the libraries may leave too little, even to start.
    spare = std::malloc(kSpareBytes);
    if (!spare) {
        std::fputs(kOutOfMemory, stderr);
        return 1;
    }
    std::set_new_handler(GiveBackSpare);
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(kOutOfMemory, stderr);
        return 1;
    }
}
