/*
 * Merges the backend's events with the key script's and decides how long the program waits and
 * when a picture goes out. Poll and EventReady share lookahead_, so an event found while waiting
 * is kept for the next Poll. feed_ exists only with a script and presenter_ only on a backend that
 * displays; without a presenter, offered_ and offeredCopy_ take the place of the screen.
 */
#include "platform/session.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>

#include "platform/frame_walk.h"

namespace sr {

Session::Session(Platform& backend, std::optional<KeyScript> script) : backend_(backend) {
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
    // The backend is asked only while lookahead_ is free: a second event would overwrite one that
    // Poll has not handed out yet. A script token is not taken here, only its due time is
    // compared.
    if (!lookahead_) {
        PlatformEvent e = backend_.Poll();
        if (e.kind != PlatformEvent::Kind::None) lookahead_ = std::move(e);
    }
    return lookahead_ || (feed_ && feed_->NextDue() <= Now());
}

bool Session::Present(const Frame& picture, bool sameAsOffered) {
    if (!presenter_) {
        // Compared before offered_ is overwritten, since the comparison reads the old palette from
        // it.
        const bool changed = !sameAsOffered && ChangedSinceOffered(picture);
        offered_ = picture;
        return changed;
    }
    if (sameAsOffered && !presenter_->Holding()) return false;
    if (!presenter_->Offer(picture, Now())) return false;
    backend_.Show(presenter_->Shown());
    return true;
}

bool Session::ChangedSinceOffered(const Frame& picture) {
    constexpr int kW = Frame::kWidth;
    // The first offer has nothing to compare with: the whole picture is copied and counts as
    // changed.
    if (offeredCopy_.empty()) {
        offeredCopy_.assign(picture.pixels, picture.pixels + Frame::kPixels);
        return true;
    }
    bool changed = picture.palette != offered_.palette;
    // Only the rows written since the last offer can differ; each that does is copied.
    const int first = std::max(picture.writtenFirst, 0);
    const int last = std::min(picture.writtenLast, Frame::kHeight - 1);
    // When first lies past last, no row is compared and the palette alone decides.
    for (int y = first; y <= last; ++y) {
        std::uint8_t* kept = offeredCopy_.data() + static_cast<std::size_t>(y) * kW;
        const std::uint8_t* row = picture.pixels + static_cast<std::size_t>(y) * kW;
        if (SamePixels(kept, row, kW)) continue;
        std::memcpy(kept, row, kW);
        changed = true;
    }
    return changed;
}

bool Session::ShowHeldIfDue() {
    if (!presenter_ || !presenter_->TakeHeld(Now())) return false;
    backend_.Show(presenter_->Shown());
    return true;
}

void Session::ShowHeldNow() {
    // The held picture's own due time is passed as the present, so it need not wait for the clock.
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
        // A wake for a held picture or a script token is not the end of the wait: the loop tests
        // everything again, and only a ready event or reaching t ends it.
        backend_.WaitUntil(wake);
    }
}

void Session::WaitFrame(bool settled, int cycle) {
    if (backend_.VirtualClock()) {
        constexpr double kStep = 1.0 / Presenter::kFrameHz;
        const double due = feed_ ? std::min(feed_->NextDue(), feed_->EndTime())
                                 : std::numeric_limits<double>::infinity();
        if (settled && cycle > 0 && std::isfinite(due)) {
            // Frame by frame, the due time would be reached after `reach` frames, and the
            // program would go on from the idle frame reach - 1 from this one: the same place
            // in the loop as this one after the whole passes in between.
            const FrameWalk reach = WalkFrames(Now(), kStep, due, INT64_MAX);
            // Only whole passes are skipped. With 100 frames to the due time and a cycle of 8, 99
            // / 8 * 8 = 96 frames are skipped; with this call's own frame the clock moves on by
            // 97, which leaves 3 before the due time. When reach.frames is no more than cycle,
            // nothing is skipped and the wait is one plain frame.
            const std::int64_t skipped = (reach.frames - 1) / cycle * cycle;
            if (skipped > 0) {
                backend_.WaitUntil(
                    WalkFrames(Now(), kStep, std::numeric_limits<double>::infinity(), skipped + 1)
                        .time);
                return;
            }
        }
        backend_.WaitUntil(Now() + kStep);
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
        // EndTime is among the wake times so that PastEnd is tested again when the script runs
        // out. With neither a script nor a presenter the wait has no time limit.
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

bool IsSvgName(const std::string& name) {
    // More than four characters are needed: "a.svg" passes, ".svg" alone does not, and neither
    // does "a.SVG".
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0;
}

bool Session::Shot(PlatformEvent& shot, std::string* error,
                   const std::function<std::string(const Frame&)>& svgOf, const FrameArea& area) {
    // Before the first picture the screen is black.
    static const std::array<std::uint8_t, Frame::kPixels> kBlack{};
    Frame picture = presenter_ ? presenter_->Shown() : offered_;
    if (!picture.pixels) picture.pixels = kBlack.data();
    // picture is a copy of the Frame, so the crop does not touch the one kept as shown or offered.
    picture.crop = area;
    std::string why;
    bool saved = false;
    if (!IsSvgName(shot.path))
        saved = shot.byUser ? backend_.SaveNewFrame(picture, shot.path, &why)
                            : backend_.SaveFrame(picture, shot.path, &why);
    else if (svgOf)
        saved = shot.byUser ? backend_.SaveNewSvg(svgOf(picture), shot.path, &why)
                            : backend_.SaveSvg(svgOf(picture), shot.path, &why);
    else
        why = "cannot write screenshot " + shot.path + ": this run records no vectors";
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
