// The main menu: the screen frame with title and status bar, the list of circuits and
// general items, the blinking prompt and the dispatch of the key typed.
#include <array>

#include "base/cp437.h"
#include "shell/shell.h"

namespace sr {

namespace {

constexpr auto kText = &Colours::colText;

// The menu items, font 31, spacing 1, drawn in this order: the items, the circuit codes
// between them, the general items, then the key column.
constexpr std::array<Shell::Text, 10> kCircuitItems = {{
    {30, 40, kText, TextKey::menu_m1},
    {42, 40, kText, TextKey::menu_m1_kinds},
    {78, 40, kText, TextKey::menu_b2},
    {90, 40, kText, TextKey::menu_b2_kinds},
    {114, 40, kText, TextKey::menu_m3},
    {126, 70, kText, TextKey::menu_m3u},
    {138, 76, kText, TextKey::menu_m3c},
    {162, 40, kText, TextKey::menu_b6},
    {174, 50, kText, TextKey::menu_b6u},
    {186, 50, kText, TextKey::menu_b6c},
}};
constexpr std::array<Shell::Fixed, 2> kB6Codes = {{
    {174, 320, kText, "B6U"},
    {186, 320, kText, "B6C"},
}};
constexpr std::array<Shell::Text, 5> kGeneralItems = {{
    {270, 40, kText, TextKey::menu_general},
    {282, 140, kText, TextKey::menu_colours},
    {294, 140, kText, TextKey::menu_program_notes},
    {306, 140, kText, TextKey::menu_printing_notes},
    {318, 140, kText, TextKey::menu_end},
}};
constexpr std::array<Shell::Fixed, 10> kMenuKeys = {{
    {42, 370, kText, "= 1"},
    {90, 370, kText, "= 2"},
    {126, 370, kText, "= 3"},
    {138, 370, kText, "= 4"},
    {174, 370, kText, "= 5"},
    {186, 370, kText, "= 6"},
    {282, 370, kText, "= f"},
    {294, 370, kText, "= F1"},
    {306, 370, kText, "= F2"},
    {318, 370, kText, "= <"},
}};
// The language item, alone in the gap between the circuits and the general items; its key
// switches to the next language and draws the menu again.
constexpr std::array<Shell::Text, 1> kLanguageItem = {{{228, 40, kText, TextKey::menu_language}}};
constexpr std::array<Shell::Fixed, 1> kLanguageKey = {{{228, 370, kText, "= l"}}};
constexpr std::string_view kLanguageKeyText = "l";

// The Enter sign "<─┘" after the last item's "= ": its stroke reaches into the chevron, whose
// point it continues, and the corner stands one row higher, so that its foot lies on the
// stroke's rows and follows it without a gap.
constexpr int kEnterRow = 318, kEnterPrefixColumn = 370;
constexpr std::string_view kEnterPrefix = "= "_cp;
constexpr int kStrokeIntoChevron = 2, kStrokeWidth = 6;

// The prompt cell, right of the key column.
constexpr int kPromptRow = 13, kPromptColumn = 55;

}  // namespace

float NumericValue(std::string_view keyText) {
    float value = 0;
    for (char c : keyText) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<float>(c - '0');
    }
    return value;
}

void Shell::ShowMainMenu() {
    while (true) {
        p_.rt.SetRegions({});  // the menu is one picture, without regions
        DrawMainMenu();
        WaitForMenuKey();
        if (g_.keyText == "f") {
            ShowColourPage();
        } else if (g_.keyText == "\r") {
            if (ConfirmExit()) return;
        } else if (g_.keyText == kLanguageKeyText) {
            p_.language = &NextLanguage(*p_.language);
        } else {
            g_.menuChoice = NumericValue(g_.keyText);
            EnterChosenChapter();
        }
        // Every target ends here: the menu is drawn again from the start.
    }
}

void Shell::DrawMainMenu() {
    Canvas& c = p_.canvas;
    // A handler a chapter page left behind (the page was not left with Enter) never runs on
    // the menu: every trap does nothing until the menu gives F1 and F2 theirs below.
    p_.rt.ResetKeyHandlers();
    p_.rt.ArmKeyTrap(Key::F1);
    p_.rt.ArmKeyTrap(Key::F2);
    c.ClearCanvas();
    c.SetColours(g_.colText, g_.colBackground);
    // Title bar.
    c.FillBox(0, 0, 639, 16, g_.colBar);
    p_.GTEXT(2, 70, g_.colText, 31, 1, Tr(TextKey::menu_title));
    // Status bar.
    c.FillBox(0, 463, 639, 479, g_.colBar);
    DrawProgramLabel();
    p_.GTEXT(466, 555, g_.colText, 31, 1, g_.versionStamp);
    // Frame, the line under the title bar, the lower panel's upper edge, the status bar's edge.
    c.DrawBox(0, 0, 639, 479);
    c.DrawBox(0, 16, 639, 16);
    c.DrawLine(0, 341, 639, 341);
    c.DrawLine(0, 463, 639, 463);
    DrawTexts(kCircuitItems, 31, 1);
    DrawTexts(kB6Codes, 31, 1);
    DrawTexts(kGeneralItems, 31, 1);
    DrawTexts(kMenuKeys, 31, 1);
    const int chevron = kEnterPrefixColumn + p_.text.TextWidth(31, 1, kEnterPrefix) + 1;
    const int stroke = chevron + kStrokeIntoChevron;
    p_.GTEXT(kEnterRow, stroke, g_.colText, 31, 1, "─"_cp);
    p_.GTEXT(kEnterRow - 1, stroke + kStrokeWidth, g_.colText, 31, 1, "┘"_cp);
    DrawTexts(kLanguageItem, 31, 1);
    DrawTexts(kLanguageKey, 31, 1);
    c.SetColours(g_.colPrompt);
    p_.rt.SetKeyHandler(Key::F1, [this] { ShowProgramNotes(); });
    p_.rt.SetKeyHandler(Key::F2, [this] { ShowPrintingNotes(); });
    p_.ShowingPage({Program::PageShown::Kind::Menu});
}

void Shell::SilenceHelpKeys() {
    p_.rt.SetKeyHandler(Key::F1, [] {});
    p_.rt.SetKeyHandler(Key::F2, [] {});
}

void Shell::WaitForMenuKey() {
    Canvas& c = p_.canvas;
    do {
        g_.keyText = p_.rt.ReadKey();
        p_.rt.Pause(0.2);
        c.LocateText(kPromptRow, kPromptColumn);
        c.PrintText("?");
        p_.rt.Pause(0.2);
        c.LocateText(kPromptRow, kPromptColumn);
        c.PrintText("¿"_cp);
    } while (g_.keyText.empty());
    // The key typed stays visible in the prompt cell.
    c.LocateText(kPromptRow, kPromptColumn);
    c.PrintText(g_.keyText);
}

void Shell::EnterChosenChapter() {
    for (const Program::Chapter& chapter : p_.chapters) {
        if (chapter.key != g_.keyText || !chapter.run) continue;
        p_.shown = &chapter;
        chapter.run();
        p_.shown = nullptr;
        return;
    }
}

}  // namespace sr
