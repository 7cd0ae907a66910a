// Keyboard buffer, key traps, pauses and tones, driven by a fake platform with a manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/input_sound/runtime.h"
#include "platform/key_script.h"

namespace sr {
namespace {

// Keys arrive at given times; time moves only when the runtime waits.
class FakePlatform : public Platform {
public:
    struct Timed {
        double at;
        KeyPress key;
    };
    std::deque<Timed> keys;
    std::vector<std::pair<int, double>> tones;
    double now = 0;
    int waits = 0;
    bool quitNow = false;

    double Now() override { return now; }
    PlatformEvent Poll() override {
        PlatformEvent e;
        if (quitNow) {
            e.kind = PlatformEvent::Kind::Quit;
            return e;
        }
        if (!keys.empty() && keys.front().at <= now) {
            e.kind = PlatformEvent::Kind::Key;
            e.key = keys.front().key;
            keys.pop_front();
        }
        return e;
    }
    void WaitUntil(double t) override {
        ++waits;
        if (t > now) now = t;
    }
    void Show(const Frame&) override {}
    void QueueTone(int hz, double s) override { tones.push_back({hz, s}); }
    bool SaveFrame(const Frame&, const std::string&, std::string*) override { return true; }
    bool VirtualClock() const override { return true; }
    bool Displays() const override { return false; }

