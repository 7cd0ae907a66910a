// A circuit the menu does not offer, the six-pulse midpoint circuit M6, drawn with the
// toolkit's calls alone from its circuit table: its six phase voltages, output, flanks and
// conduction bars are read back from the canvas and checked against the physics.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/support/m6_page.h"
#include "tests/support/program_fixture.h"

namespace {

using sr::test::kM6Diagram;

constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 65;  // pixels
constexpr double kZero = 300;

double SinDeg(double t) {
    return std::sin(t * kPi / 180);
}
// Phase k (1..6), in pixels above the zero line.
double Phase(int k, double t) {
    return kPeak * SinDeg(t - 60.0 * (k - 1));
}
int ColumnOf(double t) {
    return static_cast<int>(std::floor(2 * t / 3 + 20));
}
bool OnGrid(int x) {
    return x % 20 == 0;
}

int Colour(const sr::Program& p, sr::ColourVar c) {
    return (p.g.*c) & 15;
}

// Whether the pixel of `colour` lies in column x within a row of `row`.
bool Near(const sr::Program& p, int x, double row, int colour) {
    const int y = static_cast<int>(std::lround(row));
    for (int dy = -1; dy <= 1; ++dy)
        if (p.canvas.At(x, y + dy) == colour) return true;
    return false;
}

// The phase that carries the output at t for α (resistive load): the one fired last, its
// valve fired at 60°·k + α; 0 while it has passed its zero.
int ConductingPhase(double t, double alpha) {
    const int fired = static_cast<int>(std::floor((t - alpha) / 60));
    const int k = ((fired % 6) + 6) % 6;
    const int phase = k == 0 ? 6 : k;
    return Phase(phase, t) > 0 ? phase : 0;
}

TEST(M6Page, ItsColoursTellPhasesAndValvesApart) {
    auto p = sr::test::FreshProgram();
    std::set<int> phases, valves;
    for (sr::ColourVar c : sr::test::kM6PhaseColours) phases.insert(Colour(*p, c));
    for (sr::ColourVar c : sr::test::kM6ValveColours) valves.insert(Colour(*p, c));
    EXPECT_EQ(phases.size(), 6u);
    EXPECT_EQ(valves.size(), 6u);
    EXPECT_FALSE(phases.contains(Colour(*p, &sr::Colours::colVoltage)));
}

// Every phase voltage, 60° apart, where neither the output nor another phase covers it.
TEST(M6Page, DrawsSixPhaseVoltagesEachInItsColour) {
    auto p = sr::test::FreshProgram();
    sr::test::DrawM6Page(*p, 30);
    int checked[7] = {};
    for (double t = 3; t <= 640; t += 7) {
        const int x = ColumnOf(t);
        if (OnGrid(x)) continue;
        for (int k = 1; k <= 6; ++k) {
            const double u = Phase(k, t);
            if (std::abs(u) < 3) continue;  // on the time axis
            const int output = ConductingPhase(t, 30);
            bool apart = std::abs(u - (output ? Phase(output, t) : 0)) > 3;
            for (int j = 1; j <= 6; ++j)
                if (j != k && std::abs(Phase(j, t) - u) < 3) apart = false;
            if (!apart) continue;
            ASSERT_TRUE(Near(*p, x, kZero - u, Colour(*p, sr::test::kM6PhaseColours[k - 1])))
                << "phase " << k << " at " << t << "°";
            ++checked[k];
        }
    }
    for (int k = 1; k <= 6; ++k) EXPECT_GT(checked[k], 20) << "phase " << k;
}

struct FiringCase {
    float alpha;
    const char* name;
};
class M6Firing : public testing::TestWithParam<FiringCase> {};

// The output follows the phase fired last, down to its zero where the current stops (α
// above 60°), and jumps at each firing from the level left to the voltage taken over.
TEST_P(M6Firing, OutputAndFlanksFollowThePhaseFiredLast) {
    const double alpha = GetParam().alpha;
    auto p = sr::test::FreshProgram();
    sr::test::DrawM6Page(*p, GetParam().alpha);
    const int voltage = Colour(*p, &sr::Colours::colVoltage);
    int points = 0;
    for (double t = alpha + 65; t <= 630; t += 5) {
        const double intoStep = std::fmod(t - alpha, 60);
        if (intoStep < 4 || intoStep > 56) continue;  // beside a flank
        const int x = ColumnOf(t);
        if (OnGrid(x)) continue;
        const int phase = ConductingPhase(t, alpha);
        const double u = phase ? Phase(phase, t) : 0;
        ASSERT_TRUE(Near(*p, x, kZero - u, voltage)) << "output at " << t << "°";
        ++points;
    }
    EXPECT_GT(points, 60);
    int flanks = 0;
    for (int k = 0; 60.0 * k + alpha <= 645; ++k) {
        const double f = 60.0 * k + alpha;
        const int taking = k % 6 == 0 ? 6 : k % 6, handing = taking == 1 ? 6 : taking - 1;
        const double left = std::max(0.0, Phase(handing, f)), right = Phase(taking, f);
        const int x = static_cast<int>(std::lround(0.667 * f + 20));
        const double top = kZero - std::max(left, right), bottom = kZero - std::min(left, right);
        ASSERT_GT(bottom - top, 10) << "a flank at " << f << "°";
        for (int y = static_cast<int>(top) + 2; y < bottom - 1; ++y)
            ASSERT_EQ(p->canvas.At(x, y), voltage) << "flank at " << f << "°, row " << y;
        // No further: where the current had stopped the flank starts on the zero line.
        EXPECT_NE(p->canvas.At(x, static_cast<int>(bottom) + 4), voltage) << "below " << f << "°";
        EXPECT_NE(p->canvas.At(x, static_cast<int>(top) - 4), voltage) << "above " << f << "°";
        ++flanks;
    }
    EXPECT_GE(flanks, 10);
}

// Each valve's bar from its firing to the next firing or to its voltage's zero, on its own
// rows in its colour; nothing of it while it blocks.
TEST_P(M6Firing, BarsShowEachValveConducting) {
    const double alpha = GetParam().alpha;
    auto p = sr::test::FreshProgram();
    sr::test::DrawM6Page(*p, GetParam().alpha);
    for (int v = 1; v <= 6; ++v) {
        const int colour = Colour(*p, sr::test::kM6ValveColours[v - 1]);
        const int row = static_cast<int>(sr::test::kM6FirstBarRow) + 8 * (v - 1) + 3;
        for (int period = -1; period <= 1; ++period) {
            const double from = 60.0 * v + alpha + 360.0 * period;
            const double to = std::min(from + 60, 60.0 * v + 120 + 360.0 * period);
            const double mid = (from + to) / 2, off = from + 180;
            auto column = [](double t) {
                const int x = static_cast<int>(std::lround(2 * t / 3 + 20));
                return OnGrid(x) ? x + 1 : x;
            };
            if (mid > 10 && mid < 640) {
                EXPECT_EQ(p->canvas.At(column(mid), row), colour)
                    << "V" << v << " at " << mid << "°";
            }
            if (off > 10 && off < 640) {
                EXPECT_NE(p->canvas.At(column(off), row), colour)
                    << "V" << v << " blocks at " << off << "°";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, M6Firing,
                         testing::Values(FiringCase{30, "continuous"}, FiringCase{90, "gaps"},
                                         FiringCase{45, "continuous_late"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
