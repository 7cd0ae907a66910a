// The desktop window under SDL's dummy video driver: no display needed. The test presses
// keys by putting SDL events into SDL's queue, as the desktop would.
#include <SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/chapter_table.h"
#include "platform/presenter.h"
#include "platform/scale_rule.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/trace.h"
#include "shell/program.h"
#include "tests/support/binary_run.h"
#include "tests/support/headless_run.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's X11 driver opens the session bus, whose library keeps a buffer of its own to the end.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

namespace sr {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the address sanitizer reserves terabytes of addresses
#else
constexpr bool kSanitized = false;
#endif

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
    EXPECT_NE(err.find("cannot write screenshot 'stromrichter-"), std::string::npos) << err;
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

TEST(WindowShot, ShiftPrintScreenWritesTheWindowsPictureAsSvg) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::string dir = test::TempPath(".dir");
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    const std::string tracePath = test::TempPath(".trace");
    const int status = RunWindow("wait:0.3", tracePath, [] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = SDL_SCANCODE_PRINTSCREEN;
        e.key.keysym.sym = SDLK_PRINTSCREEN;
        e.key.keysym.mod = KMOD_LSHIFT;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    });
    std::remove(tracePath.c_str());
    std::filesystem::current_path(before);
    EXPECT_EQ(status, 0);
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(dir))
        names.push_back(f.path().filename());
    ASSERT_EQ(names.size(), 1u) << "one shot, no temporary file left";
    EXPECT_EQ(names[0].rfind("stromrichter-", 0), 0u) << names[0];
    EXPECT_EQ(names[0].substr(names[0].size() - 4), ".svg") << names[0];
    const std::string svg = test::ReadWholeFile(dir + "/" + names[0]);
    EXPECT_NE(svg.find("viewBox=\"0 0 640 480\""), std::string::npos);
    // The menu, with its texts as text.
    EXPECT_NE(svg.find("<text "), std::string::npos);
    std::filesystem::remove_all(dir);
}

// Shots at many moments of a page that redraws: after each press of F12 (trapped, with a
// handler that does nothing, so a pass runs with the picture unchanged) a shot of the script
// follows 0 to 16 ms later, so that shots fall before, into and after the pass; PrintScreen
// presses come from another thread at their own moments meanwhile.
std::string ShotScript(char page, const std::string& dir, int shots) {
    std::string keys = std::string(1, page) + " wait:2.5 shot:" + dir + "/100.png";
    for (int i = 1; i < shots; ++i) {
        char gap[16];
        std::snprintf(gap, sizeof gap, "%.3f", 0.0015 * (i % 11));
        keys += " wait:0.2 F12 wait:" + std::string(gap) + " shot:" + dir + "/" +
                std::to_string(100 + i) + ".png";
    }
    return keys + " wait:0.3";
}

