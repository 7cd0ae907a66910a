// The circuit model: which step conducts at an angle, the voltages of the supply and of
// the steps, the output and its mean value.
#include "diagrams/circuit.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {

float CosDeg(float t, float pi) { return std::cos(t * 2.0f * pi / 360.0f); }

}  // namespace

ConductingStep StepAt(const Circuit& c, float t, float alpha, Load load) {
    for (float period : kPeriodsSearched) {
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            const ConductionInterval i = StepInterval(c, k, period, load);
            const float from = i.From(alpha);
            if ((c.conductsAtFiring ? t >= from : t > from) && t < i.To(alpha, load))
                return {static_cast<int>(k), period};
        }
    }
    return {};
}

std::array<int, 2> ValvesAt(const Circuit& c, float t, float alpha, Load load) {
    const ConductingStep s = StepAt(c, t, alpha, load);
    if (!s) return {0, 0};
    return c.steps[static_cast<std::size_t>(s.step)].valves;
}

float PhaseVoltage(const Supply& s, int phase, float t, float pi) {
    // The phase shift as a multiple of π: (2(k − 1)/n)·π, so that 2/3·π and 4/3·π come out
    // as the three-phase pages have always computed them.
    const float shift = (2.0f * static_cast<float>(phase - 1) / static_cast<float>(s.phases)) * pi;
    return s.peak * std::sin(t * 2.0f * pi / 360.0f - shift);
}

float StepVoltage(const Circuit& c, const LoadVoltage& v, float t, float pi) {
    float u = PhaseVoltage(c.supply, v.a, t, pi);
    if (v.b != 0) u = u - PhaseVoltage(c.supply, v.b, t, pi);
    return v.sign * u;
}

float OutputAt(const Circuit& c, float t, float alpha, float pi, Load load) {
    const ConductingStep s = StepAt(c, t, alpha, load);
    if (!s) return 0;
    return StepVoltage(c, c.steps[static_cast<std::size_t>(s.step)].voltage, t, pi);
}

namespace {

// The area under the output over one period for α with inductive load, in volt-degrees of
// the supply's peak: each step's voltage from its firing to the next firing (Simpson's rule
// in steps of at most 0.5°, exact to far below a pixel for these sine pieces).
double InductiveArea(const Circuit& c, float alpha, float pi) {
    double area = 0;
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
        const ConductionInterval i = StepInterval(c, k);
        const double from = i.From(alpha), to = i.To(alpha, Load::Inductive);
        if (!(to > from)) continue;
        const int n = 2 * static_cast<int>(std::ceil((to - from) / 1.0));
        const double h = (to - from) / n;
        const LoadVoltage& v = c.steps[k].voltage;
        auto u = [&](double t) { return StepVoltage(c, v, static_cast<float>(t), pi); };
        double sum = u(from) + u(to);
        for (int j = 1; j < n; ++j) sum += (j % 2 ? 4 : 2) * u(from + j * h);
        area += sum * h / 3;
    }
    return area;
}

}  // namespace

float MeanOutput(const Circuit& c, float udi, float alpha, float pi, Load load) {
    // With inductive load no gaps: each step conducts from its firing to the next firing,
    // the mean is the area under those pieces, against its value at α = 0 (B2C, M3C, B6C:
    // cos α; a bridge that free-wheels: (1 + cos α)/2).
    if (load == Load::Inductive)
        return static_cast<float>(udi * InductiveArea(c, alpha, pi) / InductiveArea(c, 0, pi));
    if (alpha <= c.mean.gapFrom) return udi * CosDeg(alpha, pi);
    // From 180° − gapFrom on, a step is fired where its voltage has already reached zero.
    if (alpha >= 180 - c.mean.gapFrom) return 0;
    return (udi / c.mean.gapDivisor) * (1.0f + CosDeg(alpha + c.mean.gapFrom, pi));
}

float CurrentFlowAngle(const Circuit& c, int valve, float alpha, Load load) {
    float angle = 0;
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
        if (!StepHolds(c.steps[k], valve)) continue;
        const ConductionInterval i = StepInterval(c, k, 0, load);
        angle += std::max(0.0f, i.To(alpha) - i.From(alpha));
    }
    return angle;
}

}  // namespace sr
