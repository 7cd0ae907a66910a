// Sine and cosine of a float angle (radians) that come out the same on every platform the
// program is built for: evaluated in double and rounded once to float. The C libraries'
// own float functions (sinf, cosf) differ in the last bit between the desktop's glibc and
// the browser's library in about one angle of a hundred, which moved curve points of an SVG
// shot by its last digit between the window and the browser; the double functions, rounded
// to float, agree.
#pragma once

#include <cmath>

namespace sr {

inline float SinF(float radians) {
    return static_cast<float>(std::sin(static_cast<double>(radians)));
}
inline float CosF(float radians) {
    return static_cast<float>(std::cos(static_cast<double>(radians)));
}

}  // namespace sr
