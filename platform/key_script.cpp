#include "platform/key_script.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "graphics/text/cp437.h"
#include "platform/keys.h"

namespace sr {

namespace {

struct NamedKey {
    std::string_view name;
    std::uint8_t code;   // the character; 0 for a key without one
    Key key;             // the key without a character (when code is 0)
    bool modifiable;     // may carry Shift+, Ctrl+ or Alt+
};

constexpr NamedKey Char(std::string_view name, std::uint8_t code) { return {name, code, Key{}, false}; }
constexpr NamedKey Named(std::string_view name, Key key) { return {name, 0, key, true}; }

constexpr NamedKey kNamedKeys[] = {
    Char("Enter", 13),         Char("Esc", 27),           Char("Space", 32),
    Char("Tab", 9),            Char("Backspace", 8),
    Named("F1", Key::F1),      Named("F2", Key::F2),      Named("F3", Key::F3),
    Named("F4", Key::F4),      Named("F5", Key::F5),      Named("F6", Key::F6),
    Named("F7", Key::F7),      Named("F8", Key::F8),      Named("F9", Key::F9),
    Named("F10", Key::F10),    Named("F11", Key::F11),    Named("F12", Key::F12),
    Named("Up", Key::Up),      Named("Left", Key::Left),  Named("Right", Key::Right),
    Named("Down", Key::Down),
};

bool ParseSeconds(std::string_view s, double& v) {
    if (s.empty()) return false;
    const std::string copy(s);
    char* end = nullptr;
    v = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(v) && v >= 0 && v <= 1e6;
}

}  // namespace

bool KeyFromToken(std::string_view token, KeyPress& key) {
    key = KeyPress{};
    key.token = std::string(token);
    std::string_view name = token;
    bool modified = false;
    for (std::string_view prefix : {"Shift+", "Ctrl+", "Alt+"}) {
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
            name.remove_prefix(prefix.size());
            modified = true;
            break;
        }
    }
    for (const auto& k : kNamedKeys) {
        if (k.name == name && (!modified || k.modifiable)) {
            key.code = k.code;
            key.scan = k.code == 0 ? ScanCode(k.key) : 0;
            return true;
        }
    }
    if (modified) return false;
    std::string bytes;
    if (!cp437::FromUtf8(token, bytes) || bytes.size() != 1) return false;
    key.code = static_cast<std::uint8_t>(bytes[0]);
    return true;
}

std::string StripScriptComments(std::string_view text) {
    std::string out;
    bool comment = false;
    for (char c : text) {
        if (c == '\n') comment = false;
        else if (c == '#') comment = true;
        out.push_back(comment ? ' ' : c);
    }
    return out;
}

bool ParseKeyScript(std::string_view text, std::vector<ScriptToken>& out, std::string* error) {
    out.clear();
    double due = 0, gap = kDefaultScriptGap;
    auto bad = [&](std::string_view token, std::string_view why) {
        if (error) *error = "bad key script token '" + std::string(token) + "': " + std::string(why);
        return false;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) break;
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        const std::string_view token = text.substr(i, j - i);
        i = j;
        if (token.size() > 5 && token.substr(0, 5) == "wait:") {
            if (!ParseSeconds(token.substr(5), gap)) return bad(token, "not a number of seconds");
            continue;
        }
        if (token.size() > 5 && token.substr(0, 5) == "shot:") {
            ScriptToken t;
            t.kind = ScriptToken::Kind::Shot;
            t.path = std::string(token.substr(5));
            due += gap;
            gap = kDefaultScriptGap;
            t.due = due;
            out.push_back(std::move(t));
            continue;
        }
        std::string_view keyName = token;
        long repeat = 1;
        if (const auto star = token.rfind('*'); star != std::string_view::npos && star > 0 &&
                                                star + 1 < token.size()) {
            const auto digits = token.substr(star + 1);
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), repeat);
            if (ec != std::errc() || p != digits.data() + digits.size() || repeat < 1 ||
                repeat > 100000)
                return bad(token, "bad repeat count");
            keyName = token.substr(0, star);
        }
        KeyPress key;
        if (!KeyFromToken(keyName, key)) return bad(token, "names no key");
        for (long r = 0; r < repeat; ++r) {
            ScriptToken t;
            t.key = key;
            due += gap;
            t.due = due;
            out.push_back(t);
        }
        gap = kDefaultScriptGap;
    }
    return true;
}

PlatformEvent KeyFeed::Take(double now) {
    PlatformEvent e;
    if (Done() || tokens_[next_].due > now) return e;
    const ScriptToken& t = tokens_[next_++];
    if (t.kind == ScriptToken::Kind::Shot) {
        e.kind = PlatformEvent::Kind::Shot;
        e.path = t.path;
    } else {
        e.kind = PlatformEvent::Kind::Key;
        e.key = t.key;
    }
    return e;
}

}  // namespace sr
