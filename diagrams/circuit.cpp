// The circuit model: which step conducts at an angle, the voltages of the supply and of
// the steps, the output and its mean value.
#include "diagrams/circuit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/float_bits.h"
#include "base/float_trig.h"

namespace sr {

namespace {

float CosDeg(float t, float pi) {
    return CosF(t * 2.0f * pi / 360.0f);
}

// Whether two circuits' steps are the same by their contents.
bool SameSteps(std::span<const OutputStep> a, std::span<const OutputStep> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const OutputStep& x, const OutputStep& y) {
                          return x.naturalStart == y.naturalStart && x.voltage.a == y.voltage.a &&
                                 x.voltage.b == y.voltage.b && x.voltage.sign == y.voltage.sign &&
                                 x.valves == y.valves && x.perAlpha == y.perAlpha;
                      });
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

struct StepWalk::Known {
    std::array<OutputStep, kMaxSteps> steps{};
    std::size_t count = 0;
    Supply supply;
    bool conductsAtFiring = true;
    Conduction rule = Conduction::None;
    float alpha = 0;
    std::array<float, kMaxEnds> ends{};
    std::array<ConductingStep, kMaxEnds> stretch{}, onEnd{};
    bool For(const Circuit& c, Conduction r, float a) const {
        return count > 0 && rule == r && FloatBits(alpha) == FloatBits(a) &&
               supply.phases == c.supply.phases && supply.peak == c.supply.peak &&
               conductsAtFiring == c.conductsAtFiring &&
               SameSteps(std::span(steps).first(count), c.steps);
    }
};

namespace {

// The last few walks' findings.
constexpr std::size_t kKnownWalks = 4;

}  // namespace

std::span<StepWalk::Known> StepWalk::KnownWalks() {
    thread_local std::array<Known, kKnownWalks> known{};
    return known;
}

std::size_t& StepWalk::OldestKnown() {
    thread_local std::size_t oldest = 0;
    return oldest;
}

StepWalk::~StepWalk() {
    LeaveKnown();
}

bool StepWalk::TakeKnown(float alpha) {
    for (const Known& k : KnownWalks()) {
        if (!k.For(c_, rule_, alpha)) continue;
        ends_ = k.ends;
        stretch_ = k.stretch;
        onEnd_ = k.onEnd;
        return true;
    }
    return false;
}

void StepWalk::LeaveKnown() const {
    if (!sorted_ || c_.steps.size() > kMaxSteps) return;
    const std::span<Known> known = KnownWalks();
    Known* slot = nullptr;
    for (Known& k : known)
        if (k.For(c_, rule_, alpha_)) slot = &k;
    if (!slot) {
        slot = &known[OldestKnown()];
        OldestKnown() = (OldestKnown() + 1) % kKnownWalks;
        std::copy(c_.steps.begin(), c_.steps.end(), slot->steps.begin());
        slot->count = c_.steps.size();
        slot->supply = c_.supply;
        slot->conductsAtFiring = c_.conductsAtFiring;
        slot->rule = rule_;
        slot->alpha = alpha_;
    }
    slot->ends = ends_;
    slot->stretch = stretch_;
    slot->onEnd = onEnd_;
}

void StepWalk::SortEnds(float alpha) {
    LeaveKnown();  // what was looked up for the α before
    alpha_ = alpha;
    next_ = 0;
    sorted_ = true;
    if (TakeKnown(alpha)) return;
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
    onEnd_.fill({kUnknown, 0});
}

ConductingStep StepWalk::Look(float t, float alpha) {
    if (c_.steps.size() > kMaxSteps) return StepAt(c_, t, alpha, rule_);
    if (!sorted_ || alpha != alpha_) SortEnds(alpha);
    if (t < lastT_) next_ = 0;
    lastT_ = t;
    while (ends_[next_] < t) ++next_;
    // On an end the comparisons of StepAt change: looked up on its own.
    if (ends_[next_] == t) {
        if (onEnd_[next_].step == kUnknown) onEnd_[next_] = StepAt(c_, t, alpha, rule_);
        return onEnd_[next_];
    }
    // Strictly between two ends every comparison of StepAt comes out the same.
    if (stretch_[next_].step == kUnknown) stretch_[next_] = StepAt(c_, t, alpha, rule_);
    return stretch_[next_];
}

void StepWalk::OutputRun(std::span<const float> ts, float alpha, float pi, float blocked,
                         std::span<float> out, std::span<bool> conducts) {
    const std::size_t n = ts.size();
    for (std::size_t i = 0; i < n;) {
        const ConductingStep s = At(ts[i], alpha);
        // Strictly within a stretch looked up, the angles after it below the stretch's end
        // get the same answer from At.
        std::size_t j = i + 1;
        if (sorted_ && alpha == alpha_ && ends_[next_] != ts[i] &&
            stretch_[next_].step != kUnknown) {
            while (j < n && ts[j] < ends_[next_]) ++j;
            lastT_ = ts[j - 1];
        }
        if (!conducts.empty()) std::fill(conducts.begin() + i, conducts.begin() + j, bool(s));
        if (!out.empty() && !s) std::fill(out.begin() + i, out.begin() + j, blocked);
        if (!out.empty() && s) {
            const StepVoltageAlong u(c_, c_.steps[static_cast<std::size_t>(s.step)].voltage, pi);
            u.AtEach(ts.subspan(i, j - i), out.subspan(i, j - i));
        }
        i = j;
    }
}

std::array<int, 2> ValvesAt(const Circuit& c, float t, float alpha, Conduction rule) {
    const ConductingStep s = StepAt(c, t, alpha, rule);
    if (!s) return {0, 0};
    return c.steps[static_cast<std::size_t>(s.step)].valves;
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
