// The key script: white-space separated tokens that press keys and take screenshots at
// given program times (headless runs, and demos in the window).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace sr {

struct ScriptToken {
    enum class Kind { Key, Shot } kind = Kind::Key;
    double due = 0;      // program time in seconds
    KeyPress key;        // Kind::Key
    std::string path;    // Kind::Shot
};

inline constexpr double kDefaultScriptGap = 0.5;

// Parses the tokens; on a bad token returns false with one line naming it in *error.
bool ParseKeyScript(std::string_view text, std::vector<ScriptToken>& out, std::string* error);
// A script file: like ParseKeyScript, '#' starts a comment up to the end of the line.
std::string StripScriptComments(std::string_view text);
// One key token ("f", "Enter", "Shift+F1", ...) as a key press; false if it names none.
bool KeyFromToken(std::string_view token, KeyPress& key);

}  // namespace sr
