// Sines of angles in degrees, sin(t·2π/360 − shift), as the curves ask for them: thousands
// in every pass, nearly all at angles on the half-degree grid from 0° to 720° and for the few
// phase shifts of a supply. Those are remembered, each computed once by the very expression
// that computes any other angle, so that a remembered sine is the computed one to the bit.
#pragma once

#include <cmath>

namespace sr {

// The sine as computed, without remembering.
inline float ComputedSine(float t, float pi, float shift) {
    return std::sin(t * 2.0f * pi / 360.0f - shift);
}

// The shift of phase k of n as a multiple of π: (2(k − 1)/n)·π, so that 2/3·π and 4/3·π
// come out as the three-phase pages have always computed them.
inline float PhaseShift(int phases, int phase, float pi) {
    return (2.0f * static_cast<float>(phase - 1) / static_cast<float>(phases)) * pi;
}

// sin(t − shift of the phase) for phase `phase` of a supply of `phases` phases (1, 1 for a
// plain sine); remembered for the program's π, up to six phases, on the half-degree grid.
float PhaseSine(float t, float pi, int phases, int phase);

}  // namespace sr
