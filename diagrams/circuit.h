// The circuit as a value: a supply of one or more phases, the output steps of one period
// (each a conduction interval of the firing angle α with the voltage it puts on the load and
// the valves that carry it) and the kind of load, which decides where a step ends. Every
// curve, bar, lit path and mean value of a circuit page is read from one of these.
//
// Firing and conduction: step k of a circuit with p steps is fired at its natural start +
// α and conducts until the next step is fired; with a resistive load the current also stops
// when the step's voltage reaches zero, and no valve conducts until the next firing. A valve
// conducts while a step that holds it conducts.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "diagrams/degree_sines.h"
#include "diagrams/valves.h"

namespace sr {

// n phases of the peak `peak` (pixels, or 1 for values relative to the peak), 360°/n apart:
// u_k(t) = peak·sin(t − (k − 1)·360°/n), k = 1..n.
struct Supply {
    int phases = 1;
    float peak = 1;
};

// The voltage a step puts on the load: sign·(u_a − u_b); b = 0 is the neutral (u_a alone).
struct LoadVoltage {
    int a = 1;
    int b = 0;
    float sign = 1;
};

// One output step: fired at naturalStart + α (degrees); the valves that carry its current
// (valve numbers of the circuit's drawing; 0 where a step has fewer).
struct OutputStep {
    float naturalStart;
    LoadVoltage voltage;
    std::array<int, 2> valves = {0, 0};
    // How far the firing moves with α: 1 for a step that thyristors take over at their
    // firing, 0 for one that diodes take over at the natural instant (a free-wheeling path).
    float perAlpha = 1;
};
// The voltage of a free-wheeling path: none (the current circulates through one leg of a
// bridge). Under resistive load no current flows there: its step ends where it begins.
inline constexpr LoadVoltage kNoVoltage = {1, 0, 0};

// The load (load.h) decides how a step ends: resistive, the current follows the voltage and
// stops at its zero; with a choke it goes on to the next firing; a machine whose
// counter-voltage the valves cannot overcome lets none conduct.

// The mean value of the output for α (as a multiple of Udi, the mean at α = 0): the current
// flows without gaps up to gapFrom, Udiα = Udi·cos α; above, each step conducts from its
// firing to its voltage's zero, Udiα = Udi·(1 + cos(α + gapFrom)) / gapDivisor, down to 0
// at α = 180° − gapFrom, where each step is fired at its voltage's zero.
struct MeanValueRule {
    float gapFrom;
    float gapDivisor;
};

struct Circuit {
    Supply supply;
    std::span<const OutputStep> steps;  // one period (360°) in time order
    MeanValueRule mean = {0, 2};
    // Whether a step conducts at its firing instant itself ([start, end)) or only after it
    // ((start, end)), as the one-pulse page draws it; the end itself never conducts.
    bool conductsAtFiring = true;
};

// The phase ψ of a step's voltage (degrees): a difference of two phases is a sine as well,
// sign·(u_a − u_b) = A·sin(t − ψ).
constexpr float VoltagePhase(const Supply& s, const LoadVoltage& v) {
    const float spacing = 360.0f / static_cast<float>(s.phases);
    const float phiA = spacing * static_cast<float>(v.a - 1);
    float psi = phiA;
    if (v.b != 0) {
        // u_a − u_b = 2·sin(h)·cos(t − mid), h = (φb − φa)/2, mid = (φa + φb)/2.
        const float phiB = spacing * static_cast<float>(v.b - 1);
        float h = (phiB - phiA) / 2;
        while (h < 0) h += 360;
        while (h >= 360) h -= 360;
        const float mid = (phiA + phiB) / 2;
        psi = h < 180 ? mid - 90 : mid + 90;  // cos(t − mid) = sin(t − mid + 90°)
    }
    if (v.sign < 0) psi += 180;
    return psi;
}

// The angle t − ψ of a step's voltage at t, in 0° .. 360° (a whole number of degrees where t
// is one, so that the same instant of every period gives the same sine).
constexpr float VoltageAngle(const Supply& s, const LoadVoltage& v, float t) {
    float a = t - VoltagePhase(s, v);
    while (a < 0) a += 360;
    while (a >= 360) a -= 360;
    return a;
}

// The angle where a step's voltage falls through zero first after `from` (degrees).
constexpr float VoltageZeroAfter(const Supply& s, const LoadVoltage& v, float from) {
    if (v.sign == 0) return from;
    float zero = VoltagePhase(s, v) + 180;  // the falling zero of sin(t − ψ)
    while (zero <= from) zero += 360;
    while (zero - 360 > from) zero -= 360;
    return zero;
}

// The natural start of step k counted on from step 0 of the period at 0°: k may run past
// the last step into the next periods.
constexpr float UnwrappedStart(const Circuit& c, std::size_t k) {
    const std::size_t n = c.steps.size();
    return c.steps[k % n].naturalStart + 360.0f * static_cast<float>(k / n);
}

// The conduction interval of step k in the period starting at `period` degrees: from its
// firing to the next firing; the load decides whether it is cut earlier (resistive: at its
// voltage's zero, the limit).
constexpr ConductionInterval StepInterval(const Circuit& c, std::size_t k, float period = 0,
                                          Conduction rule = Conduction::UntilVoltageZero) {
    const std::size_t n = c.steps.size();
    const OutputStep& step = c.steps[k % n];
    const float start = UnwrappedStart(c, k) + period;
    ConductionInterval i{{start, step.perAlpha},
                         {UnwrappedStart(c, k + 1) + period, c.steps[(k + 1) % n].perAlpha}};
    if (rule == Conduction::UntilVoltageZero)
        i.limit = {VoltageZeroAfter(c.supply, step.voltage, start), 0};
    return i;
}

constexpr bool StepHolds(const OutputStep& s, int valve) {
    return s.valves[0] == valve || s.valves[1] == valve;
}

// The steps in which a valve conducts in one period: from `first`, where it starts (it holds
// the valve, the step before does not), to `last`, counted on past the period's end.
struct ValveSteps {
    std::size_t first = 0, last = 0;
};
constexpr ValveSteps StepsOfValve(const Circuit& c, int valve) {
    const std::size_t n = c.steps.size();
    auto holds = [&](std::size_t k) { return StepHolds(c.steps[k % n], valve); };
    ValveSteps v;
    for (std::size_t k = 0; k < n; ++k)
        if (holds(k) && !holds(k + n - 1)) v.first = k;
    v.last = v.first;
    while (v.last + 1 < v.first + n && holds(v.last + 1)) ++v.last;
    return v;
}

// How a valve's conduction is cut: one interval for each step that holds it, or one run
// per period from its first step's firing to where another valve takes over from it.
enum class ValvePieces { PerStep, PerRun };

// The conduction of one valve in the periods that start at `periods`, in time order: each
// piece from its firing to the firing of the first step that no longer holds the valve
// (where another valve takes over from it), cut at the zero of the (last) step's voltage.
template <std::size_t N>
constexpr std::array<ConductionInterval, N> ValveConduction(const Circuit& c, int valve,
                                                            std::span<const float> periods,
                                                            ValvePieces pieces) {
    std::array<ConductionInterval, N> out{};
    // A valve in every step (one pulse) is taken over by its own next firing.
    const ValveSteps v = StepsOfValve(c, valve);
    const std::size_t last = pieces == ValvePieces::PerRun ? v.first : v.last;
    std::size_t m = 0;
    for (float period : periods) {
        for (std::size_t k = v.first; k <= last && m < N; ++k) {
            ConductionInterval i = StepInterval(c, k, period);
            i.end.base = UnwrappedStart(c, v.last + 1) + period;
            if (pieces == ValvePieces::PerRun) i.limit = StepInterval(c, v.last, period).limit;
            out[m++] = i;
        }
    }
    return out;
}
// One interval for each step that holds the valve: N = periods × steps holding it.
template <std::size_t N>
constexpr std::array<ConductionInterval, N> ValveIntervals(const Circuit& c, int valve,
                                                           std::span<const float> periods) {
    return ValveConduction<N>(c, valve, periods, ValvePieces::PerStep);
}
// One run per period (the diode's 120° on the six-pulse bridge).
template <std::size_t N>
constexpr std::array<ConductionInterval, N> ValveRuns(const Circuit& c, int valve,
                                                      std::span<const float> periods) {
    return ValveConduction<N>(c, valve, periods, ValvePieces::PerRun);
}
// How many steps of a period hold the valve.
constexpr std::size_t StepsHolding(const Circuit& c, int valve) {
    std::size_t count = 0;
    for (const OutputStep& s : c.steps)
        if (StepHolds(s, valve)) ++count;
    return count;
}

// The periods the pages' windows (0° to about 655°) need: the one before, this one, the next.
inline constexpr float kWindowPeriods[] = {-360, 0, 360};

// Every period a page's angles reach (−720° .. 720°, α up to 180°).
inline constexpr float kPeriodsSearched[] = {-720, -360, 0, 360, 720};

// Calls body(step, firing, next firing) for each step's interval from its firing to the next
// firing that reaches into the angles from .. to (also one that ends at `from`), in time
// order.
template <class Body>
void ForEachInterval(const Circuit& c, float alpha, float from, float to, Body body) {
    for (float period : kPeriodsSearched) {
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            const ConductionInterval i = StepInterval(c, k, period);
            const float start = i.From(alpha), next = i.end.At(alpha);
            if (next < from || start > to) continue;
            body(k, start, next);
        }
    }
}

