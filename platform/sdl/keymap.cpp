#include "platform/sdl/keymap.h"

#include <array>

#include "graphics/text/cp437.h"
#include "platform/keys.h"
#include "platform/typed_character.h"

namespace sr::sdlkeys {
namespace {

// Keys that come from the key-down alone, because the desktop sends no text for them:
// the control characters and the keys without a character (code 0 and the PC scan code).
struct SpecialKey {
    int scancode;
    int keycode;          // also matched, for desktops that report an arrow on another key
    bool numLockOff;      // keypad arrows count only while NumLock is off
    std::uint8_t code;    // the control character; 0 for a key without a character
    Key key;              // the key without a character (when code is 0)
    std::string_view name;
};

constexpr SpecialKey Control(int scancode, std::uint8_t code, std::string_view name) {
    return {scancode, 0, false, code, Key{}, name};
}
constexpr SpecialKey Named(int scancode, int keycode, bool numLockOff, Key key,
                           std::string_view name) {
    return {scancode, keycode, numLockOff, 0, key, name};
}

constexpr std::array<SpecialKey, 25> kSpecialKeys{{
    Control(scan::kReturn, 13, "Enter"),
    Control(scan::kKpEnter, 13, "Enter"),
    Control(scan::kEscape, 27, "Esc"),
    Control(scan::kBackspace, 8, "Backspace"),
    Control(scan::kTab, 9, "Tab"),
    Named(scan::kF1 + 0, 0, false, Key::F1, "F1"),
    Named(scan::kF1 + 1, 0, false, Key::F2, "F2"),
    Named(scan::kF1 + 2, 0, false, Key::F3, "F3"),
    Named(scan::kF1 + 3, 0, false, Key::F4, "F4"),
    Named(scan::kF1 + 4, 0, false, Key::F5, "F5"),
    Named(scan::kF1 + 5, 0, false, Key::F6, "F6"),
    Named(scan::kF1 + 6, 0, false, Key::F7, "F7"),
    Named(scan::kF1 + 7, 0, false, Key::F8, "F8"),
    Named(scan::kF1 + 8, 0, false, Key::F9, "F9"),
    Named(scan::kF1 + 9, 0, false, Key::F10, "F10"),
    Named(scan::kF1 + 10, 0, false, Key::F11, "F11"),
    Named(scan::kF1 + 11, 0, false, Key::F12, "F12"),
    Named(scan::kUp, keycode::kUp, false, Key::Up, "Up"),
    Named(scan::kLeft, keycode::kLeft, false, Key::Left, "Left"),
    Named(scan::kRight, keycode::kRight, false, Key::Right, "Right"),
    Named(scan::kDown, keycode::kDown, false, Key::Down, "Down"),
    Named(scan::kKp8, 0, true, Key::Up, "Up"),
    Named(scan::kKp4, 0, true, Key::Left, "Left"),
    Named(scan::kKp6, 0, true, Key::Right, "Right"),
    Named(scan::kKp2, 0, true, Key::Down, "Down"),
}};

const SpecialKey* FindSpecialKey(const KeyEvent& e) {
    for (const SpecialKey& k : kSpecialKeys) {
        bool hit = k.scancode == e.scancode || (k.keycode != 0 && k.keycode == e.keycode);
        if (hit && k.numLockOff && (e.modifiers & kModNumLock)) continue;
        if (hit) return &k;
    }
    return nullptr;
}

// How a key script would name the key, for the trace: "Enter", "Shift+F1", "ß".
std::string TokenFor(const SpecialKey& k, unsigned modifiers) {
    std::string token;
    if (k.code == 0) {
        if (modifiers & kModShift) token += "Shift+";
        if (modifiers & kModCtrl) token += "Ctrl+";
        if (modifiers & kModLeftAlt) token += "Alt+";
    }
    token += k.name;
    return token;
}

bool IsLetter(int keycode) { return keycode >= 'a' && keycode <= 'z'; }

KeyMapResult MapKeyDown(const KeyEvent& e) {
    // Every key-down that is used here swallows the text event right behind it.
    KeyMapResult used{KeyMapState{true}, KeyAction::None, {}};
    const bool leftAlt = (e.modifiers & kModLeftAlt) != 0;
    const bool anyAlt = (e.modifiers & (kModLeftAlt | kModRightAlt)) != 0;
    const bool ctrl = (e.modifiers & kModCtrl) != 0;

    // Window keys: never reach the program's keyboard, and do not repeat.
    const bool enter = e.scancode == scan::kReturn || e.scancode == scan::kKpEnter;
    if (leftAlt && enter) {
        if (!e.repeat) used.action = KeyAction::ToggleFullscreen;
        return used;
    }
    if (e.scancode == scan::kPrintScreen || (leftAlt && e.keycode == 'g')) {
        if (!e.repeat) used.action = KeyAction::Screenshot;
        return used;
    }

    if (const SpecialKey* k = FindSpecialKey(e)) {
        used.action = KeyAction::Keys;
        const std::uint8_t pcScan = k->code == 0 ? ScanCode(k->key) : 0;
        used.keys.push_back(KeyPress{k->code, pcScan, TokenFor(*k, e.modifiers)});
        return used;
    }

    // Ctrl+letter gives 1..26; the desktop sends no text for it. With AltGr (right Alt,
    // often together with Ctrl) the text event carries the character instead.
    if (ctrl && !anyAlt && IsLetter(e.keycode)) {
        auto code = static_cast<std::uint8_t>(e.keycode - 'a' + 1);
        used.action = KeyAction::Keys;
        used.keys.push_back(KeyPress{code, 0, "Ctrl+" + std::string(1, char(e.keycode))});
        return used;
    }

    // An ordinary key: its character comes with the text event.
    return KeyMapResult{};
}

KeyMapResult MapText(std::string_view utf8) {
    KeyMapResult result;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        const char32_t u = cp437::DecodeUtf8(utf8, i);
        KeyPress key;
        if (KeyFromTypedCharacter(u, utf8.substr(start, i - start), key))
            result.keys.push_back(std::move(key));
    }
    if (!result.keys.empty()) result.action = KeyAction::Keys;
    return result;
}

}  // namespace

KeyMapResult MapKeyEvent(const KeyMapState& state, const KeyEvent& event) {
    switch (event.kind) {
        case KeyEvent::Kind::KeyDown:
            return MapKeyDown(event);
        case KeyEvent::Kind::Text:
            if (state.dropNextText) return KeyMapResult{};
            return MapText(event.text);
        case KeyEvent::Kind::Other:
            break;
    }
    return KeyMapResult{};
}

}  // namespace sr::sdlkeys
