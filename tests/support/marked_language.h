// Test support: the marked test language, German with a '~' before every text of the
// catalogue, made from the reference catalogue in the test build. A text drawn without the
// mark did not come from the catalogue.
#pragma once

#include <span>

#include "shell/catalogue.h"

namespace sr {
std::span<const Catalogue* const> MarkedLanguages();  // written by tools/langc
}  // namespace sr

namespace sr::test {
inline const Catalogue* MarkedLanguage() {
    return MarkedLanguages().front();
}
}  // namespace sr::test
