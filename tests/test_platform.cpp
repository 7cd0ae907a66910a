// What every backend shares, tested without a display: when pictures go out, the frame
// grid, the headless clock, the key-script feed, the screenshot names, the tone queue and
// the trace line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/canvas/canvas.h"
#include "graphics/input_sound/runtime.h"
#include "graphics/text/textkit.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_script.h"
#include "platform/presenter.h"
#include "platform/session.h"
#include "platform/shot_names.h"
#include "platform/tone_queue.h"
#include "platform/trace.h"
#include "shell/program.h"
#include "tests/support/headless_run.h"

namespace sr {
namespace {

// ------------------------------------------------------------------ presenter

// A picture of its own: every pixel one attribute, the palette of the canvas.
struct Picture {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(Frame::kPixels, 0);
    std::array<Rgb, 16> palette = Canvas().Palette();
    Frame View() const {
        Frame f;
        f.pixels = pixels.data();
        f.palette = palette;
        return f;
    }
};

constexpr double kSlot = 1.0 / 60;

TEST(Presenter, AtMostOnePictureASlotTheNextGoesOutWhenTheSlotEnds) {
    Presenter p;
    Picture a, b;
    b.pixels[1234] = 5;
    EXPECT_TRUE(p.Offer(a.View(), 0.1 * kSlot)) << "the first picture goes out at once";
    EXPECT_FALSE(p.Offer(b.View(), 0.5 * kSlot)) << "the slot has had its picture";
    EXPECT_FALSE(p.TakeHeld(0.9 * kSlot));
    EXPECT_DOUBLE_EQ(p.HeldUntil(), 1 * kSlot);
    EXPECT_TRUE(p.TakeHeld(1.2 * kSlot)) << "held back to the next slot";
    EXPECT_EQ(p.Shown().pixels[1234], 5);
    EXPECT_FALSE(p.TakeHeld(1.3 * kSlot)) << "nothing is held any more";
    EXPECT_TRUE(std::isinf(p.HeldUntil()));
}

TEST(Presenter, TheSamePictureIsNotShownAgainAndUsesUpNoSlot) {
    Presenter p;
    Picture a, b;
    b.pixels[0] = 9;
    ASSERT_TRUE(p.Offer(a.View(), 0.0));
    EXPECT_FALSE(p.Offer(a.View(), 3.5 * kSlot));
    EXPECT_FALSE(p.Offer(a.View(), 10.5 * kSlot));
    // The unchanged offers left slot 10 free: a changed picture in it goes out at once.
    EXPECT_TRUE(p.Offer(b.View(), 10.6 * kSlot));
    // A held picture that turns out equal to the one on screen is not shown either.
    EXPECT_FALSE(p.Offer(b.View(), 10.7 * kSlot));
    EXPECT_FALSE(p.TakeHeld(11.1 * kSlot));
}

TEST(Presenter, OnePixelChangedAnywhereIsANewPicture) {
    // The check compares a word at a time: a change in any byte lane of any word, at the
    // first and last pixel and on either side of a step boundary, must still be seen.
    const std::size_t kLast = Frame::kPixels - 1;
    for (std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8},
                           std::size_t{63}, std::size_t{64}, std::size_t{100005}, kLast - 64,
                           kLast}) {
        Presenter p;
        Picture a, b;
        b.pixels[at] = 1;
        ASSERT_TRUE(p.Offer(a.View(), 0.0));
        EXPECT_TRUE(p.Offer(b.View(), 1.5 * kSlot)) << "pixel " << at;
        EXPECT_EQ(p.Shown().pixels[at], 1) << "pixel " << at;
    }
}

TEST(Presenter, SamePixelsComparesEveryByteAlsoPastTheLastWholeStep) {
    std::vector<std::uint8_t> a(200, 3), b(200, 3);
    for (std::size_t n : {std::size_t{0}, std::size_t{5}, std::size_t{64}, std::size_t{130}})
        EXPECT_TRUE(SamePixels(a.data(), b.data(), n)) << n;
    for (std::size_t at : {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{127},
                           std::size_t{128}, std::size_t{129}}) {
        b[at] = 4;
        EXPECT_FALSE(SamePixels(a.data(), b.data(), 130)) << "byte " << at;
        EXPECT_TRUE(SamePixels(a.data(), b.data(), at)) << "only the bytes before " << at;
        b[at] = 3;
    }
}

