// The formula boxes of the M1 screen: Udi and Udeff in the upper diagram, Udiα and Udeffα
// with the root sign below the pulse strip of the lower one.
#include <array>

#include "chapters/m1/m1_chapter.h"
#include "graphics/text/cp437.h"

namespace sr {

namespace {

constexpr ColourVar kFormula = &Colours::colAxis;

constexpr std::array<PlacedText, 2> kM1UCaptionsLeft = {{
    {186, 28, kFormula, 35, "arithmetischer Mittelwert="_cp},
    {197, 28, kFormula, 35, "Flächenmittelwert von Ud"_cp},
}};

constexpr std::array<PlacedText, 9> kM1UFormulaTexts = {{
    {162, 94, kFormula, 32, "1"_cp},
    {168, 52, kFormula, 32, "Udi = ───∙û"_cp},
    {174, 93, kFormula, 32, "π"_cp},
    {186, 245, kFormula, 35, "Effektivwert, abgeleitet aus"_cp},
    {197, 207, kFormula, 35, "dem Flächenmittelwert der Leistung:"_cp},
    {200, 413, kFormula, 32, "u²/RL"_cp},
    {162, 339, kFormula, 32, "1"_cp},
    {168, 282, kFormula, 32, "Udeff = ───∙û"_cp},
    {174, 338, kFormula, 32, "2"_cp},
}};

constexpr std::array<PlacedText, 1> kM1CCaptionLeft = {{
    {416, 25, kFormula, 35, "arithmetischer Mittelwert:"_cp},
}};

constexpr std::array<PlacedText, 7> kM1CFormulaTexts = {{
    {435, 68, kFormula, 32, "1∙û   1 + cos α"_cp},
    {443, 25, kFormula, 32, "Udiα = ───∙──────────"_cp},
    {451, 75, kFormula, 32, "π         2     "_cp},
    {416, 250, kFormula, 35, "mittlerer Effektivwert:"_cp},
    {435, 288, kFormula, 32, "û      1       α      sin2α"_cp},
    {443, 225, kFormula, 32, "Udeffα = ───∙  ─── - ──── + ─────"_cp},
    {451, 282, kFormula, 32, "√2      2     360°     4π  "_cp},
}};

}  // namespace

void M1Chapter::DrawM1UFormulas() {
    d_.DrawTexts(kM1UCaptionsLeft);
    d_.DrawFormulaBox(45, 159, 125, 183);
    d_.DrawFormulaBox(275, 159, 370, 183);
    d_.DrawTexts(kM1UFormulaTexts);
}

void M1Chapter::DrawM1CFormulas() {
    d_.DrawTexts(kM1CCaptionLeft);
    d_.DrawFormulaBox(20, 428, 170, 461);
    d_.DrawFormulaBox(220, 428, 440, 461);
    d_.DrawTexts(kM1CFormulaTexts);
    // The root sign over the bracket, in the drawing colour in force (colAxis, left by the
    // load circuit).
    p_.canvas.DrawPath("BM308,439");
    p_.canvas.DrawPath("R2D20TA80R28TA0R120");
}

}  // namespace sr
