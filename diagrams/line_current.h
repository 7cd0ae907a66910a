// The supply side of a controlled circuit: the current the circuit draws from line L1 for α
// and a load, sampled over one period, its harmonics (a discrete Fourier transform), and the
// power factor that follows from it.
//
// The line current comes from the circuit model: while a step conducts, the load current
// id flows out of the line at the + end of its voltage and back into the line at its − end
// (B6: +id while an upper valve of L1 conducts, −id while a lower one does; B2: ±id with the
// half-wave; a free-wheeling path draws nothing). id is the load's: the constant Id of a
// current-carrying load (impressed, or the machine's while it flows), ud/R with a resistor.
#pragma once

#include <array>
#include <vector>

#include "diagrams/circuit.h"

namespace sr {

// The harmonics computed and drawn: n = 1 … 25.
inline constexpr int kLineHarmonics = 25;

// The load current at t for α, in the units of `idLevel` for a current-carrying load (the
// constant it flows at), of û/R with a resistor; 0 while all valves block.
double LoadCurrentAt(const Circuit& c, const Load& load, float alpha, float t, float pi,
                     double idLevel = 1);
// The current of line L1 at t: ±id by the conducting step's lines, 0 while none conducts.
double LineCurrentAt(const Circuit& c, const Load& load, float alpha, float t, float pi,
                     double idLevel = 1);

// What the supply sees of the circuit, every current relative to the mean load current Id
// (where no current flows, every ratio is 0 and `flows` is false), the voltage u1 with its
// peak 1, the powers relative to U1·Id (U1 the rms phase voltage).
struct LineSpectrum {
    bool flows = false;
    double id = 0;    // the mean load current, in the units of the currents given
    double peak = 0;  // the largest |iL1| over the period, in the same units
    // In/I1 for n = 1 … kLineHarmonics (index n; index 0 unused) and In/Id.
    std::array<double, kLineHarmonics + 1> relative{}, perId{};
    double phi1 = 0;  // degrees by which the fundamental i1 lags u1
    double i1 = 0;    // I1/Id, rms of the fundamental
    double i = 0;     // I/Id, rms of the whole current
    double dc = 0;    // I0/Id, its direct part (a midpoint circuit's winding: 1/3)
    double thd = 0;   // √(I² − I0² − I1²)/I1: the harmonics n ≥ 2
    double g = 0;     // I1/I
    double cosPhi1 = 0;
    double lambda = 0;                   // P/S, P the mean of u1·iL1
    double p = 0, q1 = 0, s = 0, d = 0;  // relative to U1·Id
    // iL1 at the sample middles (j + ½)·360°/kLineSamples, in the units of the currents given.
    std::vector<double> samples;
};

// The DFT of the line current over one period in kLineSamples steps, each sampled at its
// middle (the firing instants of whole degrees fall on step edges).
inline constexpr int kLineSamples = 3600;
LineSpectrum AnalyseLineCurrent(const Circuit& c, const Load& load, float alpha, float pi,
                                double idLevel = 1);

// Whether harmonic n is absent from the spectrum (below a thousandth of the fundamental).
constexpr bool HarmonicAbsent(const LineSpectrum& s, int n) {
    return s.relative[n] < 1e-3;
}

}  // namespace sr
