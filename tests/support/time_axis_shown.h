// Test support: the time axis of a single-phase page as its picture shows it, so that marks
// and curves are checked against the axis's own labels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "diagrams/time_diagram.h"
#include "tests/support/headless_run.h"

namespace sr::test {

// The time axis of a diagram read from a finished run of the M1 or B2 pages: the columns of its
// ticks (their lower ends, in the axis colour, right of the voltage axis; the upper ends may
// lie under a firing flank) and, for each angle label, the tick under its middle. From the
// labels 90 and 360 it gives the place of any angle on the axis, so that marks and curves
// are held against the axis's own labels and not against a formula for columns.
struct TimeAxisAsShown {
    std::map<int, int> tickUnder;  // label (degrees) -> column of the tick under it

    static TimeAxisAsShown Read(const RunResult& r, const TimeDiagram& d) {
        const Program& p = *r.program;
        const int axis = p.g.colAxis & 15;
        const int zero = static_cast<int>(d.zeroRow);
        std::vector<int> ticks;
        for (int x = 21; x <= static_cast<int>(d.axes->timeAxisEnd); ++x)
            if (p.canvas.At(x, zero + 2) == axis) ticks.push_back(x);
        TimeAxisAsShown shown;
        for (const auto& e : r.events) {
            if (e.kind != "gtext" || e.Field(0) != static_cast<int>(d.axes->angleRow)) continue;
            for (int label : {90, 180, 270, 360}) {
                if (e.text != std::to_string(label)) continue;
                // Of the tick ends under the label (a dotted marker line may end there too),
                // the one nearest its middle.
                const int first = e.Field(1), last = e.Field(5);
                const auto off = [&](int x) { return std::abs(2 * x - first - last); };
                int under = -1;
                for (int x : ticks)
                    if (x >= first && x <= last && (under < 0 || off(x) < off(under))) under = x;
                EXPECT_GE(under, 0) << "no tick under the label " << label;
                shown.tickUnder[label] = under;
            }
        }
        return shown;
    }
    // The place of an angle on the axis, a fraction of a column, from the labels 90 and 360.
    double Place(double angle) const {
        const double at90 = tickUnder.at(90), at360 = tickUnder.at(360);
        return at90 + (angle - 90) * (at360 - at90) / 270;
    }
};

}  // namespace sr::test
