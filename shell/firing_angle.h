// The firing angle of a controlled page as a value: the angle in degrees and its range. The
// arrow keys move it one degree per press and hold it at the ends of the range.
#pragma once

#include <algorithm>

namespace sr {

struct FiringAngle {
    float value = 0;
    float min = 0, max = 180;

    // One degree up (direction +1) or down (-1), held within min .. max.
    void Step(int direction) {
        value = std::clamp(value + static_cast<float>(direction), min, max);
    }
};

}  // namespace sr
