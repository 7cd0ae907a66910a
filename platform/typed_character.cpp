#include "platform/typed_character.h"

#include "base/cp437.h"
#include "platform/key_script.h"

namespace sr {

bool KeyFromTypedCharacter(char32_t u, std::string_view utf8, KeyPress& key) {
    const int code = (u == cp437::kBadUtf8) ? -1 : cp437::FromUnicode(u);
    // Control codes never arrive as characters, and a character without a code page 437 byte
    // (such as the euro sign) has no key to give. Code page 437 keeps two Latin-1 characters
    // among its low codes (¶ 20, § 21); a typed picture character such as ♪ is not Enter.
    if (code <= 0 || u < 32 || u == 127 || code == 127) return false;
    if (code < 32 && !(u >= 0xA0 && u <= 0xFF)) return false;
    key.code = static_cast<std::uint8_t>(code);
    key.scan = 0;
    key.token = code == ' ' ? std::string("Space") : std::string(utf8);
    return true;
}

KeyPress NamedKeyPress(std::string_view name, bool shift, bool ctrl, bool alt) {
    KeyPress key;
    KeyFromToken(name, key);
    if (key.code == 0) {
        std::string modifiers;
        if (shift) modifiers += "Shift+";
        if (ctrl) modifiers += "Ctrl+";
        if (alt) modifiers += "Alt+";
        key.token.insert(0, modifiers);
    }
    return key;
}

KeyPress ControlLetterPress(char lower) {
    return KeyPress{static_cast<std::uint8_t>(lower - 'a' + 1), 0, "Ctrl+" + std::string(1, lower)};
}

}  // namespace sr