    void Press(double at, std::string_view token) {
        KeyPress k;
        ASSERT_TRUE(KeyFromToken(token, k)) << token;
        keys.push_back({at, k});
    }
};

struct RuntimeFixture : ::testing::Test {
    Canvas canvas;
    TextKit text{canvas};
    Runtime rt{canvas, text};
    FakePlatform platform;
    void SetUp() override {
        rt.Attach(&platform);
        canvas.OpenCanvas();
    }
    KeyPress Key(std::string_view token) {
        KeyPress k;
        KeyFromToken(token, k);
        return k;
    }
};

TEST_F(RuntimeFixture, ResetSwallowsTrapKeysButLettersReachTheBuffer) {
    rt.ResetKeyTraps();
    for (sr::Key k : {sr::Key::F1, sr::Key::F5, sr::Key::F10, sr::Key::Up, sr::Key::Down,
                      sr::Key::F11, sr::Key::F12})
        EXPECT_TRUE(rt.TrapArmed(k)) << int(ScanCode(k));
    rt.PressKey(Key("F5"));
    rt.PressKey(Key("x"));
    EXPECT_EQ(rt.ReadKey(), "x");
    EXPECT_EQ(rt.ReadKey(), "");
}

TEST_F(RuntimeFixture, UnarmedTrapKeyArrivesAsTwoByteKey) {
    rt.PressKey(Key("F3"));
    EXPECT_EQ(rt.ReadKey(), std::string("\0\x3D", 2));
}

TEST_F(RuntimeFixture, ModifiedAndPlainFunctionKeyGiveTheSameTrap) {
    int runs = 0;
    rt.SetKeyHandler(sr::Key::F1, [&] { ++runs; });
    rt.ArmKeyTrap(sr::Key::F1);
    for (auto t : {"F1", "Shift+F1", "Ctrl+F1", "Alt+F1"}) {
        rt.PressKey(Key(t));
        rt.CheckPoint();
    }
    EXPECT_EQ(runs, 4);
    EXPECT_FALSE(rt.KeyPending());
}

TEST_F(RuntimeFixture, PressesDuringOwnHandlerRunItOnceMore) {
    int runs = 0;
    rt.SetKeyHandler(sr::Key::Right, [&] {
        ++runs;
        if (runs == 1) {  // two more presses while the first run is going on
            rt.PressKey(Key("Right"));
            rt.PressKey(Key("Right"));
            rt.CheckPoint();  // a check point inside the handler does not re-enter it
            EXPECT_EQ(runs, 1);
        }
    });
    rt.ArmKeyTrap(sr::Key::Right);
    rt.PressKey(Key("Right"));
    rt.CheckPoint();
    EXPECT_EQ(runs, 2);
}

TEST_F(RuntimeFixture, OtherTrapsAreServedInsideARunningHandler) {
    std::vector<std::string> order;
    rt.SetKeyHandler(sr::Key::F9, [&] { order.push_back("F9"); });
    rt.SetKeyHandler(sr::Key::Left, [&] {
        order.push_back("left-begin");
        rt.PressKey(Key("F9"));
        canvas.SetPixel(1, 1);  // a drawing statement is a check point
        order.push_back("left-end");
    });
    rt.ArmKeyTrap(sr::Key::F9);
    rt.ArmKeyTrap(sr::Key::Left);
    rt.PressKey(Key("Left"));
    rt.CheckPoint();
    EXPECT_EQ(order, (std::vector<std::string>{"left-begin", "F9", "left-end"}));
}

TEST_F(RuntimeFixture, HandlerWaitingForKeyPendingLeavesTheKeyForThePage) {
    rt.SetKeyHandler(sr::Key::F12, [&] {
        while (!rt.KeyPending()) {
        }
    });
    rt.ArmKeyTrap(sr::Key::F12);
    platform.Press(0.0, "F12");
    platform.Press(1.0, "q");
    // F12 is taken by its trap; its handler waits for q, returns into the read, and the
    // page reads q as if F12 had not been pressed.
    EXPECT_EQ(rt.ReadKey(), "q");
    EXPECT_GE(platform.now, 1.0);
    EXPECT_EQ(rt.ReadKey(), "");
}

TEST_F(RuntimeFixture, BufferHoldsFifteenKeysInOrderAndDropsTheNewestWithABeep) {
    constexpr int kHeld = 15;  // what the keyboard buffer holds
    for (int i = 0; i < 20; ++i) rt.PressKey(Key(std::string(1, static_cast<char>('a' + i))));
    EXPECT_EQ(rt.BufferedKeys(), std::size_t{kHeld});
    EXPECT_EQ(platform.tones.size(), std::size_t{20 - kHeld});
    EXPECT_EQ(platform.tones.front().first, 800);
    for (int i = 0; i < kHeld; ++i)
        EXPECT_EQ(rt.ReadKey(), std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(rt.ReadKey(), "");
}

// Pause(s) waits for round(s * 18.2065) tick changes, so it lasts n - 1 to n ticks.
struct PauseCase {
    double seconds;
    int ticks;
};
class PauseTicks : public RuntimeFixture, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTicks, CountsTickChanges) {
    for (double start : {0.0, 0.01, 0.05}) {
        platform.now = start;
        const long t0 = Runtime::TickAt(start);
        rt.Pause(GetParam().seconds);
        EXPECT_EQ(Runtime::TickAt(platform.now) - t0, GetParam().ticks) << start;
        const double lasted = platform.now - start;
        EXPECT_GE(lasted, (GetParam().ticks - 1) / kTickHz - 1e-9);
        EXPECT_LE(lasted, GetParam().ticks / kTickHz + 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Durations, PauseTicks,
    ::testing::Values(PauseCase{0.2, 4}, PauseCase{0.1, 2}, PauseCase{0.15, 3}, PauseCase{1.0, 18}),
    [](const auto& info) {
        return std::to_string(static_cast<int>(info.param.seconds * 1000 + 0.5)) + "ms";
    });

TEST_F(RuntimeFixture, ZeroPauseServesTrapsAndWaitsOneFrame) {
    int runs = 0;
    rt.SetKeyHandler(sr::Key::F3, [&] { ++runs; });
    rt.ArmKeyTrap(sr::Key::F3);
    platform.Press(0.0, "F3");
    rt.Pause(0);
    EXPECT_EQ(runs, 1);
    EXPECT_NEAR(platform.now, 1.0 / 60, 1e-12);
}

TEST_F(RuntimeFixture, HandlerTimeIsNotCountedInAPause) {
    rt.SetKeyHandler(sr::Key::F1, [&] { platform.now += 5.0; });  // a handler that takes 5 s
    rt.ArmKeyTrap(sr::Key::F1);
    platform.Press(0.06, "F1");
    rt.Pause(0.2);
    EXPECT_GT(platform.now, 5.0 + 2 / kTickHz);  // the remaining ticks came after the handler
    EXPECT_LT(platform.now, 5.0 + 5 / kTickHz);
}

TEST_F(RuntimeFixture, TonesRoundToWholeHertzHalvesToEven) {
    rt.Tone(1046.5, 5);
    rt.Tone(698.46, 3);
    rt.Tone(10, 1);  // below the lowest tone: raised to 37 Hz
    ASSERT_EQ(platform.tones.size(), 3u);
    EXPECT_EQ(platform.tones[0].first, 1046);
    EXPECT_NEAR(platform.tones[0].second, 5 / kTickHz, 1e-9);
    EXPECT_EQ(platform.tones[1].first, 698);
    EXPECT_EQ(platform.tones[2].first, 37);
}

TEST_F(RuntimeFixture, QuitUnwindsFromANestedHandler) {
    bool afterPause = false;
    rt.SetKeyHandler(sr::Key::F2, [&] {
        rt.SetKeyHandler(sr::Key::F1, [&] {
            platform.quitNow = true;
            rt.Pause(0.2);
            afterPause = true;
        });
        rt.PressKey(Key("F1"));
        rt.CheckPoint();
    });
    rt.ArmKeyTrap(sr::Key::F1);
    rt.ArmKeyTrap(sr::Key::F2);
    rt.PressKey(Key("F2"));
    EXPECT_THROW(rt.CheckPoint(), QuitProgram);
    EXPECT_FALSE(afterPause);
    // The traps are usable again after the unwinding.
    platform.quitNow = false;
    int runs = 0;
    rt.SetKeyHandler(sr::Key::F1, [&] { ++runs; });
    rt.PressKey(Key("F1"));
    rt.CheckPoint();
    EXPECT_EQ(runs, 1);
}

// Statements pass their check point without a call while no trap is pending; a key pressed
// in between must still be served at the very next statement, of whatever kind, after any
// number of quiet ones, and before that statement draws.
TEST_F(RuntimeFixture, ATrapPendingAtAStatementIsServedAtThatStatement) {
    struct Statement {
        const char* name;
        std::function<void(Canvas&, TextKit&)> run;
    };
    const Statement statements[] = {
        {"SetPixel", [](Canvas& c, TextKit&) { c.SetPixel(7, 7, 4); }},
        {"DrawLine", [](Canvas& c, TextKit&) { c.DrawLine(7, 7, 9, 7, 4); }},
        {"DrawBox", [](Canvas& c, TextKit&) { c.DrawBox(7, 7, 9, 9, 4); }},
        {"FillBox", [](Canvas& c, TextKit&) { c.FillBox(7, 7, 9, 9, 4); }},
        {"DrawCircle", [](Canvas& c, TextKit&) { c.DrawCircle(8, 7, 1, 4); }},
        {"DrawPath", [](Canvas& c, TextKit&) { c.DrawPath("BM7,7R2"); }},
        {"DrawPathColour", [](Canvas& c, TextKit&) { c.DrawPathColour(4); }},
        {"FloodFill", [](Canvas& c, TextKit&) { c.FloodFill(7, 7, 4, 4); }},
        {"SetColours", [](Canvas& c, TextKit&) { c.SetColours(4); }},
        {"LocateText", [](Canvas& c, TextKit&) { c.LocateText(2, 2); }},
        {"PrintText", [](Canvas& c, TextKit&) { c.PrintText("x"); }},
        {"ClearCanvas", [](Canvas& c, TextKit&) { c.ClearCanvas(); }},
        {"GTEXT", [](Canvas&, TextKit& t) { t.GTEXT(7, 7, 4, 31, 1, "x"); }},
    };
    for (int quiet : {0, 1, 63, 64, 1000}) {
        for (const Statement& st : statements) {
            int runs = 0, seen = -1;
            rt.SetKeyHandler(sr::Key::F5, [&] {
                ++runs;
                seen = canvas.At(7, 7);
            });
            rt.ArmKeyTrap(sr::Key::F5);
            canvas.FillBox(0, 0, 20, 20, 0);
            for (int i = 0; i < quiet; ++i) canvas.SetPixel(30, 30, 2);
            rt.PressKey(Key("F5"));
            EXPECT_EQ(runs, 0) << st.name;
            st.run(canvas, text);
            EXPECT_EQ(runs, 1) << st.name << " after " << quiet << " quiet statements";
            if (std::string_view(st.name) != "FloodFill") {
                EXPECT_EQ(seen, 0) << st.name << ": the handler runs before the statement draws";
            }
            canvas.SetPixel(30, 30, 2);
            EXPECT_EQ(runs, 1) << st.name << ": served once";
        }
    }
}

// A platform on a real clock that moves 5 ms at every look, with a trapped key
// waiting from the start: between wait points the runtime looks for it itself, so a long
// run of drawing statements with no wait in it still serves the key, and soon.
class RealClockPlatform : public FakePlatform {
public:
    double Now() override { return now += 0.005; }
    bool VirtualClock() const override { return false; }
};

TEST(RuntimeRealClock, AKeyArrivingDuringDrawingIsServedWithinTwoHundredFiftySixStatements) {
    Canvas canvas;
    TextKit text{canvas};
    Runtime rt{canvas, text};
    RealClockPlatform platform;
    rt.Attach(&platform);
    canvas.OpenCanvas();
    int servedAt = -1, statement = 0;
    rt.SetKeyHandler(sr::Key::F5, [&] { servedAt = statement; });
    rt.ArmKeyTrap(sr::Key::F5);
    platform.Press(0.0, "F5");
    for (statement = 1; statement <= 1000 && servedAt < 0; ++statement)
        canvas.SetPixel(statement % 640, 5, 3);
    EXPECT_GE(servedAt, 1);
    EXPECT_LE(servedAt, 256);
}

// A displaying platform on a real clock that moves only when the runtime waits: what it
// shows last.
class ShowingPlatform : public FakePlatform {
public:
    int shownAt77 = -1;
    Rgb shownBackground{};
    void Show(const Frame& f) override {
        shownAt77 = f.pixels[7 * Frame::kWidth + 7];
        shownBackground = f.palette[0];
    }
    bool VirtualClock() const override { return false; }
    bool Displays() const override { return true; }
};

// A picture offered again with nothing drawn since is not compared again; a handler served
// at a statement's check point may wait (and offer the picture) before the statement draws,
// and what the statement then draws must still reach the screen at the next wait.
TEST(RuntimePresenting, WhatAStatementDrawsAfterAHandlerWaitedAtItsCheckPointIsShown) {
    struct Statement {
        const char* name;
        std::function<void(Canvas&)> run;
        bool recolours;  // changes the background colour, not the pixel at (7, 7)
    };
    const Statement statements[] = {
        {"SetPixel", [](Canvas& c) { c.SetPixel(7, 7, 4); }, false},
        {"DrawLine", [](Canvas& c) { c.DrawLine(7, 7, 9, 7, 4); }, false},
        {"FillBox", [](Canvas& c) { c.FillBox(7, 7, 9, 9, 4); }, false},
        {"SetColours", [](Canvas& c) { c.SetColours(15, 1); }, true},
    };
    for (const Statement& st : statements) {
        Canvas canvas;
        TextKit text{canvas};
        Runtime rt{canvas, text};
        ShowingPlatform platform;
        rt.Attach(&platform);
        canvas.OpenCanvas();
        rt.Pause(0.1);
        const Rgb background = platform.shownBackground;
        ASSERT_EQ(platform.shownAt77, 0) << st.name;
        int runs = 0;
        rt.SetKeyHandler(sr::Key::F5, [&] {
            ++runs;
            rt.Pause(0.1);
        });
        rt.ArmKeyTrap(sr::Key::F5);
        rt.PressKey(KeyPress{0, static_cast<std::uint8_t>(sr::Key::F5), "F5"});
        st.run(canvas);
        ASSERT_EQ(runs, 1) << st.name;
        rt.Pause(0.1);
        rt.Pause(0.1);
        if (st.recolours) {
            EXPECT_FALSE(platform.shownBackground == background) << st.name;
        } else {
            EXPECT_EQ(platform.shownAt77, 4) << st.name;
        }
    }
}

// A displaying platform on a real clock (5 ms at every look) where the person asks for a
// screenshot once: the picture it is given to save.
class ShotAskingPlatform : public ShowingPlatform {
public:
    bool askNow = false;
    int saves = 0, saved77 = -1, saved88 = -1;
    double Now() override { return now += 0.005; }
    PlatformEvent Poll() override {
        if (!askNow) return FakePlatform::Poll();
        askNow = false;
        PlatformEvent e;
        e.kind = PlatformEvent::Kind::Shot;
        e.byUser = true;
        e.path = "shot.png";
        return e;
    }
    bool SaveFrame(const Frame& f, const std::string&, std::string*) override {
        ++saves;
        saved77 = f.pixels[7 * Frame::kWidth + 7];
        saved88 = f.pixels[8 * Frame::kWidth + 8];
        return true;
    }
};

// A screenshot asked for while a pass draws is taken at the pass's next wait point: of the
// finished drawing (its first and its last statement), the picture the screen then shows
// and the one the recorder's vectors hold, never of the picture from before the pass.
TEST(RuntimeRealClock, AScreenshotAskedForDuringDrawingIsTakenOfTheFinishedDrawing) {
    Canvas canvas;
    TextKit text{canvas};
    Runtime rt{canvas, text};
    ShotAskingPlatform platform;
    rt.Attach(&platform);
    canvas.OpenCanvas();
    rt.Pause(0.1);
    platform.askNow = true;
    canvas.SetPixel(7, 7, 4);
    for (int statement = 1; statement <= 1000; ++statement) canvas.SetPixel(statement % 640, 5, 3);
    canvas.SetPixel(8, 8, 5);
    EXPECT_FALSE(platform.askNow);  // the runtime looked while the pass drew
    EXPECT_EQ(platform.saves, 0);
    rt.Pause(0.1);
    ASSERT_EQ(platform.saves, 1);
    EXPECT_EQ(platform.saved77, 4);
    EXPECT_EQ(platform.saved88, 5);
    EXPECT_EQ(platform.shownAt77, 4);
}

TEST(RuntimeTicks, TickStartAndTickAtAgree) {
    for (long k = 0; k < 200000; k += 7) {
        EXPECT_EQ(Runtime::TickAt(Runtime::TickStart(k)), k);
        EXPECT_EQ(Runtime::TickAt(std::nextafter(Runtime::TickStart(k + 1), 0.0)), k);
    }
}

}  // namespace
}  // namespace sr
