#include "tests/fuzz/fuzz_inputs.h"

#include <iconv.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "platform/key_script.h"

namespace sr::fuzz {

namespace {

// The code points of s by the C library's own UTF-8 converter, which refuses overlong
// forms, surrogates and values past U+10FFFF: a decoder apart from the program's, so that a
// fault of that one shows here. False when s is no UTF-8.
bool CodePoints(std::string_view s, std::u32string& out) {
    out.assign(s.size(), U'\0');
    // Opened once for the whole fuzzing run, and put back to its first state for each text.
    static const iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string in(s);
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    char* outAt = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size() * sizeof(char32_t);
    const bool ok = iconv(cd, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1);
    out.resize(out.size() - outLeft / sizeof(char32_t));
    return ok && inLeft == 0;
}

// Characters a message must not hold raw: blanks other than the space, the format controls
// that show as nothing (zero widths, joiners, variation selectors, tags) and those that
// reverse the line (U+202E).
bool Unseen(char32_t u) {
    constexpr char32_t kOne[] = {0x00A0, 0x00AD, 0x034F, 0x061C, 0x1680,
                                 0x3000, 0x3164, 0xFEFF, 0xFFA0};
    for (const char32_t c : kOne)
        if (u == c) return true;
    return (u >= 0x115F && u <= 0x1160) || (u >= 0x17B4 && u <= 0x17B5) ||
           (u >= 0x180B && u <= 0x180F) || (u >= 0x2000 && u <= 0x200F) ||
           (u >= 0x2028 && u <= 0x202F) || (u >= 0x205F && u <= 0x206F) ||
           (u >= 0xFE00 && u <= 0xFE0F) || (u >= 0xFFF0 && u <= 0xFFFB) ||
           (u >= 0x1BCA0 && u <= 0x1BCA3) || (u >= 0x1D173 && u <= 0x1D17A) ||
           (u >= 0xE0000 && u <= 0xE0FFF);
}

// One line of UTF-8 without control bytes or unseen characters: what a message on stderr
// must be.
bool CleanLine(std::string_view s) {
    std::u32string codes;
    if (!CodePoints(s, codes)) return false;
    for (const char32_t u : codes)
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || Unseen(u)) return false;
    return true;
}

// Empty when the message is good, so a caller can return this result as its own verdict on a
// refused input.
std::string CheckMessage(std::string_view what, const std::string& error) {
    if (error.empty()) return std::string(what) + ": refused without a message";
    if (!CleanLine(error)) return std::string(what) + ": message is no clean line: " + error;
    return {};
}

// A parsed script as the feed gives it out: every token once and in order, each key what
// its name says, and the presses the script counted.
std::string CheckScript(std::string_view text) {
    KeyScript script;
    std::string error;
    if (!ParseKeyScript(text, script, &error)) return CheckMessage("key script", error);
    std::u32string codes;
    if (!CodePoints(text, codes)) return "a script that is no UTF-8 is taken";
    long presses = 0;
    for (const ScriptToken& t : script.tokens) {
        if (t.nameAt + t.nameLength > script.names.size()) return "token name out of range";
        if (!(t.gap >= 0 && t.gap <= 1e6)) return "gap out of range";
        if (t.kind == ScriptToken::Kind::Shot) {
            if (t.nameLength == 0) return "shot without a path";
            continue;
        }
        if (t.repeat < 1) return "key token without a press";
        presses += t.repeat;
        KeyPress key;
        if (!KeyFromToken(script.Name(t), key) || key.code != t.code || key.scan != t.scan)
            return "key token does not press what its name says: " + std::string(script.Name(t));
    }
    if (presses > kMaxScriptPresses) return "more presses than allowed";
    if (presses > 20000) return {};  // the feed below is for scripts of a usual size
    const std::size_t events =
        static_cast<std::size_t>(presses) +
        static_cast<std::size_t>(
            std::count_if(script.tokens.begin(), script.tokens.end(),
                          [](const ScriptToken& t) { return t.kind == ScriptToken::Kind::Shot; }));
    KeyFeed feed(script);
    std::size_t taken = 0;
    double last = 0;
    while (!feed.AllTaken()) {
        const double due = feed.NextDue();
        if (!(due >= last)) return "due times run backwards";
        last = due;
        if (feed.Take(due).kind == PlatformEvent::Kind::None) return "a due token is not given";
        if (++taken > events) return "the feed gives more than the script holds";
    }
    if (taken != events) return "the feed gives fewer than the script holds";
    return {};
}

}  // namespace

std::string CheckKeyScript(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    // As --keys gives it.
    if (std::string e = CheckScript(raw); !e.empty()) return "--keys: " + e;
    // As a file gives it.
    std::string text(raw), why;
    if (ScriptFromFileText(text, &why)) {
        if (std::string e = CheckScript(text); !e.empty()) return "file: " + e;
    } else if (std::string e = CheckMessage("file", why); !e.empty()) {
        return e;
    }
    // The quoting of messages.
    const std::string token = QuoteToken(raw);
    if (!CleanLine(token)) return "QuoteToken gives no clean line";
    const std::string path = QuotePath(raw);
    if (!CleanLine(path)) return "QuotePath gives no clean line";
    // Only a path that is already clean and at most 200 bytes long must come back unchanged, the
    // empty one included; others may be altered.
    if (size <= 200 && CleanLine(raw) && path != raw) return "QuotePath changes a short clean path";
    if (!CleanLine(NameHiddenCharacter(raw))) return "NameHiddenCharacter gives no clean line";
    return {};
}

std::string CheckCommandLine(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // "a", zero, zero, "b" gives three arguments, the middle one empty; a single zero at the very
    // end adds none.
    while (!rest.empty()) {
        const std::size_t zero = rest.find('\0');
        args.emplace_back(rest.substr(0, zero));
        rest = zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
    }
    CommandLine cl;
    std::string error;
    if (!ParseCommandLine(args, cl, &error)) return CheckMessage("command line", error);
    // With help or version the option rules below are not demanded.
    if (cl.help || cl.version) return {};
    if (cl.headless && !cl.haveKeys) return "headless without a key script";
    if (cl.scale < 0 || cl.scale > 16) return "scale out of range";
    if (cl.scale && cl.fullscreen) return "scale with full screen";
    if (cl.headless && (cl.scale || cl.fullscreen)) return "headless with a window option";
    if (!cl.scriptFile.empty() && !cl.keys.empty()) return "script file and --keys both";
    // Comparing i + 1 keeps args[i + 1] in range and, unlike size() - 1, does not wrap when there
    // are no arguments.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--trace" && args[i + 1].empty()) return "an empty trace name taken";
    // The same arguments give the same command line.
    CommandLine again;
    // Parsing into a fresh object and without an error string shows that the outcome depends on
    // neither.
    if (!ParseCommandLine(args, again, nullptr) || again.keys != cl.keys ||
        again.trace != cl.trace || again.scriptFile != cl.scriptFile || again.scale != cl.scale)
        return "a second parse differs";
    return {};
}

}  // namespace sr::fuzz
