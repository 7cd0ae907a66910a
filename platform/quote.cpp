#include "platform/quote.h"

#include <cstdio>
#include <vector>

#include "base/cp437.h"

namespace sr {

namespace {

// Characters that show as nothing or as a blank, or that turn the text around them (the
// bidirectional controls): a message writes them as \uNNNN, never raw, so that what it says
// reads as it is. Ranges of code points, first and last.
struct Range {
    char32_t first, last;
};
constexpr Range kInvisible[] = {
    {0x00A0, 0x00A0}, {0x00AD, 0x00AD}, {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},
    {0x1680, 0x1680}, {0x17B4, 0x17B5}, {0x180B, 0x180F},   {0x2000, 0x200F},   {0x2028, 0x202F},
    {0x205F, 0x206F}, {0x3000, 0x3000}, {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool Invisible(char32_t u) {
    for (const Range& r : kInvisible)
        if (u >= r.first && u <= r.last) return true;
    return false;
}

// Calls shown(piece, next) for each character of s as a message shows it: the character, or
// \xNN for a control byte or a byte that is no UTF-8, or \uNNNN for an invisible character;
// while shown returns true.
template <class F>
void ForEachShown(std::string_view s, F shown) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t j = i;
        const char32_t u = cp437::DecodeUtf8(s, j);
        std::string_view piece;
        char escaped[16];
        if (b < 0x20 || b == 0x7F || u == cp437::kBadUtf8 || (u >= 0x80 && u < 0xA0)) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
            piece = escaped;
            j = i + 1;
        } else if (Invisible(u)) {
            std::snprintf(escaped, sizeof escaped, u > 0xFFFF ? "\\U%08X" : "\\u%04X",
                          static_cast<unsigned>(u));
            piece = escaped;
        } else {
            piece = s.substr(i, j - i);
        }
        i = j;
        if (!shown(piece, i)) return;
    }
}

struct HiddenName {
    char32_t code;
    const char* name;
};

// Characters that show as nothing, as a blank or as another character of a key script.
constexpr HiddenName kHidden[] = {
    {0x00A0, "no-break space"},
    {0x00AD, "soft hyphen"},
    {0x034F, "combining grapheme joiner"},
    {0x061C, "Arabic letter mark"},
    {0x180E, "Mongolian vowel separator"},
    {0x2000, "en quad"},
    {0x2001, "em quad"},
    {0x2002, "en space"},
    {0x2003, "em space"},
    {0x2004, "three-per-em space"},
    {0x2005, "four-per-em space"},
    {0x2006, "six-per-em space"},
    {0x2007, "figure space"},
    {0x2008, "punctuation space"},
    {0x2009, "thin space"},
    {0x200A, "hair space"},
    {0x200B, "zero-width space"},
    {0x200C, "zero-width non-joiner"},
    {0x200D, "zero-width joiner"},
    {0x200E, "left-to-right mark"},
    {0x200F, "right-to-left mark"},
    {0x2010, "hyphen"},
    {0x2011, "non-breaking hyphen"},
    {0x2012, "figure dash"},
    {0x2013, "en dash"},
    {0x2014, "em dash"},
    {0x2028, "line separator"},
    {0x2029, "paragraph separator"},
    {0x202A, "left-to-right embedding"},
    {0x202B, "right-to-left embedding"},
    {0x202C, "pop directional formatting"},
    {0x202D, "left-to-right override"},
    {0x202E, "right-to-left override"},
    {0x202F, "narrow no-break space"},
    {0x205F, "medium mathematical space"},
    {0x2060, "word joiner"},
    {0x2066, "left-to-right isolate"},
    {0x2067, "right-to-left isolate"},
    {0x2068, "first strong isolate"},
    {0x2069, "pop directional isolate"},
    {0x2212, "minus sign"},
    {0x2217, "asterisk operator"},
    {0x2236, "ratio"},
    {0x3000, "ideographic space"},
    {0xFEFF, "zero-width no-break space, a byte-order mark"},
    {0xFF0A, "fullwidth asterisk"},
    {0xFF0B, "fullwidth plus sign"},
    {0xFF1A, "fullwidth colon"},
};

std::string CodePoint(char32_t u) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(u));
    return buf;
}

}  // namespace

std::string QuoteToken(std::string_view token) {
    constexpr std::size_t kShown = 40;  // characters
    std::string out;
    std::size_t shown = 0, end = 0;
    ForEachShown(token, [&](std::string_view piece, std::size_t next) {
        out.append(piece);
        end = next;
        return ++shown < kShown;
    });
    if (end < token.size()) out += "...";
    return out;
}

std::string QuotePath(std::string_view path) {
    constexpr std::size_t kWhole = 200, kEachEnd = 100;  // characters
    std::vector<std::string> pieces;
    ForEachShown(path, [&](std::string_view piece, std::size_t) {
        pieces.emplace_back(piece);
        return true;
    });
    std::string out;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (pieces.size() > kWhole && k == kEachEnd) {
            out += "…";
            k = pieces.size() - kEachEnd;
        }
        out += pieces[k];
    }
    return out;
}

std::string NameHiddenCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t u = cp437::DecodeUtf8(text, i);
        if (u < 0x80 || u == cp437::kBadUtf8) continue;
        for (const HiddenName& h : kHidden)
            if (h.code == u) return CodePoint(u) + " (" + h.name + ")";
        if (cp437::FromUnicode(u) < 0) return CodePoint(u) + " (no key types it)";
    }
    return {};
}

}  // namespace sr
