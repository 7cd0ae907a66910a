// Curve points handed to the canvas in runs draw what the same points set one statement at a
// time draw, and the observer is called at the same statements, with whatever it changes
// there read by the points after it; the remembered sines are the computed ones to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/float_bits.h"
#include "diagrams/degree_sines.h"
#include "diagrams/time_curve.h"
#include "graphics/canvas/curve_run_buffer.h"
#include "tests/support/counting_observer.h"

namespace sr {
namespace {

using test::CountingObserver;

struct Drawn {
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint64_t> calls;
    std::uint64_t passed;
};

// A canvas observed through a gate that starts with `quiet` statements to pass.
struct Observed {
    explicit Observed(const std::vector<std::int64_t>& quiet) : observer(gate, quiet) {
        gate.quiet = quiet.front();
        canvas.SetObserver(&observer, &gate);
    }
    Drawn Result() const {
        return {std::vector<std::uint8_t>(canvas.Pixels(), canvas.Pixels() + 640 * 480),
                observer.calls, gate.passed};
    }
    Canvas canvas;
    CheckGate gate;
    CountingObserver observer;
};

constexpr TimeDiagram kDiagram{.zeroRow = 240, .endAngle = 600};

// The rows of curve k at angle t, reading the value the observer moves: on half pixels, so
// that many lie halfway between two rows (rounded to the even one), and the later curves
// partly above and below the canvas (clipped).
float RowOf(std::size_t k, float t, float value) {
    const float apart = (k % 2 ? 45.0f : -45.0f) * static_cast<float>(k);
    const float row =
        kDiagram.Row(60 * std::sin(t / 40 + static_cast<float>(k)) + value / 10 + apart);
    return std::floor(2 * row) / 2;
}

// n curves of different colours, point by point through At, the value read once per angle.
Drawn AtByAt(std::size_t n, const std::vector<std::int64_t>& quiet, float step) {
    Observed o(quiet);
    std::vector<std::unique_ptr<TimeCurve>> curves;
    for (std::size_t k = 0; k < n; ++k)
        curves.push_back(std::make_unique<TimeCurve>(o.canvas, kDiagram, static_cast<int>(k + 1)));
    for (float t = 0; t <= kDiagram.endAngle; t += step) {
        const float value = o.observer.value;
        for (std::size_t k = 0; k < n; ++k) curves[k]->At(t, RowOf(k, t, value));
    }
    curves.clear();
    return o.Result();
}

// The same through PlotAngleRuns, the value read once per run.
Drawn InRuns(std::size_t n, const std::vector<std::int64_t>& quiet, float step) {
    Observed o(quiet);
    std::vector<std::unique_ptr<TimeCurve>> curves;
    std::vector<TimeCurve*> all;
    for (std::size_t k = 0; k < n; ++k) {
        curves.push_back(std::make_unique<TimeCurve>(o.canvas, kDiagram, static_cast<int>(k + 1)));
        all.push_back(curves.back().get());
    }
    PlotAngleRuns(all, 0, step, UpTo(kDiagram.endAngle), [&](RunAngles ts, std::span<float> row) {
        const float value = o.observer.value;
        for (std::size_t i = 0; i < ts.size(); ++i)
            for (std::size_t k = 0; k < n; ++k) row[i * n + k] = RowOf(k, ts[i], value);
    });
    curves.clear();
    return o.Result();
}

struct GateCase {
    std::string name;
    std::size_t curves;
    std::vector<std::int64_t> quiet;  // the quiet statements after each of the observer's calls
};

const GateCase kGateCases[] = {
    {"one_curve_gate_never_closing", 1, {std::int64_t{1} << 62}},
    {"one_curve_every_statement_calling", 1, {0}},
    {"two_curves_gate_closing_between_the_curves_of_an_angle", 2, {0, 1, 2, 3, 5, 8, 13}},
    {"three_curves_gate_of_real_time", 3, {255}},
    {"twelve_curves_runs_longer_than_a_buffer", 12, {1000, 0, 300, 7}},
};

class CurveRuns : public testing::TestWithParam<GateCase> {};

TEST_P(CurveRuns, DrawWhatPointsOneByOneDrawAndCallTheObserverAtTheSameStatements) {
    const GateCase& c = GetParam();
    for (const float step : {0.5f, 3.0f}) {
        const Drawn a = AtByAt(c.curves, c.quiet, step), b = InRuns(c.curves, c.quiet, step);
        EXPECT_EQ(a.calls, b.calls) << "step " << step;
        EXPECT_EQ(a.passed, b.passed) << "step " << step;
        EXPECT_TRUE(a.pixels == b.pixels) << "step " << step;
        // The observer moved what the curves read while they were drawn, or never came.
        EXPECT_EQ(a.calls.empty(), c.quiet.front() > 100000) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Gates, CurveRuns, testing::ValuesIn(kGateCases),
                         [](const auto& info) { return info.param.name; });

// Points at their own places (a pulse tail): gathered by CurveRunBuffer, and one by one.
TEST(CurveRunBuffer, DrawsWhatCurvePointsOneByOneDrawWithTheObserverCalledAlike) {
    const std::vector<std::int64_t> quiet = {3, 0, 70, 1, 200};
    auto draw = [&](bool gathered) {
        Observed o(quiet);
        const int curve = o.canvas.NewCurve();
        {
            CurveRunBuffer run(o.canvas);
            for (float s = 0; s <= 300; s += 0.2f) {
                const float x = 100 + s, y = 300 - 50 * std::exp(-s / 40) + o.observer.value;
                if (gathered)
                    run.Point(curve, x, y, 9);
                else
                    o.canvas.CurvePoint(curve, x, y, x, y, 9);
            }
        }
        o.canvas.EndCurve(curve);
        return o.Result();
    };
    const Drawn a = draw(false), b = draw(true);
    EXPECT_FALSE(a.calls.empty());
    EXPECT_EQ(a.calls, b.calls);
    EXPECT_EQ(a.passed, b.passed);
    EXPECT_TRUE(a.pixels == b.pixels);
}

// The remembered sines against the computed ones: on the half-degree grid and off it, below
// 0° and past 720°, for supplies of one to eight phases (past six nothing is remembered) and
// for another π; each asked twice, the second time from the table.
TEST(DegreeSines, AreTheComputedSinesToTheBit) {
    for (const float pi : {3.1415927f, 3.14f})
        for (int phases = 1; phases <= 8; ++phases)
            for (int phase = 1; phase <= phases; ++phase)
                for (int round = 0; round < 2; ++round)
                    for (float t : {-0.5f, 0.0f, 0.25f, 0.5f, 29.5f, 30.0f, 119.75f, 180.0f, 359.5f,
                                    654.0f, 719.5f, 720.0f, 720.5f, 1000.0f}) {
                        const float want = ComputedSine(t, pi, PhaseShift(phases, phase, pi));
                        EXPECT_EQ(FloatBits(PhaseSine(t, pi, phases, phase)), FloatBits(want))
                            << "t " << t << " phase " << phase << " of " << phases << " pi " << pi;
                    }
    // Every grid angle of a three-phase supply.
    for (int k = 0; k <= 1440; ++k) {
        const float t = static_cast<float>(k) * 0.5f;
        for (int phase = 1; phase <= 3; ++phase)
            ASSERT_EQ(FloatBits(PhaseSine(t, 3.1415927f, 3, phase)),
                      FloatBits(ComputedSine(t, 3.1415927f, PhaseShift(3, phase, 3.1415927f))))
                << "t " << t << " phase " << phase;
    }
}

}  // namespace
}  // namespace sr