TEST(Presenter, APaletteChangeAloneIsANewPicture) {
    Presenter p;
    Picture a;
    ASSERT_TRUE(p.Offer(a.View(), 0.0));
    Picture dark = a;
    dark.palette[0] = Rgb{10, 20, 30};
    EXPECT_TRUE(p.Offer(dark.View(), 2 * kSlot));
}

TEST(Presenter, TheShownFrameIsItsOwnCopyExpandedToColours) {
    Presenter p;
    Picture a;
    a.palette[0] = Rgb{1, 2, 3};
    a.palette[7] = Rgb{200, 100, 50};
    a.pixels[0] = 7;
    a.pixels[Frame::kPixels - 1] = 7;
    ASSERT_TRUE(p.Offer(a.View(), 0.0));
    a.pixels[0] = 0;   // the program draws on: the frame shown stays as it was
    const Frame& f = p.Shown();
    EXPECT_EQ(f.pixels[0], 7);
    const std::uint8_t* px = f.rgba;
    EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}),
              (std::vector<int>{200, 100, 50, 255}));
    px = f.rgba + 4;   // attribute 0: the background colour
    EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{1, 2, 3, 255}));
    px = f.rgba + 4 * (Frame::kPixels - 1);
    EXPECT_EQ((std::vector<int>{px[0], px[1], px[2]}), (std::vector<int>{200, 100, 50}));
}

TEST(Presenter, WithoutColoursTheFrameCarriesTheAttributesAndTheRowsThatChanged) {
    Presenter p(false);
    Picture a;
    a.pixels[5 * Frame::kWidth + 3] = 9;
    ASSERT_TRUE(p.Offer(a.View(), 0.0));
    EXPECT_EQ(p.Shown().rgba, nullptr);
    a.pixels[200 * Frame::kWidth + 10] = 4;
    ASSERT_TRUE(p.Offer(a.View(), 1.5 * kSlot));
    const Frame& f = p.Shown();
    EXPECT_EQ(f.rgba, nullptr);
    EXPECT_EQ(f.firstRow, 200);
    EXPECT_EQ(f.lastRow, 200);
    EXPECT_EQ(f.pixels[5 * Frame::kWidth + 3], 9);
    EXPECT_EQ(f.pixels[200 * Frame::kWidth + 10], 4);
}

TEST(Presenter, AFrameNamesTheRowsThatChangedAndHoldsTheWholePicture) {
    Presenter p;
    Picture a;
    a.palette[6] = Rgb{9, 8, 7};
    a.pixels[5 * Frame::kWidth] = 3;
    ASSERT_TRUE(p.Offer(a.View(), 0.0));
    EXPECT_EQ(p.Shown().firstRow, 0) << "the first picture: every row";
    EXPECT_EQ(p.Shown().lastRow, Frame::kHeight - 1);
    Picture b = a;
    b.pixels[100 * Frame::kWidth + 639] = 6;
    b.pixels[103 * Frame::kWidth] = 6;
    ASSERT_TRUE(p.Offer(b.View(), 2 * kSlot));
    EXPECT_EQ(p.Shown().firstRow, 100);
    EXPECT_EQ(p.Shown().lastRow, 103);
    const Frame& f = p.Shown();
    for (std::size_t i : {std::size_t{5 * Frame::kWidth}, std::size_t{100 * Frame::kWidth + 639},
                          std::size_t{103 * Frame::kWidth}, std::size_t{479 * Frame::kWidth}}) {
        EXPECT_EQ(f.pixels[i], b.pixels[i]) << i;
        const Rgb c = b.palette[b.pixels[i]];
        EXPECT_EQ((std::vector<int>{f.rgba[4 * i], f.rgba[4 * i + 1], f.rgba[4 * i + 2]}),
                  (std::vector<int>{c.r, c.g, c.b})) << i;
    }
    Picture dark = b;
    dark.palette[0] = Rgb{1, 1, 1};
    ASSERT_TRUE(p.Offer(dark.View(), 4 * kSlot));
    EXPECT_EQ(p.Shown().firstRow, 0) << "new colours: every row";
    EXPECT_EQ(p.Shown().lastRow, Frame::kHeight - 1);
}

