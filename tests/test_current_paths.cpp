// The light/dim tables of the simulations against the circuit model: switching over step by
// step, each step leaves lit exactly the paths of the valves the model lets conduct then,
// whether the picture came from the step before or from no current at all.
#include <gtest/gtest.h>

#include <bitset>
#include <cstddef>
#include <span>
#include <string>

#include "chapters/b6/b6_steps.h"
#include "chapters/m3/m3u_paths.h"
#include "diagrams/circuit.h"
#include "diagrams/circuits.h"

namespace sr {
namespace {

template <class Segment, std::size_t N>
void Apply(std::bitset<N>& lit, std::span<const PathOp<Segment>> ops) {
    ShowPathOps(ops,
                [&lit](Segment s, bool light) { lit.set(static_cast<std::size_t>(s), light); });
}

// The middle of a step's interval on the uncontrolled page (α = 0).
float MiddleOfStep(const Circuit& c, std::size_t k) {
    const float next =
        k + 1 < c.steps.size() ? c.steps[k + 1].naturalStart : c.steps[0].naturalStart + 360;
    return (c.steps[k].naturalStart + next) / 2;
}

// The bridge: the two conducting valves' paths, the lines of their phases and the load.
std::bitset<kB6SegmentCount> B6PathsOf(std::array<int, 2> valves) {
    std::bitset<kB6SegmentCount> lit;
    lit.set(static_cast<std::size_t>(B6Segment::Load));
    for (int number : valves)
        for (const B6Valve& v : kB6Valves)
            if (v.number == number) {
                lit.set(static_cast<std::size_t>(v.path));
                lit.set(static_cast<std::size_t>(B6Segment::L1Line) +
                        static_cast<std::size_t>(v.phase - 1));
            }
    return lit;
}

std::bitset<kM3SegmentCount> M3PathsOf(int valve) {
    std::bitset<kM3SegmentCount> lit;
    for (int s = 0; s < kM3SegmentCount; ++s)
        if (SegmentValve(static_cast<M3Segment>(s)) == valve) lit.set(static_cast<std::size_t>(s));
    return lit;
}

TEST(CurrentPaths, B6StepsLightThePathsOfThePairThatConducts) {
    std::bitset<kB6SegmentCount> lit;  // the page starts with nothing lit
    for (int round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k < kB6Steps.size(); ++k) {
            SCOPED_TRACE("step " + std::to_string(k) + ", round " + std::to_string(round));
            const auto valves = ValvesAt(kB6Circuit, MiddleOfStep(kB6Circuit, k), 0);
            ASSERT_NE(valves[1], 0) << "two valves conduct in every step at α = 0";
            const std::span<const B6PathOp> ops = kB6Steps[k].sequence;
            Apply(lit, ops);
            EXPECT_EQ(lit, B6PathsOf(valves)) << "switched over from the step before";
            // After a current gap (or at the start of a run) the step comes from no current.
            std::bitset<kB6SegmentCount> fromNothing;
            Apply(fromNothing, ops);
            EXPECT_EQ(fromNothing, B6PathsOf(valves)) << "switched on from no current";
        }
    }
}

TEST(CurrentPaths, M3StepsLightTheValveThatConductsAndTheRunEndsWithNothingLit) {
    ASSERT_EQ(kM3Sequences.size(), kM3Circuit.steps.size());
    std::bitset<kM3SegmentCount> lit;
    // The run starts at 0° in the interval of the step before the first.
    for (std::size_t i = 0; i <= kM3Circuit.steps.size(); ++i) {
        const std::size_t k = (i + kM3Circuit.steps.size() - 1) % kM3Circuit.steps.size();
        SCOPED_TRACE("step " + std::to_string(k));
        const auto valves = ValvesAt(kM3Circuit, MiddleOfStep(kM3Circuit, k), 0);
        ASSERT_EQ(valves[1], 0) << "one valve at a time";
        Apply(lit, std::span<const PathOp<M3Segment>>(kM3Sequences[k]));
        EXPECT_EQ(lit, M3PathsOf(valves[0]));
    }
    // The run ends in V3's interval, as it starts.
    ASSERT_EQ(lit, M3PathsOf(3));
    Apply(lit, std::span<const PathOp<M3Segment>>(kM3RunEnd));
    EXPECT_TRUE(lit.none()) << "after the run the circuit is in the axis colour again";
}

}  // namespace
}  // namespace sr
