// A page that waits for a key by drawing the same picture again and again: how its idle
// frames repeat, and which of its trace lines only repeat what was drawn before. Pure logic,
// used by the keyboard/sound runtime on a virtual clock, where such a stretch is skipped.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace sr {

// The idle frames (zero pauses, key polls that found nothing) of a quiet stretch come in a
// cycle: one pass of the page's loop holds a fixed number of them, each with the same drawing
// statements before it. Time skipped in whole cycles leaves the program where it would have
// been had it drawn them all.
class QuietCycle {
public:
    static constexpr int kLongest = 8;  // idle frames in one pass at most

    // One idle frame. `quiet`: nothing happened since the idle frame before (no picture
    // changed, no key came, no handler ran, no timed pause); `mark` tells it from the other
    // idle frames of a pass (where it waits, and how many statements ran since the last).
    // Returns the idle frames a pass holds once the last two passes were alike, else 0.
    int Note(bool quiet, std::uint64_t mark);

private:
    std::array<std::uint64_t, 2 * kLongest> marks_{};  // the last ones, the newest last
    int count_ = 0;                                    // quiet ones among them
};

// The trace lines of the passes since the last event, without their times: a quiet pass that
// draws exactly what one of them drew is a repeat and is not written again. The pass after an
// event (a key, a handler) is always written, whether or not it changes the picture.
class PassMemory {
public:
    static constexpr std::size_t kPasses = 2 * QuietCycle::kLongest;

    bool Seen(std::string_view lines) const;
    void Remember(std::string_view lines);
    void Forget() { passes_.clear(); }

private:
    std::deque<std::string> passes_;
};

}  // namespace sr