// A phase voltage u_k(t) of the supply along a curve: the sines of the phase looked up
// once. Inline, as the next: the curves ask at each point.
class PhaseVoltageAlong {
public:
    PhaseVoltageAlong(const Supply& s, int phase, float pi)
        : peak_(s.peak), sines_(pi, s.phases, phase) {}
    float At(float t) const { return peak_ * sines_.At(t); }
    // At angles on the grid (PhaseSines), where remembered.
    float AtPlace(int k) const { return peak_ * sines_.AtPlace(k); }
    bool Remembered() const { return sines_.Remembered(); }

private:
    float peak_;
    PhaseSines sines_;
};
inline float PhaseVoltage(const Supply& s, int phase, float t, float pi) {
    return PhaseVoltageAlong(s, phase, pi).At(t);
}
// The voltage of a step, sign·(u_a − u_b), along a curve: the sines of its phases looked up
// once.
class StepVoltageAlong {
public:
    StepVoltageAlong(const Circuit& c, const LoadVoltage& v, float pi)
        : v_(v), a_(c.supply, v.a, pi), b_(c.supply, v.b, pi) {}
    float At(float t) const {
        // A free-wheeling path puts no voltage on the load: no sines needed for it.
        if (v_.sign == 0) return 0;
        float u = a_.At(t);
        if (v_.b != 0) u = u - b_.At(t);
        return v_.sign * u;
    }
    // At for each of the angles ts into out: the remembered sines looked up for angles on
    // their grid, in one loop with the test per angle.
    void AtEach(std::span<const float> ts, std::span<float> out) const {
        // A free-wheeling path: no voltage all along.
        if (v_.sign == 0) {
            std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(ts.size()), 0.0f);
            return;
        }
        const bool remembered = a_.Remembered() && (v_.b == 0 || b_.Remembered());
        if (!remembered) {
            for (std::size_t i = 0; i < ts.size(); ++i) out[i] = At(ts[i]);
            return;
        }
        for (std::size_t i = 0; i < ts.size(); ++i) {
            const int k = PhaseSines::GridPlace(ts[i]);
            if (k < 0) {
                out[i] = At(ts[i]);
                continue;
            }
            float u = a_.AtPlace(k);
            if (v_.b != 0) u = u - b_.AtPlace(k);
            out[i] = v_.sign * u;
        }
    }

