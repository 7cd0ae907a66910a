// What every backend shares, tested without a display: when pictures go out, the frame
// grid, the headless clock, the key-script feed, the screenshot names, the tone queue and
// the trace line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/canvas/canvas.h"
#include "graphics/input_sound/runtime.h"
#include "graphics/text/textkit.h"
#include "platform/frame_walk.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_script.h"
#include "platform/presenter.h"
#include "platform/quiet_stretch.h"
#include "platform/session.h"
#include "platform/shot_names.h"
#include "platform/tone_queue.h"
#include "platform/trace.h"
#include "shell/program.h"
#include "tests/support/binary_run.h"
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
    for (std::size_t at :
         {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{63},
          std::size_t{64}, std::size_t{100005}, kLast - 64, kLast}) {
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
    a.pixels[0] = 0;  // the program draws on: the frame shown stays as it was
    const Frame& f = p.Shown();
    EXPECT_EQ(f.pixels[0], 7);
    const std::uint8_t* px = f.rgba;
    EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}),
              (std::vector<int>{200, 100, 50, 255}));
    px = f.rgba + 4;  // attribute 0: the background colour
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
                  (std::vector<int>{c.r, c.g, c.b}))
            << i;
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
    b.pixels[300 * Frame::kWidth + 7] = 9;  // not named: not looked at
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
    s.Present(b.View());  // same slot: held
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
        {true,
         false,
         true,
         {196},
         "stromrichter: cannot write screenshot stromrichter-x.png: Permission denied\n"},
        {false, true, true, {}, ""},
        {false, false, false, {}, ""},  // a script's shot: the run ends, the caller reports it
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
        rt.Attach(&headless, std::nullopt);  // no script: the run does not end by itself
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
        {"Pause(0.01)", [](Runtime& r) { r.Pause(0.01); }},  // rounds to no tick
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

// ------------------------------------------------------------------ quiet stretches

TEST(FrameWalk, LandsWhereTheFramesAddedOneByOneLand) {
    constexpr double kFrame = 1.0 / 60;
    struct Case {
        double from, until;
        std::int64_t maxFrames;
    };
    // From the start, from odd times, across powers of two (0.5 ... 2^20), up to the longest
    // wait and beyond; bounded by the time and by the number of frames.
    const Case cases[] = {
        {0, 1, INT64_MAX},          {0, 0.5, INT64_MAX},       {1.0 / 3, 1000, INT64_MAX},
        {0.999, 1.0001, INT64_MAX}, {63.99, 64.02, INT64_MAX}, {3.7, 1000003.7, INT64_MAX},
        {0, 1e6, INT64_MAX},        {12.25, 1e7, 123456789},   {2.0, 2.0, INT64_MAX},
        {5.0, 4.0, INT64_MAX},      {0, INFINITY, 1},          {7.1, INFINITY, 60000001},
    };
    for (const Case& c : cases) {
        double t = c.from;
        std::int64_t frames = 0;
        while (frames < c.maxFrames && t < c.until) {
            t = t + kFrame;
            ++frames;
        }
        const FrameWalk w = WalkFrames(c.from, kFrame, c.until, c.maxFrames);
        EXPECT_EQ(w.frames, frames) << c.from << " to " << c.until;
        EXPECT_EQ(w.time, t) << c.from << " to " << c.until;
    }
}

TEST(QuietCycle, FindsTheIdleFramesOfOnePassOnceTwoPassesAreAlike) {
    struct Case {
        const char* what;
        std::vector<std::uint64_t> marks;  // of quiet idle frames, in order
        int cycle;                         // found after the last
    };
    const Case cases[] = {
        {"one idle frame a pass", {7, 7}, 1},
        {"a drawing pass and a key poll", {90, 2, 90, 2}, 2},
        {"one pass is not yet two", {90, 2, 90}, 0},
        {"three idle frames a pass", {5, 0, 9, 5, 0, 9}, 3},
        {"passes that differ", {90, 2, 91, 2}, 0},
        {"eight idle frames a pass", {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8}, 8},
    };
    for (const Case& c : cases) {
        QuietCycle q;
        int cycle = -1;
        for (std::uint64_t m : c.marks) cycle = q.Note(true, m);
        EXPECT_EQ(cycle, c.cycle) << c.what;
    }
    // Something happening starts the count again.
    QuietCycle q;
    q.Note(true, 4);
    q.Note(true, 4);
    EXPECT_EQ(q.Note(false, 4), 0);
    EXPECT_EQ(q.Note(true, 4), 0);
    EXPECT_EQ(q.Note(true, 4), 1);
}

