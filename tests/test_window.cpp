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
#include "platform/presenter.h"
#include "platform/scale_rule.h"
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

// A picture with the facts the scale rule keeps: a background colour for the bars, white
// lines one program pixel wide in every eighth column, and a red box.
struct TestPicture {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(Frame::kPixels, 0);
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(Frame::kPixels * 4);
    Frame frame;
    static constexpr int kBoxFrom = 100, kBoxTo = 300;   // program columns and rows
    TestPicture() {
        frame.palette[0] = Rgb{0, 0, 170};
        frame.palette[4] = Rgb{170, 0, 0};
        frame.palette[15] = Rgb{255, 255, 255};
        for (int y = 0; y < Frame::kHeight; ++y)
            for (int x = 0; x < Frame::kWidth; ++x) {
                std::uint8_t a = x % 8 == 4 ? 15 : 0;
                if (x >= kBoxFrom && x < kBoxTo && y >= kBoxFrom && y < kBoxTo) a = 4;
                pixels[static_cast<std::size_t>(y) * Frame::kWidth + x] = a;
            }
        ExpandFrame(pixels.data(), frame.palette, rgba.data());
        frame.pixels = pixels.data();
        frame.rgba = rgba.data();
    }
    Rgb At(int x, int y) const {
        return frame.palette[pixels[static_cast<std::size_t>(y) * Frame::kWidth + x]];
    }
};

Rgb PixelOf(const WindowPicture& w, int x, int y) {
    const std::uint8_t* p = &w.rgb[(static_cast<std::size_t>(y) * w.w + x) * 3];
    return Rgb{p[0], p[1], p[2]};
}

std::unique_ptr<Platform> DummyWindow(const WindowOptions& options = {}) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowOptions o = options;
    o.mute = true;
    std::string error;
    auto w = MakeSdlPlatform(o, &error);
    EXPECT_TRUE(w) << error;
    return w;
}

TEST(WindowScale, TheRoomIsFilledByTheScaleRule) {
    const TestPicture pic;
    struct Room {
        int w, h;
    };
    for (const Room room : {Room{640, 480}, Room{800, 600}, Room{1920, 1080}, Room{1366, 768},
                            Room{1280, 800}}) {
        SCOPED_TRACE(std::to_string(room.w) + "x" + std::to_string(room.h));
        auto window = DummyWindow();
        ASSERT_TRUE(window);
        WindowProbe* probe = ProbeWindow(*window);
        ASSERT_NE(probe, nullptr);
        probe->Resize(room.w, room.h);
        window->Show(pic.frame);
        WindowPicture shown;
        ASSERT_TRUE(probe->Read(shown));
        ASSERT_EQ(shown.w, room.w);
        ASSERT_EQ(shown.h, room.h);
        const ScalePlan plan = PlanScale(room.w, room.h);

        // The bars: the background colour, everywhere outside the picture.
        int wrongBars = 0;
        for (int y = 0; y < shown.h; ++y)
            for (int x = 0; x < shown.w; ++x) {
                const bool inside = x >= plan.x && x < plan.x + plan.w && y >= plan.y &&
                                    y < plan.y + plan.h;
                if (!inside && !(PixelOf(shown, x, y) == pic.frame.palette[0])) ++wrongBars;
            }
        EXPECT_EQ(wrongBars, 0);

        if (!plan.smooth) {
            // Crisp: every program pixel a whole square of its colour.
            int wrong = 0;
            for (int y = 0; y < plan.h; ++y)
                for (int x = 0; x < plan.w; ++x)
                    if (!(PixelOf(shown, plan.x + x, plan.y + y) ==
                          pic.At(x / plan.whole, y / plan.whole)))
                        ++wrong;
            EXPECT_EQ(wrong, 0) << "at the whole factor " << plan.whole;
            continue;
        }
        // Smooth: inside the red box, away from its edges, the colour is the box's alone.
        const double s = plan.w / 640.0;
        int notRed = 0;
        for (int y = static_cast<int>((TestPicture::kBoxFrom + 2) * s);
             y < static_cast<int>((TestPicture::kBoxTo - 2) * s); ++y)
            for (int x = static_cast<int>((TestPicture::kBoxFrom + 2) * s);
                 x < static_cast<int>((TestPicture::kBoxTo - 2) * s); ++x)
                if (!(PixelOf(shown, plan.x + x, plan.y + y) == pic.frame.palette[4])) ++notRed;
        EXPECT_EQ(notRed, 0);
        // Every white line has the same weight on the screen: the light it gives, summed
        // across a row between its neighbours, is s lines' worth (a nearest-neighbour
        // stretch by a fraction would give some lines one pixel and others two).
        const int row = plan.y + static_cast<int>(400 * s);
        double least = 1e9, most = 0;
        for (int c = 4 + 8; c < 640 - 8; c += 8) {
            if (c >= TestPicture::kBoxFrom - 8 && c < TestPicture::kBoxTo + 8) continue;
            double light = 0;
            for (int x = static_cast<int>((c - 4) * s); x < static_cast<int>((c + 4) * s); ++x)
                light += PixelOf(shown, plan.x + x, row).g / 255.0;
            least = std::min(least, light);
            most = std::max(most, light);
        }
        EXPECT_NEAR(least, s, 0.2 * s);
        EXPECT_NEAR(most, s, 0.2 * s);
    }
}

}  // namespace
}  // namespace sr
