// The two help pages of the main menu (F1, F2): drawn into the lower panel while the menu
// prompt keeps blinking, closed by any key.
#include <algorithm>
#include <array>

#include "shell/shell.h"

namespace sr {

namespace {

// These are pointers to members of Colours, not colour numbers, so the constexpr tables below name
// a role and stay valid when ApplyScheme overwrites the values. colPrompt, for example, is 14 in
// scheme Full and 8 in scheme S.
constexpr auto kText = &Colours::colText;
constexpr auto kVoltage = &Colours::colVoltage;
constexpr auto kPrompt = &Colours::colPrompt;

// "Hinweise zum Programm": font 35, spacing 1.
constexpr std::array<Shell::Text, 6> kProgramNotes = {{
    {345, 5, kText, TextKey::program_notes_1},
    {356, 5, kText, TextKey::program_notes_2},
    {367, 5, kText, TextKey::program_notes_3},
    {378, 5, kText, TextKey::program_notes_4},
    {389, 5, kText, TextKey::program_notes_5},
    {400, 5, kText, TextKey::program_notes_6},
}};

// "Hinweise zum Drucken": font 32, spacing 0. Beside list items 2 to 4 stand two more
// columns: the three ways to save a picture, and where each one works. Each column starts a
// gap after the widest text of the column before it.
constexpr std::array<Shell::Text, 8> kPrintingNotesAbove = {{
    {343, 5, kText, TextKey::printing_notes_1},
    {353, 5, kText, TextKey::printing_notes_2},
    {363, 5, kText, TextKey::printing_notes_3},
    {373, 5, kText, TextKey::printing_notes_4},
    {383, 5, kText, TextKey::printing_notes_5},
    {393, 5, kText, TextKey::printing_notes_6},
    {403, 5, kText, TextKey::printing_notes_7},
    {413, 5, kText, TextKey::printing_notes_8},
}};
// List items 2 to 4 (drawn with the texts above) on these rows.
constexpr int kSaveRows[3] = {393, 403, 413};
constexpr TextKey kSaveItems[3] = {TextKey::printing_notes_6, TextKey::printing_notes_7,
                                   TextKey::printing_notes_8};
struct Column {
    int gap;  // pixels after the widest text of the column before
    std::int16_t Colours::*colour;
    TextKey rows[3];
};
constexpr std::array<Column, 2> kSaveColumns = {{
    {47, kVoltage, {TextKey::printing_way_1, TextKey::printing_way_2, TextKey::printing_way_3}},
    {24,
     kPrompt,
     {TextKey::printing_where_1, TextKey::printing_where_2, TextKey::printing_where_3}},
}};
constexpr int kPrintingColumn = 5;
constexpr std::array<Shell::Text, 4> kPrintingNotesBelow = {{
    {423, 5, kText, TextKey::printing_notes_9},
    {433, 5, kText, TextKey::printing_notes_10},
    {443, 5, kText, TextKey::printing_notes_11},
    {453, 5, kPrompt, TextKey::printing_warning},
}};

}  // namespace

void Shell::ShowProgramNotes() {
    p_.ShowingPage({Program::PageShown::Kind::ProgramNotes});
    p_.canvas.FillBox(1, 344, 638, 462, g_.colHelpPanel);
    DrawTexts(kProgramNotes, 35, 1);
    FinishHelpPage();
}

void Shell::ShowPrintingNotes() {
    p_.ShowingPage({Program::PageShown::Kind::PrintingNotes});
    p_.canvas.FillBox(1, 342, 638, 462, g_.colBackground);
    DrawTexts(kPrintingNotesAbove, 32, 0);
    auto widest = [&](const TextKey(&rows)[3]) {
        int w = 0;
        for (TextKey key : rows) w = std::max(w, p_.text.TextWidth(32, 0, Tr(key)));
        return w;
    };
    int column = kPrintingColumn + widest(kSaveItems);
    for (const Column& k : kSaveColumns) {
        column += k.gap;
        for (int r = 0; r < 3; ++r)
            p_.GTEXT(kSaveRows[r], column, g_.*k.colour, 32, 0, Tr(k.rows[r]));
        column += widest(k.rows);
    }
    DrawTexts(kPrintingNotesBelow, 32, 0);
    FinishHelpPage();
}

void Shell::FinishHelpPage() {
    p_.GTEXT(466, 5, g_.colPrompt, 31, 0, Tr(TextKey::help_continue));
    while (p_.rt.ReadKey().empty()) {
    }
    p_.canvas.FillBox(1, 342, 638, 462, g_.colBackground);
    p_.canvas.FillBox(1, 464, 200, 478, g_.colBar);
    p_.ShowingPage({Program::PageShown::Kind::Menu});
}

}  // namespace sr
