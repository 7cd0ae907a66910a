// The desktop key map: SDL key-down and text events (as plain numbers) to the program's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/keymap.h"
#include "tests/support/test_names.h"

namespace sr::sdlkeys {
namespace {

constexpr unsigned kNone = 0;
constexpr unsigned kShift = kModShift;
constexpr unsigned kCtrl = kModCtrl;
constexpr unsigned kAlt = kModLeftAlt;
constexpr unsigned kAltGr = kModRightAlt;
constexpr unsigned kNum = kModNumLock;

KeyEvent Down(int keycode, int scancode, unsigned mods = kNone, bool repeat = false) {
    KeyEvent e;
    e.kind = KeyEvent::Kind::KeyDown;
    e.keycode = keycode;
    e.scancode = scancode;
    e.modifiers = mods;
    e.repeat = repeat;
    return e;
}

KeyEvent Text(std::string_view utf8) {
    KeyEvent e;
    e.kind = KeyEvent::Kind::Text;
    e.text = utf8;
    return e;
}

KeyEvent Up() {
    return KeyEvent{};
}

// SDL key code of a key without a character.
constexpr int Sym(int scancode) {
    return scancode | keycode::kScanMask;
}

// ---------------------------------------------------------------- single key-downs

struct DownCase {
    const char* what;
    KeyEvent event;
    KeyAction action;
    int code;  // expected key when action == Keys
    int scan;
};

class KeyDownMapping : public ::testing::TestWithParam<DownCase> {};

TEST_P(KeyDownMapping, GivesTheKeyOrWindowAction) {
    const DownCase& c = GetParam();
    KeyMapResult r = MapKeyEvent(KeyMapState{}, c.event);
    EXPECT_EQ(r.action, c.action) << c.what;
    if (c.action == KeyAction::Keys) {
        ASSERT_EQ(r.keys.size(), 1u) << c.what;
        EXPECT_EQ(r.keys[0].code, c.code) << c.what;
        EXPECT_EQ(r.keys[0].scan, c.scan) << c.what;
    } else {
        EXPECT_TRUE(r.keys.empty()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyDownMapping,
    ::testing::Values(
        // Ordinary keys give nothing on key-down: their character comes as text.
        DownCase{"a", Down('a', scan::kA), KeyAction::None, 0, 0},
        DownCase{"Shift+a", Down('a', scan::kA, kShift), KeyAction::None, 0, 0},
        DownCase{"Space", Down(' ', scan::kSpace), KeyAction::None, 0, 0},
        // The numeric pad's + and − too (the machine's E keys): their text follows.
        DownCase{"keypad plus", Down(Sym(scan::kKpPlus), scan::kKpPlus), KeyAction::None, 0, 0},
        DownCase{"keypad minus", Down(Sym(scan::kKpMinus), scan::kKpMinus), KeyAction::None, 0, 0},
        // Control characters.
        DownCase{"Enter", Down('\r', scan::kReturn), KeyAction::Keys, 13, 0},
        DownCase{"keypad Enter", Down(Sym(scan::kKpEnter), scan::kKpEnter), KeyAction::Keys, 13, 0},
        DownCase{"Esc", Down(27, scan::kEscape), KeyAction::Keys, 27, 0},
        DownCase{"Backspace", Down(8, scan::kBackspace), KeyAction::Keys, 8, 0},
        DownCase{"Tab", Down('\t', scan::kTab), KeyAction::Keys, 9, 0},
        DownCase{"held Enter repeats", Down('\r', scan::kReturn, kNone, true), KeyAction::Keys, 13,
                 0},
        // Ctrl+letter from the key-down (layout letter, not the physical key).
        DownCase{"Ctrl+a", Down('a', scan::kA, kCtrl), KeyAction::Keys, 1, 0},
        DownCase{"Ctrl+z", Down('z', scan::kZ, kCtrl), KeyAction::Keys, 26, 0},
        DownCase{"Ctrl+z on the German Y key", Down('z', 28, kCtrl), KeyAction::Keys, 26, 0},
        DownCase{"Ctrl+Shift+c", Down('c', 6, kCtrl | kShift), KeyAction::Keys, 3, 0},
        DownCase{"Ctrl+g", Down('g', scan::kG, kCtrl), KeyAction::Keys, 7, 0},
        // AltGr (right Alt, on some desktops with Ctrl): its character comes as text.
        DownCase{"AltGr+q", Down('q', 20, kAltGr), KeyAction::None, 0, 0},
        DownCase{"Ctrl+AltGr+q", Down('q', 20, kCtrl | kAltGr), KeyAction::None, 0, 0},
        DownCase{"AltGr+g is no screenshot", Down('g', scan::kG, kAltGr), KeyAction::None, 0, 0},
        DownCase{"AltGr+Enter is Enter", Down('\r', scan::kReturn, kAltGr), KeyAction::Keys, 13, 0},
        // Function keys: code 0 and the PC scan code, whatever modifier is held.
        DownCase{"F1", Down(Sym(scan::kF1), scan::kF1), KeyAction::Keys, 0, 0x3B},
        DownCase{"Shift+F1", Down(Sym(scan::kF1), scan::kF1, kShift), KeyAction::Keys, 0, 0x3B},
        DownCase{"F2", Down(Sym(scan::kF1 + 1), scan::kF1 + 1), KeyAction::Keys, 0, 0x3C},
        DownCase{"Ctrl+F5", Down(Sym(scan::kF1 + 4), scan::kF1 + 4, kCtrl), KeyAction::Keys, 0,
                 0x3F},
        DownCase{"Alt+F9", Down(Sym(scan::kF1 + 8), scan::kF1 + 8, kAlt), KeyAction::Keys, 0, 0x43},
        DownCase{"F10", Down(Sym(scan::kF1 + 9), scan::kF1 + 9), KeyAction::Keys, 0, 0x44},
        DownCase{"F11", Down(Sym(scan::kF1 + 10), scan::kF1 + 10), KeyAction::Keys, 0, 0x57},
        DownCase{"Shift+Ctrl+F12", Down(Sym(scan::kF12), scan::kF12, kShift | kCtrl),
                 KeyAction::Keys, 0, 0x58},
        DownCase{"held F3 repeats", Down(Sym(scan::kF1 + 2), scan::kF1 + 2, kNone, true),
                 KeyAction::Keys, 0, 0x3D},
        // Arrows, and the keypad's arrows while NumLock is off.
        DownCase{"Up", Down(keycode::kUp, scan::kUp), KeyAction::Keys, 0, 0x48},
        DownCase{"Left", Down(keycode::kLeft, scan::kLeft), KeyAction::Keys, 0, 0x4B},
        DownCase{"Shift+Right", Down(keycode::kRight, scan::kRight, kShift), KeyAction::Keys, 0,
                 0x4D},
        DownCase{"Down", Down(keycode::kDown, scan::kDown), KeyAction::Keys, 0, 0x50},
        DownCase{"keypad 8", Down(Sym(scan::kKp8), scan::kKp8), KeyAction::Keys, 0, 0x48},
        DownCase{"keypad 4", Down(Sym(scan::kKp4), scan::kKp4), KeyAction::Keys, 0, 0x4B},
        DownCase{"keypad 6", Down(Sym(scan::kKp6), scan::kKp6), KeyAction::Keys, 0, 0x4D},
        DownCase{"keypad 2", Down(Sym(scan::kKp2), scan::kKp2), KeyAction::Keys, 0, 0x50},
        DownCase{"keypad 8 reported as Up", Down(keycode::kUp, scan::kKp8), KeyAction::Keys, 0,
                 0x48},
        DownCase{"keypad 8 with NumLock is a digit", Down(Sym(scan::kKp8), scan::kKp8, kNum),
                 KeyAction::None, 0, 0},
        // Window keys.
        DownCase{"Alt+Enter", Down('\r', scan::kReturn, kAlt), KeyAction::ToggleFullscreen, 0, 0},
        DownCase{"Alt+keypad Enter", Down(Sym(scan::kKpEnter), scan::kKpEnter, kAlt),
                 KeyAction::ToggleFullscreen, 0, 0},
        DownCase{"held Alt+Enter toggles once", Down('\r', scan::kReturn, kAlt, true),
                 KeyAction::None, 0, 0},
        DownCase{"PrintScreen", Down(Sym(scan::kPrintScreen), scan::kPrintScreen),
                 KeyAction::Screenshot, 0, 0},
        DownCase{"Shift+PrintScreen", Down(Sym(scan::kPrintScreen), scan::kPrintScreen, kShift),
                 KeyAction::SvgScreenshot, 0, 0},
        DownCase{"Alt+g", Down('g', scan::kG, kAlt), KeyAction::Screenshot, 0, 0},
        DownCase{"Alt+Shift+g", Down('g', scan::kG, kAlt | kShift), KeyAction::Screenshot, 0, 0},
        DownCase{"held Alt+g takes one shot", Down('g', scan::kG, kAlt, true), KeyAction::None, 0,
                 0}),
    [](const auto& info) { return test::ReadableName(info.param.what); });

// ---------------------------------------------------------------- text events

struct TextCase {
    const char* utf8;
    std::vector<int> codes;  // code page 437 bytes, one key press each
};

class TextMapping : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextMapping, GivesCodePage437Characters) {
    const TextCase& c = GetParam();
    KeyMapResult r = MapKeyEvent(KeyMapState{}, Text(c.utf8));
    std::vector<int> got;
    for (const KeyPress& k : r.keys) {
        EXPECT_EQ(k.scan, 0) << c.utf8;
        got.push_back(k.code);
    }
    EXPECT_EQ(got, c.codes) << c.utf8;
    EXPECT_EQ(r.action, c.codes.empty() ? KeyAction::None : KeyAction::Keys) << c.utf8;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextMapping,
    ::testing::Values(TextCase{"f", {'f'}}, TextCase{"N", {'N'}}, TextCase{"4", {'4'}},
                      TextCase{"+", {'+'}}, TextCase{"-", {'-'}}, TextCase{" ", {' '}},
                      // German layout.
                      TextCase{"ä", {0x84}}, TextCase{"ö", {0x94}}, TextCase{"ü", {0x81}},
                      TextCase{"Ä", {0x8E}}, TextCase{"Ö", {0x99}}, TextCase{"Ü", {0x9A}},
                      TextCase{"ß", {0xE1}}, TextCase{"°", {0xF8}}, TextCase{"§", {0x15}},
                      // AltGr characters.
                      TextCase{"@", {'@'}}, TextCase{"µ", {0xE6}}, TextCase{"²", {0xFD}},
                      TextCase{"{", {'{'}}, TextCase{"\\", {'\\'}},
                      // Dead keys: the composed character, or both when they do not combine.
                      TextCase{"é", {0x82}}, TextCase{"â", {0x83}}, TextCase{"^", {'^'}},
                      TextCase{"^x", {'^', 'x'}},
                      // No code page 437 byte: no key.
                      TextCase{"€", {}}, TextCase{"ł", {}}, TextCase{"€a", {'a'}}),
    [](const auto& info) { return test::ReadableName(info.param.utf8); });

TEST(KeyTokens, NameTheKeyLikeTheKeyScript) {
    KeyMapResult r = MapKeyEvent(KeyMapState{}, Text("ß"));
    ASSERT_EQ(r.keys.size(), 1u);
    EXPECT_EQ(r.keys[0].token, "ß");
    r = MapKeyEvent(KeyMapState{}, Text(" "));
    ASSERT_EQ(r.keys.size(), 1u);
    EXPECT_EQ(r.keys[0].token, "Space");
    r = MapKeyEvent(KeyMapState{}, Down(Sym(scan::kF1), scan::kF1, kShift));
    ASSERT_EQ(r.keys.size(), 1u);
    EXPECT_EQ(r.keys[0].token, "Shift+F1");
}

// ---------------------------------------------------------------- event sequences

// Runs events through the map as the window does, carrying the state along.
struct Outcome {
    std::vector<int> codes;  // code, or 0x100 + scan for a key without a character
    int shots = 0;
    int toggles = 0;
};

Outcome Feed(const std::vector<KeyEvent>& events) {
    Outcome out;
    KeyMapState state;
    for (const KeyEvent& e : events) {
        KeyMapResult r = MapKeyEvent(state, e);
        state = r.state;
        if (r.action == KeyAction::Screenshot) ++out.shots;
        if (r.action == KeyAction::ToggleFullscreen) ++out.toggles;
        for (const KeyPress& k : r.keys) out.codes.push_back(k.code ? k.code : 0x100 + k.scan);
    }
    return out;
}

TEST(KeySequence, OrdinaryKeyCountsOnceFromItsText) {
    Outcome o = Feed({Down('a', scan::kA), Text("a"), Up(), Down('b', 5), Text("b"), Up()});
    EXPECT_EQ(o.codes, (std::vector<int>{'a', 'b'}));
}

TEST(KeySequence, TextRightAfterAUsedKeyDownIsDropped) {
    // Alt+G: the desktop also sends "g", which must not reach the page.
    Outcome o = Feed({Down('g', scan::kG, kAlt), Text("g"), Up()});
    EXPECT_EQ(o.shots, 1);
    EXPECT_TRUE(o.codes.empty());
    // Ctrl+letter where a desktop sends its letter as text too.
    o = Feed({Down('c', 6, kCtrl), Text("c"), Up()});
    EXPECT_EQ(o.codes, (std::vector<int>{3}));
    // Auto-repeat of a function key with a stray text each time.
    o = Feed({Down(Sym(scan::kF1), scan::kF1), Text("x"),
              Down(Sym(scan::kF1), scan::kF1, kNone, true), Text("x")});
    EXPECT_EQ(o.codes, (std::vector<int>{0x13B, 0x13B}));
}

TEST(KeySequence, OnlyTheVeryNextTextIsDropped) {
    Outcome o = Feed({Down(Sym(scan::kF1), scan::kF1), Text("x"), Text("y")});
    EXPECT_EQ(o.codes, (std::vector<int>{0x13B, 'y'}));
    // Something in between: the text is its own key press.
    o = Feed({Down('g', scan::kG, kAlt), Up(), Text("g")});
    EXPECT_EQ(o.shots, 1);
    EXPECT_EQ(o.codes, (std::vector<int>{'g'}));
    o = Feed({Down('\r', scan::kReturn), Down('a', scan::kA), Text("a")});
    EXPECT_EQ(o.codes, (std::vector<int>{13, 'a'}));
}

TEST(KeySequence, TextWithoutKeyDownIsKept) {
    // Input methods and composed dead keys send text with no key-down of their own.
    Outcome o = Feed({Text("ä"), Text("ß"), Down('a', scan::kA), Text("é")});
    EXPECT_EQ(o.codes, (std::vector<int>{0x84, 0xE1, 0x82}));
    o = Feed({Down(94 /* dead circumflex */, 53), Up(), Text("â")});
    EXPECT_EQ(o.codes, (std::vector<int>{0x83}));
}

TEST(KeySequence, WindowKeysNeverReachTheKeyboard) {
    Outcome o = Feed({Down('\r', scan::kReturn, kAlt), Up(),
                      Down(Sym(scan::kPrintScreen), scan::kPrintScreen), Up(),
                      Down('g', scan::kG, kAlt), Text("g"), Up(), Down('\r', scan::kReturn, kAlt)});
    EXPECT_EQ(o.toggles, 2);
    EXPECT_EQ(o.shots, 2);
    EXPECT_TRUE(o.codes.empty());
}

}  // namespace
}  // namespace sr::sdlkeys
