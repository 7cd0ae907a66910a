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

class PageText {
public:
    explicit PageText(Program& p) : p_(p), g_(p.g) {}

    // The texts in table order, each with its own letter spacing, or all with the given one.
    void DrawTexts(std::span<const PlacedText> texts);
    void DrawTexts(std::span<const PlacedText> texts, int spacing);
    void DrawLines(std::span<const PlacedLine> lines);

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
