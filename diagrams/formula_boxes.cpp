// The formula boxes of the M1 and B2 pages: the same captions and boxes on both, with the
// formulas of each circuit written into them.
#include <array>

#include "diagrams/diagrams.h"
#include "graphics/text/cp437.h"

namespace sr {

namespace {

constexpr ColourVar kFormula = &Colours::colAxis;

constexpr std::array<PlacedText, 2> kUpperCaptionsLeft = {{
    {186, 28, kFormula, 35, "arithmetischer Mittelwert="_cp},
    {197, 28, kFormula, 35, "Flächenmittelwert von Ud"_cp},
}};
constexpr std::array<PlacedText, 2> kUdiRows = {{
    {168, 52, kFormula, 32, "Udi = ───∙û"_cp},
    {174, 93, kFormula, 32, "π"_cp},
}};
constexpr std::array<PlacedText, 3> kUpperCaptionsRight = {{
    {186, 245, kFormula, 35, "Effektivwert, abgeleitet aus"_cp},
    {197, 207, kFormula, 35, "dem Flächenmittelwert der Leistung:"_cp},
    {200, 413, kFormula, 32, "u²/RL"_cp},
}};
constexpr std::array<PlacedText, 2> kUdeffRows = {{
    {162, 339, kFormula, 32, "1"_cp},
    {168, 282, kFormula, 32, "Udeff = ───∙û"_cp},
}};

constexpr std::array<PlacedText, 1> kLowerCaptionLeft = {{
    {416, 25, kFormula, 35, "arithmetischer Mittelwert:"_cp},
}};
constexpr std::array<PlacedText, 1> kLowerCaptionRight = {{
    {416, 250, kFormula, 35, "mittlerer Effektivwert:"_cp},
}};

}  // namespace

void Diagrams::DrawFormulaBox(const Rect& r) {
    p_.canvas.FillBox(r, g_.colFormulaBox);
    p_.canvas.DrawBox(r, g_.colPrompt);
}

void Diagrams::DrawUpperFormulaBoxes(std::string_view udiNumerator,
                                     std::string_view udeffDenominator) {
    DrawTexts(kUpperCaptionsLeft);
    DrawFormulaBox({45, 159, 125, 183});
    DrawFormulaBox({275, 159, 370, 183});
    p_.GTEXT(162, 94, g_.*kFormula, 32, 1, udiNumerator);
    DrawTexts(kUdiRows);
    DrawTexts(kUpperCaptionsRight);
    DrawTexts(kUdeffRows);
    p_.GTEXT(174, 338, g_.*kFormula, 32, 1, udeffDenominator);
}

void Diagrams::DrawLowerFormulaBoxes(std::span<const PlacedText> udiFormula,
                                     std::span<const PlacedText> udeffFormula,
                                     std::string_view rootSignStart) {
    DrawTexts(kLowerCaptionLeft);
    DrawFormulaBox({20, 428, 170, 461});
    DrawFormulaBox({220, 428, 440, 461});
    DrawTexts(udiFormula);
    DrawTexts(kLowerCaptionRight);
    DrawTexts(udeffFormula);
    // The root sign over the bracket, in the drawing colour in force (colAxis, left by the
    // load circuit).
    p_.canvas.DrawPath(rootSignStart);
    p_.canvas.DrawPath("R2D20TA80R28TA0R120");
}

}  // namespace sr
