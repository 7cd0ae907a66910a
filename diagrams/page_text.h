// The fixed texts and lines of a page, drawn from their tables, and the formula texts and
// boxes of the M1 and B2 pages.
//
// Like every piece of the toolkit it keeps no state of its own between calls: positions and
// tables are passed as arguments.
#pragma once

#include <span>
#include <string_view>

#include "diagrams/number_format.h"
#include "diagrams/time_diagram.h"
#include "graphics/canvas/geometry.h"
#include "shell/program.h"

namespace sr {

// A row of a fill-in text: the line as the page first draws it, with its blanks, and where it
// has blanks the answer that completes it (F9), in the line's font and spacing. An answer
// written over its blank alone goes into a box cleared first.
struct FillInRow {
    PlacedText blank;
    PageString answer = {};            // empty: a line without blanks
    ColourVar answerColour = nullptr;  // nullptr: the line's colour
    float answerX = 0;                 // 0: the line's column
    Rect clear = {};                   // the box cleared under the answer or the blank again
    PageString blankAgain = {};        // the blank drawn over the answer, where it differs
};
// What a fill-in text shows: its blanks as first drawn, the answers, or the blanks drawn
// again over the answers.
enum class FillInShown { Blanks, Answers, BlanksAgain };
// Which rows a drawing takes: the whole text (the page draws it, or has cleared its panel),
// or the rows with an answer alone, each over its cleared box.
enum class FillInRows { All, WithAnswer };

class PageText {
public:
    explicit PageText(Program& p) : p_(p), g_(p.g) {}

    // The texts in table order, each with its own letter spacing, or all with the given one.
    void DrawTexts(std::span<const PlacedText> texts);
    void DrawTexts(std::span<const PlacedText> texts, int spacing);
    void DrawLines(std::span<const PlacedLine> lines);
    // A fill-in text in table order, each row as `shown` has it.
    void DrawFillIn(std::span<const FillInRow> rows, FillInShown shown,
                    FillInRows which = FillInRows::All);
    // The clearing boxes of the rows with an answer, in table order.
    void ClearFillInAnswers(std::span<const FillInRow> rows);

    // Formula texts in table order; the fraction bars (runs of "─") drawn unbroken.
    void DrawFormulaTexts(std::span<const PlacedText> texts);
    // A formula box: filled in colFormulaBox, outlined in colPrompt.
    void DrawFormulaBox(const Rect& r);
    // Captions and boxes of the upper diagram's Udi and Udeff formulas; the circuits differ
    // in the numerator of Udi and the denominator of Udeff.
    void DrawUpperFormulaBoxes(std::string_view udiNumerator, std::string_view udeffDenominator);
    // Captions and boxes below the pulse strip with the given formulas, and the root sign
    // over the Udeffα bracket, started with the given move ("BM308,439").
    void DrawLowerFormulaBoxes(std::span<const PlacedText> udiFormula,
                               std::span<const PlacedText> udeffFormula,
                               std::string_view rootSignStart);

private:
    Program& p_;
    GlobalState& g_;
};

}  // namespace sr