private:
    LoadVoltage v_;
    PhaseVoltageAlong a_, b_;
};
// The voltage of a step at t, with the program's single-precision π.
inline float StepVoltage(const Circuit& c, const LoadVoltage& v, float t, float pi) {
    return StepVoltageAlong(c, v, pi).At(t);
}

// What conducts at the angle t for α: the step (an index, and the period it starts in), or
// none while all valves block.
struct ConductingStep {
    int step = -1;  // -1: none
    float period = 0;
    explicit operator bool() const { return step >= 0; }
};
ConductingStep StepAt(const Circuit& c, float t, float alpha,
                      Conduction rule = Conduction::UntilVoltageZero);

// StepAt along a curve, whose angles rise from point to point: the ends of every interval
// for one α and rule, sorted once, cut the angles into stretches in which the answer holds,
// so that each stretch is looked up only once (an angle on an end itself, each time). A new
// α (a key handler may change it between two points) sorts the ends again, an angle below
// the last one starts the walk from the first end again.
class StepWalk {
public:
    explicit StepWalk(const Circuit& c, Conduction rule = Conduction::UntilVoltageZero)
        : c_(c), rule_(rule) {}
    // Leaves what it looked up to the next walk along the same circuit for the same α and
    // rule (the curves of a pass walk it one after the other), per thread.
    ~StepWalk();
    StepWalk(const StepWalk&) = delete;
    StepWalk& operator=(const StepWalk&) = delete;
    // Inline: the curves ask at each of their points. The quick way holds for the α of the
    // sorted ends, a rising angle and a stretch already looked up.
    ConductingStep At(float t, float alpha) {
        if (sorted_ && alpha == alpha_ && t >= lastT_) {
            lastT_ = t;
            while (ends_[next_] < t) ++next_;  // the last end is +∞
            if (ends_[next_] != t && stretch_[next_].step != kUnknown) return stretch_[next_];
        }
        return Look(t, alpha);
    }
    // OutputAt along the walk: the conducting step's voltage, `blocked` while all block.
    float Output(float t, float alpha, float pi, float blocked = 0) {
        const ConductingStep s = At(t, alpha);
        if (!s) return blocked;
        return StepVoltage(c_, c_.steps[static_cast<std::size_t>(s.step)].voltage, t, pi);
    }
    // Output for a run of rising angles ts with one α, out[i] for ts[i], and whether a step
    // conducts there in conducts[i] (where given; out may be empty, for that alone): as
    // Output angle by angle, with the step and its sines looked up once for the angles of a
    // stretch.
    void OutputRun(std::span<const float> ts, float alpha, float pi, float blocked,
                   std::span<float> out, std::span<bool> conducts = {});

private:
    static constexpr std::size_t kMaxSteps = 12;
    static constexpr std::size_t kMaxEnds = 2 * kMaxSteps * std::size(kPeriodsSearched) + 1;
    static constexpr int kUnknown = -2;
    ConductingStep Look(float t, float alpha);
    void SortEnds(float alpha);
    // What a walk looked up, kept for the next one.
    struct Known;
    static std::span<Known> KnownWalks();  // per thread, the next to be replaced at OldestKnown
    static std::size_t& OldestKnown();
    bool TakeKnown(float alpha);
    void LeaveKnown() const;

