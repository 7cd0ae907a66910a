#include "app/command_line.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/key_script.h"

namespace sr {

const char* const kUsage =
    "usage: stromrichter [--scale N | --fullscreen] [--mute] [--keys \"TOKENS\"]\n"
    "       stromrichter --headless (--keys \"TOKENS\" | --script FILE) [--trace FILE]\n"
    "       stromrichter --help | --version\n"
    "Keys: 1-6 chapters, f colours, F1/F2 help, Enter ends; on the pages the arrow keys,\n"
    "F3, F6, F9, F12 as the status bar shows. Script tokens: a character, Enter, Esc, Space,\n"
    "Tab, Backspace, F1..F12, Up, Down, Left, Right (Shift+/Ctrl+/Alt+ before F-keys and\n"
    "arrows), TOKEN*N, wait:S, shot:PATH.\n";

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string* error) {
    out = CommandLine{};
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--mute") {
            out.mute = true;
        } else if (a == "--scale") {
            if (!value(v)) return fail("option --scale needs a number");
            int n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size() || n < 1 || n > 16)
                return fail("bad value for --scale: '" + v + "' (1 to 16)");
            out.scale = n;
        } else if (a == "--keys") {
            if (!value(v)) return fail("option --keys needs the script's tokens");
            if (out.haveKeys) return fail("option --keys: a key script is already given");
            out.keys = v;
            out.haveKeys = true;
        } else if (a == "--script") {
            if (!value(v)) return fail("option --script needs a file");
            if (out.haveKeys) return fail("option --script: a key script is already given");
            std::ifstream in(v, std::ios::binary);
            if (!in) return fail("cannot read key script file '" + v + "'");
            std::stringstream ss;
            ss << in.rdbuf();
            out.keys = StripScriptComments(ss.str());
            out.haveKeys = true;
        } else if (a == "--trace") {
            if (!value(v)) return fail("option --trace needs a file");
            out.trace = v;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    if (out.fullscreen && out.scale) return fail("--fullscreen and --scale exclude each other");
    if (out.headless && (out.fullscreen || out.scale))
        return fail("--headless has no window: --scale and --fullscreen do not apply");
    return true;
}

}  // namespace sr
