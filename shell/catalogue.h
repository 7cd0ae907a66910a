// The message catalogues: every text the program shows, looked up by its key in the table of
// the language in force. The tables are compiled in from data/lang/*.po by tools/langc; the
// German one is the reference: every other language has exactly its keys.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "text_keys.h"

namespace sr {

struct Catalogue {
    std::string_view code;                              // "de", "en": the .po header's Language
    std::array<std::string_view, kTextKeyCount> texts;  // code page 437, by TextKey

    std::string_view operator[](TextKey key) const { return texts[static_cast<int>(key)]; }
};

// The languages the program offers, German (the reference) first.
std::span<const Catalogue* const> Languages();
const Catalogue& German();
// The language of a code ("de", "en"), or nullptr.
const Catalogue* LanguageOf(std::string_view code);
// The language after `current` in Languages(); after the last, the first again.
const Catalogue& NextLanguage(const Catalogue& current);

}  // namespace sr
