#include "platform/session.h"

#include <algorithm>
#include <array>
#include <limits>
#include <cstdio>
#include <span>

namespace sr {

Session::Session(Platform& backend, std::optional<KeyScript> script)
    : backend_(backend) {
    if (script) feed_.emplace(std::move(*script));
    if (backend_.Displays()) presenter_ = std::make_unique<Presenter>(backend_.WantsColours());
}

PlatformEvent Session::Poll() {
    if (lookahead_) {
        PlatformEvent e = std::move(*lookahead_);
        lookahead_.reset();
        return e;
    }
    PlatformEvent e = backend_.Poll();
    if (e.kind != PlatformEvent::Kind::None || !feed_) return e;
    return feed_->Take(Now());
}

bool Session::EventReady() {
    if (!lookahead_) {
        PlatformEvent e = backend_.Poll();
        if (e.kind != PlatformEvent::Kind::None) lookahead_ = std::move(e);
    }
    return lookahead_ || (feed_ && feed_->NextDue() <= Now());
}

bool Session::Present(const Frame& picture, bool sameAsOffered) {
    if (!presenter_) {
        offered_ = picture;
        return false;
    }
    if (sameAsOffered && !presenter_->Holding()) return false;
    if (!presenter_->Offer(picture, Now())) return false;
    backend_.Show(presenter_->Shown());
    return true;
}

bool Session::ShowHeldIfDue() {
    if (!presenter_ || !presenter_->TakeHeld(Now())) return false;
    backend_.Show(presenter_->Shown());
    return true;
}

void Session::ShowHeldNow() {
    if (!presenter_ || !presenter_->TakeHeld(presenter_->HeldUntil())) return;
    backend_.Show(presenter_->Shown());
}

void Session::WaitUntil(double t) {
    if (backend_.VirtualClock()) {
        backend_.WaitUntil(t);
        return;
    }
    while (true) {
        if (EventReady()) return;
        ShowHeldIfDue();
        if (Now() >= t) return;
        double wake = t;
        if (presenter_) wake = std::min(wake, presenter_->HeldUntil());
        if (feed_) wake = std::min(wake, feed_->NextDue());
        backend_.WaitUntil(wake);
    }
}

void Session::WaitFrame(bool settled) {
    if (backend_.VirtualClock()) {
        backend_.WaitUntil(Now() + 1.0 / Presenter::kFrameHz);
        return;
    }
    if (settled) {
        Rest();
        return;
    }
    // To the start of the next slot of the grid, whatever arrives meanwhile: a page that
    // redraws in a loop then runs at most 60 passes a second.
    const double next = Presenter::SlotStart(Presenter::Slot(Now()) + 1);
    while (Now() < next) backend_.WaitUntil(next);
    ShowHeldIfDue();
}

void Session::Rest() {
    while (true) {
        if (EventReady() || ShowHeldIfDue() || PastEnd()) return;
        double wake = std::numeric_limits<double>::infinity();
        if (presenter_) wake = presenter_->HeldUntil();
        if (feed_) wake = std::min({wake, feed_->NextDue(), feed_->EndTime()});
        backend_.WaitUntil(wake);
    }
}

namespace {

struct Note {
    int hz;
    double seconds;
};
// A screenshot taken: three short rising notes. One that failed: one low note.
constexpr Note kShotTaken[] = {{880, 0.06}, {1175, 0.06}, {1760, 0.10}};
constexpr Note kShotFailed[] = {{196, 0.4}};

}  // namespace

bool Session::Shot(const PlatformEvent& shot, std::string* error) {
    // Before the first picture the screen is black.
    static const std::array<std::uint8_t, Frame::kPixels> kBlack{};
    Frame picture = presenter_ ? presenter_->Shown() : offered_;
    if (!picture.pixels) picture.pixels = kBlack.data();
    std::string why;
    const bool saved = backend_.SaveFrame(picture, shot.path, &why);
    if (!shot.byUser) {
        if (!saved && error) *error = why;
        return saved;
    }
    if (!saved) std::fprintf(stderr, "stromrichter: %s\n", why.c_str());
    for (const Note& n :
         saved ? std::span<const Note>(kShotTaken) : std::span<const Note>(kShotFailed))
        backend_.QueueTone(n.hz, n.seconds);
    return true;
}

}  // namespace sr
