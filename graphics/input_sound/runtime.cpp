#include "graphics/input_sound/runtime.h"

#include <cmath>
#include <cstdio>

#include "graphics/canvas/geometry.h"
#include "graphics/text/cp437.h"

namespace sr {

namespace {

std::string KeyName(const KeyPress& key) {
    if (!key.token.empty()) return key.token;
    if (key.code != 0) {
        if (key.code == 13) return "Enter";
        return cp437::ToUtf8(std::string(1, static_cast<char>(key.code)));
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "scan:%02X", key.scan);
    return buf;
}

}  // namespace

static_assert(Canvas::kWidth == Frame::kWidth && Canvas::kHeight == Frame::kHeight);

Runtime::Runtime(Canvas& canvas, TextKit& text) : canvas_(canvas), text_(text) {
    canvas_.SetObserver(this, &gate_);
    text_.SetObserver(this, &gate_);
    gate_.recording = false;
    RearmGate();
}

void Runtime::Attach(Platform* platform, std::optional<KeyScript> script) {
    session_.reset();
    if (!platform) return;
    session_ = std::make_unique<Session>(*platform, std::move(script));
    presentedAt_ = ~std::uint64_t{0};   // the new session has shown nothing
    realTime_ = !session_->VirtualClock();
    RearmGate();
}

Frame Runtime::Picture() const {
    Frame f;
    f.pixels = canvas_.Pixels();
    f.palette = canvas_.Palette();
    return f;
}

double Runtime::TickStart(long k) { return static_cast<double>(k) / kTickHz; }

long Runtime::TickAt(double t) {
    long k = static_cast<long>(std::floor(t * kTickHz));
    while (TickStart(k + 1) <= t) ++k;
    while (k > 0 && TickStart(k) > t) --k;
    return k;
}

std::size_t Runtime::SlotIndex(Key key) {
    for (std::size_t i = 0; i < kTrapKeys.size(); ++i)
        if (kTrapKeys[i] == key) return i;
    return 0;   // every Key names a trap of the table
}

double Runtime::Now() const { return session_ ? session_->Now() : 0.0; }

void Runtime::TraceLine(const std::string& rest) {
    if (!trace_) return;
    trace_->Line(Now(), rest);
    if (trace_->Failed()) throw WriteFailed{trace_->Error()};
}

// ---------------------------------------------------------------- keyboard

void Runtime::PressKey(const KeyPress& key) {
    TraceLine("key " + KeyName(key));
    if (key.code == 0) {
        for (std::size_t i = 0; i < kTrapKeys.size(); ++i) {
            if (ScanCode(kTrapKeys[i]) != key.scan) continue;
            Trap& t = traps_[i];
            if (t.armed || t.inHandler) {
                t.pending = true;
                maybePending_ = true;
                gate_.quiet = 0;   // the next check point serves it
                return;
            }
        }
    }
    if (buffer_.size() >= kBufferCapacity) {
        Beep();   // the buffer is full: the newest key is dropped
        return;
    }
    if (key.code != 0)
        buffer_.emplace_back(1, static_cast<char>(key.code));
    else
        buffer_.push_back(std::string{'\0', static_cast<char>(key.scan)});
}

std::string Runtime::ReadKey() {
    WaitPoint();
    if (buffer_.empty()) {
        IdleFrame();
        return {};
    }
    std::string k = std::move(buffer_.front());
    buffer_.pop_front();
    return k;
}

bool Runtime::KeyPending() {
    WaitPoint();
    if (buffer_.empty()) {
        IdleFrame();
        return false;
    }
    return true;
}

void Runtime::SetKeyHandler(Key key, Handler handler) { Slot(key).handler = std::move(handler); }

void Runtime::ArmKeyTrap(Key key) { Slot(key).armed = true; }

void Runtime::ResetKeyHandlers() {
    for (Key k : kTrapKeys) SetKeyHandler(k, [] {});
}

void Runtime::ResetKeyTraps() {
    ResetKeyHandlers();
    for (Key k : kTrapKeys) ArmKeyTrap(k);
}

void Runtime::RearmGate() {
    // Nothing pending: in virtual time the statements need not call at all until a key comes
    // (keys come only at wait points, and PressKey closes the gate); in real time every 64th
    // statement calls, to take the platform's events between wait points.
    constexpr std::int64_t kVirtualQuiet = std::int64_t{1} << 62;
    gate_.quiet = maybePending_ ? 0 : realTime_ ? 63 : kVirtualQuiet;
}

void Runtime::ServeTraps() {
    if (!maybePending_) {
        RearmGate();
        return;
    }
    bool served = true;
    while (served) {
        served = false;
        for (Trap& t : traps_) {
            if (!t.pending || t.inHandler) continue;
            t.pending = false;
            t.inHandler = true;
            ++handlerRuns_;
            // A copy: the handler may replace itself (pages register handlers in every pass).
            Handler h = t.handler;
            struct Leave {
                Trap& t;
                ~Leave() { t.inHandler = false; }
            } leave{t};
            if (h) h();
            served = true;
            break;   // rescan from the first trap
        }
    }
    maybePending_ = false;
    for (const Trap& t : traps_)
        if (t.pending) maybePending_ = true;   // its own handler is still running
    RearmGate();
}

// Called by a statement when the gate is closed: every 64th statement in real time, and every
// statement while a trap is pending.
void Runtime::CheckPoint() {
    if (realTime_ && session_) {
        const double now = session_->Now();
        if (now - lastPump_ > 0.004) {
            lastPump_ = now;
            TakeEvents();
        }
    }
    ServeTraps();
}

void Runtime::TakeEvents() {
    if (!session_) return;
    if (endAtNextWait_ || session_->PastEnd()) throw QuitProgram{};
    while (true) {
        PlatformEvent e = session_->Poll();
        if (e.kind == PlatformEvent::Kind::None) break;
        switch (e.kind) {
            case PlatformEvent::Kind::Key:
                PressKey(e.key);
                break;
            case PlatformEvent::Kind::Shot: {
                std::string error;
                TraceLine("shot " + e.path);
                if (!session_->Shot(Picture(), e, &error)) throw WriteFailed{error};
                break;
            }
            case PlatformEvent::Kind::Quit:
                throw QuitProgram{};
            case PlatformEvent::Kind::None:
                break;
        }
    }
    if (session_->Finished()) endAtNextWait_ = true;
}

void Runtime::WaitPoint() {
    if (!session_) {
        ServeTraps();
        return;
    }
    Present();
    TakeEvents();
    ServeTraps();
}

void Runtime::Present() {
    // No statement since the last offer: the same picture.
    const bool same = gate_.passed == presentedAt_;
    presentedAt_ = gate_.passed;
    session_->Present(Picture(), same);
}

void Runtime::IdleFrame() {
    if (!session_) return;
    // The picture as the traps just served left it goes out before the frame is waited.
    Present();
    session_->WaitFrame();
}

// ---------------------------------------------------------------- time and sound

void Runtime::Pause(double seconds) {
    const int n = RoundHalfEven(seconds * kTickHz);
    if (n <= 0 || !session_) {
        WaitPoint();
        IdleFrame();
        return;
    }
    long tick = TickAt(Now());
    int remaining = n;
    while (remaining > 0) {
        Present();
        session_->WaitUntil(TickStart(tick + 1));
        const std::uint64_t runs = handlerRuns_;
        TakeEvents();
        ServeTraps();
        if (handlerRuns_ != runs) {
            // The time a handler takes is not counted: go on from the tick now in force.
            tick = TickAt(Now());
            continue;
        }
        if (TickAt(Now()) > tick) {
            ++tick;
            --remaining;
        }
    }
}

void Runtime::Tone(double hz, int ticks) {
    int f = RoundHalfEven(hz);
    if (f < 37) f = 37;
    TraceLine("tone " + std::to_string(f) + " " + std::to_string(ticks));
    if (session_) session_->QueueTone(f, ticks / kTickHz);
}

void Runtime::Beep() {
    TraceLine("beep");
    if (session_) session_->QueueTone(800, 0.247);
}

// ---------------------------------------------------------------- trace of drawing

void Runtime::OnFill(int x1, int y1, int x2, int y2, int colour) {
    if (!trace_) return;
    char buf[96];
    std::snprintf(buf, sizeof buf, "fill %d %d %d %d %d", x1, y1, x2, y2, colour);
    TraceLine(buf);
}

void Runtime::OnClear() {
    if (trace_) TraceLine("clear");
}

void Runtime::OnPrint(int row, int col, int colour, std::string_view text) {
    if (!trace_) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "print %d %d %d ", row, col, colour);
    TraceLine(buf + cp437::ToUtf8(text));
}

void Runtime::OnGtext(int y, int x, int colour, int font, int spacing, int xLast, int yLast,
                      std::string_view text) {
    if (!trace_) return;
    char buf[128];
    std::snprintf(buf, sizeof buf, "gtext %d %d %d %d %d %d %d ", y, x, colour, font, spacing,
                  xLast, yLast);
    TraceLine(buf + cp437::ToUtf8(text));
}

}  // namespace sr
