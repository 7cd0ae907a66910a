// What the program reads and writes besides its pictures, driven from outside: hostile key
// scripts (memory, size, kind of file), the trace file and its write errors, screenshots
// written whole, the end of a script, and the window's start-up messages.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "graphics/canvas/canvas.h"
#include "platform/output_file.h"
#include "platform/png_file.h"
#include "tests/support/binary_run.h"
#include "tests/support/headless_run.h"

namespace sr {
namespace {

using test::BinaryRun;

using test::Lines;

// A few tens of MB at most, whatever the script: a headless run of the program itself takes
// a few MB, the largest script allowed holds one megabyte of text.
constexpr long kBoundedKb = 40 * 1024;

// ------------------------------------------------------------------ hostile scripts

struct HostileScript {
    const char* name;
    std::string args;
    const char* says;  // in the one error line
};

TEST(HostileScripts, AreRefusedBeforeTheRunWithStatusTwoInBoundedMemory) {
    const std::string dir = test::TempPath(".dir");
    std::filesystem::create_directory(dir);
    const std::string binary = test::TempPath(".keys");
    {
        std::ofstream f(binary, std::ios::binary);
        f << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    }
    const std::string huge = test::TempPath(".keys");
    {
        std::ofstream f(huge);
        for (int i = 0; i < 600000; ++i) f << "x ";  // 1.2 MB of real tokens
    }
    const HostileScript cases[] = {
        {"endless zeros", "--headless --script /dev/zero", "larger than 1048576 bytes"},
        {"a folder", "--headless --script " + dir, "cannot be read: Is a directory"},
        {"not text", "--headless --script " + binary, "is not a text file"},
        {"too large", "--headless --script " + huge, "larger than 1048576 bytes"},
        {"a hundred million presses", "--headless --keys 'x*100000000'",
         "more than 1000000 key presses"},
        {"in the window too", "--keys 'Right*100000000'", "more than 1000000 key presses"},
    };
    for (const HostileScript& c : cases) {
        const BinaryRun r = test::RunBinary(c.args);
        EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
        EXPECT_EQ(Lines(r.err), 1) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        EXPECT_LT(r.peakKb, kBoundedKb) << c.name;
    }
    std::filesystem::remove(dir);
    std::remove(binary.c_str());
    std::remove(huge.c_str());
}

TEST(HostileScripts, ALongRunOfRepeatsRunsInBoundedMemory) {
    // Nine hundred thousand presses of a key the menu ignores, typed ahead: memory follows the
    // script's text, not its presses.
    const BinaryRun r = test::RunBinary("--headless --keys 'wait:0 F5*900000 wait:0.2'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_LT(r.peakKb, kBoundedKb);
}

// ------------------------------------------------------------------ the trace

TEST(TraceFile, AnUnwritableTraceIsABadArgumentFoundBeforeTheRun) {
    const std::string shot = test::TempPath(".png");
    for (const std::string& trace : {std::string("/nonexistent-folder-of-sr/t.trace"),
                                     std::filesystem::temp_directory_path().string()}) {
        const BinaryRun r =
            test::RunBinary("--headless --keys 'shot:" + shot + "' --trace " + trace);
        EXPECT_EQ(r.status, 2) << trace << ": " << r.err;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(trace), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(shot)) << "the run did not start";
    }
}

TEST(TraceFile, AWriteErrorDuringTheRunGivesStatusOneAndAMessageAtItsEnd) {
    const BinaryRun r = test::RunBinary("--headless --keys '1 wait:2 Enter x' --trace /dev/full");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("cannot write trace '/dev/full'"), std::string::npos) << r.err;
}

TEST(TraceFile, NoTraceIsLeftWhenTheWindowCannotOpen) {
    const std::string trace = test::TempPath(".trace");
    const BinaryRun r = test::RunBinary("--trace " + trace, "SDL_VIDEODRIVER=no-such-driver");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_FALSE(std::filesystem::exists(trace));
}

// ------------------------------------------------------------------ shots

TEST(Shots, AShotThatFailsDuringAHeadlessRunEndsItWithStatusOneAndAMessage) {
    const BinaryRun r = test::RunBinary("--headless --keys 'wait:1 shot:/dev/full wait:1 1'");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("cannot write screenshot '/dev/full'"), std::string::npos) << r.err;
}

TEST(Shots, AFileIsWrittenWholeOrNotAtAll) {
    Canvas canvas;
    Frame f;
    f.pixels = canvas.Pixels();
    f.palette = canvas.Palette();
    const std::string dir = test::TempPath(".dir");
    std::filesystem::create_directories(dir + "/taken.png/inside");
    // The folder in the way makes the last step fail: nothing may be left of the attempt.
    std::string error;
    EXPECT_FALSE(WriteFramePng(f, dir + "/taken.png", &error));
    EXPECT_NE(error.find("cannot write screenshot '" + dir + "/taken.png'"), std::string::npos)
        << error;
    // An existing shot is replaced only by a complete one.
    ASSERT_TRUE(WriteFramePng(f, dir + "/a.png", &error)) << error;
    const auto size = std::filesystem::file_size(dir + "/a.png");
    EXPECT_TRUE(WriteFramePng(f, dir + "/a.png", &error)) << error;
    EXPECT_EQ(std::filesystem::file_size(dir + "/a.png"), size);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", "taken.png"})) << "no temporary file left";
    // A failing write through the same path leaves no temporary file either.
    EXPECT_FALSE(WriteWholeFile(
        dir + "/b.png",
        [](std::FILE*, std::string* why) {
            *why = "refused";
            return false;
        },
        &error));
    EXPECT_EQ(error, "refused");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
    std::filesystem::remove_all(dir);
}