TEST(Presenter, OnlyTheRowsNamedWrittenAreComparedAndAHeldPictureGathersThem) {
    // A source that knows which rows it wrote names them; the others are taken as they were.
    Presenter p;
    Picture a;
    ASSERT_TRUE(p.Offer(a.View(), 0.0));
    auto offer = [&](const Picture& pic, int first, int last, double at) {
        Frame f = pic.View();
        f.writtenFirst = first;
        f.writtenLast = last;
        return p.Offer(f, at);
    };
    Picture b = a;
    b.pixels[40 * Frame::kWidth + 7] = 9;
    b.pixels[300 * Frame::kWidth + 7] = 9;   // not named: not looked at
    ASSERT_TRUE(offer(b, 40, 41, 2 * kSlot));
    EXPECT_EQ(p.Shown().firstRow, 40);
    EXPECT_EQ(p.Shown().lastRow, 40);
    EXPECT_EQ(p.Shown().pixels[300 * Frame::kWidth + 7], 0);
    EXPECT_FALSE(offer(b, 479, 0, 4 * kSlot)) << "nothing written: the same picture";
    // Two offers in one slot: the second is held, and when it goes out the rows of both are
    // compared.
    Picture c = b;
    c.pixels[100 * Frame::kWidth] = 3;
    ASSERT_TRUE(offer(c, 100, 100, 6 * kSlot));
    Picture d = c;
    d.pixels[100 * Frame::kWidth + 1] = 3;
    d.pixels[200 * Frame::kWidth] = 3;
    EXPECT_FALSE(offer(d, 100, 100, 6 * kSlot + 0.001));
    EXPECT_FALSE(offer(d, 200, 200, 6 * kSlot + 0.002));
    ASSERT_TRUE(p.TakeHeld(7 * kSlot));
    EXPECT_EQ(p.Shown().firstRow, 100);
    EXPECT_EQ(p.Shown().lastRow, 200);
    EXPECT_EQ(p.Shown().pixels[100 * Frame::kWidth + 1], 3);
    EXPECT_EQ(p.Shown().pixels[200 * Frame::kWidth], 3);
    // The row left out before is compared once it is named.
    ASSERT_TRUE(offer(d, 300, 300, 9 * kSlot));
    EXPECT_EQ(p.Shown().pixels[300 * Frame::kWidth + 7], 9);
}

TEST(Presenter, TheGridHasSixtySlotsASecond) {
    EXPECT_EQ(Presenter::Slot(0.0), 0);
    EXPECT_EQ(Presenter::Slot(0.999 / 60), 0);
    EXPECT_EQ(Presenter::Slot(1.0), 60);
    for (long k : {0L, 1L, 59L, 60L, 3601L, 216000L})
        EXPECT_EQ(Presenter::Slot(Presenter::SlotStart(k)), k);
}

// ------------------------------------------------------------------ a session on a real clock

// A backend on a clock the test moves: waits jump, every Show is counted.
class ClockBackend final : public Platform {
public:
    double now = 0;
    std::vector<double> shows;
    std::vector<double> waits;
    double Now() override { return now; }
    PlatformEvent Poll() override { return {}; }
    void WaitUntil(double t) override {
        waits.push_back(t);
        if (t > now) now = t;
    }
    void Show(const Frame& f) override {
        ASSERT_NE(f.rgba, nullptr);
        shows.push_back(now);
    }
    void QueueTone(int, double) override {}
    bool SaveFrame(const Frame&, const std::string&, std::string*) override { return true; }
};

TEST(Session, ARealClockWaitsFrameToTheNextSlotAndShowsWhatWasHeld) {
    ClockBackend clock;
    Session s(clock, std::nullopt);
    Picture a, b;
    b.pixels[7] = 3;
    clock.now = 0.2 * kSlot;
    s.Present(a.View());
    s.Present(b.View());   // same slot: held
    ASSERT_EQ(clock.shows.size(), 1u);
    s.WaitFrame();
    EXPECT_DOUBLE_EQ(clock.now, 1 * kSlot) << "to the start of the next slot, not one frame on";
    ASSERT_EQ(clock.shows.size(), 2u) << "the held picture went out in the new slot";
    s.WaitFrame();
    EXPECT_DOUBLE_EQ(clock.now, 2 * kSlot);
    EXPECT_EQ(clock.shows.size(), 2u) << "nothing new to show";
}

