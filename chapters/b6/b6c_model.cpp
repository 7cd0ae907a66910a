// The controlled six-pulse bridge as numbers (see b6c_model.h).
#include "chapters/b6/b6c_model.h"

#include <cmath>

#include "chapters/b6/b6_steps.h"
#include "graphics/text/cp437.h"

namespace sr {

namespace {

using C = Colours;

constexpr auto kV1 = B6CIntervals(B6NaturalStart(1)), kV3 = B6CIntervals(B6NaturalStart(3)),
               kV5 = B6CIntervals(B6NaturalStart(5)), kV2 = B6CIntervals(B6NaturalStart(2)),
               kV4 = B6CIntervals(B6NaturalStart(4)), kV6 = B6CIntervals(B6NaturalStart(6));
constexpr Valve kThyristors[] = {
    {"V1"_cp, &C::colPrompt, 1, kV1, 355},  {"V3"_cp, &C::colValve3, 1, kV3, 363},
    {"V5"_cp, &C::colPulse, 1, kV5, 371},   {"V2"_cp, &C::colCurrent, 1, kV2, 379},
    {"V4"_cp, &C::colValve4, 1, kV4, 387},  {"V6"_cp, &C::colCompare, 1, kV6, 395},
};

}  // namespace

const ValveTable kB6CThyristors{kThyristors};

const std::array<B6CPulseRow, 6> kB6CPulseRows = {{
    {411, 405, "ZV1"_cp, &C::colPrompt},
    {419, 413, "ZV3"_cp, &C::colValve3},
    {427, 421, "ZV5"_cp, &C::colPulse},
    {435, 429, "ZV2"_cp, &C::colCurrent},
    {443, 437, "ZV4"_cp, &C::colValve4},
    {451, 445, "ZV6"_cp, &C::colVoltage},
}};

float B6CUdiAlphaPx(float alpha, float pi, Load load) {
    const auto cosDeg = [pi](float a) { return std::cos(a * 2.0f * pi / 360.0f); };
    if (alpha <= 60.0f || load == Load::Inductive) return kB6CUdiPx * cosDeg(alpha);
    return kB6CUdiPx * (1.0f + cosDeg(alpha + 60.0f));
}

std::string B6CBetaText(float alpha, Load load) {
    const float h = B6CBetaHalf(alpha, load);
    return Compose({"Stromflusswinkel pro Ventil ß = 2∙"_cp, FormatWhole(h, 2), "° = "_cp,
                    FormatWhole(2.0f * h), "°"_cp});
}

bool B6CInCurrentGap(float position, float s) {
    for (float k = 20; k <= 420; k += 40)
        if (k <= position && position < k + s - 40.0f) return true;
    return false;
}

float B6CTableColumn(int i, float alpha) {
    return static_cast<float>(RoundHalfEven(2.0f * alpha / 3.0f + 24.0f + kB6CTableOffsets[i]));
}

bool B6CTableLabelShown(int i, float alpha) {
    return i < kB6CTableAlwaysShown ||
           2.0f * alpha / 3.0f + 24.0f + kB6CTableOffsets[i] <= kB6CTableLastColumn;
}

}  // namespace sr