TEST(PassMemory, AQuietPassIsARepeatOnlyOfAPassSinceTheLastEvent) {
    PassMemory m;
    m.Remember("fill 1 2 3 4 5\ngtext a\n");
    m.Remember("print 1 1 2 P\n");
    EXPECT_TRUE(m.Seen("fill 1 2 3 4 5\ngtext a\n"));
    EXPECT_TRUE(m.Seen("print 1 1 2 P\n"));
    EXPECT_FALSE(m.Seen("fill 1 2 3 4 5\n")) << "a part of a pass is no repeat";
    EXPECT_FALSE(m.Seen("")) << "nothing drawn is nothing to drop";
    m.Forget();
    EXPECT_FALSE(m.Seen("print 1 1 2 P\n"));
}

// A page's loop as M1 and B2 have it: a pass drawn, a zero pause, a key poll. The picture is
// the same in every pass (`changing` false) or differs in each (the clock then goes frame by
// frame). Where and when the script's key arrives, and how many passes ran.
// A headless run of a loop written in the test, with a key script and a trace.
struct TracedRun {
    Canvas canvas;
    TextKit text{canvas};
    Runtime rt{canvas, text};
    HeadlessPlatform headless;
    Trace trace;
    const std::string path = test::TempPath(".trace");
    explicit TracedRun(const std::string& keys) {
        KeyScript script;
        EXPECT_TRUE(ParseKeyScript(keys, script, nullptr));
        EXPECT_TRUE(trace.Open(path, nullptr));
        rt.Attach(&headless, std::move(script));
        rt.SetTrace(&trace);
        canvas.OpenCanvas();
    }
    // The trace written, once the run is over.
    std::string Written() {
        trace.Close();
        std::string all = test::ReadWholeFile(path);
        std::remove(path.c_str());
        return all;
    }
};

struct LoopEnd {
    const char* where = "";
    double time = 0;
    int passes = 0;
    std::string trace;
};

LoopEnd RunPageLoop(const std::string& keys, bool changing) {
    TracedRun run(keys);
    LoopEnd end;
    for (;; ++end.passes) {
        run.canvas.FillBox(10, 10, 50, 50, 3);
        run.canvas.SetPixel(100, 100, changing ? 1 + end.passes % 2 : 1);
        run.rt.Pause(0);
        if (run.rt.BufferedKeys() > 0) {
            end.where = "after the zero pause";
            break;
        }
        if (run.rt.KeyPending()) {
            end.where = "at the key poll";
            break;
        }
    }
    end.time = run.rt.Now();
    end.trace = run.Written();
    return end;
}

TEST(QuietStretch, ALoopThatDrawsTheSamePictureMeetsItsKeyWhereAndWhenFrameByFrameWould) {
    for (const char* keys : {"wait:1 x", "wait:1.01 x", "wait:1.02 x", "wait:7.3 x", "wait:100 x",
                             "wait:100.01 x", "wait:1000 x"}) {
        const LoopEnd quiet = RunPageLoop(keys, false), busy = RunPageLoop(keys, true);
        EXPECT_STREQ(quiet.where, busy.where) << keys;
        EXPECT_EQ(quiet.time, busy.time) << keys;
        EXPECT_LT(quiet.passes, 20) << keys << ": the quiet passes are skipped";
        EXPECT_GT(busy.passes, 25) << keys;
        // What the quiet loop wrote: its drawing until it repeats, the key, nothing between.
        const auto lines = std::count(quiet.trace.begin(), quiet.trace.end(), '\n');
        EXPECT_LE(lines, 5) << keys << "\n" << quiet.trace;
        EXPECT_NE(quiet.trace.find(" key x\n"), std::string::npos) << quiet.trace;
    }
    // The longest wait: the key at its time, after a handful of passes.
    const LoopEnd longest = RunPageLoop("wait:1000000 x", false);
    EXPECT_GE(longest.time, 1000000.0);
    EXPECT_LT(longest.time, 1000000.0 + 2.0 / 60);
    EXPECT_LT(longest.passes, 20);
}

// A loop whose pass waits twice, after drawings of the same length in different places: a
// key's handler runs in the half of the pass that frame by frame would reach.
TEST(QuietStretch, APassThatWaitsTwiceIsSkippedWholeNotByHalves) {
    struct Seen {
        int half = -1;
        double time = 0;
    };
    auto run = [](const std::string& keys, bool changing) {
        TracedRun r(keys);
        Seen seen;
        int half = 0;
        r.rt.SetKeyHandler(Key::F7, [&] { seen = {half, r.rt.Now()}; });
        r.rt.ArmKeyTrap(Key::F7);
        for (int pass = 0; seen.half < 0; ++pass) {
            half = 0;
            r.canvas.FillBox(10, 10, 50, 50, changing ? 1 + pass % 2 : 1);
            r.rt.Pause(0);
            half = 1;
            r.canvas.FillBox(10, 200, 50, 240, 2);
            r.rt.Pause(0);
        }
        r.Written();
        return seen;
    };
    for (const char* wait :
         {"wait:1", "wait:1.02", "wait:5.01", "wait:5.03", "wait:50", "wait:50.02"}) {
        const std::string keys = std::string(wait) + " F7 wait:1";
        const Seen quiet = run(keys, false), busy = run(keys, true);
        EXPECT_EQ(quiet.half, busy.half) << keys;
        EXPECT_EQ(quiet.time, busy.time) << keys;
    }
}

