// The circuit model against the physics: an independent simulation of ideal thyristors on
// the supply (fired by their gate pulses, conducting while forward biased and carrying
// current, out when the current stops or another valve takes over) says which valves
// conduct at each instant and what the load sees; the model must agree for every circuit at
// α = 0, 30, 60, 90, 120 and 150, and its mean values and current-flow angles must be those
// of the simulated output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "diagrams/circuit.h"
#include "diagrams/circuits.h"

namespace sr {
namespace {

constexpr float kPi = 3.1415927f;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// A valve of the simulation: its number in the circuit's drawing, the supply line at its
// anode (upper group, joining the line to the + end of the load) or cathode (lower group,
// from the − end), and the instants of its gate pulses within one period at α = 0.
struct SimValve {
    int number;
    int line;
    std::vector<double> pulses;  // degrees; each pulse repeats every 360° and moves with α
};

// A rectifier: the line voltages, the upper and the lower valve group. A midpoint circuit's
// lower group is the neutral: line 0 (0 V), always closed (number 0).
struct Rectifier {
    std::string name;
    const Circuit* circuit;
    std::function<double(int line, double t)> lineVoltage;
    std::vector<SimValve> upper, lower;
};

double Phase(int phases, double peak, int k, double t) {
    return peak * std::sin((t - 360.0 * (k - 1) / phases) * kDegree);
}

Rectifier M1() {
    return {"M1",
            &kM1Circuit,
            [](int line, double t) { return line == 0 ? 0.0 : Phase(1, 1, 1, t); },
            {{1, 1, {0}}},
            {{0, 0, {}}}};
}

// The bridge of two lines A (u) and B (0): V1 joins A to +, V2 − to B; V3 joins B to +, V4 −
// to A. V1 with V2 are fired at α, V3 with V4 half a period later.
Rectifier B2() {
    return {"B2",
            &kB2Circuit,
            [](int line, double t) { return line == 1 ? Phase(1, 1, 1, t) : 0.0; },
            {{1, 1, {0}}, {3, 2, {180}}},
            {{2, 2, {0}}, {4, 1, {180}}}};
}

// Each thyristor fired where its phase becomes the highest: 30°, 150°, 270°.
Rectifier M3() {
    return {"M3",
            &kM3Circuit,
            [](int line, double t) { return line == 0 ? 0.0 : Phase(3, 65, line, t); },
            {{1, 1, {30}}, {2, 2, {150}}, {3, 3, {270}}},
            {{0, 0, {}}}};
}

// V1, V3, V5 on L1, L2, L3 at the + rail, V4, V6, V2 on L1, L2, L3 at the − rail. Each is
// fired at its natural commutation (V1 30°, V2 90°, ... V6 330°) and again 60° later with
// the next valve (the double pulse), so that a pair can start again after a gap.
Rectifier B6() {
    auto both = [](double start) { return std::vector<double>{start, start + 60}; };
    return {"B6",
            &kB6Circuit,
            [](int line, double t) { return Phase(3, 65, line, t); },
            {{1, 1, both(30)}, {3, 2, both(150)}, {5, 3, both(270)}},
            {{4, 1, both(210)}, {6, 2, both(330)}, {2, 3, both(90)}}};
}

// What the simulation finds at one instant.
struct SimState {
    unsigned valves = 0;  // conducting: bit n for Vn, the neutral left out
    double load = 0;      // voltage on the load
};

// Steps through time from two periods before 0° on a fine grid. A valve is fired while its
// gate pulse (1° long) lasts and stays fired while it conducts. The upper group conducts
// through its fired valve with the highest line voltage, the lower through the one with the
// lowest; current flows if the load then sees a positive voltage. A fired valve that does not
// carry the current is out (reverse biased, or the current stopped).
class Simulation {
public:
    Simulation(const Rectifier& r, double alpha) : r_(r), alpha_(alpha) {
        fired_.assign(r.upper.size() + r.lower.size(), false);
    }
    static constexpr double kStep = 0.05;
    static constexpr long kStart = -14400;  // −720° in steps

