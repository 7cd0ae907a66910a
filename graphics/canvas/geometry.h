// The program's one point type, one rectangle type and its one rounding rule.
#pragma once

#include <cfloat>
#include <cmath>

namespace sr {

// A canvas position in pixels: column x from the left, row y from the top. Reals, as the
// pages compute them; the drawing statements round when they draw.
struct Point {
    float x = 0, y = 0;
};

// A rectangle given by two corners, as the box and filled-box statements take it.
struct Rect {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The nearest integer, halves to even (CINT). Every rounding of the program goes through it:
// coordinates, pause ticks, tone frequencies, label rows.
inline int RoundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// A coordinate rounded the same way, first held within +-20000 pixels (a NaN lies off the
// canvas), which keeps the integer arithmetic of the drawing statements safe; what lies
// outside the canvas is clipped anyway. Every statement rounds its coordinates, so this is
// done inline: adding and taking away 1.5 * 2^52 leaves the nearest integer, halves to even
// (the default rounding of the floating-point unit, which nearbyint follows too), for any
// value within the limits.
#ifdef __FAST_MATH__
#error "the coordinate rounding needs exact floating-point sums (no -ffast-math)"
#endif
inline int RoundCoordinate(double v) {
    static_assert(FLT_EVAL_METHOD == 0, "doubles must be rounded as doubles");
    constexpr double kLimit = 20000.0;
    constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
    if (v >= -kLimit && v <= kLimit) return static_cast<int>((v + kShift) - kShift);
    const int limit = static_cast<int>(kLimit);
    return v > kLimit ? limit : -limit;  // below the limit, or not a number
}

}  // namespace sr
