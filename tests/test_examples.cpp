// The examples as a user meets them: every program command printed in the README, and every
// key script in examples/, is run as it stands and must keep what it promises: the exit
// status 0, every screenshot its script names (a 640 x 480 palette PNG) and the trace it asks
// for; a picture whose file name says "alphaN" shows the firing angle N in every firing-angle
// text of its page (read from the trace, and its digits found in the picture), one that says
// "m1c-", "b2c-", "b2h-", "m3u-", "m3c-", "b6u-" or "b6c-" shows that page, and numbered frames
// ("...-01.png", "...-02.png", ...) are numbered without a gap and each shows a new picture.
// With --shot-scale N the PNGs are N times as large; an SVG figure ("...svg") is an SVG
// document of the page, and comes with the PNG of the same name, which is checked for it.
// A new recipe is one more file in examples/: this test finds it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "tests/support/binary_run.h"
#include "tests/support/headless_run.h"
#include "tests/support/visible_texts.h"

namespace sr::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = STROMRICHTER_SOURCE_DIR;

std::string Slurp(const fs::path& path) {
    return ReadWholeFile(path.string());
}

// The program commands of the README: the lines of its code blocks that start with
// "build/stromrichter ".
std::vector<std::string> ReadmeCommands() {
    std::vector<std::string> out;
    std::istringstream in(Slurp(kSource / "README.md"));
    std::string line;
    bool fenced = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            fenced = !fenced;
            continue;
        }
        if (!fenced && line.rfind("    ", 0) != 0) continue;
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        line.erase(0, start);
        if (line.rfind("build/stromrichter ", 0) == 0) out.push_back(line);
    }
    return out;
}

// The words of a command as the shell splits it; false when the line uses more of the
// shell than quotes (variables, globs, pipes), which this test does not imitate.
bool SplitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char c : line) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else if (std::string_view("$`\\|&;<>()*?[]{}~#").find(c) != std::string_view::npos) {
            return false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote) return false;
    if (inWord) words.push_back(word);
    return true;
}

// A folder of its own for one run, in which examples/ stands as in the source tree.
struct RunDir {
    fs::path path;
    RunDir() : path(TempPath(".examples")) {
        fs::create_directories(path);
        fs::create_directory_symlink(kSource / "examples", path / "examples");
    }
    ~RunDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the program with the given arguments (argv[1...]) in `dir`.
Outcome RunIn(const fs::path& dir, const std::vector<std::string>& args) {
    const fs::path out = dir / ".stdout", err = dir / ".stderr";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
        std::vector<char*> argv;
        std::string binary = STROMRICHTER_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    Outcome o;
    int raw = 0;
    if (pid > 0 && waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
    o.out = Slurp(out);
    o.err = Slurp(err);
    fs::remove(out);
    fs::remove(err);
    return o;
}

// What a command promises: the shots of its key script and the trace it names.
struct Promise {
    bool headless = false, info = false;  // info: --help or --version
    int scale = 1;                        // --shot-scale
    std::string scriptText;
    std::vector<std::string> shots;
    std::string trace;
    std::string problem;  // why the promise could not be read
};

Promise PromiseOf(const std::vector<std::string>& args, const fs::path& dir) {
    Promise p;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--headless")
            p.headless = true;
        else if (a == "--help" || a == "--version")
            p.info = true;
        else if (a == "--keys" && hasValue)
            p.scriptText = args[++i];
        else if (a == "--script" && hasValue)
            p.scriptText = StripScriptComments(Slurp(dir / args[++i]));
        else if (a == "--trace" && hasValue)
            p.trace = args[++i];
        else if (a == "--shot-scale" && hasValue)
            p.scale = std::stoi(args[++i]);
    }
    KeyScript script;
    std::string error;
    if (!ParseKeyScript(p.scriptText, script, &error)) p.problem = error;
    for (const auto& t : script.tokens)
        if (t.kind == ScriptToken::Kind::Shot) p.shots.emplace_back(script.Name(t));
    return p;
}

// Pages a picture's file name may name: the heading that shows the page, and how many
// firing-angle texts a picture of the page shows (B6C writes α twice: in its dimension line
// and next to the Udiα line).
struct NamedPage {
    const char* inName;
    const char* heading;
    std::size_t angleTexts;
};
// The first page whose part of the name a file name holds counts: the supply sides first.
constexpr std::array<NamedPage, 10> kNamedPages = {{
    {"netz-b2c-", "Netzseite B2C bei eingeprägtem Gleichstrom", 1},
    {"netz-b2h-", "Netzseite B2H bei eingeprägtem Gleichstrom", 1},
    {"netz-b6c-", "Netzseite B6C bei eingeprägtem Gleichstrom", 1},
    {"m1c-", "M1C =  gesteuert", 1},
    {"b2c-", "B2C = voll gesteuert", 1},
    {"b2h-", "B2H = halb gesteuert", 1},
    {"m3u-", "M3U =  ungesteuert", 0},
    {"m3c-", "M3C = gesteuert mit α", 1},
    {"b6u-",
     ">>>>>    Sechspuls-Brückenschaltung - ungesteuert - B6U , bei ohmscher Last    <<<<< ", 0},
    // (The first line of its text: the title names the load too.)
    {"b6c-", "Die Schaltung ist die modifizierte B6U.", 2},
}};

// The load a picture's name may name, and the words of the title that show it, in German and
// in English (a recipe may switch the language with the menu's l).
struct NamedLoad {
    const char* inName;
    std::array<const char*, 2> inTitle;
};
constexpr std::array<NamedLoad, 3> kNamedLoads = {{
    {"-resistive", {"bei ohmscher Last", "resistive load"}},
    {"-impressed", {"bei eingeprägtem Gleichstrom", "impressed current"}},
    {"-machine", {"bei Gleichstrommaschine", "DC machine"}},
}};

// The beginnings of the texts that show a page's firing angle, each followed by the angle and
// "°" ("Zündwinkel α = 30°", "Steuerwinkel α =120°", "α =  30°").
constexpr std::array<std::string_view, 3> kAngleTextHeads = {
    "Zündwinkel α =", "Steuerwinkel α =", "α ="};

// The digits right after "alpha" in a file name: the firing angle the picture promises.
std::optional<int> AngleInName(std::string_view name) {
    const auto at = name.find("alpha");
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t i = at + 5, digits = 0;
    int value = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i, ++digits)
        value = value * 10 + (name[i] - '0');
    if (digits == 0) return std::nullopt;
    return value;
}

