// The application shell: main menu, program label, colour page, help pages and exit.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "shell/program.h"

namespace sr {

class Shell {
public:
    // A text of a shell page: GTEXT anchor in pixels (y, x), the colour variable it is drawn
    // in, and its key in the catalogue.
    struct Text {
        int y, x;
        std::int16_t Colours::*colour;
        TextKey key;
    };
    // A text that is the same in every language (key names, circuit codes): its code page
    // 437 bytes.
    struct Fixed {
        int y, x;
        std::int16_t Colours::*colour;
        std::string_view text;
    };

    // One note of a melody: a note frequency of the globals and its duration in clock ticks.
    struct Note {
        float GlobalState::*frequency;
        int ticks;
    };

    // The Enter sign's tip stands this far after the text it follows on its row.
    static constexpr int kEnterSignGap = 5;

    explicit Shell(Program& p) : p_(p), g_(p.g) {}

    // The menu loop: draws the menu, dispatches keys; returns only when the program ends.
    void ShowMainMenu();
    void DrawProgramLabel();
    // The F12 action: the key help gives way to the program label while its melody plays,
    // then `keyHelp` (the page's key help) is drawn again and the action waits for a key,
    // which it leaves in the buffer for the page.
    void ShowLabelAndWait(const std::function<void()>& keyHelp = {});
    void ShowColourPage();
    void ShowProgramNotes();
    void ShowPrintingNotes();
    // The exit question; true when the program is to end.
    bool ConfirmExit();

private:
    // Main menu: everything up to the key loop, the blinking prompt until a key arrives,
    // and the chapter entry for a digit key.
    void DrawMainMenu();
    void WaitForMenuKey();
    void EnterChosenChapter();
    // While the colour page or the exit question waits for its key, F1 and F2 stay caught
    // but do nothing: a help page would wipe the page whose key loop is still running.
    void SilenceHelpKeys();

    // The texts of a table, in table order, in one font and spacing.
    void DrawTexts(std::span<const Text> texts, int font, int spacing);
    void DrawTexts(std::span<const Fixed> texts, int font, int spacing);
    // The text of a key in the language in force.
    std::string_view Tr(TextKey key) const { return p_.Tr(key); }
    // The Enter-key sign composed from three glyphs of font 31, anchored at the row of
    // the text line it belongs to and the column of its tip.
    void DrawEnterSign(int row, int column, int colour);
    // The two-glyph blink of the colour page and the exit question: reads a key without
    // waiting into `key`, blinks "?" then "¿" once at (row, column), until a key was read.
    void BlinkUntilKey(std::string& key, int row, int column, std::int16_t Colours::*first,
                       std::int16_t Colours::*second);
    // Queues the notes of a melody; the program goes on while they play.
    void PlayMelody(std::span<const Note> notes);
    // Help pages: the status prompt, the wait for one key, and the clearing afterwards.
    void FinishHelpPage();

    Program& p_;
    GlobalState& g_;
};

// The numeric value of a key text: its leading decimal digits, 0 when it starts with none.
float NumericValue(std::string_view keyText);

}  // namespace sr
