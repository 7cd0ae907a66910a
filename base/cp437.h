// Code page 437: the byte encoding of every text the program draws.
// Program texts are written in UTF-8 and converted at compile time with the _cp literal:
//     t.GTEXT(352, 29, c.colText, 32, 1, "Zündwinkel α ="_cp);
// A character without a code page 437 byte stops the build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sr::cp437 {

// Unicode code point shown for each code page 437 byte (codes 1..31 and 127 as their
// picture characters; 0 as a blank).
inline constexpr std::array<char32_t, 256> kToUnicode = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// Byte for a code point, or -1. Control characters below 32 and 127 map to themselves, so
// "\r" in a program text is Enter (13) and "\x07" draws code 7.
constexpr int FromUnicode(char32_t u) {
    if (u < 128) return static_cast<int>(u);
    for (int i = 128; i < 256; ++i)
        if (kToUnicode[i] == u) return i;
    // Picture characters of the low codes, for texts that prefer to show them.
    for (int i = 1; i < 32; ++i)
        if (kToUnicode[i] == u) return i;
    if (u == U'\u2302') return 127;
    if (u == U'\u03B2') return 225;  // Greek beta shares the glyph of sharp s
    return -1;
}

// Decodes one UTF-8 sequence starting at s[i]; advances i. Strict: an overlong form (such as
// C0 AF for "/"), a surrogate (U+D800..U+DFFF), a value past U+10FFFF, a stray or missing
// continuation byte all give 0xFFFFFFFF, and then i has moved past the first byte only, so
// that a caller escaping bad bytes shows each of them.
inline constexpr char32_t kBadUtf8 = 0xFFFFFFFF;
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const std::size_t start = i;
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    // The lead byte gives the length and the range the second byte must lie in; the ranges
    // leave out the overlong forms, the surrogates and everything past U+10FFFF.
    int extra = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return kBadUtf8;
    }
    char32_t u = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const std::size_t at = start + 1 + static_cast<std::size_t>(k);
        const auto c = at < s.size() ? static_cast<unsigned char>(s[at]) : 0;
        if (k == 0 ? (c < low || c > high) : ((c & 0xC0) != 0x80)) {
            i = start + 1;
            return kBadUtf8;
        }
        u = (u << 6) | (c & 0x3F);
    }
    i = start + 1 + static_cast<std::size_t>(extra);
    return u;
}

// True when the whole of s is UTF-8 by the strict rule of DecodeUtf8.
constexpr bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();)
        if (DecodeUtf8(s, i) == kBadUtf8) return false;
    return true;
}

// Runtime conversion for texts that arrive from outside (key scripts). Unmappable
// characters give false.
bool FromUtf8(std::string_view utf8, std::string& out);
// Code page 437 bytes as UTF-8 (trace, messages on the terminal).
std::string ToUtf8(std::string_view bytes);

template <std::size_t N>
struct Literal {
    char chars[N]{};
    constexpr Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
    }
};

template <Literal L>
struct Converted {
    static constexpr std::size_t kInput = sizeof(L.chars) - 1;
    static constexpr auto Make() {
        std::array<char, kInput + 1> out{};
        std::size_t n = 0;
        std::string_view s(L.chars, kInput);
        for (std::size_t i = 0; i < s.size();) {
            char32_t u = DecodeUtf8(s, i);
            int b = FromUnicode(u);
            if (b < 0) throw "character without a code page 437 byte in a program text";
            out[n++] = static_cast<char>(b);
        }
        return std::pair{out, n};
    }
    static constexpr auto kResult = Make();
    static constexpr std::string_view View() { return {kResult.first.data(), kResult.second}; }
};

}  // namespace sr::cp437

namespace sr {
template <cp437::Literal L>
constexpr std::string_view operator""_cp() {
    return cp437::Converted<L>::View();
}
}  // namespace sr
