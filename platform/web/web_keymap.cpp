#include "platform/web/web_keymap.h"

#include <array>

#include "base/cp437.h"
#include "platform/typed_character.h"

namespace sr::webkeys {
namespace {

// Keys the browser names by a word: the control characters and the keys without a
// character, with the names a key script gives them (the name gives the code and the PC
// scan code). The keypad's arrows (NumLock off) and its Enter carry the same names.
struct NamedKey {
    std::string_view name;   // KeyboardEvent.key
    std::string_view token;  // as a key script names it
};

constexpr std::array<NamedKey, 20> kNamedKeys{{
    {"Enter", "Enter"},
    {"Escape", "Esc"},
    {"Backspace", "Backspace"},
    {"Tab", "Tab"},
    {"F1", "F1"},
    {"F2", "F2"},
    {"F3", "F3"},
    {"F4", "F4"},
    {"F5", "F5"},
    {"F6", "F6"},
    {"F7", "F7"},
    {"F8", "F8"},
    {"F9", "F9"},
    {"F10", "F10"},
    {"F11", "F11"},
    {"F12", "F12"},
    {"ArrowUp", "Up"},
    {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},
    {"ArrowDown", "Down"},
}};

const NamedKey* FindNamedKey(std::string_view key) {
    for (const NamedKey& k : kNamedKeys)
        if (k.name == key) return &k;
    return nullptr;
}

// The one character of a key name, or 0xFFFFFFFF when the name is a word ("Dead",
// "Unidentified", "Shift") or more than one character.
char32_t SingleCharacter(std::string_view key) {
    if (key.empty()) return 0xFFFFFFFF;
    std::size_t i = 0;
    const char32_t u = cp437::DecodeUtf8(key, i);
    return i == key.size() ? u : 0xFFFFFFFF;
}

bool IsAsciiLetter(char32_t u) {
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

}  // namespace

KeyMapResult MapBrowserKey(std::string_view key, std::string_view code, unsigned modifiers,
                           bool repeat) {
    KeyMapResult r;
    // Command-key combinations belong to the browser and the system.
    if (modifiers & kModMeta) return r;
    const bool ctrl = (modifiers & kModCtrl) != 0;
    const bool alt = (modifiers & kModAlt) != 0;
    const char32_t u = SingleCharacter(key);

    // Page keys, as in the desktop window: never reach the program, and do not repeat.
    if (alt && !ctrl && key == "Enter") {
        r.taken = true;
        if (!repeat) r.action = KeyAction::ToggleFullscreen;
        return r;
    }
    // PrintScreen or Alt+G: the PNG; with Shift the SVG (as Shift+PrintScreen in the window),
    // Ctrl+PrintScreen the PNG in print size.
    const bool shift = (modifiers & kModShift) != 0;
    const bool printKey = key == "PrintScreen";
    if (printKey || (alt && !ctrl && (code == "KeyG" || u == 'g' || u == 'G'))) {
        r.taken = true;
        if (repeat) return r;
        if (shift)
            r.action = KeyAction::SvgScreenshot;
        else if (printKey && ctrl)
            r.action = KeyAction::PrintScreenshot;
        else
            r.action = KeyAction::Screenshot;
        return r;
    }

    if (const NamedKey* k = FindNamedKey(key)) {
        r.taken = true;
        r.action = KeyAction::Key;
        r.key = NamedKeyPress(k->token, shift, ctrl, alt);
        return r;
    }

    // Ctrl+letter gives 1..26. Other Ctrl combinations (zoom, tabs) stay the browser's.
    if (ctrl && !alt) {
        if (!IsAsciiLetter(u)) return r;
        r.taken = true;
        r.action = KeyAction::Key;
        r.key = ControlLetterPress(static_cast<char>(u | 0x20));
        return r;
    }

    // An ordinary key, also with Alt, and with AltGr (which most systems report as Ctrl
    // and Alt together): its character.
    KeyPress press;
    if (u == cp437::kBadUtf8 || !KeyFromTypedCharacter(u, key, press)) return r;
    r.taken = true;
    r.action = KeyAction::Key;
    r.key = std::move(press);
    return r;
}

}  // namespace sr::webkeys