TEST(Session, ARealClockWakesForADueScriptTokenAndAHeldPicture) {
    ClockBackend clock;
    KeyScript script;
    ASSERT_TRUE(ParseKeyScript("wait:0.3 x", script, nullptr));
    Session s(clock, std::move(script));
    Picture a, b;
    b.pixels[7] = 3;
    clock.now = 0.001;
    s.Present(a.View());
    s.Present(b.View());
    s.WaitUntil(1.0);
    // First awake for the held picture at the next slot, then for the key at 0.3 s.
    ASSERT_GE(clock.waits.size(), 2u);
    EXPECT_DOUBLE_EQ(clock.waits[0], 1 * kSlot);
    EXPECT_EQ(clock.shows.size(), 2u);
    EXPECT_DOUBLE_EQ(clock.now, 0.3);
    const PlatformEvent e = s.Poll();
    EXPECT_EQ(e.kind, PlatformEvent::Kind::Key);
    EXPECT_EQ(e.key.code, 'x');
    EXPECT_TRUE(s.Finished());
}

// A backend whose screenshots fail or succeed as the test says, recording its tones.
class ShotBackend final : public Platform {
public:
    bool saves = true;
    std::vector<std::pair<int, double>> tones;
    double Now() override { return 0; }
    PlatformEvent Poll() override { return {}; }
    void WaitUntil(double) override {}
    void Show(const Frame&) override {}
    void QueueTone(int hz, double s) override { tones.push_back({hz, s}); }
    bool SaveFrame(const Frame&, const std::string& name, std::string* error) override {
        if (!saves) *error = "cannot write screenshot " + name + ": Permission denied";
        return saves;
    }
    bool Displays() const override { return false; }
};

TEST(Session, AUserShotThatFailsKeepsTheRunGoingWithALowToneAndOneLine) {
    Picture a;
    PlatformEvent shot;
    shot.kind = PlatformEvent::Kind::Shot;
    shot.path = "stromrichter-x.png";
    shot.byUser = true;
    struct Case {
        bool byUser, saves;
        bool goesOn;
        std::vector<int> tones;
        const char* stderrLine;
    };
    const Case cases[] = {
        {true, true, true, {880, 1175, 1760}, ""},
        {true, false, true, {196},
         "stromrichter: cannot write screenshot stromrichter-x.png: Permission denied\n"},
        {false, true, true, {}, ""},
        {false, false, false, {}, ""},   // a script's shot: the run ends, the caller reports it
    };
    for (const Case& c : cases) {
        ShotBackend backend;
        backend.saves = c.saves;
        Session s(backend, std::nullopt);
        shot.byUser = c.byUser;
        std::string error;
        testing::internal::CaptureStderr();
        s.Present(a.View());
        EXPECT_EQ(s.Shot(shot, &error), c.goesOn);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrLine);
        std::vector<int> hz;
        for (auto t : backend.tones) hz.push_back(t.first);
        EXPECT_EQ(hz, c.tones) << c.byUser << c.saves;
        if (!c.goesOn) {
            EXPECT_NE(error.find("stromrichter-x.png"), std::string::npos);
        }
    }
}

// ------------------------------------------------------------------ the headless clock

struct HeadlessRuntime : ::testing::Test {
    Canvas canvas;
    TextKit text{canvas};
    Runtime rt{canvas, text};
    HeadlessPlatform headless;
    void SetUp() override {
        rt.Attach(&headless, std::nullopt);   // no script: the run does not end by itself
        canvas.OpenCanvas();
    }
};

TEST_F(HeadlessRuntime, EachZeroPauseAndEachEmptyPollAdvancesExactlyOneFrame) {
    struct Step {
        const char* what;
        std::function<void(Runtime&)> wait;
    };
    const Step steps[] = {
        {"Pause(0)", [](Runtime& r) { r.Pause(0); }},
        {"ReadKey", [](Runtime& r) { EXPECT_EQ(r.ReadKey(), ""); }},
        {"KeyPending", [](Runtime& r) { EXPECT_FALSE(r.KeyPending()); }},
        {"Pause(0.01)", [](Runtime& r) { r.Pause(0.01); }},   // rounds to no tick
    };
    double expected = 0;
    for (int round = 0; round < 50; ++round)
        for (const Step& s : steps) {
            s.wait(rt);
            expected += 1.0 / 60;
            ASSERT_EQ(rt.Now(), expected) << s.what << " in round " << round;
        }
    EXPECT_NEAR(rt.Now(), 200.0 / 60, 1e-9);
}

