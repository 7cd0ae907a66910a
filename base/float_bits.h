// The bits of a float, for comparing two values exactly (also −0 against 0, and NaN). The
// browser build's C++ library has no std::bit_cast yet.
#pragma once

#include <cstdint>
#include <cstring>

namespace sr {

inline std::uint32_t FloatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace sr
