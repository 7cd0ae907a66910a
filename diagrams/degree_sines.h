// Sines of angles in degrees, sin(t·2π/360 − shift), as the curves ask for them: thousands
// in every pass, nearly all at angles on the half-degree grid from 0° to 720° and for the few
// phase shifts of a supply. Those are remembered, each computed once by the very expression
// that computes any other angle, so that a remembered sine is the computed one to the bit.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

#include "base/float_trig.h"

namespace sr {

// The sine as computed, without remembering.
inline float ComputedSine(float t, float pi, float shift) {
    return SinF(t * 2.0f * pi / 360.0f - shift);
}

// The shift of phase k of n as a multiple of π: (2(k − 1)/n)·π, so that 2/3·π and 4/3·π
// come out as the three-phase pages have always computed them.
inline float PhaseShift(int phases, int phase, float pi) {
    return (2.0f * static_cast<float>(phase - 1) / static_cast<float>(phases)) * pi;
}

namespace degree_sines {

inline constexpr float kProgramPi = 3.1415927f;
inline constexpr int kMostPhases = 6;
// One table for each phase of each supply of up to six phases: 1 + 2 + ... + 6.
inline constexpr int kTables = kMostPhases * (kMostPhases + 1) / 2;
// Angles 0°, 0.5°, ... 720°: every curve of a page lies within two periods.
inline constexpr int kAngles = 2 * 720 + 1;

// The tables, each filled whole when a curve first asks for it (some thousand sines, once),
// per thread, as the other remembered values of the circuit model.
struct Table {
    bool filled = false;
    std::array<float, kAngles> sines{};
};
inline thread_local std::array<Table, kTables> known{};

}  // namespace degree_sines

// The sines of one phase of a supply as a curve asks for them: the table of the phase
// looked up once (none for another π, or past six phases). Inline: the curves ask at each
// of their points.
class PhaseSines {
public:
    PhaseSines(float pi, int phases, int phase) : pi_(pi), phases_(phases), phase_(phase) {
        using namespace degree_sines;
        if (pi != kProgramPi || phases < 1 || phases > kMostPhases || phase < 1 || phase > phases)
            return;
        Table& t = known[static_cast<std::size_t>(phases * (phases - 1) / 2 + phase - 1)];
        if (!t.filled) {
            // The grid angle k/2 is t = k · 0.5 exactly: its sine is the one computed from t.
            for (int k = 0; k < kAngles; ++k)
                t.sines[static_cast<std::size_t>(k)] = Computed(static_cast<float>(k) * 0.5f);
            t.filled = true;
        }
        table_ = t.sines.data();
    }
    // sin(t − shift of the phase).
    float At(float t) const {
        const int k = GridPlace(t);
        return table_ && k >= 0 ? table_[k] : Computed(t);
    }
    // The same at t on the grid's place k (GridPlace(t) >= 0), where remembered (Remembered()).
    float AtPlace(int k) const { return table_[k]; }
    bool Remembered() const { return table_ != nullptr; }
    // The place of t on the half-degree grid of the tables (t = k/2), or −1 off it.
    static int GridPlace(float t) {
        const float twice = t * 2.0f;
        if (!(twice >= 0.0f && twice < static_cast<float>(degree_sines::kAngles))) return -1;
        const int k = static_cast<int>(twice);
        return static_cast<float>(k) == twice ? k : -1;
    }

private:
    float Computed(float t) const { return ComputedSine(t, pi_, PhaseShift(phases_, phase_, pi_)); }
    float pi_;
    int phases_, phase_;
    const float* table_ = nullptr;
};

// sin(t − shift of the phase) for phase `phase` of a supply of `phases` phases (1, 1 for a
// plain sine); remembered for the program's π, up to six phases, on the half-degree grid.
inline float PhaseSine(float t, float pi, int phases, int phase) {
    return PhaseSines(pi, phases, phase).At(t);
}

}  // namespace sr
