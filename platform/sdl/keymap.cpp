#include "platform/sdl/keymap.h"

#include <array>

#include "graphics/text/cp437.h"

namespace sr::sdlkeys {
namespace {

// Keys that come from the key-down alone, because the desktop sends no text for them:
// the control characters and the keys without a character (code 0 and the PC scan code).
struct SpecialKey {
    int scancode;
    int keycode;          // also matched, for desktops that report an arrow on another key
    bool numLockOff;      // keypad arrows count only while NumLock is off
    std::uint8_t code;
    std::uint8_t pcScan;
    std::string_view name;
};

constexpr std::array<SpecialKey, 25> kSpecialKeys{{
    {scan::kReturn, 0, false, 13, 0, "Enter"},
    {scan::kKpEnter, 0, false, 13, 0, "Enter"},
    {scan::kEscape, 0, false, 27, 0, "Esc"},
    {scan::kBackspace, 0, false, 8, 0, "Backspace"},
    {scan::kTab, 0, false, 9, 0, "Tab"},
    {scan::kF1 + 0, 0, false, 0, 0x3B, "F1"},
    {scan::kF1 + 1, 0, false, 0, 0x3C, "F2"},
    {scan::kF1 + 2, 0, false, 0, 0x3D, "F3"},
    {scan::kF1 + 3, 0, false, 0, 0x3E, "F4"},
    {scan::kF1 + 4, 0, false, 0, 0x3F, "F5"},
    {scan::kF1 + 5, 0, false, 0, 0x40, "F6"},
    {scan::kF1 + 6, 0, false, 0, 0x41, "F7"},
    {scan::kF1 + 7, 0, false, 0, 0x42, "F8"},
    {scan::kF1 + 8, 0, false, 0, 0x43, "F9"},
    {scan::kF1 + 9, 0, false, 0, 0x44, "F10"},
    {scan::kF1 + 10, 0, false, 0, 0x57, "F11"},
    {scan::kF1 + 11, 0, false, 0, 0x58, "F12"},
    {scan::kUp, keycode::kUp, false, 0, 0x48, "Up"},
    {scan::kLeft, keycode::kLeft, false, 0, 0x4B, "Left"},
    {scan::kRight, keycode::kRight, false, 0, 0x4D, "Right"},
    {scan::kDown, keycode::kDown, false, 0, 0x50, "Down"},
    {scan::kKp8, 0, true, 0, 0x48, "Up"},
    {scan::kKp4, 0, true, 0, 0x4B, "Left"},
    {scan::kKp6, 0, true, 0, 0x4D, "Right"},
    {scan::kKp2, 0, true, 0, 0x50, "Down"},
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
        used.keys.push_back(KeyPress{k->code, k->pcScan, TokenFor(*k, e.modifiers)});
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
        const int code = (u == 0xFFFFFFFF) ? -1 : cp437::FromUnicode(u);
        // Characters only: control codes never arrive as text, and a character without a
        // code page 437 byte (such as the euro sign) has no key to give. Code page 437 keeps
        // two Latin-1 characters among its low codes (¶ 20, § 21); a typed picture character
        // such as ♪ is not Enter.
        if (code <= 0 || u < 32 || u == 127 || code == 127) continue;
        if (code < 32 && !(u >= 0xA0 && u <= 0xFF)) continue;
        std::string token = code == ' ' ? std::string("Space")
                                        : std::string(utf8.substr(start, i - start));
        result.keys.push_back(KeyPress{static_cast<std::uint8_t>(code), 0, std::move(token)});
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
