// Which language the program speaks: --lang wins; otherwise the window follows the user's
// locale, and a headless run speaks German, so that a script gives the same figures on every
// machine.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shell/catalogue.h"

namespace sr {

// The language of a locale name (LC_ALL, LC_MESSAGES, LANG, a browser's language tag):
// German for de*, English for any other, German for C, POSIX or none.
const Catalogue& LanguageOfLocale(std::string_view locale);

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, as `getenv` gives
// them; empty when none is.
std::string LocaleOfEnvironment(const std::function<const char*(const char*)>& getenv);

// The codes --lang accepts, as "de or en".
std::string LanguageCodes();

}  // namespace sr
