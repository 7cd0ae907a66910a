#include "diagrams/degree_sines.h"

#include <array>
#include <cstddef>

namespace sr {

namespace {

constexpr float kProgramPi = 3.1415927f;
constexpr int kMostPhases = 6;
// One table for each phase of each supply of up to six phases: 1 + 2 + ... + 6.
constexpr int kTables = kMostPhases * (kMostPhases + 1) / 2;
// Angles 0°, 0.5°, ... 720°: every curve of a page lies within two periods.
constexpr int kAngles = 2 * 720 + 1;

// Zero: not known yet (or a sine of zero, which is computed again each time: a few angles).
// Per thread, as the other remembered values of the circuit model.
thread_local std::array<std::array<float, kAngles>, kTables> known{};

}  // namespace

float PhaseSine(float t, float pi, int phases, int phase) {
    const float shift = PhaseShift(phases, phase, pi);
    const float twice = t * 2.0f;
    if (pi != kProgramPi || !(twice >= 0.0f && twice < static_cast<float>(kAngles)) ||
        phases < 1 || phases > kMostPhases || phase < 1 || phase > phases)
        return ComputedSine(t, pi, shift);
    const int k = static_cast<int>(twice);
    if (static_cast<float>(k) != twice) return ComputedSine(t, pi, shift);  // off the grid
    float& s = known[static_cast<std::size_t>(phases * (phases - 1) / 2 + phase - 1)]
                    [static_cast<std::size_t>(k)];
    // The angle of the grid point is t itself: computed from it, the sine is the same.
    if (s == 0.0f) s = ComputedSine(t, pi, shift);
    return s;
}

}  // namespace sr
