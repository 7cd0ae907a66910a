#include "graphics/input_sound/runtime.h"

#include <algorithm>
#include <cmath>

#include "graphics/canvas/geometry.h"
#include "platform/quote.h"

namespace sr {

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
    presentedAt_ = ~std::uint64_t{0};  // the new session has shown nothing
    realTime_ = !session_->VirtualClock();
    RearmGate();
}

Frame Runtime::Picture() const {
    Frame f;
    f.pixels = canvas_.Pixels();
    f.palette = canvas_.Palette();
    return f;
}

double Runtime::TickStart(long k) {
    return static_cast<double>(k) / kTickHz;
}

long Runtime::TickAt(double t) {
    long k = static_cast<long>(std::floor(t * kTickHz));
    while (TickStart(k + 1) <= t) ++k;
    while (k > 0 && TickStart(k) > t) --k;
    return k;
}

std::size_t Runtime::SlotIndex(Key key) {
    for (std::size_t i = 0; i < kTrapKeys.size(); ++i)
        if (kTrapKeys[i] == key) return i;
    return 0;  // every Key names a trap of the table
}

double Runtime::Now() const {
    return session_ ? session_->Now() : 0.0;
}

void Runtime::CheckTrace() {
    // A trace that cannot be written for another cause (a full disk) does not end the run:
    // its shots still go out, and the trace's failure is said at the end.
    if (trace_->PastLimit()) throw WriteFailed{trace_->Error()};
}

// ---------------------------------------------------------------- keyboard

void Runtime::PressKey(const KeyPress& key) {
    Stir();
    if (trace_) {
        trace_->Key(Now(), key);
        CheckTrace();
    }
    if (key.code == 0) {
        for (std::size_t i = 0; i < kTrapKeys.size(); ++i) {
            if (ScanCode(kTrapKeys[i]) != key.scan) continue;
            Trap& t = traps_[i];
            if (t.armed || t.inHandler) {
                t.pending = true;
                maybePending_ = true;
                gate_.quiet = 0;  // the next check point serves it
                return;
            }
        }
    }
    if (buffer_.size() >= kBufferCapacity) {
        Beep();  // the buffer is full: the newest key is dropped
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
        IdleFrame(Idle::ReadKey);
        return {};
    }
    std::string k = std::move(buffer_.front());
    buffer_.pop_front();
    return k;
}

bool Runtime::KeyPending() {
    WaitPoint();
    if (buffer_.empty()) {
        IdleFrame(Idle::KeyPending);
        return false;
    }
    return true;
}

std::string Runtime::PeekKey() {
    if (!KeyPending()) return {};
    return buffer_.front();
}

void Runtime::SetKeyHandler(Key key, Handler handler) {
    Slot(key).handler = std::move(handler);
}

void Runtime::ArmKeyTrap(Key key) {
    Slot(key).armed = true;
}

void Runtime::ResetKeyHandlers() {
    for (Key k : kTrapKeys) SetKeyHandler(k, [] {});
}

void Runtime::ResetKeyTraps() {
    ResetKeyHandlers();
    for (Key k : kTrapKeys) ArmKeyTrap(k);
}

void Runtime::RearmGate() {
    // Nothing pending: in virtual time the statements need not call at all until a key comes
    // (keys come only at wait points, and PressKey closes the gate); in real time every 256th
    // statement calls, to take the platform's events between wait points. Each call reads the
    // clock, which in the browser is a call out to the page; the 256 statements of a redraw
    // pass take some tens of microseconds, far less than the 4 ms between two looks at the
    // events.
    constexpr std::int64_t kVirtualQuiet = std::int64_t{1} << 62;
    constexpr std::int64_t kRealQuiet = 255;
    gate_.quiet = maybePending_ ? 0 : realTime_ ? kRealQuiet : kVirtualQuiet;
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
            Stir();
            // A copy: the handler may replace itself (pages register handlers in every pass).
            Handler h = t.handler;
            struct Leave {
                Trap& t;
                ~Leave() { t.inHandler = false; }
            } leave{t};
            if (h) h();
            served = true;
            break;  // rescan from the first trap
        }
    }
    maybePending_ = false;
    for (const Trap& t : traps_)
        if (t.pending) maybePending_ = true;  // its own handler is still running
    RearmGate();
}

