// A displayed colour: red, green and blue, 0..255 each.
#pragma once

#include <cstdint>

namespace sr {

struct Rgb {
    std::uint8_t r, g, b;
};

inline bool operator==(const Rgb& a, const Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

}  // namespace sr