    const Circuit& c_;
    Conduction rule_;
    bool sorted_ = false;
    float alpha_ = 0, lastT_ = 0;
    std::size_t next_ = 0;  // the first end not below the last angle
    std::array<float, kMaxEnds> ends_{};
    // The answer in the stretch below ends_[i], and on ends_[i] itself, once looked up
    // (kUnknown before).
    std::array<ConductingStep, kMaxEnds> stretch_{};
    std::array<ConductingStep, kMaxEnds> onEnd_{};
};

// The valves that conduct at t (0 where fewer).
std::array<int, 2> ValvesAt(const Circuit& c, float t, float alpha,
                            Conduction rule = Conduction::UntilVoltageZero);

// The mean of the output while the current flows without gaps, each step from its firing to
// the next firing, with the mean `udi` at α = 0 (B2C, M3C, B6C: Udi·cos α; the bridge that
// free-wheels, B2H: Udi·(1 + cos α)/2). The machine's current flows while this exceeds E.
float ContinuousMean(const Circuit& c, float udi, float alpha, float pi);

// How a load lets the valves of a circuit conduct at α: resistive until the voltage's zero,
// a choke's current on to the next firing, none while the machine's E is not below the
// continuous mean.
Conduction ConductionOf(const Circuit& c, const Load& load, float alpha, float pi);

// A load on a circuit at one firing angle: how the valves conduct, and the output while all
// valves block (in the supply's units: 0, or the machine's counter-voltage E).
struct LoadState {
    Conduction conduction = Conduction::UntilVoltageZero;
    float blocked = 0;
};
LoadState StateOf(const Circuit& c, const Load& load, float alpha, float pi);

// The output voltage on the load at t for α; the state's blocked value while all valves block.
float OutputAt(const Circuit& c, float t, float alpha, float pi, const LoadState& state = {});

// The mean voltage Udiα the valves give for α, with the mean `udi` at α = 0: by the
// circuit's rule under resistive load, the continuous mean under the current-carrying ones
// (the machine's too: while that is not above E, the valves block and ud = E instead).
float MeanOutput(const Circuit& c, float udi, float alpha, float pi,
                 const Load& load = Load::Resistive);

// The machine's current Id = (Udiα − E)/Ra while the valves conduct, otherwise 0, in units
// of udi/ra (udi the mean at α = 0, as for MeanOutput); 0 under the other kinds.
float MachineCurrent(const Circuit& c, float udi, float ra, float alpha, float pi,
                     const Load& load);

// The current-flow angle of one valve: the time it conducts in one period, degrees.
float CurrentFlowAngle(const Circuit& c, int valve, float alpha,
                       Conduction rule = Conduction::UntilVoltageZero);

}  // namespace sr
