/*
 * Turns the text of a key script into tokens and plays them back as timed key and screenshot
 * events. Text from a file is first checked and stripped of comments by ReadScriptFile and
 * ScriptFromFileText; ParseKeyScript takes text as it is, so a '#' there is an ordinary character.
 * The tokens hold offsets into one shared string of names, and so have meaning only together with
 * their KeyScript. KeyFeed owns the parsed script: Take gives out at most one event a call and
 * moves the position on, and Left describes what remains from that same position.
 */
#include "platform/key_script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>

#include "base/cp437.h"
#include "platform/keys.h"

namespace sr {

namespace {

struct NamedKey {
    std::string_view name;
    std::uint8_t code;  // the character; 0 for a key without one
    Key key;            // the key without a character (when code is 0)
    bool modifiable;    // may carry Shift+, Ctrl+ or Alt+
};

// Character keys take no modifier: "Shift+Enter" matches no entry and KeyFromToken refuses it.
constexpr NamedKey Char(std::string_view name, std::uint8_t code) {
    return {name, code, Key{}, false};
}
constexpr NamedKey Named(std::string_view name, Key key) {
    return {name, 0, key, true};
}

// Names match exactly, case included. "Space" needs its name because a blank separates tokens and
// can't be one itself.
constexpr NamedKey kNamedKeys[] = {
    Char("Enter", 13),        Char("Esc", 27),
    Char("Space", 32),        Char("Tab", 9),
    Char("Backspace", 8),     Named("F1", Key::F1),
    Named("F2", Key::F2),     Named("F3", Key::F3),
    Named("F4", Key::F4),     Named("F5", Key::F5),
    Named("F6", Key::F6),     Named("F7", Key::F7),
    Named("F8", Key::F8),     Named("F9", Key::F9),
    Named("F10", Key::F10),   Named("F11", Key::F11),
    Named("F12", Key::F12),   Named("Up", Key::Up),
    Named("Left", Key::Left), Named("Right", Key::Right),
    Named("Down", Key::Down),
};

// Seconds as a plain decimal number: digits with at most one point ("2", "0.25", ".5").
bool ParseSeconds(std::string_view s, double& v) {
    // The characters are checked by hand because strtod would also take signs, exponents,
    // hexadecimal and "inf".
    if (s.empty() || s.size() > 20) return false;
    bool point = false, digit = false;
    for (char c : s) {
        if (c == '.' && !point)
            point = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            return false;
    }
    // A lone "." passes the loop but holds no digit.
    if (!digit) return false;
    // strtod needs a terminating null, which a string_view doesn't promise.
    const std::string copy(s);
    v = std::strtod(copy.c_str(), nullptr);
    return std::isfinite(v) && v <= 1e6;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool IsBlank(char c) {
    // isspace is undefined for negative values, and bytes of UTF-8 above 127 are negative where
    // char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

// Takes off at most one modifier, then looks for a named key, then for a single character.
// "Shift+F1" gets the same scan code as "F1"; only key.token still tells them apart. On failure
// key holds the token but no code.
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
    // A modifier goes only with the modifiable names, so "Ctrl+c" is refused here rather than read
    // as characters.
    if (modified) return false;
    std::string bytes;
    // The length is tested after conversion, so a character of several UTF-8 bytes still counts as
    // one key.
    if (!cp437::FromUtf8(token, bytes) || bytes.size() != 1) return false;
    key.code = static_cast<std::uint8_t>(bytes[0]);
    return true;
}

std::string StripScriptComments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool comment = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n')
            comment = false;
        else if (c == '#' && (i == 0 || IsBlank(text[i - 1])))
            comment = true;
        out.push_back(comment ? ' ' : c);
    }
    return out;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "key script file '" + QuotePath(path) + "' " + why;
        return false;
    };
    auto failSystem = [&](int err) {
        return fail(std::string("cannot be read: ") + std::strerror(err));
    };
    std::error_code ec;
    // On some systems fopen opens a directory for reading and only the read fails, so it is
    // refused beforehand. A missing path gives false here and is reported by fopen.
    if (std::filesystem::is_directory(path, ec)) return failSystem(EISDIR);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return failSystem(errno);
    // One byte more than allowed tells a file that is too large, without reading all of it
    // (a device such as /dev/zero never ends).
    text.assign(kMaxScriptBytes + 1, '\0');
    const std::size_t got = std::fread(text.data(), 1, text.size(), in);
    // Taken before fclose, which may change errno.
    const int readError = std::ferror(in) ? errno : 0;
    std::fclose(in);
    if (readError) return failSystem(readError);
    text.resize(got);
    if (text.size() > kMaxScriptBytes)
        return fail("is larger than " + std::to_string(kMaxScriptBytes) + " bytes");
    std::string why;
    if (!ScriptFromFileText(text, &why)) return fail(why);
    return true;
}

