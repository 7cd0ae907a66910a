// The controlled six-pulse bridge as numbers (see b6c_model.h).
#include "chapters/b6/b6c_model.h"

#include <algorithm>
#include <cmath>

#include "base/cp437.h"
#include "chapters/b6/b6_steps.h"
#include "diagrams/valve_table.h"

namespace sr {

namespace {

using C = Colours;

constexpr auto kThyristors = CircuitValves<kB6Circuit, 2, 1, 3, 5, 2, 4, 6>({{
    {"V1"_cp, &C::colPrompt, 355},
    {"V3"_cp, &C::colValve3, 363},
    {"V5"_cp, &C::colPulse, 371},
    {"V2"_cp, &C::colCurrent, 379},
    {"V4"_cp, &C::colValve4, 387},
    {"V6"_cp, &C::colCompare, 395},
}});

}  // namespace

const ValveTable kB6CThyristors{kThyristors};

// DrawB6CBarsAndPulses and DrawB6CPageText use one index for this table and kB6CThyristors, so
// both must keep the same valve order.
const std::array<B6CPulseRow, 6> kB6CPulseRows = {{
    {411, 405, "ZV1"_cp, &C::colPrompt},
    {419, 413, "ZV3"_cp, &C::colValve3},
    {427, 421, "ZV5"_cp, &C::colPulse},
    {435, 429, "ZV2"_cp, &C::colCurrent},
    {443, 437, "ZV4"_cp, &C::colValve4},
    {451, 445, "ZV6"_cp, &C::colVoltage},
}};

float B6CUdiAlphaPx(float alpha, float pi, Load load) {
    return MeanOutput(kB6Circuit, kB6CUdiPx, alpha, pi, load);
}

float B6CBetaHalf(float alpha, Load load, float pi) {
    return CurrentFlowAngle(kB6Circuit, 1, alpha, ConductionOf(kB6Circuit, load, alpha, pi)) / 2;
}

std::string B6CBetaText(std::string_view caption, float alpha, Load load, float pi) {
    const float h = B6CBetaHalf(alpha, load, pi);
    return Compose({caption, FormatWhole(h, 2), "° = "_cp, FormatWhole(2.0f * h), "°"_cp});
}

bool B6CInCurrentGap(float position, float alpha) {
    // Position 20 is 30°; earlier positions never count as a gap, whatever StepAt finds there.
    return position >= 20 && !StepAt(kB6Circuit, 1.5f * position, alpha);
}

float B6CTableColumn(int i, float alpha) {
    return static_cast<float>(RoundHalfEven(2.0f * alpha / 3.0f + 24.0f + kB6CTableOffsets[i]));
}

namespace {
// The column where lead entry 1 or 2's interval ends: a firing before label 0's.
float LeadIntervalEnd(int entry, float alpha) {
    // Columns advance 2/3 per degree from column 20, so the firing at α − 30° falls on 2α/3; at α
    // = 120° entry 1 ends at column 80, entry 2 at 40.
    return 2.0f * alpha / 3.0f - 40.0f * (entry - 1);
}
}  // namespace

int B6CLeadStep(int entry) {
    // Counts back cyclically from step 0: entry 1 gives step 5, entry 2 step 4.
    return 6 - entry;
}

bool B6CLeadLabelShown(int entry, float alpha, Load load) {
    // Because the column is held at 24 or more, entry 1 first appears above 36° and entry 2 above
    // 96°.
    return load != Load::Resistive && B6CLeadColumn(entry, alpha) < LeadIntervalEnd(entry, alpha);
}

float B6CLeadColumn(int entry, float alpha) {
    const float column = static_cast<float>(RoundHalfEven(LeadIntervalEnd(entry, alpha) - 16.0f));
    return std::max(24.0f, column);
}

bool B6CTableLabelShown(int i, float alpha) {
    // Tests the unrounded column: label 9 stays up to α = 108°, label 10 up to 48°, label 11 up to
    // 3°.
    return i < kB6CTableAlwaysShown ||
           2.0f * alpha / 3.0f + 24.0f + kB6CTableOffsets[i] <= kB6CTableLastColumn;
}

}  // namespace sr