// The angle of a firing-angle text of a page.
std::optional<int> AngleInText(std::string_view text) {
    for (std::string_view head : kAngleTextHeads) {
        if (text.substr(0, head.size()) != head) continue;
        std::size_t i = head.size();
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t digits = 0;
        int value = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
            value = value * 10 + (text[i] - '0');
        if (digits > 0 && text.substr(i) == "°") return value;
    }
    return std::nullopt;
}

// A numbered frame's series and number: "m3u-sim-07.png" is frame 7 of "m3u-sim-".
struct FrameNumber {
    std::string series;
    int number = 0;
    std::size_t digits = 0;
};
std::optional<FrameNumber> FrameOf(std::string_view name) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".png") return std::nullopt;
    name.remove_suffix(4);
    std::size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    if (start == name.size() || start == 0 || name[start - 1] != '-') return std::nullopt;
    FrameNumber f{std::string(name.substr(0, start)), 0, name.size() - start};
    for (char c : name.substr(start)) f.number = f.number * 10 + (c - '0');
    return f;
}

bool IsSvg(const std::string& name) {
    return name.size() > 4 && name.substr(name.size() - 4) == ".svg";
}

// A figure as the 640 x 480 picture it shows: a PNG reduced by its scale (one pixel of each
// block), an SVG by the PNG of the same name beside it. False when there is none.
bool ReadFigure(const fs::path& path, int scale, Picture& out) {
    fs::path png = path;
    if (IsSvg(path.string())) png.replace_extension(".png");
    Picture big;
    if (!ReadPalettePng(png.string(), big) || big.width != 640 * scale || big.height != 480 * scale)
        return false;
    out = big;
    out.width = 640;
    out.height = 480;
    out.pixels.assign(640 * 480, 0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            out.pixels[static_cast<std::size_t>(y) * 640 + x] =
                static_cast<std::uint8_t>(big.At(x * scale, y * scale));
    return true;
}

// Numbered frames (a simulation for a slide): each series counts 1, 2, 3, ... in the order
// the pictures are taken, with one width of number, and every frame differs from the one
// before it (a run that did not start, or ended, gives the same picture twice).
void CheckFrameSeries(const std::vector<std::string>& shots, const fs::path& dir, int scale) {
    std::map<std::string, std::pair<FrameNumber, Picture>> last;
    for (const std::string& shot : shots) {
        const std::string name = fs::path(shot).filename().string();
        const auto frame = FrameOf(name);
        if (!frame) continue;
        SCOPED_TRACE(name);
        Picture pic;
        ASSERT_TRUE(ReadFigure(dir / shot, scale, pic));
        auto it = last.find(frame->series);
        if (it == last.end()) {
            EXPECT_EQ(frame->number, 1) << "a series of frames starts at 1";
        } else {
            const auto& [before, beforePic] = it->second;
            EXPECT_EQ(frame->number, before.number + 1) << "frames numbered with a gap";
            EXPECT_EQ(frame->digits, before.digits) << "frame numbers of different widths";
            EXPECT_TRUE(pic.pixels != beforePic.pixels)
                << "the same picture as frame " << before.number;
        }
        last[frame->series] = {*frame, std::move(pic)};
    }
}

bool Visible(const std::vector<VisibleText>& texts, std::string_view text) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const VisibleText& t) { return t.text == text; });
}

