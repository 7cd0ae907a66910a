/*
 * Finds the shortest cycle that ends a run of marks, and keeps a bounded list of distinct texts.
 */
#include "platform/quiet_stretch.h"

#include <algorithm>

namespace sr {

int QuietCycle::Note(bool quiet, std::uint64_t mark) {
    if (!quiet) {
        // Old marks stay in the array; the bound 2 * p <= count_ keeps them out of the comparison.
        count_ = 0;
        return 0;
    }
    std::move(marks_.begin() + 1, marks_.end(), marks_.begin());
    marks_.back() = mark;
    count_ = std::min<int>(count_ + 1, static_cast<int>(marks_.size()));
    const auto newest = marks_.end();
    // Shortest first: marks A B A B give 2 at the fourth.
    for (int p = 1; p <= kLongest && 2 * p <= count_; ++p)
        if (std::equal(newest - p, newest, newest - 2 * p)) return p;
    return 0;
}

bool PassMemory::Seen(std::string_view lines) const {
    return std::find(passes_.begin(), passes_.end(), lines) != passes_.end();
}

void PassMemory::Remember(std::string_view lines) {
    // A text seen again keeps its place, so the oldest added goes first.
    if (lines.empty() || Seen(lines)) return;
    if (passes_.size() >= kPasses) passes_.pop_front();
    passes_.emplace_back(lines);
}

}  // namespace sr