// Called by a statement when the gate is closed: every 256th statement in real time, and every
// statement while a trap is pending.
void Runtime::CheckPoint() {
    if (realTime_ && session_) {
        const double now = session_->Now();
        if (now - lastPump_ > 0.004) {
            lastPump_ = now;
            TakeEvents(true);
        }
    }
    ServeTraps();
}

void Runtime::TakeEvents(bool midPass) {
    if (!session_) return;
    if (endAtNextWait_ || session_->PastEnd()) {
        EndTracedPass();
        throw QuitProgram{};
    }
    if (!midPass) {
        std::vector<PlatformEvent> due;
        due.swap(shotsAtWait_);
        for (PlatformEvent& e : due) TakeShot(e);
    }
    while (true) {
        PlatformEvent e = session_->Poll();
        if (e.kind == PlatformEvent::Kind::None) break;
        switch (e.kind) {
            case PlatformEvent::Kind::Key:
                PressKey(e.key);
                break;
            case PlatformEvent::Kind::Shot:
                if (e.byUser && midPass)
                    shotsAtWait_.push_back(std::move(e));
                else
                    TakeShot(e);
                break;
            case PlatformEvent::Kind::Quit:
                EndTracedPass();
                throw QuitProgram{};
            case PlatformEvent::Kind::None:
                break;
        }
    }
    if (session_->Finished()) endAtNextWait_ = true;
}

void Runtime::TakeShot(PlatformEvent& e) {
    // A shot of the script is traced before it is written; one the person asked for after,
    // under the name it was given (another window may have taken the first). The person's
    // shot is taken at a wait point, of the picture just offered: one held back for the next
    // slot of the grid goes out now, so that the picture saved, the one on the screen and
    // the recorder's vectors are the same.
    std::string error;
    if (e.byUser) session_->ShowHeldNow();
    Stir();
    if (trace_ && !e.byUser) {
        trace_->Shot(Now(), e.path);
        CheckTrace();
    }
    FrameArea area;
    if (!e.region.empty()) {
        const auto r = std::find_if(regions_.begin(), regions_.end(),
                                    [&](const PageRegion& g) { return g.name == e.region; });
        if (r == regions_.end()) {
            std::string names;
            for (const PageRegion& g : regions_) names += " " + std::string(g.name);
            throw WriteFailed{
                "cannot write screenshot '" + QuotePath(e.path) + "': the page has no region '" +
                e.region + "'" +
                (names.empty() ? std::string(" (it has none)") : " (it has" + names + ")")};
        }
        area = r->area;
    }
    std::function<std::string(const Frame&)> svgOf;
    if (recorder_)
        svgOf = [this](const Frame& f) { return recorder_->Svg(f.palette, f.pixels, f.crop); };
    const bool written = session_->Shot(e, &error, svgOf, area);
    if (trace_ && e.byUser) {
        trace_->Shot(Now(), e.path);
        CheckTrace();
    }
    if (!written) throw WriteFailed{error};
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
    Frame picture = Picture();
    // With no statement since, nothing was written: the rows stay with the canvas until a
    // picture is offered.
    if (!same) {
        const Canvas::Rows written = canvas_.TakeWrittenRows();
        picture.writtenFirst = written.first;
        picture.writtenLast = written.last;
        rowsSinceIdle_.first = std::min(rowsSinceIdle_.first, written.first);
        rowsSinceIdle_.last = std::max(rowsSinceIdle_.last, written.last);
    }
    if (session_->Present(picture, same)) Stir(true);
}

void Runtime::ShowLastPicture() {
    if (!session_) return;
    Present();
    session_->ShowHeldNow();
}

void Runtime::Stir(bool drawn) {
    if (trace_ && trace_->Holding()) {
        // What made the picture differ is what the next passes may repeat.
        const std::string changed = drawn ? trace_->Held() : std::string();
        EndTracedPass(drawn);
        tracedPasses_.Forget();
        tracedPasses_.Remember(changed);
    }
    stirred_ = true;
}

void Runtime::EndTracedPass(bool drawn) {
    if (!trace_ || !trace_->Holding()) return;
    const bool repeat = !drawn && !stirred_ && tracedPasses_.Seen(trace_->Held());
    if (!repeat) tracedPasses_.Remember(trace_->Held());
    trace_->Release(!repeat);
    CheckTrace();
}