    // The state at every grid instant from −720° to 720°, indexed by step − kStart.
    std::vector<SimState> Run() {
        std::vector<SimState> states;
        for (long i = kStart; i <= -kStart; ++i)
            states.push_back(At(static_cast<double>(i) * kStep));
        return states;
    }

private:
    bool Pulsed(const SimValve& v, double t) const {
        for (double p : v.pulses) {
            double d = std::fmod(t - (p + alpha_), 360.0);
            if (d < 0) d += 360;
            if (d < 1.0) return true;
        }
        return false;
    }
    SimState At(double t) {
        const std::size_t nu = r_.upper.size();
        auto valve = [&](std::size_t i) -> const SimValve& {
            return i < nu ? r_.upper[i] : r_.lower[i - nu];
        };
        for (std::size_t i = 0; i < fired_.size(); ++i)
            if (valve(i).number == 0 || Pulsed(valve(i), t)) fired_[i] = true;
        int up = -1, low = -1;
        for (std::size_t i = 0; i < nu; ++i)
            if (fired_[i] &&
                (up < 0 || r_.lineVoltage(valve(i).line, t) > r_.lineVoltage(valve(up).line, t)))
                up = static_cast<int>(i);
        for (std::size_t i = nu; i < fired_.size(); ++i)
            if (fired_[i] &&
                (low < 0 || r_.lineVoltage(valve(i).line, t) < r_.lineVoltage(valve(low).line, t)))
                low = static_cast<int>(i);
        SimState s;
        if (up >= 0 && low >= 0) {
            const double u = r_.lineVoltage(valve(up).line, t) - r_.lineVoltage(valve(low).line, t);
            if (u > 0) {
                s.load = u;
                for (int i : {up, low})
                    if (valve(i).number != 0) s.valves |= 1u << valve(i).number;
            }
        }
        for (std::size_t i = 0; i < fired_.size(); ++i) {
            const bool carries =
                s.load > 0 && (static_cast<int>(i) == up || static_cast<int>(i) == low);
            if (!carries && valve(i).number != 0) fired_[i] = false;
        }
        return s;
    }

