/*
 * Converts text between UTF-8 and single CP437 bytes, one character at a time, through the lookups
 * declared in the header.
 */
#include "base/cp437.h"

namespace sr::cp437 {

// The loop has no step of its own: DecodeUtf8 advances `i`. On false, `out` keeps the bytes
// converted before the failing character.
bool FromUtf8(std::string_view utf8, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const int b = FromUnicode(DecodeUtf8(utf8, i));
        if (b < 0) return false;
        out.push_back(static_cast<char>(b));
    }
    return true;
}

std::string ToUtf8(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char32_t u = kToUnicode[c];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            // Three bytes reach up to U+FFFF; U+2502 becomes E2 94 82.
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

}  // namespace sr::cp437