bool ScriptFromFileText(std::string& text, std::string* why) {
    // Editors that save UTF-8 with a byte-order mark write it at the start: it is no token.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (StartsWith(text, kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    // The loop has no step of its own: DecodeUtf8 moves i past the character it reads. A null byte
    // is valid UTF-8 and needs its own test.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\0' || cp437::DecodeUtf8(text, i) == cp437::kBadUtf8) {
            if (why) *why = "is not a text file (UTF-8)";
            return false;
        }
    }
    text = StripScriptComments(text);
    return true;
}

bool ParseKeyScript(std::string_view text, KeyScript& out, std::string* error) {
    out = KeyScript{};
    auto bad = [&](std::string_view token, std::string_view why) {
        if (error) {
            *error = "bad key script token '" + QuoteToken(token) + "': " + std::string(why);
            // What the eye does not see in the token is named.
            const std::string hidden = NameHiddenCharacter(token);
            if (!hidden.empty()) *error += "; it holds " + hidden;
        }
        return false;
    };
    if (text.size() > kMaxScriptBytes) {
        if (error) *error = "key script larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return false;
    }
    double gap = kDefaultScriptGap;
    bool waited = false;  // a wait: since the last token
    long presses = 0;
    // Each token uses up the gap set before it, so a wait holds for one token only. Two waits in a
    // row don't add up: "wait:1 wait:2 f" gives f a gap of 2 s, not 3.
    auto add = [&](ScriptToken t, std::string_view name) {
        t.gap = gap;
        t.nameAt = static_cast<std::uint32_t>(out.names.size());
        t.nameLength = static_cast<std::uint32_t>(name.size());
        out.names.append(name);
        out.tokens.push_back(t);
        gap = kDefaultScriptGap;
        waited = false;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i >= text.size()) break;
        std::size_t j = i;
        while (j < text.size() && !IsBlank(text[j])) ++j;
        const std::string_view token = text.substr(i, j - i);
        i = j;
        if (StartsWith(token, "wait:")) {
            if (token.size() == 5) return bad(token, "names no number of seconds");
            if (!ParseSeconds(token.substr(5), gap))
                return bad(token, "not a number of seconds (plain decimal, at most 1000000)");
            waited = true;
            continue;
        }
        // The trace names a shot's file verbatim, as UTF-8: bytes that are none (an overlong
        // "/" among them) are refused here, as a key token holding them names no key.
        if ((StartsWith(token, "shot:") || StartsWith(token, "shot@")) && !cp437::IsUtf8(token))
            return bad(token, "holds bytes that are no UTF-8");
        if (StartsWith(token, "shot:")) {
            if (token.size() == 5) return bad(token, "names no file for the screenshot");
            ScriptToken t;
            t.kind = ScriptToken::Kind::Shot;
            add(t, token.substr(5));
            continue;
        }
        if (StartsWith(token, "shot@")) {
            // shot@REGION:PATH, the region named in lower-case letters and '-'.
            const std::size_t colon = token.find(':');
            const std::string_view region = token.substr(
                5, colon == std::string_view::npos ? std::string_view::npos : colon - 5);
            if (region.empty() ||
                region.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") != std::string_view::npos)
                return bad(token, "names no region (shot@REGION:PATH, e.g. shot@upper:fig.png)");
            if (colon == std::string_view::npos || colon + 1 == token.size())
                return bad(token, "names no file for the screenshot");
            ScriptToken t;
            t.kind = ScriptToken::Kind::Shot;
            // The region must be appended before add runs, since add takes the current end of
            // names as the start of the path.
            t.regionAt = static_cast<std::uint32_t>(out.names.size());
            t.regionLength = static_cast<std::uint32_t>(region.size());
            out.names.append(region);
            add(t, token.substr(colon + 1));
            continue;
        }
        std::string_view keyName = token;
        long repeat = 1;
        // Only a '*' with something on both sides starts a count: "*" is the key itself, and "**3"
        // presses it three times.
        if (const auto star = token.rfind('*');
            star != std::string_view::npos && star > 0 && star + 1 < token.size()) {
            const auto digits = token.substr(star + 1);
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), repeat);
            // from_chars leaves repeat at 1 on overflow, which would pass as a single press; a
            // value over the limit makes the check below refuse the token.
            if (ec == std::errc::result_out_of_range)
                repeat = kMaxScriptPresses + 1;
            else if (ec != std::errc() || p != digits.data() + digits.size() || repeat < 1)
                return bad(token, "bad repeat count");
            keyName = token.substr(0, star);
        }
        KeyPress key;
        if (!KeyFromToken(keyName, key)) return bad(token, "names no key");
        // The capped addend keeps a huge count from overflowing the sum.
        presses += std::min(repeat, kMaxScriptPresses + 1);
        if (presses > kMaxScriptPresses)
            return bad(token, "more than " + std::to_string(kMaxScriptPresses) +
                                  " key presses in the script");
        ScriptToken t;
        t.code = key.code;
        t.scan = key.scan;
        t.repeat = static_cast<std::uint32_t>(repeat);
        // The name is stored without its count, so the events of "f*3" each carry "f".
        add(t, keyName);
    }
    // A wait at the end has no token to carry it, so it is handed over separately.
    if (waited) out.trailingGap = gap;
    return true;
}