TEST_F(HeadlessRuntime, AWaitingKeyIsReadWithoutTime) {
    KeyPress k;
    ASSERT_TRUE(KeyFromToken("q", k));
    rt.PressKey(k);
    EXPECT_TRUE(rt.KeyPending());
    EXPECT_EQ(rt.ReadKey(), "q");
    EXPECT_EQ(rt.Now(), 0.0);
}

// ------------------------------------------------------------------ waiting on a real clock

// A real clock the test moves: a wait without end stands for a person who types the next of
// `typed` `typedAfter` seconds later; every wait is counted.
class PersonBackend final : public Platform {
public:
    double now = 0, typedAfter = 5;
    std::vector<std::string> typed = {"x"};
    int endlessWaits = 0, shows = 0;
    bool keyWaiting = false;
    double Now() override { return now; }
    PlatformEvent Poll() override {
        if (!keyWaiting || typed.empty()) return {};
        keyWaiting = false;
        PlatformEvent e;
        e.kind = PlatformEvent::Kind::Key;
        KeyFromToken(typed.front(), e.key);
        typed.erase(typed.begin());
        return e;
    }
    void WaitUntil(double t) override {
        if (std::isinf(t)) {
            ++endlessWaits;
            now += typedAfter;
            keyWaiting = true;
        } else if (t > now) {
            now = t;
        }
    }
    void Show(const Frame&) override { ++shows; }
    void QueueTone(int, double) override {}
    bool SaveFrame(const Frame&, const std::string&, std::string*) override { return true; }
};

struct RealClockRuntime : ::testing::Test {
    Canvas canvas;
    TextKit text{canvas};
    Runtime rt{canvas, text};
    PersonBackend person;
    void SetUp() override {
        rt.Attach(&person, std::nullopt);
        canvas.OpenCanvas();
    }
};

TEST_F(RealClockRuntime, ALoopThatDrawsTheSamePictureSleepsUntilTheKeyAndThenShowsIt) {
    int passes = 0;
    while (!rt.KeyPending()) {
        canvas.FillBox(10, 10, 50, 50, 3);
        rt.Pause(0);
        ++passes;
    }
    EXPECT_EQ(person.endlessWaits, 1) << "the page slept until the key came";
    EXPECT_LT(passes, 8) << "a handful of passes, not 60 a second for the 5 s";
    EXPECT_EQ(rt.ReadKey(), "x");
    // The key's picture goes out at once: the slot of the last picture is long gone.
    const int shows = person.shows;
    canvas.FillBox(60, 60, 70, 70, 4);
    rt.Pause(0);
    EXPECT_EQ(person.shows, shows + 1);
}

TEST_F(RealClockRuntime, ALoopWhosePictureChangesWaitsFrameByFrame) {
    int passes = 0;
    while (passes < 300 && person.endlessWaits == 0) {
        canvas.SetPixel(passes % 640, 200, 1 + passes % 15);
        rt.Pause(0);
        ++passes;
    }
    EXPECT_EQ(person.endlessWaits, 0);
    EXPECT_NEAR(rt.Now(), 300.0 / 60, 2.0 / 60) << "one pass per slot of the grid";
}

TEST_F(RealClockRuntime, AHandlerGivesTheLoopPassesBeforeItSleepsAgain) {
    // A handler that changes no pixel may have changed what the next pass draws: the loop
    // runs on for a few passes, then sleeps again.
    person.typed = {"F7", "F7", "x"};
    int handled = 0;
    rt.SetKeyHandler(Key::F7, [&] { ++handled; });
    rt.ArmKeyTrap(Key::F7);
    int passes = 0, passesAfterFirst = 0;
    while (!rt.KeyPending()) {
        canvas.FillBox(10, 10, 50, 50, 3);
        rt.Pause(0);
        ++passes;
        if (handled == 1) ++passesAfterFirst;
    }
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(person.endlessWaits, 3) << "asleep before each key";
    EXPECT_GE(passesAfterFirst, 2);
    EXPECT_LT(passes, 20);
}

TEST_F(RealClockRuntime, ABlinkingPromptKeepsBlinking) {
    // The menu's loop: a key poll between two timed pauses that change the prompt.
    while (rt.Now() < 4.0) {
        ASSERT_EQ(rt.ReadKey(), "");
        rt.Pause(0.2);
        canvas.SetPixel(5, 5, 7);
        rt.Pause(0.2);
        canvas.SetPixel(5, 5, 0);
    }
    EXPECT_EQ(person.endlessWaits, 0);
    EXPECT_NEAR(person.shows, 4.0 / 0.2, 2);
}

