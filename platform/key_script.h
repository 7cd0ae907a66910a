// The key script: white-space separated tokens that press keys and take screenshots at
// given program times (headless runs, and demos in the window).
//
// A parsed script keeps each token once, with its repetitions as a count, so that its size
// follows the script's text and not the number of presses it makes.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/quote.h"

namespace sr {

inline constexpr double kDefaultScriptGap = 0.5;
// Larger than any real script: a script file or --keys text above this size, or a script
// with more presses in all, is refused before the run.
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;
inline constexpr long kMaxScriptPresses = 1000000;

struct ScriptToken {
    enum class Kind : std::uint8_t { Key, Shot };
    Kind kind = Kind::Key;
    std::uint8_t code = 0, scan = 0;  // Key: as in KeyPress
    std::uint32_t repeat = 1;         // Key: presses
    // Key: the key's name as the trace writes it; Shot: the path. In KeyScript::names.
    std::uint32_t nameAt = 0, nameLength = 0;
    // Shot of one region of the page (shot@REGION:PATH): the region's name, in names too.
    std::uint32_t regionAt = 0, regionLength = 0;
    double gap = kDefaultScriptGap;  // seconds before each press (before the shot)
};

struct KeyScript {
    std::vector<ScriptToken> tokens;
    std::string names;
    // A wait: after the last token: the script lasts that much longer.
    double trailingGap = 0;

    std::string_view Name(const ScriptToken& t) const {
        return std::string_view(names).substr(t.nameAt, t.nameLength);
    }
    std::string_view Region(const ScriptToken& t) const {
        return std::string_view(names).substr(t.regionAt, t.regionLength);
    }
};

// Parses the tokens; on a bad token returns false with one line naming it in *error.
bool ParseKeyScript(std::string_view text, KeyScript& out, std::string* error);
// A script file's text: '#' at the start of a token starts a comment up to the end of the
// line (so "shot:fig#1.png" is a path).
std::string StripScriptComments(std::string_view text);
// Reads a script file: false, with one line in *error naming the file and why (the system's
// reason for a file that cannot be read or a folder), for a file larger than kMaxScriptBytes
// or one that is not UTF-8 text.
bool ReadScriptFile(const std::string& path, std::string& text, std::string* error);
// A script file's text as the parser takes it: a byte-order mark at its start skipped, the
// comments blanked; false (why in *why) when it is no UTF-8 text.
bool ScriptFromFileText(std::string& text, std::string* why);
// One key token ("f", "Enter", "Shift+F1", ...) as a key press; false if it names none.
bool KeyFromToken(std::string_view token, KeyPress& key);

// What of a script was not carried out when the program ended.
struct ScriptLeft {
    std::size_t tokens = 0;  // tokens not (or not wholly) carried out; 0: none
    std::size_t shots = 0;   // screenshots among them
    std::string first;       // the first of them as the script spells it, and how far it got
};

// The script's tokens as events, each when its due time has come: what the headless run and
// the window's --keys both follow.
class KeyFeed {
public:
    explicit KeyFeed(KeyScript script);
    // The next token if it is due at `now`; Kind::None otherwise.
    PlatformEvent Take(double now);
    // Due time of the next token; infinity when all are taken.
    double NextDue() const {
        return next_ < script_.tokens.size() ? due_ + script_.tokens[next_].gap
                                             : std::numeric_limits<double>::infinity();
    }
    bool AllTaken() const { return next_ >= script_.tokens.size(); }
    ScriptLeft Left() const;
    // How the run ends. A script that ends with a token: at the wait point after the one that
    // carried it out (the program has reacted to the last key). A script that ends with a
    // wait: at the first wait point at or after its last due time (that of the last token
    // plus the trailing wait), so that "wait:8" alone runs 8 s.
    bool EndsAfterLastToken() const { return AllTaken() && !(script_.trailingGap > 0); }
    bool PastEnd(double now) const { return now >= EndTime(); }
    // When a script that ends with a wait ends; infinity before its last token is taken and
    // for a script that ends with a token.
    double EndTime() const {
        return AllTaken() && script_.trailingGap > 0 ? due_ + script_.trailingGap
                                                     : std::numeric_limits<double>::infinity();
    }

private:
    KeyScript script_;
    std::size_t next_ = 0;       // token
    std::uint32_t pressed_ = 0;  // presses of it taken
    double due_ = 0;             // due time of the last press or shot taken
};

}  // namespace sr
