#include "platform/sdl/keymap.h"

#include <array>

#include "base/cp437.h"
#include "platform/typed_character.h"

namespace sr::sdlkeys {
namespace {

// Keys that come from the key-down alone, because the desktop sends no text for them:
// the control characters and the keys without a character, by the names a key script gives
// them (the name gives the code and the PC scan code).
struct SpecialKey {
    int scancode;
    int keycode;      // also matched, for desktops that report an arrow on another key
    bool numLockOff;  // keypad arrows count only while NumLock is off
    std::string_view name;
};

constexpr SpecialKey Physical(int scancode, std::string_view name) {
    return {scancode, 0, false, name};
}

constexpr std::array<SpecialKey, 25> kSpecialKeys{{
    Physical(scan::kReturn, "Enter"),
    Physical(scan::kKpEnter, "Enter"),
    Physical(scan::kEscape, "Esc"),
    Physical(scan::kBackspace, "Backspace"),
    Physical(scan::kTab, "Tab"),
    Physical(scan::kF1 + 0, "F1"),
    Physical(scan::kF1 + 1, "F2"),
    Physical(scan::kF1 + 2, "F3"),
    Physical(scan::kF1 + 3, "F4"),
    Physical(scan::kF1 + 4, "F5"),
    Physical(scan::kF1 + 5, "F6"),
    Physical(scan::kF1 + 6, "F7"),
    Physical(scan::kF1 + 7, "F8"),
    Physical(scan::kF1 + 8, "F9"),
    Physical(scan::kF1 + 9, "F10"),
    Physical(scan::kF1 + 10, "F11"),
    Physical(scan::kF1 + 11, "F12"),
    {scan::kUp, keycode::kUp, false, "Up"},
    {scan::kLeft, keycode::kLeft, false, "Left"},
    {scan::kRight, keycode::kRight, false, "Right"},
    {scan::kDown, keycode::kDown, false, "Down"},
    {scan::kKp8, 0, true, "Up"},
    {scan::kKp4, 0, true, "Left"},
    {scan::kKp6, 0, true, "Right"},
    {scan::kKp2, 0, true, "Down"},
}};

const SpecialKey* FindSpecialKey(const KeyEvent& e) {
    for (const SpecialKey& k : kSpecialKeys) {
        bool hit = k.scancode == e.scancode || (k.keycode != 0 && k.keycode == e.keycode);
        if (hit && k.numLockOff && (e.modifiers & kModNumLock)) continue;
        if (hit) return &k;
    }
    return nullptr;
}

bool IsLetter(int keycode) {
    return keycode >= 'a' && keycode <= 'z';
}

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
        const bool svg = e.scancode == scan::kPrintScreen && (e.modifiers & kModShift) != 0;
        if (!e.repeat) used.action = svg ? KeyAction::SvgScreenshot : KeyAction::Screenshot;
        return used;
    }

    if (const SpecialKey* k = FindSpecialKey(e)) {
        used.action = KeyAction::Keys;
        used.keys.push_back(NamedKeyPress(k->name, (e.modifiers & kModShift) != 0, ctrl, leftAlt));
        return used;
    }

    // Ctrl+letter gives 1..26; the desktop sends no text for it. With AltGr (right Alt,
    // often together with Ctrl) the text event carries the character instead.
    if (ctrl && !anyAlt && IsLetter(e.keycode)) {
        used.action = KeyAction::Keys;
        used.keys.push_back(ControlLetterPress(static_cast<char>(e.keycode)));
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
