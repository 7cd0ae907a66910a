// The program as other tools drive it: command line, exit statuses, shots and trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/binary_run.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_names.h"

namespace {

using sr::test::ReadWholeFile;
using sr::test::RunBinary;
using Result = sr::test::BinaryRun;

using sr::test::Lines;

// One command line that must be refused. The single quotes inside args keep a key script of
// several words together as one argument.
struct BadCase {
    const char* args;
    const char* named;  // what the one error line must name
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

// The last check looks for a substring, so the expected text may be an option, one bad word of a
// key script such as Foo, or a longer piece of a hint.
TEST_P(BadCommandLine, OneLineNamingTheArgumentAndStatus2) {
    const Result r = RunBinary(GetParam().args);
    EXPECT_EQ(r.status, 2);
    // Exactly one line is allowed, so a usage text printed after the message would fail here.
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
}

// Each case becomes a test of its own, named from its args. GoogleTest needs these names to be
// unique within the suite, so a new case needs args that ReadableName turns into a name not yet
// taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(BadCase{"--bogus", "--bogus"}, BadCase{"--scale 0", "--scale"},
                      BadCase{"--scale", "--scale"},
                      BadCase{"--headless --shot-scale 9 --keys x", "--shot-scale"},
                      BadCase{"--headless --shot-scale 0 --keys x", "--shot-scale"},
                      BadCase{"--headless --shot-scale 2x --keys x", "--shot-scale"},
                      BadCase{"--headless --shot-scale", "--shot-scale"},
                      BadCase{"--headless --keys 'f Foo'", "Foo"},
                      BadCase{"--headless --keys 'wait:abc'", "wait:abc"},
                      BadCase{"--headless --keys 'shot@:a.png'", "shot@:a.png"},
                      BadCase{"--headless --keys 'shot@Upper:a.png'", "shot@Upper:a.png"},
                      BadCase{"--headless --keys 'shot@upper:'", "shot@upper:"},
                      BadCase{"--headless --keys 'shot:/nonexistent-dir/a.png'",
                              "shot:/nonexistent-dir/a.png"},
                      BadCase{"--headless --script /nonexistent.keys", "/nonexistent.keys"},
                      // Habits of other programs get a hint.
                      BadCase{"--scale=2",
                              "unknown option '--scale=2' (the value is a word "
                              "of its own: --scale 2)"},
                      BadCase{"--headless --trace=t.txt --keys 'wait:1'", "--trace t.txt"},
                      BadCase{"--headless --script -", "the standard input is /dev/stdin"}),
    [](const auto& info) { return sr::test::ReadableName(info.param.args); });

TEST(CommandLine, HelpAndVersionSucceed) {
    EXPECT_EQ(RunBinary("--help").status, 0);
    EXPECT_EQ(RunBinary("--version").status, 0);
}

TEST(HeadlessRun, WritesPaletteShotAndTraceAndExitsZero) {
    const std::string png = sr::test::TempPath(".png"), trace = sr::test::TempPath(".txt");
    const Result r = RunBinary("--headless --keys 'wait:1 shot:" + png + "' --trace " + trace);
    // After a failed run there may be no picture or trace to read, so the test stops here and
    // shows the error output.
    ASSERT_EQ(r.status, 0) << r.err;
    sr::test::Picture pic;
    ASSERT_TRUE(sr::test::ReadPalettePng(png, pic));
    EXPECT_EQ(pic.width, 640);
    EXPECT_EQ(pic.height, 480);
    // A wrong size ends the test, because entries 0 and 9 are read next.
    ASSERT_EQ(pic.palette.size(), 16u);
    // Scheme c: the displayed background is white, attribute 9 keeps its VGA colour.
    EXPECT_EQ(pic.palette[0], (std::array<std::uint8_t, 3>{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(pic.palette[9], (std::array<std::uint8_t, 3>{0x55, 0x55, 0xFF}));
    // Pixels are indices into the 16 palette entries. ASSERT stops at the first bad one instead of
    // reporting up to 640 · 480 = 307200 failures.
    for (auto v : pic.pixels) ASSERT_LT(v, 16);
    const auto events = sr::test::ParseTrace(trace);
    ASSERT_FALSE(events.empty());
    bool shot = false;
    // The event must carry the path exactly as the script gave it.
    for (const auto& e : events) shot |= e.kind == "shot" && e.text == png;
    EXPECT_TRUE(shot);
    // Reached only if no ASSERT above failed; a test that stops early leaves its files behind.
    std::remove(png.c_str());
    std::remove(trace.c_str());
}

TEST(HeadlessRun, SameScriptGivesIdenticalTraceAndPictures) {
    std::string traces[2], pictures[2];
    for (int i = 0; i < 2; ++i) {
        const std::string png = sr::test::TempPath(".png"), trace = sr::test::TempPath(".txt");
        // The 2 follows the second path without a space, so that shot goes to the first path with
        // a 2 added (.png, then .png2).
        const Result r =
            RunBinary("--headless --keys '1 Right*3 wait:1 shot:" + png +
                      " Enter x 2 Down F9 wait:1 shot:" + png + "2 Enter x f w' --trace " + trace);
        ASSERT_EQ(r.status, 0) << r.err;
        traces[i] = ReadWholeFile(trace);
        pictures[i] = ReadWholeFile(png) + ReadWholeFile(png + "2");
        // The trace names the shot paths, which differ between the runs.
        for (const std::string& p : {png + "2", png}) {
            // The longer path is replaced first, so both shots become SHOT; the other order would
            // leave SHOT2 for the second. SHOT does not contain the path, so each pass removes one
            // occurrence and the loop ends.
            for (std::size_t at; (at = traces[i].find(p)) != std::string::npos;)
                traces[i].replace(at, p.size(), "SHOT");
        }
        std::remove(png.c_str());
        std::remove((png + "2").c_str());
        std::remove(trace.c_str());
    }
    // Two empty traces would also be equal, so the comparison below must not pass on nothing.
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(pictures[0], pictures[1]);
}

}  // namespace