// A backend that keeps a copy of the last picture shown; its clock stays in the first slot.
class LastShownBackend final : public Platform {
public:
    std::vector<std::uint8_t> shown;
    int shows = 0;
    double Now() override { return 0.5 * kSlot; }
    PlatformEvent Poll() override { return {}; }
    void WaitUntil(double) override {}
    void Show(const Frame& f) override {
        ++shows;
        shown.assign(f.pixels, f.pixels + Frame::kPixels);
    }
    void QueueTone(int, double) override {}
    bool SaveFrame(const Frame&, const std::string&, std::string*) override { return true; }
};

TEST(LastPicture, WhatTheProgramDrewLastReachesTheDisplayThoughNoWaitFollows) {
    Canvas canvas;
    TextKit text{canvas};
    Runtime rt{canvas, text};
    LastShownBackend display;
    rt.Attach(&display, std::nullopt);
    canvas.OpenCanvas();
    canvas.FillBox(10, 10, 50, 50, 3);
    rt.ShowLastPicture();
    ASSERT_EQ(display.shows, 1);
    // The last drawing comes in the slot of the grid that has had its picture: a wait point
    // would hold it back for the next slot, which never comes.
    canvas.FillBox(20, 20, 30, 30, 0);
    rt.ShowLastPicture();
    ASSERT_EQ(display.shows, 2);
    EXPECT_EQ(display.shown,
              std::vector<std::uint8_t>(canvas.Pixels(), canvas.Pixels() + Frame::kPixels));
    rt.ShowLastPicture();
    EXPECT_EQ(display.shows, 2) << "nothing drawn since: nothing goes out again";
}

TEST(RealClockSession, ARestWakesForTheNextScriptTokenAndForTheScriptsEnd) {
    PersonBackend person;
    KeyScript script;
    ASSERT_TRUE(ParseKeyScript("wait:2 x wait:3", script, nullptr));
    Session s(person, std::move(script));
    s.WaitFrame(true);
    EXPECT_DOUBLE_EQ(person.now, 2.0) << "woken when the token is due";
    EXPECT_EQ(person.endlessWaits, 0);
    EXPECT_EQ(s.Poll().key.code, 'x');
    s.WaitFrame(true);
    EXPECT_DOUBLE_EQ(person.now, 5.0) << "woken when the script ends";
    EXPECT_TRUE(s.PastEnd());
}

// ------------------------------------------------------------------ the trace line

TEST(Trace, TimeWithThreeDecimalsOneBlankThenTheRestVerbatim) {
    const std::string path = test::TempPath(".trace");
    Trace t;
    ASSERT_TRUE(t.Open(path, nullptr));
    t.Line(0.0, "clear");
    t.Line(1.0 / 60, "key Right");
    t.Line(12.3456, "gtext 1 2 3 31 1 10 14 Udiα = 155V");
    t.Line(3599.9996, "beep");
    t.Close();
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    std::remove(path.c_str());
    EXPECT_EQ(all.str(),
              "0.000 clear\n"
              "0.017 key Right\n"
              "12.346 gtext 1 2 3 31 1 10 14 Udiα = 155V\n"
              "3600.000 beep\n");
}

// ------------------------------------------------------------------ shots

TEST(ShotNames, NeverTheNameOfAFileThatIsThere) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 3;
    t.tm_min = 4;
    t.tm_sec = 5;
    std::set<std::string> taken;
    auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
    EXPECT_EQ(FreeShotName(t, isTaken), "stromrichter-20260102-030405.png");
    taken = {"stromrichter-20260102-030405.png"};
    EXPECT_EQ(FreeShotName(t, isTaken), "stromrichter-20260102-030405-1.png");
    taken.insert("stromrichter-20260102-030405-1.png");
    taken.insert("stromrichter-20260102-030405-3.png");
    EXPECT_EQ(FreeShotName(t, isTaken), "stromrichter-20260102-030405-2.png");
}

TEST(ShotNames, ARunNeverGivesANameTwiceNorOneInUse) {
    // The window's and the browser's routine. Here every plain name of a second
    // ("stromrichter-YYYYMMDD-HHMMSS.png", 32 characters) is in use on disk.
    ShotNames names([](const std::string& n) { return n.size() == 32; });
    std::set<std::string> given;
    for (int i = 0; i < 5; ++i) {
        const std::string n = names.Next();
        EXPECT_TRUE(n.starts_with("stromrichter-") && n.ends_with(".png")) << n;
        EXPECT_GT(n.size(), 32u) << n << " is in use";
        EXPECT_TRUE(given.insert(n).second) << n << " given twice";
    }
}

