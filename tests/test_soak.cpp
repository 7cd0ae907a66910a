// Random-key soak: seeded random key sequences of at least ten minutes of program time run
// through the headless program (the binary of this build, so a sanitizer build soaks the
// sanitized program), each with a wall-time bound. Every run must end normally with the
// script, return to the main menu after each "Enter, one more key", and keep every firing
// angle it shows in its range. A failing run names its seed and keeps its script for replay.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/cp437.h"
#include "shell/catalogue.h"
#include "tests/support/binary_run.h"
#include "tests/support/headless_run.h"

namespace sr::test {
namespace {

// Program time per seed: the M3 and B6 pages take long stretches (a simulation run lasts over
// half a minute), so 25 minutes still give every seed its share of returns to the menu.
constexpr double kVirtualSeconds = 1500;
constexpr int kWallSeconds = 100;  // a run that takes longer hangs

// The keys a student can press, by kind. Enter is not among them: it is pressed only as
// "Enter, one more key" (n), so that the exit question is always answered with "stay".
// l switches the language of the menu screen, so that a run sees every language.
constexpr std::array<const char*, 31> kSingleKeys = {
    "1",         "2",        "3",         "4",         "5",        "6",       "0",      "7",
    "9",         "f",        "F",         "s",         "w",        "c",       "x",      "l",
    "a",         "N",        "q",         "ß",         "?",        "Esc",     "Space",  "Tab",
    "Backspace", "Shift+F1", "Ctrl+Left", "Alt+Right", "Shift+Up", "Ctrl+F9", "Alt+F12"};
constexpr std::array<const char*, 12> kFunctionKeys = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                       "F7", "F8", "F9", "F10", "F11", "F12"};
constexpr std::array<const char*, 4> kArrows = {"Left", "Right", "Up", "Down"};
// The keys the chapter pages take without ending (F3 runs the M3U and B6 simulations, F6
// draws the M3U comparison, → steps the B6 simulations by hand).
// F5 switches the load of the controlled pages, F7 shows the supply side of B2C/B2H and B6C
// and returns from it.
constexpr std::array<const char*, 12> kPageKeys = {"Left", "Right", "Up", "Down", "F3", "F5",
                                                   "F6",   "F7",    "F9", "F12",  "+",  "-"};
// The chapter pages that get a stretch of their own keys after their menu digit.
constexpr int kLastStretchDigit = 6;

// A key script of random presses: single keys, function keys, arrows held down (N presses
// at short intervals), bursts typed ahead (wait:0), and "Enter n" with time to settle.
std::string RandomScript(unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](auto& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(rng)];
    };
    auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };
    std::ostringstream s;
    double due = 0, settle = 0;
    // The gap before the next key; after "Enter n" at least two seconds, so that the menu is
    // drawn before anything else is pressed.
    auto gap = [&](double seconds) {
        seconds = std::max(seconds, settle);
        settle = 0;
        s << "wait:" << seconds << " ";
        due += seconds;
        return seconds;
    };
    bool runStarted = false;  // F3 pressed on a B6 page, not yet stopped
    // Enter stops a run (or, where the page has ended meanwhile, ends the page or opens the
    // exit question): always as "Enter n", so that the exit question is answered with "stay".
    auto stopRun = [&] {
        gap(std::uniform_real_distribution<>(1, 30)(rng));
        s << "Enter ";
        gap(0.3);
        s << "n ";
        settle = 2;
        runStarted = false;
    };
    while (due < kVirtualSeconds + 30) {  // a margin: keys come at wait points, not sooner
        const double roll = std::uniform_real_distribution<>(0, 1)(rng);
        if (roll < 0.12) {  // back to the menu: settle, Enter, one more key
            gap(2);
            s << "Enter ";
            gap(0.3);
            s << "n ";
            settle = 2;
        } else if (roll < 0.25) {  // a digit from the menu: into a chapter, and time to stay
            gap(std::uniform_real_distribution<>(0.5, 4)(rng));
            const int digit = std::uniform_int_distribution<>(1, 6)(rng);
            s << digit << " ";
            if (digit > kLastStretchDigit) continue;
            // A stretch on the page with the keys it takes (held arrows, F9, F12, bursts of
            // them) while it redraws, for up to a minute, from two seconds after the digit
            // (the first gap of the stretch: two waits in a row would keep only the second).
            // On the B6 pages an automatic run started with F3 is stopped with Enter within
            // half a minute, before the stretch goes on.
            const bool b6 = digit >= 5;
            auto pageKey = [&] {
                const char* key = pick(kPageKeys);
                runStarted = runStarted || (b6 && std::string_view(key) == "F3");
                return key;
            };
            settle = 2;
            const double until = due + std::uniform_real_distribution<>(5, 60)(rng);
            while (due < until) {
                if (runStarted) {
                    stopRun();
                    continue;
                }
                if (chance(0.4)) {
                    const int n = std::uniform_int_distribution<>(2, 100)(rng);
                    const double every = gap(chance(0.5) ? 0.02 : 0.1);
                    due += every * (n - 1);
                    s << pick(kArrows) << "*" << n << " ";
                } else if (chance(0.5)) {
                    gap(std::uniform_real_distribution<>(0.05, 1.5)(rng));
                    for (int i = 0, n = std::uniform_int_distribution<>(1, 5)(rng); i < n; ++i)
                        s << (i ? "wait:0 " : "") << pageKey() << " ";
                } else {
                    gap(std::uniform_real_distribution<>(0.05, 1.5)(rng));
                    s << pageKey() << " ";
                }
            }
            if (runStarted) stopRun();
        } else if (roll < 0.45) {  // an arrow held down
            const int n = std::uniform_int_distribution<>(2, 60)(rng);
            const double every = gap(chance(0.5) ? 0.02 : 0.1);
            due += every * (n - 1);
            s << pick(kArrows) << "*" << n << " ";
        } else if (roll < 0.6) {  // a burst typed ahead
            gap(0.5);
            const int n = std::uniform_int_distribution<>(2, 6)(rng);
            for (int i = 0; i < n; ++i) {
                if (i > 0) s << "wait:0 ";
                s << (chance(0.5) ? pick(kFunctionKeys) : pick(kArrows)) << " ";
            }
        } else if (roll < 0.8) {  // a function key, often while a page redraws
            gap(std::uniform_real_distribution<>(0.05, 1)(rng));
            s << pick(kFunctionKeys) << " ";
        } else {
            gap(std::uniform_real_distribution<>(0.05, 2)(rng));
            s << pick(kSingleKeys) << " ";
        }
    }
    gap(2);
    s << "Enter wait:0.3 n wait:2 Space";  // ends with the menu drawn after "Enter n"
    return s.str();
}

