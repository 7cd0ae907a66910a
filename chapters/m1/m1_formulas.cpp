// The formula boxes of the M1 screen: Udi and Udeff in the upper diagram, Udiα and Udeffα
// with the root sign below the pulse strip of the lower one.
#include <array>

#include "base/cp437.h"
#include "chapters/m1/m1_chapter.h"

namespace sr {

namespace {

constexpr ColourVar kFormula = &Colours::colAxis;

constexpr std::array<PlacedText, 3> kM1CUdiFormula = {{
    {435, 68, kFormula, 32, "1∙û   1 + cos α"_cp},
    {443, 25, kFormula, 32, "Udiα = ───∙──────────"_cp},
    {451, 75, kFormula, 32, "π         2     "_cp},
}};
constexpr std::array<PlacedText, 3> kM1CUdeffFormula = {{
    {435, 288, kFormula, 32, "û      1       α      sin2α"_cp},
    {443, 225, kFormula, 32, "Udeffα = ───∙  ─── - ──── + ─────"_cp},
    {451, 282, kFormula, 32, "√2      2     360°     4π  "_cp},
}};

}  // namespace

void M1Chapter::DrawM1UFormulas() {
    text_.DrawUpperFormulaBoxes("1"_cp, "2"_cp);
}

void M1Chapter::DrawM1CFormulas() {
    text_.DrawLowerFormulaBoxes(kM1CUdiFormula, kM1CUdeffFormula, "BM308,439");
}

}  // namespace sr
