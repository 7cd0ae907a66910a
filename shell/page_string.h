// A text of a page's tables: either bytes that are the same in every language (symbols,
// glyphs, circuit codes, figures) or the key of a catalogue text, looked up in the language
// in force when it is drawn, so that one table serves every language.
#pragma once

#include <string_view>

#include "shell/catalogue.h"

namespace sr {

class PageString {
public:
    constexpr PageString() = default;
    constexpr PageString(std::string_view fixed) : fixed_(fixed) {}  // code page 437
    constexpr PageString(const char* fixed) : fixed_(fixed) {}
    constexpr PageString(TextKey key) : key_(key), keyed_(true) {}

    // The text in `language` (code page 437).
    std::string_view In(const Catalogue& language) const {
        return keyed_ ? language[key_] : fixed_;
    }
    constexpr bool empty() const { return !keyed_ && fixed_.empty(); }

private:
    std::string_view fixed_ = {};
    TextKey key_ = {};
    bool keyed_ = false;
};

}  // namespace sr
