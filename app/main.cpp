// stromrichter: command line, choice of platform, and the run.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/chapter_table.h"
#include "app/command_line.h"
#include "platform/headless/headless_platform.h"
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

// A shot whose folder cannot be written to is a bad script, found before the run starts.
bool ShotPathsWritable(const std::vector<sr::ScriptToken>& script, std::string* error) {
    for (const auto& t : script) {
        if (t.kind != sr::ScriptToken::Kind::Shot) continue;
        std::filesystem::path dir = std::filesystem::path(t.path).parent_path();
        if (dir.empty()) dir = ".";
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec) || access(dir.c_str(), W_OK) != 0 ||
            std::filesystem::is_directory(t.path, ec)) {
            *error = "bad key script token 'shot:" + t.path + "': cannot write there";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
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
    std::vector<sr::ScriptToken> script;
    if (cl.haveKeys) {
        if (!sr::ParseKeyScript(cl.keys, script, &error) || !ShotPathsWritable(script, &error)) {
            std::fprintf(stderr, "stromrichter: %s\n", error.c_str());
            return 2;
        }
    }
    sr::Trace trace;
    if (!cl.trace.empty() && !trace.Open(cl.trace, &error)) {
        std::fprintf(stderr, "stromrichter: %s\n", error.c_str());
        return 1;
    }

    auto program = std::make_unique<sr::Program>();
    sr::RegisterChapters(*program);
    sr::TerminalScreen terminal;
    sr::StartupOptions options;
    options.trace = trace.IsOpen() ? &trace : nullptr;
    options.textScreen = &terminal;
    if (cl.haveKeys || cl.headless) options.script = std::move(script);
    if (cl.headless) {
        options.makePlatform = [](std::string*) -> std::unique_ptr<sr::Platform> {
            return std::make_unique<sr::HeadlessPlatform>();
        };
    } else {
#ifdef STROMRICHTER_HAVE_SDL
        options.makePlatform = [&](std::string* err) {
            sr::WindowOptions w;
            w.scale = cl.scale;
            w.fullscreen = cl.fullscreen;
            w.mute = cl.mute;
            return sr::MakeSdlPlatform(w, err);
        };
#else
        options.makePlatform = [](std::string* err) -> std::unique_ptr<sr::Platform> {
            *err = "this build has no window (SDL2 was not found); use --headless";
            return nullptr;
        };
#endif
    }
    return sr::RunProgram(*program, options);
}
