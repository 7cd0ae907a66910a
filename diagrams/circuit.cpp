// The circuit model: which step conducts at an angle, the voltages of the supply and of
// the steps, the output and its mean value.
#include "diagrams/circuit.h"

#include <algorithm>
#include <cmath>

#include "base/float_trig.h"

namespace sr {

namespace {

float CosDeg(float t, float pi) {
    return CosF(t * 2.0f * pi / 360.0f);
}

}  // namespace

ConductingStep StepAt(const Circuit& c, float t, float alpha, Conduction rule) {
    if (rule == Conduction::None) return {};
    for (float period : kPeriodsSearched) {
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            const ConductionInterval i = StepInterval(c, k, period, rule);
            const float from = i.From(alpha);
            if ((c.conductsAtFiring ? t >= from : t > from) && t < i.To(alpha, rule))
                return {static_cast<int>(k), period};
        }
    }
    return {};
}

void StepWalk::SortEnds(float alpha) {
    std::size_t count = 0;
    for (float period : kPeriodsSearched) {
        for (std::size_t k = 0; k < c_.steps.size(); ++k) {
            const ConductionInterval i = StepInterval(c_, k, period, rule_);
            ends_[count++] = i.From(alpha);
            ends_[count++] = i.To(alpha, rule_);
        }
    }
    const auto first = ends_.begin(), last = first + static_cast<std::ptrdiff_t>(count);
    std::sort(first, last);
    // Past the last end: +∞, which ends every walk's search.
    *std::unique(first, last) = kNoLimit;
    stretch_.fill({kUnknown, 0});
    alpha_ = alpha;
    next_ = 0;
    sorted_ = true;
}

ConductingStep StepWalk::Look(float t, float alpha) {
    if (c_.steps.size() > kMaxSteps) return StepAt(c_, t, alpha, rule_);
    if (!sorted_ || alpha != alpha_) SortEnds(alpha);
    if (t < lastT_) next_ = 0;
    lastT_ = t;
    while (ends_[next_] < t) ++next_;
    // On an end the comparisons of StepAt change: looked up afresh.
    if (ends_[next_] == t) return StepAt(c_, t, alpha, rule_);
    // Strictly between two ends every comparison of StepAt comes out the same.
    if (stretch_[next_].step == kUnknown) stretch_[next_] = StepAt(c_, t, alpha, rule_);
    return stretch_[next_];
}

float StepWalk::Output(float t, float alpha, float pi, float blocked) {
    const ConductingStep s = At(t, alpha);
    if (!s) return blocked;
    return StepVoltage(c_, c_.steps[static_cast<std::size_t>(s.step)].voltage, t, pi);
}

std::array<int, 2> ValvesAt(const Circuit& c, float t, float alpha, Conduction rule) {
    const ConductingStep s = StepAt(c, t, alpha, rule);
    if (!s) return {0, 0};
    return c.steps[static_cast<std::size_t>(s.step)].valves;
}

float PhaseVoltage(const Supply& s, int phase, float t, float pi) {
    // The phase shift as a multiple of π: (2(k − 1)/n)·π, so that 2/3·π and 4/3·π come out
    // as the three-phase pages have always computed them.
    const float shift = (2.0f * static_cast<float>(phase - 1) / static_cast<float>(s.phases)) * pi;
    return s.peak * SinF(t * 2.0f * pi / 360.0f - shift);
}

float StepVoltage(const Circuit& c, const LoadVoltage& v, float t, float pi) {
    // A free-wheeling path puts no voltage on the load: no sines needed for it.
    if (v.sign == 0) return 0;
    float u = PhaseVoltage(c.supply, v.a, t, pi);
    if (v.b != 0) u = u - PhaseVoltage(c.supply, v.b, t, pi);
    return v.sign * u;
}

float OutputAt(const Circuit& c, float t, float alpha, float pi, const LoadState& state) {
    const ConductingStep s = StepAt(c, t, alpha, state.conduction);
    if (!s) return state.blocked;
    return StepVoltage(c, c.steps[static_cast<std::size_t>(s.step)].voltage, t, pi);
}