// Checks the angle and page that each picture's name promises, from the trace of the run
// that wrote the pictures in `dir`.
void CheckNamedPictures(const Promise& p, const fs::path& dir,
                        const std::vector<TraceEvent>& events) {
    std::vector<Picture> pictures;
    for (const auto& e : events)
        if (e.kind == "shot") {
            pictures.emplace_back();
            // An SVG of a region stands alone; every other figure is (or has) its PNG.
            const bool read = ReadFigure(dir / e.text, p.scale, pictures.back());
            EXPECT_TRUE(read || IsSvg(e.text)) << e.text;
        }
    const GlyphShapes shapes;
    const auto atShots = VisibleTextsAtShots(events, shapes, [&](std::size_t shot, int colour) {
        // Events after the last shot are judged with no picture: they show in no shot.
        if (shot >= pictures.size() || pictures[shot].palette.size() != 16) return false;
        const Picture& pic = pictures[shot];
        return pic.palette[colour & 15] == pic.palette[0];
    });
    ASSERT_EQ(atShots.size(), p.shots.size()) << "shots in the trace";
    for (std::size_t s = 0; s < atShots.size(); ++s) {
        const std::string name = fs::path(atShots[s].path).filename().string();
        SCOPED_TRACE(name);
        const auto& texts = atShots[s].texts;
        const NamedPage* named = nullptr;
        for (const NamedPage& page : kNamedPages) {
            if (name.find(page.inName) == std::string::npos) continue;
            named = &page;
            EXPECT_TRUE(Visible(texts, page.heading)) << "\"" << page.heading << "\" not shown";
            break;
        }
        for (const NamedLoad& load : kNamedLoads) {
            if (name.find(load.inName) == std::string::npos) continue;
            const bool shown = std::any_of(texts.begin(), texts.end(), [&](const VisibleText& t) {
                return t.y == 2 && std::any_of(load.inTitle.begin(), load.inTitle.end(),
                                               [&](const char* words) {
                                                   return t.text.find(words) != std::string::npos;
                                               });
            });
            EXPECT_TRUE(shown) << "the title does not say \"" << load.inTitle[0] << "\" (or \""
                               << load.inTitle[1] << "\")";
        }
        const auto promised = AngleInName(name);
        if (!promised) continue;
        ASSERT_NE(named, nullptr) << "a picture named for an angle names its page too";
        ASSERT_GT(named->angleTexts, 0u) << "the page " << named->inName << " has no firing angle";
        std::vector<const VisibleText*> shown;
        for (const VisibleText& t : texts)
            if (AngleInText(t.text)) shown.push_back(&t);
        ASSERT_EQ(shown.size(), named->angleTexts) << "firing-angle texts visible";
        const Picture& pic = pictures.at(s);
        ASSERT_FALSE(pic.pixels.empty()) << "an SVG figure named for an angle comes with its PNG";
        for (const VisibleText* angleText : shown) {
            const VisibleText& t = *angleText;
            EXPECT_EQ(*AngleInText(t.text), *promised) << t.Describe();
            // The whole text is on the screen, and its glyphs are in the picture itself.
            EXPECT_EQ(t.glyphs.size(), shapes.Layout(events.at(t.event)).size())
                << t.Describe() << " is partly covered";
            int ink = 0, wrong = 0;
            for (const VisibleGlyph& g : t.glyphs)
                for (int y = g.ink.y1; y <= g.ink.y2; ++y)
                    for (int x = g.ink.x1; x <= g.ink.x2; ++x)
                        if (g.InkAt(x, y)) {
                            ++ink;
                            if (pic.At(x, y) != (t.colour & 15)) ++wrong;
                        }
            EXPECT_GT(ink, 0);
            EXPECT_EQ(wrong, 0) << "of " << ink << " ink pixels of " << t.Describe()
                                << " in the picture";
        }
    }
}