void PressKeysMeanwhile(std::atomic<bool>& stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    for (int i = 0; i < 8 && !stop; ++i) {
        for (SDL_Scancode sc : {SDL_SCANCODE_F12, SDL_SCANCODE_PRINTSCREEN}) {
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
        const std::string window = test::TempPath(".window"),
                          headless = test::TempPath(".headless");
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

        ASSERT_EQ(chdir(window.c_str()), 0);  // where PrintScreen writes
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
    static constexpr int kBoxFrom = 100, kBoxTo = 300;  // program columns and rows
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

// How many bytes of two pictures of one size differ.
std::size_t DifferentBytes(const WindowPicture& a, const WindowPicture& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
    return n;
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

// What the scale rule promises in the window's picture: the bars in the background colour;
// at a whole factor every program pixel a square; reduced, solid areas keep their colour and
// every one-pixel line has the same weight.
void ExpectFilledByTheRule(const WindowPicture& shown, const TestPicture& pic) {
    const ScalePlan plan = PlanScale(shown.w, shown.h);
    int wrongBars = 0;
    for (int y = 0; y < shown.h; ++y)
        for (int x = 0; x < shown.w; ++x) {
            const bool inside =
                x >= plan.x && x < plan.x + plan.w && y >= plan.y && y < plan.y + plan.h;
            if (!inside && !(PixelOf(shown, x, y) == pic.frame.palette[0])) ++wrongBars;
        }
    EXPECT_EQ(wrongBars, 0);

    if (!plan.smooth) {
        int wrong = 0;
        for (int y = 0; y < plan.h; ++y)
            for (int x = 0; x < plan.w; ++x)
                if (!(PixelOf(shown, plan.x + x, plan.y + y) ==
                      pic.At(x / plan.whole, y / plan.whole)))
                    ++wrong;
        EXPECT_EQ(wrong, 0) << "at the whole factor " << plan.whole;
        return;
    }
    const double s = plan.w / 640.0;
    int notRed = 0;
    for (int y = static_cast<int>((TestPicture::kBoxFrom + 2) * s);
         y < static_cast<int>((TestPicture::kBoxTo - 2) * s); ++y)
        for (int x = static_cast<int>((TestPicture::kBoxFrom + 2) * s);
             x < static_cast<int>((TestPicture::kBoxTo - 2) * s); ++x)
            if (!(PixelOf(shown, plan.x + x, plan.y + y) == pic.frame.palette[4])) ++notRed;
    EXPECT_EQ(notRed, 0);
    // The light of each white line, summed across a row between its neighbours, is s lines'
    // worth (a nearest-neighbour stretch by a fraction gives some lines one pixel, others two).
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

TEST(WindowScale, TheRoomIsFilledByTheScaleRule) {
    const TestPicture pic;
    struct Room {
        int w, h;
    };
    for (const Room room :
         {Room{640, 480}, Room{800, 600}, Room{1920, 1080}, Room{1366, 768}, Room{1280, 800}}) {
        SCOPED_TRACE(std::to_string(room.w) + "x" + std::to_string(room.h));
        auto window = DummyWindow();
        ASSERT_TRUE(window);
        WindowProbe* probe = ProbeWindow(*window);
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->RendererName(), "software");
        probe->Resize(room.w, room.h);
        window->Show(pic.frame);
        WindowPicture shown;
        ASSERT_TRUE(probe->Read(shown));
        ASSERT_EQ(shown.w, room.w);
        ASSERT_EQ(shown.h, room.h);
        ExpectFilledByTheRule(shown, pic);
    }
}

TEST(WindowScale, AChangeOfAFewRowsLeavesTheWindowAsDrawingItWholeWould) {
    // Only the changed rows are drawn again and sent: what the window then holds must be,
    // pixel for pixel, what drawing the whole picture gives, at whole factors with bars and
    // reduced smoothly.
    struct Change {
        int first, last;
    };
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1280, 960}, std::pair{1920, 1080},
                               std::pair{1366, 768}, std::pair{1280, 800}, std::pair{700, 500}}) {
        auto window = DummyWindow();
        ASSERT_TRUE(window);
        WindowProbe* probe = ProbeWindow(*window);
        probe->Resize(w, h);
        TestPicture before;
        window->Show(before.frame);
        auto expectAsDrawnWhole = [&] {
            WindowPicture asShown, whole;
            ASSERT_TRUE(probe->ReadAsShown(asShown));
            ASSERT_TRUE(probe->Read(whole));
            ASSERT_EQ(asShown.w, w);
            ASSERT_EQ(asShown.h, h);
            ASSERT_EQ(whole.rgb.size(), asShown.rgb.size());
            EXPECT_EQ(DifferentBytes(asShown, whole), 0u);
        };
        for (const Change c : {Change{0, 0}, Change{150, 165}, Change{479, 479}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", rows " +
                         std::to_string(c.first) + ".." + std::to_string(c.last));
            TestPicture after;
            for (int y = c.first; y <= c.last; ++y)
                for (int x = 3 * y % 7; x < Frame::kWidth; x += 5)
                    after.pixels[static_cast<std::size_t>(y) * Frame::kWidth + x] = 15;
            ExpandFrame(after.pixels.data(), after.frame.palette, after.rgba.data());
            after.frame.firstRow = before.frame.firstRow = c.first;
            after.frame.lastRow = before.frame.lastRow = c.last;
            window->Show(after.frame);
            expectAsDrawnWhole();
            window->Show(before.frame);  // and back, the same rows alone again
            expectAsDrawnWhole();
        }
    }
}

// An X server of its own on a free display (Xvfb, without a window manager), for as long as
// the object lives; Display() is empty when none could be started.
class VirtualX {
public:
    VirtualX() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // The server ends with the test, and holds none of its output open: a test that
            // crashes must not leave the test runner waiting for the server.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1366x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its number and then a newline, in two writes; it ends itself
        // when it cannot write the newline. So the pipe stays open up to the newline, which
        // on a loaded machine can come well after the number.
        std::string number;
        char c = 0;
        while (pid_ > 0 && number.size() < 16) {
            const ssize_t n = read(fds[0], &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (c == '\n' && !number.empty()) display_ = ":" + number;
    }
    ~VirtualX() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A window at 1 x on an X server of its own, the environment as it was again at the end;
// window is null when no Xvfb could be started (error is then empty) or the window failed.
struct WindowOnVirtualX {
    VirtualX x;
    std::string savedDisplay;
    bool hadDisplay = false;
    std::string error;
    std::unique_ptr<Platform> window;
    WindowOnVirtualX() {
        if (x.Display().empty()) return;
        const char* d = std::getenv("DISPLAY");
        hadDisplay = d != nullptr;
        if (d) savedDisplay = d;
        setenv("DISPLAY", x.Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        WindowOptions o;
        o.mute = true;
        o.scale = 1;
        window = MakeSdlPlatform(o, &error);
    }
    ~WindowOnVirtualX() {
        window.reset();
        if (hadDisplay)
            setenv("DISPLAY", savedDisplay.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
};

TEST(WindowFullScreen, EveryToggleFitsThePictureToTheWindowsRealSize) {
    // On a bare X server no window manager carries out SDL's full-screen request: the window
    // covers the display by itself, and goes back to its place and size.
    WindowOnVirtualX on;
    if (on.x.Display().empty()) GTEST_SKIP() << "no Xvfb to start";
    ASSERT_TRUE(on.window) << on.error;
    Platform* window = on.window.get();
    WindowProbe* probe = ProbeWindow(*window);
    EXPECT_EQ(probe->RendererName(), "software");
    const TestPicture pic;
    window->Show(pic.frame);
    for (int toggle = 0; toggle <= 4; ++toggle) {
        SCOPED_TRACE("after " + std::to_string(toggle) + " toggles");
        if (toggle > 0) probe->ToggleFullscreen();
        const bool full = toggle % 2 == 1;
        EXPECT_EQ(probe->Fullscreen(), full);
        int w = 0, h = 0;
        probe->RealSize(&w, &h);
        EXPECT_EQ(w, full ? 1366 : 640);
        EXPECT_EQ(h, full ? 768 : 480);
        WindowPicture shown;
        ASSERT_TRUE(probe->Read(shown));
        EXPECT_EQ(shown.w, w) << "the picture is drawn for the window's real size";
        EXPECT_EQ(shown.h, h);
        ExpectFilledByTheRule(shown, pic);
    }
}

TEST(WindowScale, OnAnXServerTheRowsSentAloneLeaveItsWindowAsTheWholePicture) {
    // What the X server holds after a change of a few rows went out alone, read back from the
    // server, at 1 x and in full screen (1366 x 768, reduced).
    WindowOnVirtualX on;
    if (on.x.Display().empty()) GTEST_SKIP() << "no Xvfb to start";
    ASSERT_TRUE(on.window) << on.error;
    Platform* window = on.window.get();
    WindowProbe* probe = ProbeWindow(*window);
    // The frames stay as long as the window shows them (full screen draws them again).
    TestPicture a, b;
    for (int y = 150; y <= 165; ++y)
        for (int xx = y % 5; xx < Frame::kWidth; xx += 3)
            b.pixels[static_cast<std::size_t>(y) * Frame::kWidth + xx] = 15;
    ExpandFrame(b.pixels.data(), b.frame.palette, b.rgba.data());
    b.frame.firstRow = 150;
    b.frame.lastRow = 165;
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full screen" : "window");
        if (full) probe->ToggleFullscreen();
        window->Show(a.frame);
        window->Show(b.frame);
        WindowPicture onScreen, whole;
        ASSERT_TRUE(probe->ReadFromScreen(onScreen));
        ASSERT_TRUE(probe->Read(whole));
        EXPECT_EQ(onScreen.w, full ? 1366 : 640);
        ASSERT_EQ(onScreen.w, whole.w);
        ASSERT_EQ(onScreen.h, whole.h);
        EXPECT_EQ(DifferentBytes(onScreen, whole), 0u);
    }
}

TEST(WindowFullScreen, TogglingWithTheDummyDriverKeepsThePictureFitted) {
    auto window = DummyWindow();
    ASSERT_TRUE(window);
    WindowProbe* probe = ProbeWindow(*window);
    const TestPicture pic;
    window->Show(pic.frame);
    for (int toggle = 1; toggle <= 4; ++toggle) {
        probe->ToggleFullscreen();
        EXPECT_EQ(probe->Fullscreen(), toggle % 2 == 1);
        WindowPicture shown;
        ASSERT_TRUE(probe->Read(shown));
        int w = 0, h = 0;
        probe->RealSize(&w, &h);
        EXPECT_EQ(shown.w, w);
        EXPECT_EQ(shown.h, h);
        ExpectFilledByTheRule(shown, pic);
    }
}

TEST(WindowSound, TheDeviceClosesWhenSilentAndOpensForTheNextTone) {
    // An open device wakes its thread for every buffer, silent or not.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    auto audio = SdlAudio::Open();
    ASSERT_TRUE(audio->DeviceOpen());
    audio->QueueTone(440, 0.05);
    const auto start = std::chrono::steady_clock::now();
    auto now = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double ask = audio->Rest(now());
    EXPECT_TRUE(std::isfinite(ask)) << "the tone plays: asked again later";
    EXPECT_TRUE(audio->DeviceOpen());
    while (std::isfinite(ask) && now() < 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ask = audio->Rest(now());
    }
    EXPECT_FALSE(audio->DeviceOpen()) << "closed once silent";
    EXPECT_GE(now(), 0.05 + 0.5) << "not before the tone and its tail";
    audio->QueueTone(880, 0.05);
    EXPECT_TRUE(audio->DeviceOpen()) << "open again for the next tone";
    audio.reset();
    SDL_Quit();
}

// The window ended from outside by a signal: on a quiet page (M1 waiting for its key, no
// blinking prompt) it closes at once with one line and ends by that signal, SIGHUP as
// SIGTERM, on the dummy driver and on an X server, whose event wait the system restarts.
TEST(WindowSignals, EachSignalThatEndsARunClosesTheWindowWithOneLine) {
    VirtualX x;
    std::vector<std::string> drivers = {"SDL_VIDEODRIVER=dummy"};
    if (!x.Display().empty()) drivers.push_back("DISPLAY=" + x.Display() + " SDL_VIDEODRIVER=x11");
    const struct {
        int signal;
        const char* name;
    } kSignals[] = {
        {SIGHUP, "SIGHUP"}, {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGQUIT, "SIGQUIT"}};
    for (const std::string& env : drivers) {
        for (const auto& sig : kSignals) {
            SCOPED_TRACE(env + " " + sig.name);
            const std::string err = test::TempPath(".err");
            const std::string cmd = "exec env " + env + " SDL_AUDIODRIVER=dummy " +
                                    STROMRICHTER_BINARY + " --keys '1 wait:60' 2>" + err;
            const pid_t pid = fork();
            if (pid == 0) {
                // The shell of a test runner may have been started to ignore SIGINT and
                // SIGQUIT; the program is started as from a terminal.
                signal(SIGINT, SIG_DFL);
                signal(SIGQUIT, SIG_DFL);
                execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            ASSERT_GT(pid, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            kill(pid, sig.signal);
            int raw = 0;
            bool ended = false;
            for (int i = 0; i < 500 && !ended; ++i) {
                ended = waitpid(pid, &raw, WNOHANG) == pid;
                if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!ended) {
                kill(pid, SIGKILL);
                waitpid(pid, &raw, 0);
            }
            const std::string said = test::ReadWholeFile(err);
            std::remove(err.c_str());
            EXPECT_TRUE(ended) << "the window did not answer within 5 s";
            ASSERT_TRUE(WIFSIGNALED(raw)) << "exit status " << WEXITSTATUS(raw) << ": " << said;
            EXPECT_EQ(WTERMSIG(raw), sig.signal);
            EXPECT_EQ(test::Lines(said), 1) << said;
            EXPECT_NE(said.find(std::string("stromrichter: stopped by ") + sig.name),
                      std::string::npos)
                << said;
        }
    }
}

TEST(WindowUnderLimits, UnderAnyMemoryLimitTheWindowRunsOrSaysWhyInOneLine) {
    if (kSanitized) GTEST_SKIP() << "no address-space limit under the address sanitizer";
    // From a limit too small for the libraries to load up to one that is plenty: the program
    // runs (status 0), or ends with status 1 and one line of its own, never by a signal.
    // Only the dynamic loader, before the program starts, may fail with its own line (127).
    const std::string keys =
        "--fullscreen --keys 'wait:0 1 wait:0.2 Enter wait:0.05 x wait:0.05 Enter wait:0.05 j'";
    int ran = 0, refused = 0;
    for (long kb = 16000; kb <= 48000; kb += 3000) {
        SCOPED_TRACE(std::to_string(kb) + " KB");
        const test::BinaryRun r =
            test::RunBinary(keys, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", kb);
        ASSERT_NE(r.status, -1) << "ended by a signal: " << r.err;
        if (r.status == 127) {
            EXPECT_NE(r.err.find("error while loading shared libraries"), std::string::npos)
                << r.err;
            continue;
        }
        ASSERT_TRUE(r.status == 0 || r.status == 1) << r.status << ": " << r.err;
        if (r.status == 0) {
            ++ran;
            EXPECT_EQ(r.err, "");
        } else {
            ++refused;
            EXPECT_EQ(test::Lines(r.err), 1) << r.err;
            EXPECT_EQ(r.err.rfind("stromrichter: ", 0), 0u) << r.err;
        }
    }
    EXPECT_GT(refused, 0) << "the smallest limits are too small for the window";
    // The window needs little: it runs under 200 MB (where the accelerated renderer's
    // libraries failed) and under 48 MB.
    EXPECT_EQ(test::RunBinary(keys, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", 200000).status,
              0);
    EXPECT_GT(ran, 0);
    // On an X server (where OpenGL's driver crashed between 300 and 2 000 MB).
    VirtualX x;
    if (x.Display().empty()) return;
    for (long kb : {200000L, 400000L, 2000000L}) {
        const test::BinaryRun r = test::RunBinary(
            keys, "DISPLAY=" + x.Display() + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy", kb);
        EXPECT_EQ(r.status, 0) << kb << " KB: " << r.err;
    }
}

TEST(WindowUnderLimits, TheAcceleratedRendererUnderLimitsSaysWhyInOneLine) {
    if (kSanitized) GTEST_SKIP() << "no address-space limit under the address sanitizer";
    // Asked for by SDL_RENDER_DRIVER, the OpenGL renderer's driver failed to load under the
    // smaller of these limits (the X server then refused its context) and crashed under the
    // larger ones: the program runs, or ends with status 1 and one line of its own, never by
    // a signal and without the driver's own lines.
    VirtualX x;
    std::vector<std::string> envs = {"SDL_VIDEODRIVER=dummy"};
    if (!x.Display().empty()) envs.push_back("DISPLAY=" + x.Display() + " SDL_VIDEODRIVER=x11");
    const std::string keys = "--keys 'wait:0 1 wait:0.2 Enter wait:0.05 j'";
    for (const std::string& env : envs) {
        for (long kb : {150000L, 200000L, 250000L, 300000L, 350000L, 600000L, 2000000L}) {
            SCOPED_TRACE(env + ", " + std::to_string(kb) + " KB");
            const test::BinaryRun r =
                test::RunBinary(keys, env + " SDL_RENDER_DRIVER=opengl SDL_AUDIODRIVER=dummy", kb);
            ASSERT_NE(r.status, -1) << "ended by signal " << r.signal << ": " << r.err;
            ASSERT_TRUE(r.status == 0 || r.status == 1) << r.status << ": " << r.err;
            if (r.status == 0) {
                EXPECT_EQ(r.err, "");
            } else {
                EXPECT_EQ(test::Lines(r.err), 1) << r.err;
                EXPECT_EQ(r.err.rfind("stromrichter: window cannot be created: ", 0), 0u) << r.err;
            }
        }
    }
}

TEST(WindowUnderLimits, JustAboveWhatTheLoaderNeedsTheProgramSaysItIsOutOfMemory) {
    if (kSanitized) GTEST_SKIP() << "no address-space limit under the address sanitizer";
    // Where the loader stops refusing, the C++ runtime has had no room at its start for what
    // it needs to report a failed allocation, and the program's first allocation fails. Every
    // 4 KB across that edge the run either ends in the loader (in its own words, or in its
    // own crash: glibc's loader does not check every allocation of its own) or is the
    // program's: status 1 and its one line, never an abort.
    const std::string keys = "--keys 'wait:0 1 wait:0.1 j'";
    const std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
    auto inLoader = [](const test::BinaryRun& r) {
        return r.status == 127 &&
               r.err.find("error while loading shared libraries") != std::string::npos;
    };
    long edge = 16000;
    while (edge < 64000 && inLoader(test::RunBinary(keys, env, edge))) edge += 256;
    ASSERT_LT(edge, 64000) << "the loader refuses every limit up to 64 MB";
    int said = 0;
    for (long kb = edge - 512; kb <= edge + 256; kb += 4) {
        SCOPED_TRACE(std::to_string(kb) + " KB");
        const test::BinaryRun r = test::RunBinary(keys, env, kb);
        EXPECT_NE(r.signal, SIGABRT) << r.err;
        if (r.status != 0 && r.status != 1) continue;
        ++said;
        if (r.status == 0) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(test::Lines(r.err), 1) << r.err;
            EXPECT_EQ(r.err.rfind("stromrichter: ", 0), 0u) << r.err;
        }
    }
    EXPECT_GT(said, 0) << "the program itself answered under none of these limits";
}

}  // namespace
}  // namespace sr
