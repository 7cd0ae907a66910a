// Texts from outside (tokens of a key script, paths) as a one-line message quotes them.
#pragma once

#include <string>
#include <string_view>

namespace sr {

// A token: at most about 40 characters, control bytes and bytes that are no UTF-8 written as
// \xNN, characters that show as nothing or a blank or turn the line around (U+200B, U+202E)
// as \uNNNN.
std::string QuoteToken(std::string_view token);
// A path, whole, escaped as a token is; past about 200
// characters only its middle gives way to "…", so that both the folder it starts in and the
// file's own name still show.
std::string QuotePath(std::string_view path);
// The first character of `text` that a reader cannot see or takes for another (a no-break
// space, a zero-width space, a typographic dash), or one that no key types, named by its code
// point: "U+00A0 (no-break space)". Empty when there is none.
std::string NameHiddenCharacter(std::string_view text);

}  // namespace sr