TEST(QuietStretch, TheTraceDropsOnlyPassesThatRepeatOneSinceTheLastEvent) {
    // After the key the loop draws once more (no pixel changes: the pass is written, being
    // the first after an event), then repeats and is left out.
    TracedRun run("wait:1 F7 wait:1");
    run.rt.ResetKeyTraps();
    try {
        while (true) {
            run.canvas.FillBox(10, 10, 50, 50, 3);
            run.rt.Pause(0);
            run.rt.KeyPending();
        }
    } catch (const QuitProgram&) {
    }
    const std::string all = run.Written();
    std::vector<std::string> kinds;
    std::istringstream in(all);
    for (std::string time, kind, rest; in >> time >> kind && std::getline(in, rest);)
        kinds.push_back(kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"fill", "key", "fill"})) << all;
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

TEST(Trace, HeldLinesGoOutInOrderWithTheirTimesOrNotAtAll) {
    const std::string path = test::TempPath(".trace");
    Trace t;
    ASSERT_TRUE(t.Open(path, nullptr));
    t.Line(1.0, "clear");
    t.Hold();
    t.Line(2.0, "fill 1 2 3 4 5");
    t.Line(2.5, "print 1 1 2 P");
    EXPECT_EQ(t.Held(), "fill 1 2 3 4 5\nprint 1 1 2 P\n");
    t.Release(false);
    t.Hold();
    t.Line(3.0, "fill 6 7 8 9 1");
    t.Release(true);
    t.Line(4.0, "beep");
    t.Hold();
    t.Line(5.0, "key x");  // held when the trace closes: written
    EXPECT_TRUE(t.Close());
    EXPECT_EQ(test::ReadWholeFile(path),
              "1.000 clear\n3.000 fill 6 7 8 9 1\n4.000 beep\n5.000 key x\n");
    std::remove(path.c_str());
}

TEST(Trace, AtItsLimitTheTraceEndsWithWholeLinesAndSaysWhy) {
    const std::string path = test::TempPath(".trace");
    Trace t;
    ASSERT_TRUE(t.Open(path, nullptr));
    t.Limit(30);
    t.Line(1.0, "clear");      // 12 bytes
    t.Line(2.0, "beep");       // 11 bytes: 23
    t.Line(3.0, "key Right");  // 16 bytes: past 30
    t.Line(4.0, "beep");       // would fit, but the trace has ended
    EXPECT_TRUE(t.Failed());
    EXPECT_EQ(t.Error(), "cannot write trace '" + path +
                             "': it would grow past 30 bytes, the most a run writes");
    EXPECT_TRUE(t.PastLimit());
    EXPECT_FALSE(t.Close());
    EXPECT_EQ(test::ReadWholeFile(path), "1.000 clear\n2.000 beep\n");
    std::remove(path.c_str());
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

TEST(ShotNames, TheNextNameOfTheSequenceFollowsAnyName) {
    // Where another window took a name meanwhile, the shot goes to the next.
    const struct {
        const char* name;
        const char* next;
    } kCases[] = {
        {"stromrichter-20260102-030405.png", "stromrichter-20260102-030405-1.png"},
        {"stromrichter-20260102-030405-1.png", "stromrichter-20260102-030405-2.png"},
        {"stromrichter-20260102-030405-99.png", "stromrichter-20260102-030405-100.png"},
        {"dir/stromrichter-20260102-030405-9.png", "dir/stromrichter-20260102-030405-10.png"},
        {"stromrichter-20260102-030405-x.png", "stromrichter-20260102-030405-1.png"},
        {"stromrichter-20260102-030405.svg", "stromrichter-20260102-030405-1.svg"},
        {"stromrichter-20260102-030405-2.svg", "stromrichter-20260102-030405-3.svg"},
    };
    for (const auto& c : kCases) EXPECT_EQ(NextShotName(c.name), c.next) << c.name;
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
    EXPECT_EQ(
        screen.calls,
        (std::vector<std::string>{
            "beep", "LAUFZEITFEHLER: POWERGRAPH GRAPHIKPUFFER KONNTE NICHT EINGERICHTET WERDEN.",
            "ÄNDERN SIE DEN WERT VON %VDK.MEMSPACE IN VIDOKIT.INC AUF MIND. 1024 BYTES.", "wait"}));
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
    q.Push(1000, 0.01);  // 80 samples, 8 per period
    q.Push(500, 0.01);   // 80 samples, 16 per period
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