namespace {

// The area under the output over one period for α with the current flowing without gaps, in
// volt-degrees of the supply's peak: each step's voltage from its firing to the next firing
// (Simpson's rule in steps of at most 0.5°, exact to far below a pixel for these sine pieces).
double IntegratedArea(const Circuit& c, float alpha, float pi) {
    double area = 0;
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
        const ConductionInterval i = StepInterval(c, k);
        const double from = i.From(alpha), to = i.To(alpha, Conduction::UntilNextFiring);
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

// The same, remembered: a pass asks for the area of its α (and of α = 0) many times over,
// for the load's state, the machine's current and the mean value, and each integration
// takes hundreds of sines. The last few circuits (by their contents, not by where they are
// kept) and angles are kept, per thread.
bool SameSteps(std::span<const OutputStep> a, std::span<const OutputStep> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const OutputStep& x, const OutputStep& y) {
                          return x.naturalStart == y.naturalStart && x.voltage.a == y.voltage.a &&
                                 x.voltage.b == y.voltage.b && x.voltage.sign == y.voltage.sign &&
                                 x.valves == y.valves && x.perAlpha == y.perAlpha;
                      });
}

double InductiveArea(const Circuit& c, float alpha, float pi) {
    constexpr std::size_t kMaxSteps = 12;
    struct Known {
        std::array<OutputStep, kMaxSteps> steps{};
        std::size_t count = 0;
        Supply supply;
        float alpha = 0, pi = 0;
        double area = 0;
    };
    if (c.steps.size() > kMaxSteps) return IntegratedArea(c, alpha, pi);
    static thread_local std::array<Known, 8> known{};
    static thread_local std::size_t filled = 0, oldest = 0;
    for (std::size_t n = 0; n < filled; ++n) {
        const Known& k = known[n];
        if (k.alpha == alpha && k.pi == pi && k.supply.phases == c.supply.phases &&
            k.supply.peak == c.supply.peak &&
            SameSteps(std::span(k.steps.data(), k.count), c.steps))
            return k.area;
    }
    Known& k = known[oldest];
    oldest = (oldest + 1) % known.size();
    filled = std::max(filled, oldest == 0 ? known.size() : oldest);
    std::copy(c.steps.begin(), c.steps.end(), k.steps.begin());
    k.count = c.steps.size();
    k.supply = c.supply;
    k.alpha = alpha;
    k.pi = pi;
    k.area = IntegratedArea(c, alpha, pi);
    return k.area;
}

}  // namespace

float ContinuousMean(const Circuit& c, float udi, float alpha, float pi) {
    // The area under the pieces from each firing to the next, against its value at α = 0.
    return static_cast<float>(udi * InductiveArea(c, alpha, pi) / InductiveArea(c, 0, pi));
}

Conduction ConductionOf(const Circuit& c, const Load& load, float alpha, float pi) {
    switch (load.kind) {
        case LoadKind::Resistive:
            return Conduction::UntilVoltageZero;
        case LoadKind::ImpressedCurrent:
            return Conduction::UntilNextFiring;
        case LoadKind::Machine:
            break;
    }
    return ContinuousMean(c, 1, alpha, pi) > load.e ? Conduction::UntilNextFiring
                                                    : Conduction::None;
}

LoadState StateOf(const Circuit& c, const Load& load, float alpha, float pi) {
    LoadState s{ConductionOf(c, load, alpha, pi), 0};
    // E against the supply's units: the mean at α = 0 over one period is Udi there.
    if (s.conduction == Conduction::None)
        s.blocked = static_cast<float>(load.e * InductiveArea(c, 0, pi) / 360.0);
    return s;
}

float MeanOutput(const Circuit& c, float udi, float alpha, float pi, const Load& load) {
    // The machine's valves, too, give Udiα by this rule: while it stays at or below E
    // they block and the output holds E instead.
    if (load.CarriesCurrent()) return ContinuousMean(c, udi, alpha, pi);
    if (alpha <= c.mean.gapFrom) return udi * CosDeg(alpha, pi);
    // From 180° − gapFrom on, a step is fired where its voltage has already reached zero.
    if (alpha >= 180 - c.mean.gapFrom) return 0;
    return (udi / c.mean.gapDivisor) * (1.0f + CosDeg(alpha + c.mean.gapFrom, pi));
}

float MachineCurrent(const Circuit& c, float udi, float ra, float alpha, float pi,
                     const Load& load) {
    if (!load.IsMachine()) return 0;
    return std::max(0.0f, ContinuousMean(c, udi, alpha, pi) - load.e * udi) / ra;
}

float CurrentFlowAngle(const Circuit& c, int valve, float alpha, Conduction rule) {
    float angle = 0;
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
        if (!StepHolds(c.steps[k], valve)) continue;
        const ConductionInterval i = StepInterval(c, k, 0, rule);
        angle += std::max(0.0f, i.To(alpha, rule) - i.From(alpha));
    }
    return angle;
}

}  // namespace sr