struct Outcome {
    bool finished = false;  // false: killed after kWallSeconds
    int status = -1;        // exit status, or 128 + signal
    std::string stderrText;
};

// Runs the program on a script file with the trace, bounded in wall time.
Outcome RunBounded(const std::string& script, const std::string& trace, const std::string& err) {
    Outcome o;
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(err.c_str(), "w", stderr)) _exit(127);
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        execl(STROMRICHTER_BINARY, STROMRICHTER_BINARY, "--headless", "--script", script.c_str(),
              "--trace", trace.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto start = std::chrono::steady_clock::now();
    int st = 0;
    while (true) {
        const pid_t done = waitpid(pid, &st, WNOHANG);
        if (done == pid) {
            o.finished = true;
            o.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            break;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(kWallSeconds)) {
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    o.stderrText = ReadWholeFile(err);
    return o;
}

// What the trace shows, read line by line (the trace of a long run is large).
struct TraceFacts {
    double lastKeyTime = 0;
    int enterPairs = 0;                  // "Enter" followed by "n"
    int pairsWhileSimulating = 0;        // of these, pressed during an M3U simulation run
    std::vector<double> missingMenu;     // times of pairs after which no menu was drawn
    std::vector<std::string> badAngles;  // angle texts out of their page's range
};

// The firing-angle texts of the controlled pages (in every language) and the largest angle
// each page allows.
struct AngleText {
    TextKey prefix;
    int maximum;
};
constexpr std::array<AngleText, 4> kAngleTexts = {{
    {TextKey::page_firing_angle, 180},
    {TextKey::page_alpha_caption, 180},
    {TextKey::m3c_alpha, 150},
    {TextKey::b6c_alpha, 150},
}};
// The titles of the controlled pages with a current-carrying load, and of those without.
constexpr std::array<TextKey, 6> kCurrentCarryingTitles = {
    TextKey::title_b2_impressed, TextKey::title_b2_machine,    TextKey::title_m3c_impressed,
    TextKey::title_m3c_machine,  TextKey::title_b6c_impressed, TextKey::title_b6c_machine};
constexpr std::array<TextKey, 6> kResistiveTitles = {TextKey::title_m1,  TextKey::title_b2,
                                                     TextKey::title_m3u, TextKey::title_m3c,
                                                     TextKey::title_b6u, TextKey::title_b6c};

// The running cursor of the M3U simulation: glyph 24 in row 443, at rest in column 18.
constexpr std::string_view kCursor = "↑";
constexpr int kCursorRow = 443, kCursorRest = 18;

// Whether a traced text (UTF-8) is the text of `key` in one of the languages.
bool TextOfKey(std::string_view text, TextKey key) {
    for (const Catalogue* language : Languages())
        if (text == cp437::ToUtf8((*language)[key])) return true;
    return false;
}

TraceFacts ReadTrace(const std::string& path) {
    TraceFacts f;
    std::ifstream in(path);
    std::string line, previousKey;
    bool waitingForMenu = false;
    // The menu loop ran since the last key (its prompt blinked, or it was drawn): a help page
    // closed by the Enter of a pair hands the menu a key typed before it, and the menu may
    // take it before the pair's second key comes.
    bool menuSinceKey = false;
    double pairTime = 0;
    // While an M3U simulation runs (half a minute), keys do not end the page: a pair pressed
    // then is not an answer to the menu, and the run goes on after it.
    bool simulating = false, previousWhileSimulating = false;
    // The B6 simulation runs read the keyboard themselves (a run left behind by the B6U page
    // also runs over the menu) and end with a beep, also when Enter stops them. A run starts
    // with the cursor (B6U: rows 415..435, 5 columns) or the marker (B6C: rows 454..461, 10
    // columns) erased at once after its F3 or after the beep of the run before it.
    bool beepSinceKey = false, b6Running = false, previousWhileB6Running = false;
    std::string runMayStartAt;
    // Help pages open on the menu screen: handlers inside the menu loop, which F1 and F2 can
    // nest. "Enter n" closes two of them; with more open the program is still at the menu.
    int helpPages = 0;
    bool inductive = false;  // the last title drawn names the inductive load
    auto missed = [&] {
        if (waitingForMenu && helpPages == 0) f.missingMenu.push_back(pairTime);
    };
    while (std::getline(in, line)) {
        const std::size_t a = line.find(' ');
        const std::size_t b = line.find(' ', a + 1);
        const std::string_view kind = std::string_view(line).substr(a + 1, b - a - 1);
        if (kind == "key") {
            const std::string token = line.substr(b + 1);
            f.lastKeyTime = std::stod(line.substr(0, a));
            missed();
            waitingForMenu = previousKey == "Enter" && token == "n";
            if (waitingForMenu && menuSinceKey) {
                ++f.enterPairs;
                waitingForMenu = false;
            }
            menuSinceKey = false;
            if (waitingForMenu) {
                ++f.enterPairs;
                pairTime = f.lastKeyTime;
                if (simulating || previousWhileSimulating || beepSinceKey || b6Running ||
                    previousWhileB6Running) {
                    ++f.pairsWhileSimulating;
                    waitingForMenu = false;
                }
            }
            previousKey = token;
            previousWhileSimulating = simulating;
            previousWhileB6Running = b6Running;
            beepSinceKey = false;
            if (token == "F3") runMayStartAt = line.substr(0, a);
        } else if (kind == "print") {
            // The menu's blinking prompt in text cell (13, 55): the menu loop runs.
            if (std::string_view(line).substr(b + 1, 6) == "13 55 ") {
                waitingForMenu = false;
                menuSinceKey = true;
            }
        } else if (kind == "beep") {
            beepSinceKey = true;
            b6Running = false;
            runMayStartAt = line.substr(0, a);
        } else if (kind == "fill") {
            if (line.compare(0, a, runMayStartAt) == 0 && a == runMayStartAt.size()) {
                int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                std::sscanf(line.c_str() + b + 1, "%d %d %d %d", &x1, &y1, &x2, &y2);
                if ((y1 == 415 && y2 == 435 && x2 - x1 == 4) ||
                    (y1 == 454 && y2 == 461 && x2 - x1 == 9))
                    b6Running = true;
            }
            if (line.compare(b + 1, 14, "1 464 200 478 ") == 0)
                helpPages = std::max(0, helpPages - 1);  // a help page closes
        } else if (kind == "gtext") {
            // Text after the seven numeric fields.
            std::size_t at = b;
            for (int i = 0; i < 7 && at != std::string::npos; ++i) at = line.find(' ', at + 1);
            if (at == std::string::npos) continue;
            const std::string_view text = std::string_view(line).substr(at + 1);
            if (TextOfKey(text, TextKey::menu_title)) {
                waitingForMenu = false;
                menuSinceKey = true;
            }
            if (text == kCursor && std::atoi(line.c_str() + b + 1) == kCursorRow) {
                const int column = std::atoi(line.c_str() + line.find(' ', b + 1) + 1);
                simulating = column != kCursorRest;
            }
            if (TextOfKey(text, TextKey::help_continue)) ++helpPages;
            // The title names the load: the B6C page goes up to 150° with a current-carrying
            // load (the impressed current or the machine).
            if (line.compare(b + 1, 2, "2 ") == 0) {
                for (TextKey title : kCurrentCarryingTitles)
                    if (TextOfKey(text, title)) inductive = true;
                for (TextKey title : kResistiveTitles)
                    if (TextOfKey(text, title)) inductive = false;
            }
            // The B6C page's angle text (row 218, column 29) goes up to 120° only, with a
            // current-carrying load to 150°.
            const bool b6cAngle = line.compare(b + 1, 7, "218 29 ") == 0;
            for (const AngleText& a : kAngleTexts) {
                const int maximum = b6cAngle ? (inductive ? 150 : 120) : a.maximum;
                std::string prefix;
                for (const Catalogue* language : Languages()) {
                    const std::string own = cp437::ToUtf8((*language)[a.prefix]);
                    if (text.substr(0, own.size()) == own) prefix = own;
                }
                if (prefix.empty()) continue;
                const std::string digits(text.substr(prefix.size(), 3));
                if (digits.find_first_not_of(' ') == std::string::npos) continue;
                const int angle = std::atoi(digits.c_str());
                if (angle < 0 || angle > maximum || digits.find('-') != std::string::npos)
                    f.badAngles.push_back(std::string(text));
            }
        }
    }
    missed();
    return f;
}

class RandomKeys : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomKeys, NoCrashNoHangBackToTheMenuAnglesInRange) {
    const unsigned seed = GetParam();
    const std::string script = TempPath(".keys"), trace = TempPath(".trace"),
                      err = TempPath(".err");
    std::ofstream(script) << "# random-key soak, seed " << seed << "\n"
                          << RandomScript(seed) << "\n";
    const Outcome o = RunBounded(script, trace, err);
    const TraceFacts f = ReadTrace(trace);
    std::remove(trace.c_str());
    std::remove(err.c_str());
    const std::string replay = "seed " + std::to_string(seed) +
                               ", replay with: " + STROMRICHTER_BINARY + " --headless --script " +
                               script;
    ASSERT_TRUE(o.finished) << "no end after " << kWallSeconds << " s of wall time (hang?); "
                            << replay;
    EXPECT_EQ(o.status, 0) << replay << "\n" << o.stderrText.substr(0, 4000);
    EXPECT_EQ(o.stderrText, "") << replay;
    EXPECT_GE(f.lastKeyTime, kVirtualSeconds) << "the run stopped early; " << replay;
    EXPECT_GE(f.enterPairs, 10) << replay;
    // Most pairs come while no simulation runs, and those are answered by the menu.
    EXPECT_GE(f.enterPairs - f.pairsWhileSimulating, 5) << replay;
    for (double t : f.missingMenu)
        ADD_FAILURE() << "no main menu after \"Enter n\" at " << t << " s; " << replay;
    for (const auto& text : f.badAngles)
        ADD_FAILURE() << "angle out of range: " << text << "; " << replay;
    if (!HasFailure()) std::remove(script.c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeys, ::testing::Values(1u, 2u, 3u, 4u, 5u, 20240607u),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

}  // namespace
}  // namespace sr::test
