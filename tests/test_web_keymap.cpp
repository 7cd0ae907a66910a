// The browser key map: KeyboardEvent key and code names to the program's keys. The on-screen
// keys send the same events, so what holds here holds for them.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/web_keymap.h"

namespace sr::webkeys {
namespace {

// Checks MapBrowserKey by table, in two halves. The first runs one parameterised test per row and
// compares whether the event is taken, the action and, for a program key, its code, scan and
// token. The second walks the events that belong to the page itself and maps each one twice, as a
// fresh press and as a held one. The calls pass plain strings and modifier bits, so no browser is
// needed.
constexpr unsigned kNone = 0;
constexpr unsigned kShift = kModShift;
constexpr unsigned kCtrl = kModCtrl;
constexpr unsigned kAlt = kModAlt;
constexpr unsigned kMeta = kModMeta;

// One keyboard event and the result it must give. The fields are filled by position, so a new
// field or another order means changing every row below.
struct Case {
    const char* what;
    const char* key;
    const char* code;
    // Bits joined with |: AltGr arrives as kCtrl | kAlt, and its @ row expects the plain
    // character, not a control code.
    unsigned modifiers;
    bool repeat;
    // False leaves the event to the browser. It is checked apart from the action, because a held
    // page key is taken and still gives None.
    bool taken;
    KeyAction action;
    // The character or control code, 0 for function and arrow keys. Ctrl with a letter gives the
    // letter's place in the alphabet: j is the tenth, so 10, and Ctrl+Shift+A gives 1.
    int keyCode;  // expected key when action == Key
    // Set where keyCode is 0, and 0 where a character is given. Modifiers leave it alone: F1 and
    // Shift+F1 both expect 0x3B, and the token alone tells them apart.
    int scan;
    // The key's name with its modifiers, in UTF-8 even where keyCode is a code page 437 byte: ü is
    // 0x81 there but stays "ü" here.
    const char* token;
};

class BrowserKeyMapping : public ::testing::TestWithParam<Case> {};

// GoogleTest numbers the rows by position, so each check prints c.what to name the row that
// failed.
TEST_P(BrowserKeyMapping, GivesTheKeyOrPageAction) {
    const Case& c = GetParam();
    const KeyMapResult r = MapBrowserKey(c.key, c.code, c.modifiers, c.repeat);
    EXPECT_EQ(r.taken, c.taken) << c.what;
    EXPECT_EQ(r.action, c.action) << c.what;
    // Rows without a program key stop here, so their 0, 0 and "" are fillers and not expectations.
    if (c.action != KeyAction::Key) return;
    EXPECT_EQ(r.key.code, c.keyCode) << c.what;
    EXPECT_EQ(r.key.scan, c.scan) << c.what;
    EXPECT_EQ(r.key.token, c.token) << c.what;
}

// One-letter names keep each row of the table short.
constexpr KeyAction K = KeyAction::Key;
constexpr KeyAction N = KeyAction::None;

INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeyMapping,
    ::testing::Values(
        // The function keys with their PC scan codes, also those the pages leave untrapped.
        Case{"F1", "F1", "F1", kNone, false, true, K, 0, 0x3B, "F1"},
        Case{"F3", "F3", "F3", kNone, false, true, K, 0, 0x3D, "F3"},
        Case{"F5 (the browser would reload)", "F5", "F5", kNone, false, true, K, 0, 0x3F, "F5"},
        Case{"F6", "F6", "F6", kNone, false, true, K, 0, 0x40, "F6"},
        Case{"F9", "F9", "F9", kNone, false, true, K, 0, 0x43, "F9"},
        Case{"F10", "F10", "F10", kNone, false, true, K, 0, 0x44, "F10"},
        Case{"F11", "F11", "F11", kNone, false, true, K, 0, 0x57, "F11"},
        Case{"F12", "F12", "F12", kNone, false, true, K, 0, 0x58, "F12"},
        Case{"Shift+F1 is the F1 key", "F1", "F1", kShift, false, true, K, 0, 0x3B, "Shift+F1"},
        Case{"Ctrl+Right", "ArrowRight", "ArrowRight", kCtrl, false, true, K, 0, 0x4D,
             "Ctrl+Right"},
        // Arrows, also from the keypad with NumLock off, and held.
        Case{"up", "ArrowUp", "ArrowUp", kNone, false, true, K, 0, 0x48, "Up"},
        Case{"left", "ArrowLeft", "ArrowLeft", kNone, false, true, K, 0, 0x4B, "Left"},
        Case{"right held", "ArrowRight", "ArrowRight", kNone, true, true, K, 0, 0x4D, "Right"},
        Case{"down on the keypad", "ArrowDown", "Numpad2", kNone, false, true, K, 0, 0x50, "Down"},
        Case{"keypad 2 with NumLock on is a digit", "2", "Numpad2", kNone, false, true, K, '2', 0,
             "2"},
        // Control characters.
        Case{"Enter", "Enter", "Enter", kNone, false, true, K, 13, 0, "Enter"},
        Case{"keypad Enter", "Enter", "NumpadEnter", kNone, false, true, K, 13, 0, "Enter"},
        Case{"Esc", "Escape", "Escape", kNone, false, true, K, 27, 0, "Esc"},
        Case{"Backspace", "Backspace", "Backspace", kNone, false, true, K, 8, 0, "Backspace"},
        Case{"Tab (would move the focus)", "Tab", "Tab", kNone, false, true, K, 9, 0, "Tab"},
        Case{"Ctrl+j", "j", "KeyJ", kCtrl, false, true, K, 10, 0, "Ctrl+j"},
        Case{"Ctrl+Shift+A", "A", "KeyA", kCtrl | kShift, false, true, K, 1, 0, "Ctrl+a"},
        // Characters as code page 437.
        Case{"digit", "4", "Digit4", kNone, false, true, K, '4', 0, "4"},
        Case{"letter", "f", "KeyF", kNone, false, true, K, 'f', 0, "f"},
        Case{"capital", "J", "KeyJ", kShift, false, true, K, 'J', 0, "J"},
        Case{"space", " ", "Space", kNone, false, true, K, 32, 0, "Space"},
        Case{"sharp s", "ß", "Minus", kNone, false, true, K, 0xE1, 0, "ß"},
        Case{"umlaut", "ü", "BracketLeft", kNone, false, true, K, 0x81, 0, "ü"},
        Case{"AltGr character", "@", "KeyQ", kCtrl | kAlt, false, true, K, '@', 0, "@"},
        Case{"Alt+letter is the letter", "x", "KeyX", kAlt, false, true, K, 'x', 0, "x"},
        // What the program has no key for stays the browser's.
        Case{"euro sign", "€", "KeyE", kCtrl | kAlt, false, false, N, 0, 0, ""},
        Case{"dead key", "Dead", "Equal", kNone, false, false, N, 0, 0, ""},
        Case{"modifier alone", "Shift", "ShiftLeft", kShift, false, false, N, 0, 0, ""},
        Case{"soft keyboard without a key name", "Unidentified", "", kNone, false, false, N, 0, 0,
             ""},
        Case{"Ctrl+plus (zoom)", "+", "BracketRight", kCtrl, false, false, N, 0, 0, ""},
        Case{"Ctrl+digit (tab switch)", "1", "Digit1", kCtrl, false, false, N, 0, 0, ""},
        Case{"Cmd+letter", "w", "KeyW", kMeta, false, false, N, 0, 0, ""},
        Case{"Cmd+F5", "F5", "F5", kMeta, false, false, N, 0, 0, ""}));

TEST(BrowserPageKeys, ScreenshotAndFullScreenNeverReachTheProgramAndDoNotRepeat) {
    struct PageKey {
        const char* what;
        const char* key;
        const char* code;
        unsigned modifiers;
        KeyAction action;
    };
    // With Alt the physical key decides, so © on KeyG is still a screenshot. In the table above
    // the key name decides instead: Numpad2 is Down or the digit 2.
    const PageKey keys[] = {
        {"Alt+G", "g", "KeyG", kAlt, KeyAction::Screenshot},
        {"Alt+G on a layout whose G key gives another letter", "©", "KeyG", kAlt,
         KeyAction::Screenshot},
        {"PrintScreen", "PrintScreen", "PrintScreen", kNone, KeyAction::Screenshot},
        {"Shift+PrintScreen (the SVG)", "PrintScreen", "PrintScreen", kShift,
         KeyAction::SvgScreenshot},
        {"Alt+Shift+G (the SVG)", "G", "KeyG", kAlt | kShift, KeyAction::SvgScreenshot},
        {"Ctrl+PrintScreen (print size)", "PrintScreen", "PrintScreen", kCtrl,
         KeyAction::PrintScreenshot},
        {"Alt+Enter", "Enter", "Enter", kAlt, KeyAction::ToggleFullscreen},
    };
    for (const PageKey& k : keys) {
        const KeyMapResult first = MapBrowserKey(k.key, k.code, k.modifiers, false);
        EXPECT_TRUE(first.taken) << k.what;
        EXPECT_EQ(first.action, k.action) << k.what;
        // The same event as a repeat stays taken, so the browser does not act on it, but gives no
        // action: otherwise holding Alt+Enter would keep switching full screen on and off.
        const KeyMapResult held = MapBrowserKey(k.key, k.code, k.modifiers, true);
        EXPECT_TRUE(held.taken) << k.what << " held";
        EXPECT_EQ(held.action, KeyAction::None) << k.what << " held";
    }
    // AltGr+G (Ctrl and Alt) is a character key, not the screenshot.
    EXPECT_NE(MapBrowserKey("g", "KeyG", kCtrl | kAlt, false).action, KeyAction::Screenshot);
}

}  // namespace
}  // namespace sr::webkeys
