// The desktop window under SDL's dummy video driver: no display needed. The test presses
// keys by putting SDL events into SDL's queue, as the desktop would.
#include <gtest/gtest.h>
#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/chapter_table.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/trace.h"
#include "shell/program.h"
#include "tests/support/headless_run.h"

namespace sr {
namespace {

// Runs the program in a dummy window with a key script; `atStart` runs once the window is
// open, before the program's first wait.
int RunWindow(std::string_view keys, const std::string& tracePath,
              const std::function<void()>& atStart) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    KeyScript script;
    if (!ParseKeyScript(keys, script, nullptr)) return -1;
    Trace trace;
    if (!trace.Open(tracePath, nullptr)) return -1;
    Program p;
    RegisterChapters(p);
    StartupOptions o;
    o.trace = &trace;
    o.script = std::move(script);
    o.makePlatform = [&](std::string* error) {
        WindowOptions w;
        w.mute = true;
        auto platform = MakeSdlPlatform(w, error);
        if (platform) atStart();
        return platform;
    };
    const int status = RunProgram(p, o);
    trace.Close();
    return status;
}

void PressPrintScreen() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_PRINTSCREEN;
    e.key.keysym.sym = SDLK_PRINTSCREEN;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(WindowShot, AShotThatCannotBeWrittenKeepsTheWindowRunningWithOneLine) {
    // The window writes its shots into the working directory: one that is gone, where no
    // file can be created, whoever runs the test.
    const std::filesystem::path before = std::filesystem::current_path();
    const std::string gone = test::TempPath(".dir");
    ASSERT_TRUE(std::filesystem::create_directory(gone));
    ASSERT_EQ(chdir(gone.c_str()), 0);
    std::filesystem::remove(gone);
    const std::string tracePath = test::TempPath(".trace");

    testing::internal::CaptureStderr();
    const int status = RunWindow("1 wait:0.5", tracePath, PressPrintScreen);
    const std::string err = testing::internal::GetCapturedStderr();
    std::filesystem::current_path(before);

    EXPECT_EQ(status, 0) << "the program went on to the end of its script";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("cannot write screenshot stromrichter-"), std::string::npos) << err;
    EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
    const auto events = test::ParseTrace(tracePath);
    std::remove(tracePath.c_str());
    std::size_t shot = events.size(), key = events.size();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind == "shot" && shot == events.size()) shot = i;
        if (events[i].kind == "key" && events[i].text == "1") key = i;
    }
    ASSERT_LT(shot, events.size());
    EXPECT_LT(shot, key) << "the key of the script came after the failed shot";
}

TEST(WindowShot, AShotTheUserAsksForIsAPaletteFileInTheWorkingDirectory) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::string dir = test::TempPath(".dir");
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    const std::string tracePath = test::TempPath(".trace");
    const int status = RunWindow("wait:0.3", tracePath, PressPrintScreen);
    std::remove(tracePath.c_str());
    std::filesystem::current_path(before);
    EXPECT_EQ(status, 0);
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(dir))
        names.push_back(f.path().filename());
    ASSERT_EQ(names.size(), 1u) << "one shot, no temporary file left";
    EXPECT_EQ(names[0].rfind("stromrichter-", 0), 0u) << names[0];
    test::Picture pic;
    EXPECT_TRUE(test::ReadPalettePng(dir + "/" + names[0], pic));
    EXPECT_EQ(pic.width, 640);
    std::filesystem::remove_all(dir);
}

// Shots at many moments of a page that redraws: after each press of F7 (trapped, with a
// handler that does nothing, so a pass runs with the picture unchanged) a shot of the script
// follows 0 to 16 ms later, so that shots fall before, into and after the pass; PrintScreen
// presses come from another thread at their own moments meanwhile.
std::string ShotScript(char page, const std::string& dir, int shots) {
    std::string keys = std::string(1, page) + " wait:2.5 shot:" + dir + "/100.png";
    for (int i = 1; i < shots; ++i) {
        char gap[16];
        std::snprintf(gap, sizeof gap, "%.3f", 0.0015 * (i % 11));
        keys += " wait:0.2 F7 wait:" + std::string(gap) + " shot:" + dir + "/" +
                std::to_string(100 + i) + ".png";
    }
    return keys + " wait:0.3";
}

void PressKeysMeanwhile(std::atomic<bool>& stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    for (int i = 0; i < 8 && !stop; ++i) {
        for (SDL_Scancode sc : {SDL_SCANCODE_F7, SDL_SCANCODE_PRINTSCREEN}) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            e.key.keysym.scancode = sc;
            e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
            SDL_PushEvent(&e);
            std::this_thread::sleep_for(std::chrono::milliseconds(3 + 2 * i));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(110));
    }
}

bool SamePicture(const test::Picture& a, const test::Picture& b) {
    return a.width == b.width && a.pixels == b.pixels && a.palette == b.palette;
}

TEST(WindowShot, EveryShotOfARedrawnPageIsThePictureOnTheScreen) {
    // M1C and B2C redraw their lower diagram in every pass: a shot taken in the middle of a
    // pass would miss the curves and the α and Udiα values the screen shows.
    for (char page : {'1', '2'}) {
        SCOPED_TRACE(std::string("page ") + page);
        const std::filesystem::path before = std::filesystem::current_path();
        const std::string window = test::TempPath(".window"), headless = test::TempPath(".headless");
        ASSERT_TRUE(std::filesystem::create_directory(window));
        ASSERT_TRUE(std::filesystem::create_directory(headless));
        constexpr int kShots = 14;

        const test::RunResult h = test::RunScript(ShotScript(page, headless, kShots));
        ASSERT_EQ(h.status, 0);
        test::Picture page_;
        ASSERT_TRUE(test::ReadPalettePng(headless + "/100.png", page_));
        for (int i = 1; i < kShots; ++i) {
            test::Picture p;
            ASSERT_TRUE(test::ReadPalettePng(headless + "/" + std::to_string(100 + i) + ".png", p));
            ASSERT_TRUE(SamePicture(p, page_)) << "headless, the page does not change: " << i;
        }

        ASSERT_EQ(chdir(window.c_str()), 0);   // where PrintScreen writes
        std::atomic<bool> stop{false};
        std::thread presser;
        const std::string tracePath = test::TempPath(".trace");
        const int status = RunWindow(ShotScript(page, window, kShots), tracePath, [&] {
            presser = std::thread(PressKeysMeanwhile, std::ref(stop));
        });
        stop = true;
        if (presser.joinable()) presser.join();
        std::filesystem::current_path(before);
        std::remove(tracePath.c_str());
        EXPECT_EQ(status, 0);

        int scripted = 0, byUser = 0;
        for (const auto& f : std::filesystem::directory_iterator(window)) {
            const std::string name = f.path().filename();
            (name.rfind("stromrichter-", 0) == 0 ? byUser : scripted)++;
            test::Picture p;
            ASSERT_TRUE(test::ReadPalettePng(f.path(), p)) << name;
            EXPECT_TRUE(SamePicture(p, page_)) << name << " differs from the page headless";
        }
        EXPECT_EQ(scripted, kShots);
        EXPECT_EQ(byUser, 8);
        std::filesystem::remove_all(window);
        std::filesystem::remove_all(headless);
    }
}

}  // namespace
}  // namespace sr
