// Keyboard buffer, key traps, check points, pauses and tones: the program's one place where
// drawing meets time and input. Every drawing statement and text call reports here first
// (check point); every pause tick and keyboard poll is a wait point that talks to the platform.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/vector_recorder.h"
#include "graphics/text/textkit.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/quiet_stretch.h"
#include "platform/session.h"
#include "platform/trace.h"

namespace sr {

// Thrown at a check point or wait point when the program must end at once (window closed,
// key script used up). Caught at the top; the program then exits with status 0.
struct QuitProgram {};

// Thrown when a screenshot of the key script cannot be written, or the trace would grow past
// its limit (exit status 1).
struct WriteFailed {
    std::string message;
};

inline constexpr double kTickHz = 18.2065;

// A part of the page that a shot may hold on its own (shot@NAME:PATH).
struct PageRegion {
    std::string_view name;
    FrameArea area;
};

class Runtime final : public CanvasObserver, public TextObserver {
public:
    using Handler = std::function<void()>;

    // The keys that can be trapped, in the order of the shared reset (trap numbers 1 to 14,
    // 30 and 31 of the keyboard's trap table).
    static constexpr std::array<Key, 16> kTrapKeys = {{
        Key::F1,
        Key::F2,
        Key::F3,
        Key::F4,
        Key::F5,
        Key::F6,
        Key::F7,
        Key::F8,
        Key::F9,
        Key::F10,
        Key::Up,
        Key::Left,
        Key::Right,
        Key::Down,
        Key::F11,
        Key::F12,
    }};
    static constexpr std::size_t kBufferCapacity = 15;

    Runtime(Canvas& canvas, TextKit& text);

    // The platform arrives when the canvas is opened; nothing waits before that. With a key
    // script the run follows it and ends when it is used up.
    void Attach(Platform* platform, std::optional<KeyScript> script = std::nullopt);
    // The regions of the page on the screen, by name (none by default: the menu, the help
    // pages). The page's table stays valid while it is shown.
    void SetRegions(std::span<const PageRegion> regions) { regions_ = regions; }
    std::span<const PageRegion> Regions() const { return regions_; }
    // The recorder whose picture an SVG shot writes (none: the run writes no SVG).
    void SetRecorder(const VectorRecorder* recorder) { recorder_ = recorder; }
    // On a virtual clock the trace's lines are held from the start (see IdleFrame).
    void SetTrace(Trace* trace) {
        trace_ = trace;
        gate_.recording = trace != nullptr;
        if (trace_ && session_ && !realTime_) trace_->Hold();
    }

    // --- keyboard ---
    std::string ReadKey();  // "", one character, or "\0" + scan code
    bool KeyPending();
    // The key ReadKey would return next, left in the buffer ("" when none waits).
    std::string PeekKey();
    void SetKeyHandler(Key key, Handler handler);
    void ArmKeyTrap(Key key);
    // Every trap gets a handler that does nothing; which traps are armed stays as it is.
    void ResetKeyHandlers();
    // The shared reset: every trap armed, with a handler that does nothing.
    void ResetKeyTraps();
    // Forgets a press of a trapped key that waits for its handler to return (an action that
    // ignores presses of its own key while it runs).
    void DiscardPendingTrap(Key key) { Slot(key).pending = false; }
    // How many trap handlers have run so far: a wait for any key, trapped or not, ends when
    // this count changes or a key is in the buffer.
    std::uint64_t HandlerRuns() const { return handlerRuns_; }

    // The program has ended: its last drawing goes out to the display now, although no wait
    // point follows (the slot of the grid it would wait for never comes).
    void ShowLastPicture();

    // --- time and sound ---
    void Pause(double seconds);
    void Tone(double hz, int ticks);
    void Beep();
    double Now() const;
    // What of the key script the run has not carried out (at the program's end).
    ScriptLeft ScriptNotCarriedOut() const { return session_ ? session_->Left() : ScriptLeft{}; }

    // --- delivery (used by the wait points; public for tests) ---
    void PressKey(const KeyPress& key);
    void CheckPoint() override;

    // State for tests.
    bool TrapArmed(Key key) const { return Slot(key).armed; }
    bool TrapPending(Key key) const { return Slot(key).pending; }
    std::size_t BufferedKeys() const { return buffer_.size(); }