void Runtime::IdleFrame(Idle where) {
    if (!session_) return;
    // The picture as the traps just served left it goes out before the frame is waited.
    Present();
    // Nothing has happened over the last idle frames: a loop that redraws would only draw the
    // same picture again, so the wait may last until something comes or is due. One quiet
    // frame is not enough: a pass may hold more than one idle frame, and its first drawing
    // may differ from the next (the page's static drawing under it).
    const bool quiet = !stirred_ && buffer_.empty() && !endAtNextWait_;
    quietFrames_ = quiet ? quietFrames_ + 1 : 0;
    int cycle = 0;
    if (!realTime_) {
        // On a virtual clock a quiet stretch is skipped in whole passes of the loop, and the
        // trace keeps no pass that only repeats one since the last event: each pass is held
        // until its idle frame tells.
        EndTracedPass();
        if (trace_) trace_->Hold();
        // The idle frame told from the others of a pass by where it waits, how many statements
        // ran since the last one and which rows they wrote.
        std::uint64_t mark = gate_.passed - passedAtIdle_;
        for (int v : {static_cast<int>(where), rowsSinceIdle_.first, rowsSinceIdle_.last})
            mark = mark * 1000003 + static_cast<std::uint64_t>(v + 1);
        passedAtIdle_ = gate_.passed;
        rowsSinceIdle_ = Canvas::Rows{};
        cycle = cycle_.Note(quiet, mark);
    }
    stirred_ = false;
    session_->WaitFrame(quietFrames_ >= kSettleFrames, cycle);
}

// ---------------------------------------------------------------- time and sound

void Runtime::Pause(double seconds) {
    const int n = RoundHalfEven(seconds * kTickHz);
    if (n <= 0 || !session_) {
        WaitPoint();
        IdleFrame(Idle::Pause);
        return;
    }
    // A timed pause is an event: the trace lines held before it are settled now.
    if (trace_ && trace_->Holding()) Stir();
    long tick = TickAt(Now());
    int remaining = n;
    while (remaining > 0) {
        Present();
        // A real clock sleeps to the end of the pause at once (what comes from outside cuts
        // the sleep short and is served); a virtual clock goes tick by tick, so that a script
        // token is carried out at the tick it is due.
        session_->WaitUntil(TickStart(tick + (realTime_ ? remaining : 1)));
        const std::uint64_t runs = handlerRuns_;
        TakeEvents();
        ServeTraps();
        if (handlerRuns_ != runs) {
            // The time a handler takes is not counted: go on from the tick now in force.
            tick = TickAt(Now());
            continue;
        }
        const long passed = std::min<long>(TickAt(Now()) - tick, remaining);
        if (passed > 0) {
            tick += passed;
            remaining -= static_cast<int>(passed);
        }
    }
    Stir();
}

void Runtime::Tone(double hz, int ticks) {
    int f = RoundHalfEven(hz);
    if (f < 37) f = 37;
    if (trace_) {
        trace_->Tone(Now(), f, ticks);
        CheckTrace();
    }
    if (session_) session_->QueueTone(f, ticks / kTickHz);
}

void Runtime::Beep() {
    if (trace_) {
        trace_->Beep(Now());
        CheckTrace();
    }
    if (session_) session_->QueueTone(800, 0.247);
}

// ---------------------------------------------------------------- trace of drawing

void Runtime::OnFill(int x1, int y1, int x2, int y2, int colour) {
    if (!trace_) return;
    trace_->Fill(Now(), x1, y1, x2, y2, colour);
    CheckTrace();
}

void Runtime::OnClear() {
    if (!trace_) return;
    trace_->Clear(Now());
    CheckTrace();
}

void Runtime::OnPrint(int row, int col, int colour, std::string_view text) {
    if (!trace_) return;
    trace_->Print(Now(), row, col, colour, text);
    CheckTrace();
}

void Runtime::OnGtext(int y, int x, int colour, int font, int spacing, int xLast, int yLast,
                      std::string_view text) {
    if (!trace_) return;
    trace_->Gtext(Now(), y, x, colour, font, spacing, xLast, yLast, text);
    CheckTrace();
}

}  // namespace sr