// Runs one command as printed, in `dir`, and checks the promise `p` read from it.
void CheckPromise(const std::vector<std::string>& args, const Promise& p, const RunDir& dir) {
    ASSERT_TRUE(p.problem.empty()) << p.problem;
    ASSERT_TRUE(p.headless || p.info)
        << "a window command cannot run in the tests: show it as an option in the text";
    const Outcome o = RunIn(dir.path, args);
    ASSERT_EQ(o.status, 0) << o.err;
    if (p.info) {
        EXPECT_FALSE(o.out.empty());
        return;
    }
    for (const std::string& shot : p.shots) {
        if (IsSvg(shot)) {
            const std::string svg = Slurp(dir.path / shot);
            EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << shot << " not written";
            // The whole page (0 0 640 480), or the region of a shot@REGION token.
            EXPECT_NE(svg.find(" viewBox=\""), std::string::npos) << shot;
            continue;
        }
        Picture pic;
        EXPECT_TRUE(ReadPalettePng((dir.path / shot).string(), pic)) << shot << " not written";
        EXPECT_EQ(pic.width, 640 * p.scale) << shot;
        EXPECT_EQ(pic.height, 480 * p.scale) << shot;
        EXPECT_EQ(pic.palette.size(), 16u) << shot;
    }
    auto sorted = p.shots;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "a picture is written twice";
    CheckFrameSeries(p.shots, dir.path, p.scale);
    std::string trace = p.trace;
    if (!trace.empty()) {
        EXPECT_GT(fs::file_size(dir.path / trace), 0u) << "trace " << trace;
    } else {
        // The command writes no trace: the same run again with one (runs are deterministic).
        trace = ".check.trace";
        std::vector<std::string> traced = args;
        traced.insert(traced.end(), {"--trace", trace});
        const Outcome again = RunIn(dir.path, traced);
        ASSERT_EQ(again.status, 0) << again.err;
    }
    CheckNamedPictures(p, dir.path, ParseTrace((dir.path / trace).string()));
}

// Runs one command as printed and checks its promise; gives the pictures it names.
std::vector<std::string> CheckCommand(const std::vector<std::string>& args) {
    RunDir dir;
    const Promise p = PromiseOf(args, dir.path);
    CheckPromise(args, p, dir);
    return p.shots;
}

TEST(ReadmeExamples, EveryProgramCommandRunsAndKeepsItsPromise) {
    const auto commands = ReadmeCommands();
    ASSERT_GE(commands.size(), 4u) << "program commands found in README.md";
    bool namedAngle = false;
    for (const std::string& line : commands) {
        SCOPED_TRACE(line);
        std::vector<std::string> words;
        ASSERT_TRUE(SplitWords(line, words)) << "more shell than quotes";
        words.erase(words.begin());  // build/stromrichter
        for (const std::string& shot : CheckCommand(words))
            namedAngle |= AngleInName(fs::path(shot).filename().string()).has_value();
    }
    EXPECT_TRUE(namedAngle) << "no README example writes a firing-angle figure";
}

TEST(Recipes, EveryKeyScriptInExamplesRunsAndWritesThePicturesItNames) {
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(kSource / "examples"))
        if (entry.path().extension() == ".keys") scripts.push_back(entry.path().filename());
    std::sort(scripts.begin(), scripts.end());
    ASSERT_GE(scripts.size(), 3u) << "tour.keys and a recipe per chapter";
    for (const fs::path& script : scripts) {
        SCOPED_TRACE(script.string());
        RunDir dir;
        const Promise p =
            PromiseOf({"--headless", "--script", "examples/" + script.string()}, dir.path);
        EXPECT_FALSE(p.shots.empty()) << "a recipe writes pictures";
        CheckCommand({"--headless", "--script", "examples/" + script.string()});
    }
}