    // CanvasObserver / TextObserver
    void OnFill(int x1, int y1, int x2, int y2, int colour) override;
    void OnClear() override;
    void OnPrint(int row, int col, int colour, std::string_view text) override;
    void OnGtext(int y, int x, int colour, int font, int spacing, int xLast, int yLast,
                 std::string_view text) override;

    // Tick counting on the 18.2065 Hz clock: TickAt(TickStart(k)) == k for every k.
    static long TickAt(double t);
    static double TickStart(long k);

private:
    struct Trap {
        Handler handler;
        bool armed = false, pending = false, inHandler = false;
    };
    static std::size_t SlotIndex(Key key);
    Trap& Slot(Key key) { return traps_[SlotIndex(key)]; }
    const Trap& Slot(Key key) const { return traps_[SlotIndex(key)]; }

    void ServeTraps();
    void RearmGate();  // after serving: how many statements may pass unchecked
    void WaitPoint();  // present, take the platform's events, serve traps
    // `midPass`: between wait points, where the canvas may hold half a pass (the statements'
    // check points in real time).
    void TakeEvents(bool midPass = false);
    // A screenshot: the picture shown, or its SVG from the recorder.
    void TakeShot(PlatformEvent& shot);
    void Present();  // the canvas offered to the display
    // Where the program waits an idle frame: a zero pause, or a key poll that found nothing.
    enum class Idle : std::uint8_t { Pause, ReadKey, KeyPending };
    void IdleFrame(Idle where);  // a zero pause or an empty key poll: one frame
    // Something happened (a picture went out, a key came, a handler ran, a shot, a timed
    // pause): the trace lines held since the last idle frame are settled (see EndTracedPass;
    // `drawn`: they changed the picture, so they are no repeat), all up to the next idle
    // frame is written, and the passes before no longer count as repeated by the next ones.
    void Stir(bool drawn = false);
    // The trace lines held since the last idle frame are dropped if they only repeat a pass
    // since the last event and nothing happened meanwhile, else written.
    void EndTracedPass(bool drawn = false);
    void CheckTrace();      // after a trace line: a trace past its limit ends the run
    Frame Picture() const;  // the canvas as displayed now

    Canvas& canvas_;
    TextKit& text_;
    std::unique_ptr<Session> session_;
    Trace* trace_ = nullptr;
    const VectorRecorder* recorder_ = nullptr;
    // The person's screenshots asked for between wait points: taken at the next one, where
    // the picture on the screen and the vectors of the canvas are of one finished drawing.
    std::vector<PlatformEvent> shotsAtWait_;
    std::span<const PageRegion> regions_;
    // A real clock: the platform's events are also taken between wait points, a few times
    // per millisecond at most (a virtual clock only moves at waits).
    bool realTime_ = false;
    bool endAtNextWait_ = false;
    bool maybePending_ = false;
    // Something happened since the last idle frame (a picture went out, a key came, a handler
    // ran, a timed pause ended): the next idle frame waits one frame, not until an event.
    bool stirred_ = true;
    // Idle frames in a row with nothing happening before them; from kSettleFrames on, the
    // idle frame waits until an event comes or something is due.
    static constexpr int kSettleFrames = 3;
    int quietFrames_ = 0;
    // A virtual clock: the cycle of the idle frames while quiet, the statements passed at the
    // last idle frame and the rows written since, and the last passes the trace wrote (see
    // quiet_stretch.h).
    QuietCycle cycle_;
    std::uint64_t passedAtIdle_ = 0;
    Canvas::Rows rowsSinceIdle_;
    PassMemory tracedPasses_;
    // The check point's quick half, shared by the canvas and the text kit: while no trap is
    // pending the statements pass it without a call (in real time, 63 in a row at most).
    CheckGate gate_;
    double lastPump_ = 0;
    // The gate's count at the last picture offered (none yet: the count never gets there).
    std::uint64_t presentedAt_ = ~std::uint64_t{0};
    std::uint64_t handlerRuns_ = 0;
    std::array<Trap, 16> traps_{};
    std::deque<std::string> buffer_;
};

}  // namespace sr