TEST(ShotDuringARun, AShotThatCannotBeWrittenEndsTheRunWithStatusOne) {
    auto r = test::RunScript("wait:1 shot:/nonexistent-folder-of-sr/x.png wait:1 1");
    EXPECT_EQ(r.status, 1);
    ASSERT_FALSE(r.OfKind("shot").empty());
    EXPECT_TRUE(r.OfKind("key").empty()) << "the run ended at the shot";
}

// ------------------------------------------------------------------ the start-up failure

// The text screen as the start-up failure uses it: beep, two lines, a wait for a key.
class RecordingScreen final : public TextScreen {
public:
    std::vector<std::string> calls;
    void Beep() override { calls.push_back("beep"); }
    void WriteLine(std::string_view utf8) override { calls.push_back(std::string(utf8)); }
    void WaitForKey() override { calls.push_back("wait"); }
};

TEST(StartupFailure, BeepsWritesTheTwoLinesAndWaitsForAKeyOnTheTextScreen) {
    RecordingScreen screen;
    Program p;
    bool platformMade = false;
    StartupOptions o;
    o.bufferBytes = 1023;
    o.textScreen = &screen;
    o.makePlatform = [&](std::string*) -> std::unique_ptr<Platform> {
        platformMade = true;
        return std::make_unique<HeadlessPlatform>();
    };
    EXPECT_EQ(RunProgram(p, o), 1);
    EXPECT_FALSE(platformMade) << "the canvas is never opened";
    EXPECT_EQ(screen.calls,
              (std::vector<std::string>{
                  "beep",
                  "LAUFZEITFEHLER: POWERGRAPH GRAPHIKPUFFER KONNTE NICHT EINGERICHTET WERDEN.",
                  "ÄNDERN SIE DEN WERT VON %VDK.MEMSPACE IN VIDOKIT.INC AUF MIND. 1024 BYTES.",
                  "wait"}));
}

// ------------------------------------------------------------------ the tone queue

TEST(ToneQueue, ASquareWaveOfTheToneFrequencyForItsDurationThenSilence) {
    struct Case {
        int rate, hz;
        double seconds;
    };
    for (Case c : {Case{48000, 800, 0.25}, Case{44100, 440, 1.0}, Case{48000, 1046, 0.5},
                   Case{22050, 37, 1.0}}) {
        ToneQueue q(c.rate);
        q.Push(c.hz, c.seconds);
        const int length = static_cast<int>(std::lround(c.seconds * c.rate));
        std::vector<std::int16_t> out(static_cast<std::size_t>(length) + 500, 1);
        q.Render(out.data(), static_cast<int>(out.size()));
        int rising = 0;
        for (int i = 0; i < length; ++i) {
            ASSERT_EQ(std::abs(out[i]), ToneQueue::kAmplitude) << c.hz << " sample " << i;
            if (i > 0 && out[i - 1] < 0 && out[i] > 0) ++rising;
        }
        EXPECT_GT(out[0], 0) << "starts with the high half";
        // Whole periods in the tone: hz per second, give or take the one it ends in.
        EXPECT_NEAR(rising, c.hz * c.seconds, 1.0) << c.hz << " Hz at " << c.rate;
        for (std::size_t i = length; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "after the tone";
        EXPECT_TRUE(q.Empty());
    }
}

TEST(ToneQueue, TonesPlayOneAfterTheOther) {
    ToneQueue q(8000);
    q.Push(1000, 0.01);   // 80 samples, 8 per period
    q.Push(500, 0.01);    // 80 samples, 16 per period
    std::vector<std::int16_t> out(160);
    // Rendered in pieces, as an audio callback asks for it.
    for (int at = 0; at < 160; at += 30) q.Render(out.data() + at, std::min(30, 160 - at));
    auto highRun = [&](int from) {
        int n = 0;
        while (from + n < 160 && out[from + n] > 0) ++n;
        return n;
    };
    EXPECT_EQ(highRun(0), 4);
    EXPECT_EQ(highRun(8), 4);
    EXPECT_EQ(highRun(80), 8) << "the second tone starts on a fresh period";
    EXPECT_EQ(highRun(96), 8);
}

}  // namespace
}  // namespace sr
