// Test support: readable names for the cases of parameterised tests. A test name may hold
// only letters, digits and underscores; the case's own label gives the name: letters and
// digits stay, blanks and other ASCII separators become one underscore, and a character
// outside ASCII, or a label that is a single sign, is spelled as its code point (U00DF).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace sr::test {

inline std::string ReadableName(std::string_view label) {
    auto alnum = [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    std::string out;
    bool separator = false;
    const bool single = label.size() == 1 && !alnum(static_cast<unsigned char>(label[0]));
    for (std::size_t i = 0; i < label.size();) {
        const auto c = static_cast<unsigned char>(label[i]);
        if (alnum(c)) {
            if (separator && !out.empty()) out += '_';
            separator = false;
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c < 0x80 && !single) {  // a blank, '+', '-', ... between words
            separator = true;
            ++i;
            continue;
        }
        // One UTF-8 sequence (or one ASCII sign standing alone) as its code point.
        unsigned cp = c;
        std::size_t n = 1;
        if (c >= 0xF0)
            cp = c & 0x07, n = 4;
        else if (c >= 0xE0)
            cp = c & 0x0F, n = 3;
        else if (c >= 0xC0)
            cp = c & 0x1F, n = 2;
        for (std::size_t k = 1; k < n && i + k < label.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(label[i + k]) & 0x3F);
        i += n;
        char buf[16];
        std::snprintf(buf, sizeof buf, "U%04X", cp);
        if (!out.empty()) out += '_';
        out += buf;
        separator = false;
    }
    return out.empty() ? "empty" : out;
}

}  // namespace sr::test
