// The line current of a circuit from its model, and its spectrum and power factor.
#include "diagrams/line_current.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace sr {

namespace {

// The load current and the line current at t under a load state found once for α.
struct Currents {
    double load = 0, line = 0;
};
// While step k conducts.
Currents CurrentsOfStep(const Circuit& c, const Load& load, std::size_t k, float t, float pi,
                        double idLevel) {
    const LoadVoltage& v = c.steps[k].voltage;
    // A resistor: the current follows the voltage of the conducting step.
    const double id = load.CarriesCurrent()
                          ? idLevel
                          : static_cast<double>(StepVoltage(c, v, t, pi)) / c.supply.peak;
    // Out of the line at the + end of the step's voltage, back into the one at its − end
    // (the neutral, b = 0, is no line of the supply); a free-wheeling path draws nothing.
    const double side = (v.a == 1 ? 1.0 : 0.0) - (v.b == 1 ? 1.0 : 0.0);
    return {id, v.sign * side * id};
}

Currents CurrentsAt(const Circuit& c, const Load& load, const LoadState& state, float alpha,
                    float t, float pi, double idLevel) {
    const ConductingStep s = StepAt(c, t, alpha, state.conduction);
    if (!s) return {};
    return CurrentsOfStep(c, load, static_cast<std::size_t>(s.step), t, pi, idLevel);
}

// The conduction intervals for α that reach into one period, in the order StepAt looks at
// them (the first that holds an angle is the one that conducts there).
struct Piece {
    float from, to;
    std::size_t step;
};
std::vector<Piece> PiecesOf(const Circuit& c, const LoadState& state, float alpha) {
    std::vector<Piece> pieces;
    if (state.conduction == Conduction::None) return pieces;
    for (float period : kPeriodsSearched)
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            const ConductionInterval i = StepInterval(c, k, period, state.conduction);
            const float from = i.From(alpha), to = i.To(alpha, state.conduction);
            if (to > 0 && from < 360 && to > from) pieces.push_back({from, to, k});
        }
    return pieces;
}

// sin and cos of the sample middles at every multiple: (2j + 1)·n half-steps, modulo one
// period of 2N half-steps.
struct HalfStepTable {
    std::vector<double> sine, cosine;
    HalfStepTable() : sine(2 * kLineSamples), cosine(2 * kLineSamples) {
        for (int k = 0; k < 2 * kLineSamples; ++k) {
            const double x = 2 * std::numbers::pi * k / (2 * kLineSamples);
            sine[static_cast<std::size_t>(k)] = std::sin(x);
            cosine[static_cast<std::size_t>(k)] = std::cos(x);
        }
    }
};

}  // namespace

double LoadCurrentAt(const Circuit& c, const Load& load, float alpha, float t, float pi,
                     double idLevel) {
    return CurrentsAt(c, load, StateOf(c, load, alpha, pi), alpha, t, pi, idLevel).load;
}

double LineCurrentAt(const Circuit& c, const Load& load, float alpha, float t, float pi,
                     double idLevel) {
    return CurrentsAt(c, load, StateOf(c, load, alpha, pi), alpha, t, pi, idLevel).line;
}

LineSpectrum AnalyseLineCurrent(const Circuit& c, const Load& load, float alpha, float pi,
                                double idLevel) {
    constexpr int N = kLineSamples;
    const float step = 360.0f / N;
    const LoadState state = StateOf(c, load, alpha, pi);
    static const HalfStepTable table;
    const std::vector<double>& sine = table.sine;
    const std::vector<double>& cosine = table.cosine;
    const std::vector<Piece> pieces = PiecesOf(c, state, alpha);
    std::vector<double> line(N);
    double idSum = 0, lineSum = 0, squareSum = 0, powerSum = 0, peak = 0;
    for (int j = 0; j < N; ++j) {
        const float t = (static_cast<float>(j) + 0.5f) * step;
        Currents now;
        for (const Piece& piece : pieces) {
            if ((c.conductsAtFiring ? t >= piece.from : t > piece.from) && t < piece.to) {
                now = CurrentsOfStep(c, load, piece.step, t, pi, idLevel);
                break;
            }
        }
        line[static_cast<std::size_t>(j)] = now.line;
        const double i = now.line;
        idSum += now.load;
        lineSum += i;
        squareSum += i * i;
        peak = std::max(peak, std::abs(i));
        powerSum += i * sine[static_cast<std::size_t>(2 * j + 1)];
    }
    LineSpectrum r;
    r.samples = line;
    const double id = idSum / N;
    if (id <= 0 || squareSum <= 0) return r;
    r.flows = true;
    r.id = id;
    r.peak = peak;
    // a_n, b_n of i = Σ a_n·cos(nωt) + b_n·sin(nωt); the rms of harmonic n is √(a² + b²)/√2.
    std::array<double, kLineHarmonics + 1> a{}, b{};
    for (int n = 1; n <= kLineHarmonics; ++n) {
        double sa = 0, sb = 0;
        for (int j = 0; j < N; ++j) {
            const auto k = static_cast<std::size_t>((n * (2 * j + 1)) % (2 * N));
            sa += line[static_cast<std::size_t>(j)] * cosine[k];
            sb += line[static_cast<std::size_t>(j)] * sine[k];
        }
        a[static_cast<std::size_t>(n)] = 2 * sa / N;
        b[static_cast<std::size_t>(n)] = 2 * sb / N;
    }
    const auto rms = [&](int n) {
        return std::hypot(a[static_cast<std::size_t>(n)], b[static_cast<std::size_t>(n)]) /
               std::numbers::sqrt2;
    };
    const double i1 = rms(1);
    for (int n = 1; n <= kLineHarmonics; ++n) {
        r.perId[static_cast<std::size_t>(n)] = rms(n) / id;
        r.relative[static_cast<std::size_t>(n)] = i1 > 0 ? rms(n) / i1 : 0;
    }
    // i1 = b1·sin ωt + a1·cos ωt = Î1·sin(ωt − φ1).
    r.phi1 = -std::atan2(a[1], b[1]) * 180 / std::numbers::pi;
    const double irms = std::sqrt(squareSum / N);
    r.i1 = i1 / id;
    r.i = irms / id;
    const double dc = lineSum / N;
    r.dc = dc / id;
    r.thd = i1 > 0 ? std::sqrt(std::max(0.0, irms * irms - dc * dc - i1 * i1)) / i1 : 0;
    r.g = i1 / irms;
    r.cosPhi1 = std::cos(r.phi1 * std::numbers::pi / 180);
    // u1 = sin ωt: U1 = 1/√2; the powers relative to U1·Id.
    const double u = 1 / std::numbers::sqrt2;
    const double p = powerSum / N;
    r.lambda = p / (u * irms);
    r.p = p / (u * id);
    r.s = r.i;
    r.q1 = r.i1 * std::sin(r.phi1 * std::numbers::pi / 180);
    r.d = std::sqrt(std::max(0.0, r.s * r.s - r.p * r.p - r.q1 * r.q1));
    return r;
}

}  // namespace sr
