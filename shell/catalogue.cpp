/*
 * Picks catalogues out of the list from Languages(), which must not be empty.
 */
#include "shell/catalogue.h"

namespace sr {

const Catalogue& German() {
    return *Languages().front();
}

const Catalogue* LanguageOf(std::string_view code) {
    for (const Catalogue* c : Languages())
        if (c->code == code) return c;
    return nullptr;
}

const Catalogue& NextLanguage(const Catalogue& current) {
    const auto all = Languages();
    // Matched by address, so a copy falls through to the first; with two languages, index 1 wraps
    // to (1 + 1) % 2 = 0.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == &current) return *all[(i + 1) % all.size()];
    return *all.front();
}

}  // namespace sr
