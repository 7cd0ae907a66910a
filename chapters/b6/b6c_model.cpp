// The controlled six-pulse bridge as numbers (see b6c_model.h).
#include "chapters/b6/b6c_model.h"

#include <algorithm>
#include <cmath>

#include "graphics/text/cp437.h"

namespace sr {

namespace {
using C = Colours;
}  // namespace

// The bar-row label stands on its bar's first row, the pulse label on its stroke's top.
const std::array<B6CValveRow, 6> kB6CValveRows = {{
    {1, 355, 411, 355, 405, "V1"_cp, "ZV1"_cp, &C::colPrompt, &C::colPrompt},
    {3, 363, 419, 363, 413, "V3"_cp, "ZV3"_cp, &C::colValve3, &C::colValve3},
    {5, 371, 427, 371, 421, "V5"_cp, "ZV5"_cp, &C::colPulse, &C::colPulse},
    {2, 379, 435, 379, 429, "V2"_cp, "ZV2"_cp, &C::colCurrent, &C::colCurrent},
    {4, 387, 443, 387, 437, "V4"_cp, "ZV4"_cp, &C::colValve4, &C::colValve4},
    {6, 395, 451, 395, 445, "V6"_cp, "ZV6"_cp, &C::colCompare, &C::colVoltage},
}};

int B6CConductionPieces(float phi, float alpha, std::array<AngleSpan, 2>& pieces) {
    const std::array<AngleSpan, 2> raw = {{
        {phi + alpha, phi + 120.0f},
        {phi + 60.0f + alpha, std::min(phi + 120.0f + alpha, phi + 180.0f)},
    }};
    int n = 0;
    for (const AngleSpan& piece : raw) {
        const float from = std::max(piece.from, kB6CWindowStart);
        const float to = std::min(piece.to, kB6CWindowEnd);
        if (from < to) pieces[n++] = {from, to};
    }
    return n;
}

float B6CUdiAlphaPx(float alpha, float pi) {
    const auto cosDeg = [pi](float a) { return std::cos(a * 2.0f * pi / 360.0f); };
    if (alpha <= 60.0f) return kB6CUdiPx * cosDeg(alpha);
    return kB6CUdiPx * (1.0f + cosDeg(alpha + 60.0f));
}

std::string B6CBetaText(float alpha) {
    const float h = B6CBetaHalf(alpha);
    std::string text(std::string_view("Stromflusswinkel pro Ventil ß = 2∙"_cp));
    text += FormatWhole(h, 2);
    text += "° = "_cp;
    text += FormatWhole(2.0f * h);
    text += "°"_cp;
    return text;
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
