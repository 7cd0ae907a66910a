// The line current of the controlled circuits, its spectrum and power factor, against the
// closed forms of ideal valves with an impressed current and, with a resistor, against an
// integration of the line current written down from the circuit's physics alone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "diagrams/circuits.h"
#include "diagrams/line_current.h"

namespace sr {
namespace {

constexpr float kPi = 3.1415927f;
constexpr double kRad = std::numbers::pi / 180;
constexpr float kAlphas[] = {0, 30, 60, 90, 120, 150};

TEST(LineCurrent, SixPulseBridgeWithImpressedCurrentHasTheBlockSpectrum) {
    for (float alpha : kAlphas) {
        SCOPED_TRACE(alpha);
        const LineSpectrum s = AnalyseLineCurrent(kB6Circuit, Load::ImpressedCurrent, alpha, kPi);
        ASSERT_TRUE(s.flows);
        EXPECT_NEAR(s.i1, std::sqrt(6.0) / std::numbers::pi, 1e-4);
        EXPECT_NEAR(s.i, std::sqrt(2.0 / 3), 1e-4);
        EXPECT_NEAR(s.g, 3 / std::numbers::pi, 1e-4);
        EXPECT_NEAR(s.phi1, alpha, 0.01);
        EXPECT_NEAR(s.lambda, 3 / std::numbers::pi * std::cos(alpha * kRad), 1e-4);
        EXPECT_NEAR(s.thd, 0.3108, 1e-4);
        for (int n = 2; n <= kLineHarmonics; ++n) {
            const bool present = n % 6 == 1 || n % 6 == 5;
            EXPECT_NEAR(s.relative[n], present ? 1.0 / n : 0.0, 1e-4) << "n = " << n;
            EXPECT_EQ(HarmonicAbsent(s, n), !present) << "n = " << n;
        }
        // S² = P² + Q1² + D²; P = U1·I1·cos φ1 with a sine voltage.
        EXPECT_NEAR(s.p, s.i1 * s.cosPhi1, 1e-4);
        EXPECT_NEAR(s.s * s.s, s.p * s.p + s.q1 * s.q1 + s.d * s.d, 1e-9);
    }
}

TEST(LineCurrent, FullyControlledTwoPulseBridgeDrawsASquareWave) {
    for (float alpha : kAlphas) {
        SCOPED_TRACE(alpha);
        const LineSpectrum s = AnalyseLineCurrent(kB2Circuit, Load::ImpressedCurrent, alpha, kPi);
        EXPECT_NEAR(s.i1, 2 * std::numbers::sqrt2 / std::numbers::pi, 1e-4);
        EXPECT_NEAR(s.i, 1, 1e-6);
        EXPECT_NEAR(s.phi1, alpha, 0.01);
        EXPECT_NEAR(s.lambda, 2 * std::numbers::sqrt2 / std::numbers::pi * std::cos(alpha * kRad),
                    1e-4);
        EXPECT_NEAR(s.thd, 0.4834, 1e-4);
        for (int n = 2; n <= kLineHarmonics; ++n)
            EXPECT_NEAR(s.relative[n], n % 2 ? 1.0 / n : 0.0, 1e-4) << "n = " << n;
    }
}

// The winding of a midpoint circuit carries Id while its valve conducts, 120° a period: a
// direct part Id/3, I = Id/√3, In/I1 = 1/n except the multiples of 3.
TEST(LineCurrent, ThreePulseMidpointWindingCarriesADirectPart) {
    for (float alpha : kAlphas) {
        SCOPED_TRACE(alpha);
        const LineSpectrum s = AnalyseLineCurrent(kM3Circuit, Load::ImpressedCurrent, alpha, kPi);
        const double i1 = std::numbers::sqrt2 / std::numbers::pi * std::sin(60 * kRad);
        EXPECT_NEAR(s.dc, 1.0 / 3, 1e-6);
        EXPECT_NEAR(s.i, 1 / std::sqrt(3.0), 1e-4);
        EXPECT_NEAR(s.i1, i1, 1e-4);
        EXPECT_NEAR(s.phi1, alpha, 0.01);
        EXPECT_NEAR(s.lambda, i1 * std::sqrt(3.0) * std::cos(alpha * kRad), 1e-4);
        EXPECT_NEAR(s.thd, std::sqrt(1.0 / 3 - 1.0 / 9 - i1 * i1) / i1, 1e-4);
        for (int n = 2; n <= kLineHarmonics; ++n)
            EXPECT_NEAR(s.relative[n], n % 3 ? 1.0 / n : 0.0, 1e-4) << "n = " << n;
    }
}

TEST(LineCurrent, HalfControlledBridgeFreeWheelsAndHalvesTheAngle) {
    constexpr double kLambda[] = {
        2 * std::numbers::sqrt2 / std::numbers::pi, 0.9202, 0.8270, 0.6366, 0.3898, 0.1477};
    for (int k = 0; k < 6; ++k) {
        const double alpha = kAlphas[k];
        SCOPED_TRACE(alpha);
        const LineSpectrum s =
            AnalyseLineCurrent(kB2HCircuit, Load::ImpressedCurrent, kAlphas[k], kPi);
        EXPECT_NEAR(s.i1, 2 * std::numbers::sqrt2 / std::numbers::pi * std::cos(alpha / 2 * kRad),
                    1e-4);
        EXPECT_NEAR(s.i, std::sqrt(1 - alpha / 180), 1e-4);
        EXPECT_NEAR(s.phi1, alpha / 2, 0.01);
        EXPECT_NEAR(s.lambda, kLambda[k], 1e-4);
        for (int n = 2; n <= kLineHarmonics; n += 2) EXPECT_TRUE(HarmonicAbsent(s, n)) << n;
    }
    const LineSpectrum s = AnalyseLineCurrent(kB2HCircuit, Load::ImpressedCurrent, 30, kPi);
    EXPECT_NEAR(s.relative[3], 0.2440, 1e-4);
    EXPECT_NEAR(s.relative[5], 0.0536, 1e-4);
    EXPECT_NEAR(s.relative[7], 0.0383, 1e-4);
    EXPECT_NEAR(s.relative[11], 0.0909, 1e-4);
    EXPECT_NEAR(s.thd, 0.3192, 1e-4);
}

TEST(LineCurrent, MachineDrawsTheImpressedShapeWhileItsCurrentFlows) {
    const Load machine = Load::Machine(-0.5f);
    const LineSpectrum m = AnalyseLineCurrent(kB6Circuit, machine, 60, kPi, 0.8);
    const LineSpectrum i = AnalyseLineCurrent(kB6Circuit, Load::ImpressedCurrent, 60, kPi);
    ASSERT_TRUE(m.flows);
    EXPECT_NEAR(m.i1, i.i1, 1e-9);
    EXPECT_NEAR(m.lambda, i.lambda, 1e-9);
    EXPECT_NEAR(LineCurrentAt(kB6Circuit, machine, 60, 100, kPi, 0.8), 0.8, 1e-6);
    // E above Udiα: every valve blocks, the line carries nothing.
    const LineSpectrum blocked = AnalyseLineCurrent(kB6Circuit, Load::Machine(0.9f), 60, kPi);
    EXPECT_FALSE(blocked.flows);
    EXPECT_EQ(blocked.lambda, 0);
}

// --- resistive load: the line current from the physics, integrated on its own ---

// B2 on a resistor: each pair conducts from its firing to the zero of the supply; the line
// carries u1/R then.
double B2Resistive(double alpha, double t) {
    const double h = std::fmod(t, 180.0);
    return h >= alpha ? std::sin(t * kRad) : 0.0;
}

// B6 on a resistor: the pair of the largest line-to-line voltage is fired α after it becomes
// the largest and conducts until the next pair is fired or its voltage reaches zero. The
// load current is that voltage over R; L1 carries it with the sign of its side.
struct B6Pair {
    int upper = 0, lower = 0;
    double ud = 0;
};
// With a current-carrying load (cut = false) each pair conducts until the next is fired.
B6Pair B6ConductingPair(double alpha, double t, bool cut = true) {
    const auto u = [](int k, double x) { return std::sin((x - 120.0 * (k - 1)) * kRad); };
    // Pairs (upper line, lower line) in the order they take over, the first from 30° on.
    constexpr int kPairs[6][2] = {{1, 2}, {1, 3}, {2, 3}, {2, 1}, {3, 1}, {3, 2}};
    for (int k = -6; k < 6; ++k) {
        const double fire = 30 + 60 * k + alpha;
        const double x = t < fire ? t + 360 : t;
        if (x < fire || x >= fire + 60) continue;
        const int* pair = kPairs[(k + 6) % 6];
        const double ud = u(pair[0], x) - u(pair[1], x);
        if (cut && ud <= 0) return {};
        return {pair[0], pair[1], ud};
    }
    return {};
}
double B6Resistive(double alpha, double t) {
    const B6Pair p = B6ConductingPair(alpha, t);
    return (p.upper == 1 ? p.ud : 0) - (p.lower == 1 ? p.ud : 0);
}

struct Integrated {
    double i1, i, lambda, phi1;
};
// Simpson's rule over one period in 0.01° steps.
Integrated Integrate(const std::function<double(double)>& iL,
                     const std::function<double(double)>& id) {
    const int n = 36000;
    const double h = 360.0 / n;
    double a1 = 0, b1 = 0, sq = 0, mean = 0;
    for (int j = 0; j <= n; ++j) {
        const double t = j * h;
        const double w = (j == 0 || j == n) ? 1 : (j % 2 ? 4 : 2);
        const double i = iL(t);
        a1 += w * i * std::cos(t * kRad);
        b1 += w * i * std::sin(t * kRad);
        sq += w * i * i;
        mean += w * id(t);
    }
    const double f = h / 3 / 360;
    a1 *= 2 * f;
    b1 *= 2 * f;
    sq *= f;
    mean *= f;
    const double irms = std::sqrt(sq);
    const double i1 = std::hypot(a1, b1) / std::numbers::sqrt2;
    return {i1 / mean, irms / mean, (b1 / 2) / (irms / std::numbers::sqrt2),
            -std::atan2(a1, b1) / kRad};
}

// The machine while its current flows: blocks of Id, B6 by the conducting pair, B2H +Id from
// its firing to the supply's zero and −Id after the second firing, free-wheeling between.
TEST(LineCurrent, MachineLoadAgreesWithAnIndependentIntegration) {
    // E = −0,9·Udi stays below Udiα = Udi·cos α up to 150°.
    const Load machine = Load::Machine(-0.9f);
    const auto b6 = [](double a, double t) {
        const B6Pair p = B6ConductingPair(a, t, false);
        return (p.upper == 1 ? 1.0 : 0.0) - (p.lower == 1 ? 1.0 : 0.0);
    };
    const auto b2h = [](double a, double t) {
        const double h = std::fmod(t, 360.0);
        if (h >= a && h < 180) return 1.0;
        if (h >= 180 + a) return -1.0;
        return 0.0;
    };
    for (float alpha = 0; alpha <= 150; alpha += 10) {
        SCOPED_TRACE(alpha);
        const LineSpectrum s6 = AnalyseLineCurrent(kB6Circuit, machine, alpha, kPi, 0.7);
        const Integrated x6 =
            Integrate([&](double t) { return b6(alpha, t); }, [](double) { return 1.0; });
        ASSERT_TRUE(s6.flows);
        EXPECT_NEAR(s6.i1 / x6.i1, 1, 0.002);
        EXPECT_NEAR(s6.i / x6.i, 1, 0.002);
        EXPECT_NEAR(s6.lambda, x6.lambda, 0.002);
        EXPECT_NEAR(s6.phi1, x6.phi1, 0.2);
        // B2H's mean stays at or above zero.
        const LineSpectrum s2 = AnalyseLineCurrent(kB2HCircuit, machine, alpha, kPi, 0.7);
        const Integrated x2 =
            Integrate([&](double t) { return b2h(alpha, t); }, [](double) { return 1.0; });
        ASSERT_TRUE(s2.flows);
        EXPECT_NEAR(s2.i1 / x2.i1, 1, 0.002);
        EXPECT_NEAR(s2.i / x2.i, 1, 0.002);
        EXPECT_NEAR(s2.lambda, x2.lambda, 0.002);
        EXPECT_NEAR(s2.phi1, x2.phi1, 0.2);
    }
}

TEST(LineCurrent, ResistiveLoadAgreesWithAnIndependentIntegration) {
    struct Case {
        const char* name;
        const Circuit* circuit;
        std::function<double(double, double)> iL, id;
    };
    const Case cases[] = {
        {"B2C", &kB2Circuit, B2Resistive,
         [](double a, double t) { return std::abs(B2Resistive(a, t)); }},
        {"B2H", &kB2HCircuit, B2Resistive,
         [](double a, double t) { return std::abs(B2Resistive(a, t)); }},
        {"B6C", &kB6Circuit, B6Resistive,
         [](double a, double t) { return B6ConductingPair(a, t).ud; }},
    };
    for (const Case& c : cases) {
        const float last = c.circuit == &kB6Circuit ? 110.0f : 170.0f;
        for (float alpha = 0; alpha <= last; alpha += 10) {
            SCOPED_TRACE(std::string(c.name) + " α = " + std::to_string(alpha));
            const LineSpectrum s = AnalyseLineCurrent(*c.circuit, Load::Resistive, alpha, kPi);
            const Integrated x = Integrate([&](double t) { return c.iL(alpha, t); },
                                           [&](double t) { return c.id(alpha, t); });
            ASSERT_TRUE(s.flows);
            EXPECT_NEAR(s.i1 / x.i1, 1, 0.002);
            EXPECT_NEAR(s.i / x.i, 1, 0.002);
            EXPECT_NEAR(s.lambda / x.lambda, 1, 0.002);
            EXPECT_NEAR(s.phi1, x.phi1, 0.2);
        }
    }
}

}  // namespace
}  // namespace sr
