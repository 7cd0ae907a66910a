/*
 * Turns the argument words into a CommandLine in one pass from left to right, then checks the
 * options against each other once all of them are known. The first bad word ends the pass: the
 * parser returns false and leaves one line of text for the caller to print. Nothing is opened,
 * printed or run here, so the caller decides what help, version and the key script lead to. The
 * usage text stands beside the parser because both state the same options and ranges.
 */
#include "app/command_line.h"

#include <charconv>
#include <string_view>

#include "app/language_choice.h"
#include "platform/key_script.h"

namespace sr {

// One string literal, joined from its pieces by the compiler; a line ends only where \n is
// written. The ranges 1 to 16 and 1 to 8 are repeated in the parser's checks and messages, so a
// change has to reach all of them.
const char* const kUsage =
    "usage: stromrichter [--scale N | --fullscreen] [--mute] [--lang de|en]\n"
    "                    [--shot-scale N] [--keys \"TOKENS\" | --script FILE]\n"
    "       stromrichter --headless (--keys \"TOKENS\" | --script FILE) [--trace FILE]\n"
    "                    [--lang de|en] [--shot-scale N]\n"
    "       stromrichter --help | --version\n"
    "\n"
    "A teaching program for line-commutated rectifier circuits (M1, B2, M3, B6), shown in\n"
    "a window, or run headless from a key script to make figures.\n"
    "\n"
    "Options:\n"
    "  --scale N       window at N x 640 by N x 480 pixels (1 to 16); default: as large as fits\n"
    "  --fullscreen    full screen, integer-scaled, letterboxed\n"
    "  --mute          no sound\n"
    "  --lang de|en    every page in German or English; default: in the window the user's\n"
    "                  language (LC_ALL, LC_MESSAGES, LANG: German for de*, C, POSIX or none,\n"
    "                  English for any other), headless German, so that a script's figures\n"
    "                  never vary\n"
    "  --shot-scale N  every PNG screenshot N times enlarged by whole pixels (1 to 8), marked\n"
    "                  for print at 75 N dpi (N = 4: 300 dpi, 21.7 cm wide)\n"
    "  --keys TOKENS   a key script; in the window it is typed in real time\n"
    "  --script FILE   the key script read from a file ('#' at a token's start: a comment;\n"
    "                  /dev/stdin reads it from the standard input)\n"
    "  --headless      no window: carry out the key script in program time, then end\n"
    "  --trace FILE    one line per text, fill, clear, tone, key and screenshot; a pass that\n"
    "                  changes nothing and repeats one since the last key is left out;\n"
    "                  at most 256 MiB\n"
    "  --help          this text\n"
    "  --version       the program's version\n"
    "\n"
    "Key script tokens, separated by blanks:\n"
    "  a character     types it: 4  f  N  ß\n"
    "  Enter Esc Space Tab Backspace F1 ... F12 Up Down Left Right\n"
    "                  named keys; Shift+, Ctrl+ or Alt+ may come before a function or arrow key\n"
    "  TOKEN*N         the key N times\n"
    "  wait:S          S seconds before the next token (default 0.5; wait:0 types ahead);\n"
    "                  at the end of the script it holds the run S seconds longer\n"
    "  shot:PATH       a screenshot into PATH (640 x 480 palette PNG; PATH ending in .svg: the\n"
    "                  picture as SVG, with its curves as vectors and its texts as text)\n"
    "  shot@REGION:PATH  a screenshot of one region of a chapter page: upper, lower (the\n"
    "                  diagrams), diagrams (both), upper-panel, lower-panel, panel (the\n"
    "                  column right of them), title, status\n"
    "A page arms its arrow keys once it is drawn: wait after the menu key before them.\n"
    "Presses that arrive at one wait point count as one step: \"Right wait:0 Right*20\"\n"
    "moves the firing angle by one degree, \"Right wait:0.05 Right*20\" (each press gets its\n"
    "redraw) by 21.\n"
    "Headless, a page that only waits costs no time, however long the wait. When the\n"
    "program ends (the exit question) before the script, one line names the tokens left;\n"
    "a screenshot among them makes the exit status 1.\n"
    "\n"
    "Example: the M1C page at a firing angle of 45 degrees in the print colours \"s\":\n"
    "  stromrichter --headless --keys \"f s 1 wait:2 Right wait:0.05 Right*14 wait:1 "
    "shot:m1c-alpha45.png\"\n"
    "\n"
    "Keys in the program: 1 to 6 chapters, f colours, l the next language, F1 and F2 help,\n"
    "Enter ends; on the pages the arrow keys, F3, F6, F9 and F12 as the status bar shows; F5\n"
    "steps the load of B2C/B2H, M3C and B6C: resistive, impressed current, DC machine (+ and -\n"
    "move its counter-voltage E); F7 shows the supply side of B2C/B2H, M3C and B6C (line\n"
    "current, harmonics, power factor) and returns. In the window: Alt+Enter full screen,\n"
    "PrintScreen or Alt+G a screenshot into the working directory, Shift+PrintScreen one as\n"
    "SVG.\n";

namespace {

// "--scale=2" for "--scale 2": the option and its value are two words.
std::string ValueHint(std::string_view arg) {
    constexpr std::string_view kTakeValues[] = {"--scale", "--shot-scale", "--keys", "--script",
                                                "--trace"};
    // Only the first '=' divides the word: "--trace=a=b" gives the option "--trace" and the value
    // "a=b". With "--scale=" the value is empty, which substr allows at the very end of the
    // string.
    const auto equals = arg.find('=');
    if (equals == std::string_view::npos) return "";
    const std::string_view option = arg.substr(0, equals);
    for (std::string_view o : kTakeValues)
        if (option == o)
            return " (the value is a word of its own: " + std::string(o) + " " +
                   QuoteToken(arg.substr(equals + 1)) + ")";
    // An unknown option before the '=' gets no hint, as no advice on its value would help.
    return "";
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string* error) {
    // Starting from the defaults keeps an earlier parse into the same object from showing through.
    // The check for a second key script reads out.haveKeys and relies on this.
    out = CommandLine{};
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // These catch an option given twice, which the stored values alone would not always show:
    // "--shot-scale 1" leaves shotScale at its default. The plain switches need no such flag,
    // since repeating one changes nothing.
    bool scaleGiven = false, traceGiven = false, languageGiven = false, shotScaleGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the option and moves i onto it, so that the loop's own step passes
        // over it. With {"--scale", "2", "--mute"} i goes from 0 to 1 here, and the loop goes on
        // at 2. The word is taken as it stands, even if it begins with a dash. At the end of the
        // list it returns false and i stays.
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
            if (scaleGiven) return fail("option --scale is given twice");
            int n = 0;
            // from_chars accepts neither a leading blank nor a plus sign and stops at the first
            // character that is no digit. Comparing p with the end therefore refuses "2x", where n
            // is already 2. An empty word or a number too large for int shows in ec, and "-1" is
            // read but fails the range.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size() || n < 1 || n > 16)
                return fail("bad value for --scale: '" + QuoteToken(v) + "' (1 to 16)");
            // Never 0 after the range check, so a scale of 0 can stand for "not given" in the
            // checks after the loop.
            out.scale = n;
            scaleGiven = true;
        } else if (a == "--shot-scale") {
            if (!value(v)) return fail("option --shot-scale needs a number");
            if (shotScaleGiven) return fail("option --shot-scale is given twice");
            int n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size() || n < 1 || n > 8)
                return fail("bad value for --shot-scale: '" + QuoteToken(v) + "' (1 to 8)");
            out.shotScale = n;
            shotScaleGiven = true;
        } else if (a == "--lang") {
            if (!value(v)) return fail("option --lang needs a language: " + LanguageCodes());
            if (languageGiven) return fail("option --lang is given twice");
            if (!LanguageOf(v))
                return fail("bad value for --lang: '" + QuoteToken(v) + "' (" + LanguageCodes() +
                            ")");
            // The code is kept as text and looked up again by the caller, which finds a catalogue
            // because this check has passed.
            out.language = v;
            languageGiven = true;
        } else if (a == "--keys") {
            if (!value(v)) return fail("option --keys needs the script's tokens");
            // --keys and --script share this flag, so a second script is refused whichever option
            // brings it, even if the first was an empty --keys "".
            if (out.haveKeys) return fail("option --keys: a key script is already given");
            out.keys = v;
            out.haveKeys = true;
        } else if (a == "--script") {
            if (!value(v)) return fail("option --script needs a file");
            if (out.haveKeys) return fail("option --script: a key script is already given");
            // An empty scriptFile means that no file was named; the caller tests for just that
            // before reading one.
            if (v.empty()) return fail("option --script needs a file, not an empty name");
            if (v == "-")
                return fail(
                    "option --script needs a file, not '-': the standard input is "
                    "/dev/stdin");
            out.scriptFile = v;
            out.haveKeys = true;
        } else if (a == "--trace") {
            if (!value(v)) return fail("option --trace needs a file");
            if (traceGiven) return fail("option --trace is given twice");
            // As with the script file, an empty name would be taken for no trace at all.
            if (v.empty()) return fail("option --trace needs a file, not an empty name");
            out.trace = v;
            traceGiven = true;
        } else {
            return fail("unknown option '" + QuoteToken(a) + "'" + ValueHint(a));
        }
    }
    // Help and version come before the checks of combinations, so "--headless --help" succeeds
    // without a key script. A bad word anywhere has already failed in the loop.
    if (out.help || out.version) return true;
    if (out.fullscreen && out.scale) return fail("--fullscreen and --scale exclude each other");
    // --mute and --shot-scale pass here, the latter because headless runs write screenshots too.
    if (out.headless && (out.fullscreen || out.scale))
        return fail("--headless has no window: --scale and --fullscreen do not apply");
    if (out.headless && !out.haveKeys)
        return fail("--headless needs a key script to follow: --keys \"TOKENS\" or --script FILE");
    return true;
}

}  // namespace sr
