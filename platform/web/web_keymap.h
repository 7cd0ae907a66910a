// Turns the browser's key-down events into the program's key presses.
//
// One pure function with no browser types in its interface: the web backend copies
// KeyboardEvent.key, KeyboardEvent.code and the modifier flags of a document key-down into
// MapBrowserKey and acts on the result. The on-screen keys send the same key-down events, so
// they go through here too. Tested natively, without a browser.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace sr::webkeys {

// Modifier state of a key-down.
enum Modifier : unsigned {
    kModShift = 1u << 0,
    kModCtrl = 1u << 1,
    kModAlt = 1u << 2,
    kModMeta = 1u << 3,
};

// What a key-down means to the page. The screenshots: the picture as PNG, as PNG in print
// size, and as SVG.
enum class KeyAction { None, Key, ToggleFullscreen, Screenshot, PrintScreenshot, SvgScreenshot };

struct KeyMapResult {
    // True when the page uses the key: the browser's own action for it is prevented.
    bool taken = false;
    KeyAction action = KeyAction::None;
    KeyPress key;  // KeyAction::Key
};

// key and code as KeyboardEvent.key and .code give them ("F1", "ArrowUp", "ß", " ";
// "KeyG", "Numpad8"); modifiers as Modifier flags; repeat when the key is held.
KeyMapResult MapBrowserKey(std::string_view key, std::string_view code, unsigned modifiers,
                           bool repeat);

}  // namespace sr::webkeys
