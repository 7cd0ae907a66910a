// The key script: white-space separated tokens that press keys and take screenshots at
// given program times (headless runs, and demos in the window).
#pragma once

#include <limits>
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

// The script's tokens as events, each when its due time has come: what the headless run and
// the window's --keys both follow.
class KeyFeed {
public:
    explicit KeyFeed(std::vector<ScriptToken> tokens) : tokens_(std::move(tokens)) {}
    // The next token if it is due at `now`; Kind::None otherwise.
    PlatformEvent Take(double now);
    // Due time of the next token; infinity when the script is used up.
    double NextDue() const {
        return Done() ? std::numeric_limits<double>::infinity() : tokens_[next_].due;
    }
    bool Done() const { return next_ >= tokens_.size(); }

private:
    std::vector<ScriptToken> tokens_;
    std::size_t next_ = 0;
};

}  // namespace sr