    const Rectifier& r_;
    double alpha_;
    std::vector<bool> fired_;
};

// The simulated run of a rectifier at α, made once.
const std::vector<SimState>& Simulated(const Rectifier& r, float alpha) {
    static std::vector<std::pair<std::pair<const Rectifier*, float>, std::vector<SimState>>> runs;
    for (const auto& run : runs)
        if (run.first.first == &r && run.first.second == alpha) return run.second;
    runs.push_back({{&r, alpha}, Simulation(r, alpha).Run()});
    return runs.back().second;
}

const SimState& StateAt(const std::vector<SimState>& states, double t) {
    return states[static_cast<std::size_t>(std::lround(t / Simulation::kStep) -
                                           Simulation::kStart)];
}

unsigned ModelValves(const Circuit& c, float t, float alpha) {
    unsigned out = 0;
    for (int v : ValvesAt(c, t, alpha))
        if (v != 0) out |= 1u << v;
    return out;
}

std::string Names(unsigned valves) {
    std::string s;
    for (int v = 1; v < 16; ++v)
        if (valves & (1u << v)) s += "V" + std::to_string(v) + " ";
    return s.empty() ? "none " : s;
}

class CircuitPhysics : public ::testing::TestWithParam<int> {};

const Rectifier& RectifierFor(int i) {
    static const std::vector<Rectifier> all = {M1(), B2(), M3(), B6()};
    return all[static_cast<std::size_t>(i)];
}

constexpr float kAlphas[] = {0, 30, 60, 90, 120, 150};

// The instants looked at: a quarter of a degree off the whole degrees at which firings,
// zeros and commutations fall, over the window the pages draw and the period before it.
std::vector<double> Instants() {
    std::vector<double> out;
    for (double t = -359.75; t < 660; t += 1.5) out.push_back(t);
    return out;
}

TEST_P(CircuitPhysics, TheValvesThatConductAndTheOutputAreTheSimulatedOnes) {
    const Rectifier& r = RectifierFor(GetParam());
    const Circuit& c = *r.circuit;
    for (float alpha : kAlphas) {
        const std::vector<SimState>& states = Simulated(r, alpha);
        int mismatches = 0;
        for (double t : Instants()) {
            const SimState& s = StateAt(states, t);
            const float tf = static_cast<float>(t);
            const unsigned model = ModelValves(c, tf, alpha);
            const double out = OutputAt(c, tf, alpha, kPi);
            if (model != s.valves || std::fabs(out - s.load) > 1e-3 * c.supply.peak) {
                if (++mismatches <= 5)
                    ADD_FAILURE() << r.name << " α=" << alpha << " t=" << t << ": model "
                                  << Names(model) << "u=" << out << ", simulated "
                                  << Names(s.valves) << "u=" << s.load;
            }
        }
        EXPECT_EQ(mismatches, 0) << r.name << " α=" << alpha;
    }
}

// The per-valve intervals the bars are drawn from: each valve conducts in them exactly when
// the simulation has it conduct.
TEST_P(CircuitPhysics, EachValveConductsInItsIntervalsAsSimulated) {
    const Rectifier& r = RectifierFor(GetParam());
    const Circuit& c = *r.circuit;
    std::vector<int> numbers;
    for (const auto* group : {&r.upper, &r.lower})
        for (const SimValve& v : *group)
            if (v.number != 0) numbers.push_back(v.number);
    for (int number : numbers) {
        // Up to two steps per valve, three periods.
        const std::size_t held = StepsHolding(c, number);
        ASSERT_TRUE(held == 1 || held == 2) << r.name << " V" << number;
        const auto one = ValveIntervals<3>(c, number, kWindowPeriods);
        const auto two = ValveIntervals<6>(c, number, kWindowPeriods);
        const std::span<const ConductionInterval> intervals =
            held == 1 ? std::span<const ConductionInterval>(one)
                      : std::span<const ConductionInterval>(two);
        const Valve valve{"V", &Colours::colAxis, 1, intervals};
        const ValveTable table{std::span(&valve, 1)};
        for (float alpha : kAlphas) {
            const std::vector<SimState>& states = Simulated(r, alpha);
            int mismatches = 0;
            for (double t : Instants()) {
                if (t < 0) continue;  // the period before is there for the window's start only
                const bool model = table.ValveConducts(valve, static_cast<float>(t), alpha);
                const bool sim = (StateAt(states, t).valves >> number) & 1u;
                if (model != sim && ++mismatches <= 3)
                    ADD_FAILURE() << r.name << " V" << number << " α=" << alpha << " t=" << t
                                  << ": model " << model << ", simulated " << sim;
            }
            EXPECT_EQ(mismatches, 0) << r.name << " V" << number << " α=" << alpha;
        }
    }
}

// The closed forms of the mean value are the mean of the simulated output, and the
// current-flow angle is the time the simulated valve 1 conducts in one period.
TEST_P(CircuitPhysics, MeanValueAndCurrentFlowAngleAreThoseOfTheSimulatedOutput) {
    const Rectifier& r = RectifierFor(GetParam());
    const Circuit& c = *r.circuit;
    auto simulatedMean = [&](float alpha, double* onTime) {
        const std::vector<SimState>& states = Simulated(r, alpha);
        double sum = 0;
        long n = 0, on = 0;
        for (double t = 0; t < 360; t += Simulation::kStep, ++n) {
            const SimState& s = StateAt(states, t);
            sum += s.load;
            if (s.valves & 2u) ++on;
        }
        *onTime = static_cast<double>(on) * Simulation::kStep;
        return sum / static_cast<double>(n);
    };
    double unused = 0;
    const double udi = simulatedMean(0, &unused);
    for (float alpha : kAlphas) {
        double onTime = 0;
        const double mean = simulatedMean(alpha, &onTime);
        EXPECT_NEAR(MeanOutput(c, static_cast<float>(udi), alpha, kPi), mean, 2e-3 * udi)
            << r.name << " α=" << alpha;
        EXPECT_NEAR(CurrentFlowAngle(c, 1, alpha), onTime, 2 * Simulation::kStep)
            << r.name << " α=" << alpha;
    }
}

std::string CircuitName(const ::testing::TestParamInfo<int>& info) {
    return RectifierFor(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Circuits, CircuitPhysics, ::testing::Range(0, 4), CircuitName);

// The zero a step's current stops at under a resistive load is where its voltage falls
// through zero: positive just before, negative just after, for phase and line voltages.
TEST(CircuitModel, AStepsVoltageFallsThroughZeroWhereItsResistiveIntervalEnds) {
    for (const Circuit* c : {&kM1Circuit, &kB2Circuit, &kM3Circuit, &kB6Circuit}) {
        for (std::size_t k = 0; k < c->steps.size(); ++k) {
            const OutputStep& s = c->steps[k];
            const float zero = StepInterval(*c, k).limit.At(0);
            EXPECT_GT(zero, s.naturalStart);
            EXPECT_LE(zero, s.naturalStart + 360);
            EXPECT_GT(StepVoltage(*c, s.voltage, zero - 0.5f, kPi), 0) << "step " << k;
            EXPECT_LT(StepVoltage(*c, s.voltage, zero + 0.5f, kPi), 0) << "step " << k;
            EXPECT_NEAR(StepVoltage(*c, s.voltage, zero, kPi), 0, 1e-4 * c->supply.peak);
        }
    }
    EXPECT_EQ(kM3Circuit.mean.gapDivisor, std::sqrt(3.0f));
}

// A step's voltage is its amplitude times the sine of its angle (VoltageAngle), at every
// instant of every period, and that angle is the same at the same instant of each period:
// the phase voltages at the supply's peak, the line-to-line ones of three phases at √3 times
// it, over the pages' angles −720° to 720°.
TEST(CircuitModel, AStepsVoltageIsItsAmplitudeTimesTheSineOfItsAngle) {
    for (const Circuit* c : {&kM1Circuit, &kB2Circuit, &kM3Circuit, &kB6Circuit}) {
        for (std::size_t k = 0; k < c->steps.size(); ++k) {
            const LoadVoltage& v = c->steps[k].voltage;
            // u_a − u_b of phases 360°/n·(b − a) apart: 2·sin(180°/n·(b − a)) times the peak.
            const double apart = kPi * (v.b - v.a) / c->supply.phases;
            const double amplitude =
                std::abs(v.sign) * c->supply.peak * (v.b == 0 ? 1 : std::abs(2 * std::sin(apart)));
            for (float t = -720; t <= 720; t += 7) {
                const float a = VoltageAngle(c->supply, v, t);
                ASSERT_GE(a, 0);
                ASSERT_LT(a, 360);
                EXPECT_EQ(a, VoltageAngle(c->supply, v, t + 360)) << "step " << k << " at " << t;
                EXPECT_NEAR(amplitude * std::sin(a * kPi / 180), StepVoltage(*c, v, t, kPi),
                            1e-4 * c->supply.peak)
                    << "step " << k << " at " << t << "°";
            }
        }
    }
}

// Walking a curve's angles gives StepAt's answer at every one of them, the same step of the
// same period: for every circuit and every conduction, at angles that land on firings and
// zeros (steps of 0.25°) and at angles between them (steps of 0.3°), with α changing in the
// middle of a walk (as a key handler does between two points) and the walk starting again
// from a lower angle.
TEST(StepWalk, AnswersAsStepAtAlongAWalk) {
    const Circuit* circuits[] = {&kM1Circuit, &kB2Circuit, &kB2HCircuit, &kM3Circuit, &kB6Circuit};
    const Conduction rules[] = {Conduction::UntilVoltageZero, Conduction::UntilNextFiring,
                                Conduction::None};
    const float alphas[] = {0, 17.5f, 30, 60, 90, 119.5f, 150, 180};
    int mismatches = 0, conducting = 0, points = 0;
    for (const Circuit* c : circuits) {
        for (Conduction rule : rules) {
            for (float alpha : alphas) {
                for (float step : {0.25f, 0.3f}) {
                    StepWalk walk(*c, rule);
                    const float other = 180 - alpha;
                    // Up to 700°, back to −20° with the other α from 300° on, and again.
                    for (int pass = 0; pass < 2; ++pass) {
                        for (float t = -20; t <= 700; t += step) {
                            const float a = pass == 1 && t >= 300 ? other : alpha;
                            const ConductingStep want = StepAt(*c, t, a, rule), got = walk.At(t, a);
                            ++points;
                            if (want) ++conducting;
                            if (got.step != want.step || got.period != want.period) {
                                if (++mismatches <= 5)
                                    ADD_FAILURE() << "t = " << t << ", α = " << a << ", rule "
                                                  << static_cast<int>(rule) << ": step " << got.step
                                                  << " of " << got.period << ", StepAt "
                                                  << want.step << " of " << want.period;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // The walks saw both conducting and blocked angles.
    EXPECT_GT(conducting, points / 4);
    EXPECT_LT(conducting, points);
}

// The output along a walk is OutputAt's, the blocked level included.
TEST(StepWalk, OutputIsOutputAt) {
    for (const Circuit* c : {&kB2HCircuit, &kB6Circuit}) {
        for (float alpha : {30.0f, 120.0f}) {
            for (Conduction rule : {Conduction::UntilVoltageZero, Conduction::None}) {
                const LoadState state{rule, 0.25f};
                StepWalk walk(*c, rule);
                for (float t = 0; t <= 655; t += 0.5f)
                    ASSERT_EQ(walk.Output(t, alpha, kPi, state.blocked),
                              OutputAt(*c, t, alpha, kPi, state))
                        << "t = " << t << ", α = " << alpha;
            }
        }
    }
}

// The mean of a circuit depends on its steps alone: a circuit whose steps are rewritten in
// the same place, or copied elsewhere, has the mean its steps give, asked in any order.
TEST(CircuitModel, ContinuousMeanFollowsTheStepsNotWhereTheyAreKept) {
    std::array<OutputStep, 2> steps{};
    std::copy(kB2Circuit.steps.begin(), kB2Circuit.steps.end(), steps.begin());
    const Circuit local{kB2Circuit.supply, steps, kB2Circuit.mean};
    const float b2 = ContinuousMean(kB2Circuit, 1, 60, kPi);
    EXPECT_EQ(ContinuousMean(local, 1, 60, kPi), b2);
    EXPECT_NEAR(b2, std::cos(60 * kDegree), 1e-4);
    // Steps that diodes take over at their natural instants: α moves nothing, the mean is
    // the one at α = 0.
    for (OutputStep& s : steps) s.perAlpha = 0;
    EXPECT_NEAR(ContinuousMean(local, 1, 60, kPi), 1, 1e-6);
    EXPECT_EQ(ContinuousMean(kB2Circuit, 1, 60, kPi), b2);
    // More angles than are kept, then the first again.
    for (float alpha = 0; alpha <= 150; alpha += 10)
        EXPECT_NEAR(ContinuousMean(kB2Circuit, 1, alpha, kPi), std::cos(alpha * kDegree), 1e-4)
            << alpha;
    EXPECT_EQ(ContinuousMean(kB2Circuit, 1, 60, kPi), b2);
}

}  // namespace
}  // namespace sr
