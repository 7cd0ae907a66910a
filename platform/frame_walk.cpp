#include "platform/frame_walk.h"

#include <algorithm>
#include <cmath>

namespace sr {

FrameWalk WalkFrames(double from, double step, double until, std::int64_t maxFrames) {
    FrameWalk w{0, from};
    double& t = w.time;
    auto one = [&] {
        t = t + step;
        ++w.frames;
    };
    while (w.frames < maxFrames && t < until) {
        // Between two powers of two every sum t + step rounds by the same amount, unless the
        // exact sum lies halfway between two neighbours (then the rounding to even decides)
        // or crosses the next power: the increment d is then the same for every step.
        if (!(t > 0) || !std::isfinite(t)) {
            one();
            continue;
        }
        int exponent = 0;
        std::frexp(t, &exponent);
        const double end = std::ldexp(1.0, exponent);  // the next power of two above t
        const double d = (t + step) - t;
        const double ulp = std::nextafter(t, end) - t;
        const bool tie = std::fmod(step, ulp) == ulp / 2;
        if (!(d > 0)) break;  // so far from zero that a frame no longer moves the clock
        if (tie) {
            one();
            continue;
        }
        // Steps that stay below `end` and below `until`, one fewer each to stay clear of the
        // rounding of the estimates; the last few go one by one.
        const double room = std::floor((end - step - t) / d) - 1;
        const double need = std::floor((until - t) / d) - 1;
        const double left = static_cast<double>(maxFrames - w.frames);
        const double n = std::min({room, need, left});
        if (n < 2) {
            one();
            continue;
        }
        const auto k = static_cast<std::int64_t>(n);
        t = t + static_cast<double>(k) * d;
        w.frames += k;
    }
    return w;
}

}  // namespace sr