// Two windows in one folder whose PrintScreen asks for the same name at the same moment:
// two processes take names through the window's routine, from one start name, at once.
// Every shot of both is there under a name of its own, each whole and from its own process,
// and no temporary file is left.
TEST(Shots, TwoProcessesTakingOneNameAtOnceKeepEveryShot) {
    constexpr int kShots = 40;
    const std::string dir = test::TempPath(".dir");
    std::filesystem::create_directories(dir);
    const std::string first = dir + "/stromrichter-20260102-030405.png";
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = fork();
        ASSERT_GE(children[k], 0);
        if (children[k] != 0) continue;
        // Each process draws its own colour, so that a file shows whose it is.
        Canvas canvas;
        std::vector<std::uint8_t> pixels(Frame::kPixels, static_cast<std::uint8_t>(k + 1));
        Frame f;
        f.pixels = pixels.data();
        f.palette = canvas.Palette();
        char byte = 0;
        close(go[1]);
        if (read(go[0], &byte, 1) != 0) _exit(3);  // both start when the pipe closes
        for (int i = 0; i < kShots; ++i) {
            std::string name = first, error;
            if (!WriteNewFramePng(f, name, &error)) _exit(1);
        }
        _exit(0);
    }
    close(go[0]);
    close(go[1]);
    for (const pid_t child : children) {
        int raw = 0;
        ASSERT_EQ(waitpid(child, &raw, 0), child);
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    }
    std::set<std::string> names;
    int of[3] = {0, 0, 0};
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename();
        names.insert(name);
        test::Picture pic;
        if (!test::ReadPalettePng(e.path().string(), pic)) {
            ADD_FAILURE() << name << " is no whole screenshot";
            continue;
        }
        const int whose = pic.At(0, 0);
        ASSERT_TRUE(whose == 1 || whose == 2) << name;
        EXPECT_EQ(std::count(pic.pixels.begin(), pic.pixels.end(), whose),
                  static_cast<long>(pic.pixels.size()))
            << name << " holds pictures of both";
        ++of[whose];
    }
    EXPECT_EQ(of[1], kShots);
    EXPECT_EQ(of[2], kShots);
    // The names of the sequence, one after the other.
    std::set<std::string> expected = {"stromrichter-20260102-030405.png"};
    for (int n = 1; n < 2 * kShots; ++n)
        expected.insert("stromrichter-20260102-030405-" + std::to_string(n) + ".png");
    EXPECT_EQ(names, expected);
    std::filesystem::remove_all(dir);
}

// ------------------------------------------------------------------ the end of a script

TEST(ScriptEnd, ATrailingWaitHoldsTheRunToItsLastDueTime) {
    struct Case {
        const char* keys;
        double end;
    };
    for (Case c :
         {Case{"wait:3", 3.0}, Case{"1 wait:3", 3.5}, Case{"f wait:0.5 Enter wait:2.5", 3.5}}) {
        const auto r = test::RunScript(c.keys);
        EXPECT_EQ(r.status, 0) << c.keys;
        ASSERT_FALSE(r.events.empty());
        // The run ends at the first wait point at or after the script's end (the menu's
        // prompt blinks every 0.2 s; a page that waits takes a frame at a time).
        const double end = r.program->rt.Now();
        EXPECT_GE(end, c.end) << c.keys;
        EXPECT_LT(end, c.end + 0.21) << c.keys;
    }
}

// ------------------------------------------------------------------ the window's messages

#ifdef STROMRICHTER_HAVE_WINDOW

TEST(WindowStart, AScaleThatDoesNotFitTakesTheLargestThatDoesWithOneLine) {
    // SDL's dummy display is 1024 x 768: only factor 1 fits.
    const BinaryRun r =
        test::RunBinary("--scale 3 --mute --keys 'wait:0.2'", "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "stromrichter: --scale 3 does not fit the screen: using 1\n");
}

TEST(WindowStart, WithoutADisplayTheMessageNamesEveryDriverTried) {
    const BinaryRun r = test::RunBinary(
        "", "-u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY=sr-none XDG_RUNTIME_DIR=/nonexistent");
    EXPECT_EQ(r.status, 1) << r.err;
    const std::size_t line = r.err.find("stromrichter: no display");
    ASSERT_NE(line, std::string::npos) << r.err;
    EXPECT_NE(r.err.find("x11: ", line), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("wayland: ", line), std::string::npos) << r.err;
}

#endif  // STROMRICHTER_HAVE_WINDOW

}  // namespace
}  // namespace sr