// --version prints the project's version; --help names every option of the command line
// and every kind of key-script token, and its example runs and keeps its promise.
TEST(HelpAndVersion, VersionFromTheBuildHelpWithEveryOptionTokenAndAWorkingExample) {
    RunDir dir;
    const Outcome version = RunIn(dir.path, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("stromrichter ") + STROMRICHTER_VERSION + "\n");
    const Outcome help = RunIn(dir.path, {"--help"});
    ASSERT_EQ(help.status, 0);
    for (const char* word : {"--scale N",  "--fullscreen", "--mute", "--keys",    "--script FILE",
                             "--headless", "--trace FILE", "--help", "--version", "Enter",
                             "Esc",        "Space",        "Tab",    "Backspace", "F1",
                             "F12",        "Up",           "Down",   "Left",      "Right",
                             "Shift+",     "Ctrl+",        "Alt+",   "TOKEN*N",   "wait:S",
                             "shot:PATH"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    std::istringstream lines(help.out);
    std::string line, example;
    while (std::getline(lines, line))
        if (line.rfind("  stromrichter --headless", 0) == 0) example = line.substr(2);
    ASSERT_FALSE(example.empty()) << "no example in --help";
    SCOPED_TRACE(example);
    std::vector<std::string> words;
    ASSERT_TRUE(SplitWords(example, words));
    words.erase(words.begin());
    CheckCommand(words);
}

// The failures that `check` reports, caught here instead of failing the test.
template <class Check>
std::vector<std::string> FailuresOf(Check&& check) {
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        check();
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i)
        out.emplace_back(results.GetTestPartResult(i).message());
    return out;
}

// The checker itself: pictures that do not show what their names promise are found, each
// fault once: another angle (on every firing-angle text of the page), another page, frames
// that repeat a picture or skip a number.
TEST(Recipes, APictureThatBreaksItsNamesPromiseIsFound) {
    struct Case {
        const char* keys;
        std::vector<const char*> failures;  // one failure containing each
    };
    const Case cases[] = {
        {"1 wait:2 shot:m1c-alpha45.png", {"Zündwinkel α = 30°"}},
        {"4 wait:3 shot:m3c-alpha45.png", {"Steuerwinkel α = 60°"}},
        {"6 wait:3 shot:b6c-alpha45.png", {"Steuerwinkel α = 30°", "α =  30°"}},
        {"6 wait:3 shot:m3c-alpha30.png",
         {"\"M3C = gesteuert mit α\" not shown", "firing-angle texts visible"}},
        {"5 wait:3 shot:b6c-alpha30.png",
         {"\"Die Schaltung ist die modifizierte B6U.\" not shown", "firing-angle texts visible"}},
        // A picture named for a current-carrying load shows the page with its resistive one.
        {"6 wait:3 shot:b6c-alpha30-impressed.png", {"bei eingeprägtem Gleichstrom"}},
        {"6 wait:3 shot:b6c-alpha30-machine.png", {"bei Gleichstrommaschine"}},
        {"2 wait:2 F5 wait:1 shot:b2c-alpha45-resistive.png", {"bei ohmscher Last"}},
        {"3 wait:3 shot:m3u-alpha30.png", {"has no firing angle"}},
        {"3 wait:3 shot:sim-alpha30.png", {"names its page too"}},
        // F3 typed before the page is drawn ends the page instead of starting the run.
        {"3 F3 wait:3 shot:m3u-sim-01.png wait:2 shot:m3u-sim-02.png",
         {"the same picture as frame 1"}},
        {"3 wait:3 F3 wait:1 shot:m3u-sim-01.png wait:2 shot:m3u-sim-03.png",
         {"frames numbered with a gap"}},
        {"3 wait:3 F3 wait:1 shot:m3u-sim-02.png", {"a series of frames starts at 1"}},
        {"3 wait:3 F3 wait:1 shot:m3u-sim-1.png wait:2 shot:m3u-sim-02.png",
         {"frame numbers of different widths"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RunDir dir;
        const std::vector<std::string> args = {"--headless", "--keys", c.keys, "--trace",
                                               "t.trace"};
        const Promise p = PromiseOf(args, dir.path);
        ASSERT_EQ(RunIn(dir.path, args).status, 0);
        const auto failures = FailuresOf([&] {
            CheckNamedPictures(p, dir.path, ParseTrace((dir.path / "t.trace").string()));
            CheckFrameSeries(p.shots, dir.path, p.scale);
        });
        EXPECT_EQ(failures.size(), c.failures.size()) << ::testing::PrintToString(failures);
        for (const char* expected : c.failures)
            EXPECT_TRUE(std::any_of(
                failures.begin(), failures.end(),
                [&](const std::string& f) { return f.find(expected) != std::string::npos; }))
                << "no failure names " << expected << ": " << ::testing::PrintToString(failures);
    }
}

}  // namespace
}  // namespace sr::test
