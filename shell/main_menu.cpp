// The main menu: the screen frame with title and status bar, the list of circuits and
// general items, the blinking prompt and the dispatch of the key typed.
#include <array>

#include "base/cp437.h"
#include "shell/shell.h"

namespace sr {

namespace {

constexpr auto kText = &Colours::colText;

// The menu items, font 31, spacing 1, drawn in this order.
constexpr std::array<Shell::Text, 27> kMenuItems = {{
    {30, 40, kText, "Einpuls-Mittelpunkt-Schaltung   M1 "_cp},
    {42, 40, kText, "  ungesteuert M1U  + gesteuert M1C "_cp},
    {78, 40, kText, "Zweipuls-Brückenschaltung       B2 "_cp},
    {90, 40, kText, "  ungesteuert B2U  +  gesteuert B2C"_cp},
    {114, 40, kText, "Dreipuls-Mittelpunkt-Schaltung M3 "_cp},
    {126, 70, kText, "               ungesteuert     M3U"_cp},
    {138, 76, kText, "                 gesteuert     M3C"_cp},
    {162, 40, kText, "Sechspuls-Brückenschaltungen  B6 "_cp},
    {174, 50, kText, "- ungesteuert  "_cp},
    {186, 50, kText, "- vollgesteuert  α wählbar"_cp},
    {174, 320, kText, "B6U"_cp},
    {186, 320, kText, "B6C"_cp},
    {270, 40, kText, "-> Allgemeines:"_cp},
    {282, 140, kText, "   Farbauswahl                "_cp},
    {294, 140, kText, "   Hinweise zum Programm      "_cp},
    {306, 140, kText, "   Hinweise zum Drucken       "_cp},
    {318, 140, kText, "   Ende des Programmes        "_cp},
    {42, 370, kText, "= 1"_cp},
    {90, 370, kText, "= 2"_cp},
    {126, 370, kText, "= 3"_cp},
    {138, 370, kText, "= 4"_cp},
    {174, 370, kText, "= 5"_cp},
    {186, 370, kText, "= 6"_cp},
    {282, 370, kText, "= f"_cp},
    {294, 370, kText, "= F1"_cp},
    {306, 370, kText, "= F2"_cp},
    {318, 370, kText, "= <"_cp},
}};

// The Enter sign "<─┘" after the last item's "= ": its stroke reaches into the chevron, whose
// point it continues, and the corner stands one row higher, so that its foot lies on the
// stroke's rows and follows it without a gap.
constexpr int kEnterRow = 318, kEnterPrefixColumn = 370;
constexpr std::string_view kEnterPrefix = "= "_cp;
constexpr int kStrokeIntoChevron = 2, kStrokeWidth = 6;

constexpr std::string_view kTitle =
    " >>>>>                        Stromrichterschaltungen                         <<<<< "_cp;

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
        DrawMainMenu();
        WaitForMenuKey();
        if (g_.keyText == "f") {
            ShowColourPage();
        } else if (g_.keyText == "\r") {
            if (ConfirmExit()) return;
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
    p_.GTEXT(2, 70, g_.colText, 31, 1, kTitle);
    // Status bar.
    c.FillBox(0, 463, 639, 479, g_.colBar);
    DrawProgramLabel();
    p_.GTEXT(466, 555, g_.colText, 31, 1, g_.versionStamp);
    // Frame, the line under the title bar, the lower panel's upper edge, the status bar's edge.
    c.DrawBox(0, 0, 639, 479);
    c.DrawBox(0, 16, 639, 16);
    c.DrawLine(0, 341, 639, 341);
    c.DrawLine(0, 463, 639, 463);
    DrawTexts(kMenuItems, 31, 1);
    const int chevron = kEnterPrefixColumn + p_.text.TextWidth(31, 1, kEnterPrefix) + 1;
    const int stroke = chevron + kStrokeIntoChevron;
    p_.GTEXT(kEnterRow, stroke, g_.colText, 31, 1, "─"_cp);
    p_.GTEXT(kEnterRow - 1, stroke + kStrokeWidth, g_.colText, 31, 1, "┘"_cp);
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
