// The keys without a character, named by their PC scan codes. The key traps, the key script
// and the window's key map all speak of keys by these names, so that a key the program does
// not know is a compile error rather than a silently wrong number.
#pragma once

#include <cstdint>

namespace sr {

enum class Key : std::uint8_t {
    F1 = 0x3B,
    F2 = 0x3C,
    F3 = 0x3D,
    F4 = 0x3E,
    F5 = 0x3F,
    F6 = 0x40,
    F7 = 0x41,
    F8 = 0x42,
    F9 = 0x43,
    F10 = 0x44,
    Up = 0x48,
    Left = 0x4B,
    Right = 0x4D,
    Down = 0x50,
    F11 = 0x57,
    F12 = 0x58,
};

constexpr std::uint8_t ScanCode(Key k) {
    return static_cast<std::uint8_t>(k);
}

}  // namespace sr
