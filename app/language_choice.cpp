/*
 * Finds the language for a locale name, picks that name from the environment, and lists the
 * offered codes for messages.
 */
#include "app/language_choice.h"

namespace sr {

const Catalogue& LanguageOfLocale(std::string_view locale) {
    // "de_AT.UTF-8", "de-CH", "C.UTF-8": the language is what comes before the first of _ - . @
    const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    // "de_AT.UTF-8" has become "de"; a name such as ".UTF-8" leaves nothing and counts as none.
    if (language.empty() || language == "C" || language == "POSIX") return German();
    auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    std::string code;
    for (char c : language) code.push_back(lower(c));
    if (code == "de") return German();
    const Catalogue* offered = LanguageOf(code);
    // Needs a catalogue with the code "en" to be offered.
    return offered ? *offered : *LanguageOf("en");
}

std::string LocaleOfEnvironment(const std::function<const char*(const char*)>& getenv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value && *value) return value;
    }
    return {};
}

std::string LanguageCodes() {
    std::string codes;
    const auto all = Languages();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The last code is joined with "or": three codes would read "a, b or c".
        if (i > 0) codes += i + 1 == all.size() ? " or " : ", ";
        codes += all[i]->code;
    }
    return codes;
}

}  // namespace sr