KeyFeed::KeyFeed(KeyScript script) : script_(std::move(script)) {}

PlatformEvent KeyFeed::Take(double now) {
    PlatformEvent e;
    // The index next_ isn't checked below, so NextDue must lie beyond `now` once all tokens are
    // taken.
    if (!(NextDue() <= now)) return e;
    const ScriptToken& t = script_.tokens[next_];
    // Counted from the schedule and not from `now`, so a late call doesn't shift later events. A
    // repeated key adds its gap at each press: "wait:2 f*3" moves due_ on by 6 s.
    due_ += t.gap;
    if (t.kind == ScriptToken::Kind::Shot) {
        e.kind = PlatformEvent::Kind::Shot;
        e.path = std::string(script_.Name(t));
        e.region = std::string(script_.Region(t));
    } else {
        e.kind = PlatformEvent::Kind::Key;
        e.key.code = t.code;
        e.key.scan = t.scan;
        e.key.token = std::string(script_.Name(t));
    }
    // A shot is done after one event; a key stays current until pressed_ reaches its count. For
    // "f*3" pressed_ goes 1, 2, and the third press moves on to the next token.
    if (t.kind == ScriptToken::Kind::Shot || ++pressed_ >= t.repeat) {
        ++next_;
        pressed_ = 0;
    }
    return e;
}

}  // namespace sr

namespace sr {

ScriptLeft KeyFeed::Left() const {
    ScriptLeft left;
    if (AllTaken()) return left;
    // A key with presses still to come is part of the rest, as next_ moves only after its last
    // press.
    const auto rest = std::span(script_.tokens).subspan(next_);
    left.tokens = rest.size();
    left.shots =
        static_cast<std::size_t>(std::count_if(rest.begin(), rest.end(), [](const ScriptToken& t) {
            return t.kind == ScriptToken::Kind::Shot;
        }));
    const ScriptToken& t = rest.front();
    if (t.kind == ScriptToken::Kind::Shot) {
        left.first = "'shot:" + QuotePath(script_.Name(t)) + "'";
    } else {
        std::string spelt(script_.Name(t));
        // Puts back the count that parsing cut off; "f*1" comes out as "f".
        if (t.repeat > 1) spelt += "*" + std::to_string(t.repeat);
        left.first = "'" + QuoteToken(spelt) + "'";
    }
    // Stopped after one press of "f*3", this reads "'f*3' after 1 of its 3 presses".
    if (pressed_ > 0)
        left.first += " after " + std::to_string(pressed_) + " of its " + std::to_string(t.repeat) +
                      " presses";
    return left;
}

}  // namespace sr
