// The virtual clock's frame steps, many at once. A headless wait of one frame adds 1/60 s to
// program time; repeated, those additions round, so that after n frames the time is not
// n/60 but what n additions give. Skipping frames must land on exactly that time, so the
// steps are walked here with the same additions, a run of equal steps at once.
#pragma once

#include <cstdint>

namespace sr {

struct FrameWalk {
    std::int64_t frames = 0;  // frames walked
    double time = 0;          // program time after them
};

// From `from`, frame by frame (t = t + step) until the time is at least `until` or
// `maxFrames` frames are walked, whichever comes first. The result equals that of the
// additions done one by one; the cost grows with the number of binary orders of magnitude
// crossed, not with the frames.
FrameWalk WalkFrames(double from, double step, double until, std::int64_t maxFrames);

}  // namespace sr
