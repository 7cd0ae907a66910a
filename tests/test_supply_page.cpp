// The supply side of B2C, B2H, B6C and M3C with an impressed current, read from the trace
// and the screenshots: at α = 0, 30, 60, 90, 120, 150 the labels of I1/Id, THD, cos φ1 and
// P/S are the closed forms of ideal valves to their last digit, the bars stand at In/I1
// within one row, the +Id blocks of iL1 (M3C: its winding current) begin and end in the
// columns of the firings, and φ1 is dimensioned from 360° to 360° + α (B2H: α/2). F7
// returns to the page as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "diagrams/number_format.h"
#include "tests/support/headless_run.h"

namespace sr::test {
namespace {

constexpr double kRad = std::numbers::pi / 180;
constexpr int kAlphas[] = {0, 30, 60, 90, 120, 150};

// The closed forms of one circuit at α, the line current's +Id intervals within one period
// (degrees) and In/I1.
struct Expected {
    double i1, thd, cosPhi1, lambda, phi1;
    std::vector<std::pair<double, double>> positive;
    std::function<double(int n)> relative;
};

Expected B6C(double a) {
    const double i1 = std::sqrt(6.0) / std::numbers::pi;
    return {i1,
            std::sqrt(std::numbers::pi * std::numbers::pi / 9 - 1),
            std::cos(a * kRad),
            3 / std::numbers::pi * std::cos(a * kRad),
            a,
            {{30 + a, 150 + a}},
            [](int n) { return n % 6 == 1 || n % 6 == 5 ? 1.0 / n : 0.0; }};
}
// M3C's winding of L1: Id while V1 conducts, 120° from 30° + α.
Expected M3C(double a) {
    const double i1 = std::numbers::sqrt2 / std::numbers::pi * std::sin(60 * kRad);
    return {i1,
            std::sqrt(1.0 / 3 - 1.0 / 9 - i1 * i1) / i1,
            std::cos(a * kRad),
            i1 * std::sqrt(3.0) * std::cos(a * kRad),
            a,
            {{30 + a, 150 + a}},
            [](int n) { return n % 3 ? 1.0 / n : 0.0; }};
}
Expected B2C(double a) {
    const double i1 = 2 * std::numbers::sqrt2 / std::numbers::pi;
    return {i1,
            std::sqrt(std::numbers::pi * std::numbers::pi / 8 - 1),
            std::cos(a * kRad),
            i1 * std::cos(a * kRad),
            a,
            {{a, 180 + a}},
            [](int n) { return n % 2 ? 1.0 / n : 0.0; }};
}
Expected B2H(double a) {
    const double c = std::cos(a / 2 * kRad);
    const double i1 = 2 * std::numbers::sqrt2 / std::numbers::pi * c, i = std::sqrt(1 - a / 180);
    return {i1,
            std::sqrt(i * i / (i1 * i1) - 1),
            c,
            std::numbers::sqrt2 / std::numbers::pi * (1 + std::cos(a * kRad)) / i,
            a / 2,
            {{a, 180}},
            [c, a](int n) { return n % 2 ? std::abs(std::cos(n * a / 2 * kRad)) / (n * c) : 0.0; }};
}

struct Circuit {
    const char* name;
    const char* keys;   // from the menu to the supply side at α = 0 with the impressed current
    const char* raise;  // the α key that raises it
    Expected (*expected)(double);
};
const Circuit kCircuits[] = {
    {"B2C", "2 wait:1.5 F5 wait:1 wait:0.05 Left*45 wait:1 F7", "Right", B2C},
    {"B2H", "2 wait:1.5 Down wait:1 F5 wait:1 wait:0.05 Left*45 wait:1 F7", "Right", B2H},
    {"B6C", "6 wait:1.5 F5 wait:1 wait:0.05 Down*30 wait:1 F7", "Up", B6C},
    {"M3C", "4 wait:3 F5 wait:1 wait:0.05 Left*60 wait:1 F7", "Right", M3C},
};

// The last value label with this prefix drawn after the shot before this one (each redraw
// writes them all): the prefix followed by a number.
std::string Label(const RunResult& r, double from, double to, const std::string& prefix) {
    std::string found;
    for (const TraceEvent* e : r.OfKind("gtext")) {
        if (e->time <= from || e->time > to || e->text.rfind(prefix, 0) != 0) continue;
        const char next = e->text.size() > prefix.size() ? e->text[prefix.size()] : ' ';
        if ((next >= '0' && next <= '9') || next == '-') found = e->text;
    }
    return found;
}

// Runs of a colour on one row, gaps of up to 3 columns (where other curves cross) closed.
std::vector<std::pair<int, int>> Runs(const Picture& p, int row, int colour) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < p.width; ++x) {
        if (p.At(x, row) != colour) continue;
        if (!runs.empty() && x - runs.back().second <= 4)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

TEST(SupplyPage, ImpressedCurrentPicturesAreTheClosedForms) {
    for (const Circuit& c : kCircuits) {
        SCOPED_TRACE(c.name);
        std::string script = std::string(c.keys) + " wait:1.5";
        std::vector<std::string> shots;
        for (int k = 0; k < 6; ++k) {
            if (k > 0) script += std::string(" wait:0.05 ") + c.raise + "*30 wait:1";
            shots.push_back(TempPath(".png"));
            script += " shot:" + shots.back();
        }
        const RunResult r = RunScript(script + " F7 wait:1.5");
        ASSERT_EQ(r.status, 0);
        std::vector<double> shotTimes;
        for (const TraceEvent* e : r.OfKind("shot")) shotTimes.push_back(e->time);
        ASSERT_EQ(shotTimes.size(), 6u);
        const TraceEvent* axisText = r.FindText("Oberschwingungen In/I1, n = 1 ... 25");
        ASSERT_NE(axisText, nullptr);
        const int axis = axisText->Field(2);
        for (int k = 0; k < 6; ++k) {
            const double alpha = kAlphas[k];
            SCOPED_TRACE("α = " + std::to_string(kAlphas[k]));
            const Expected x = c.expected(alpha);
            const double from = k ? shotTimes[k - 1] : 0, to = shotTimes[k];
            EXPECT_EQ(Label(r, from, to, "I1/Id = "), "I1/Id = " + FormatDecimal(x.i1, 4));
            EXPECT_EQ(Label(r, from, to, "THD = "), "THD = " + FormatDecimal(x.thd, 4));
            EXPECT_EQ(Label(r, from, to, "cos φ1 = "), "cos φ1 = " + FormatDecimal(x.cosPhi1, 4));
            EXPECT_EQ(Label(r, from, to, "P/S = "), "P/S = " + FormatDecimal(x.lambda, 4));
            EXPECT_EQ(Label(r, from, to, "φ1="), "φ1=" + FormatDecimal(x.phi1, 0) + "°");

            // The bars: fills from the base row up, n = 1 … 25 at 40 + 16·(n − 1), since the
            // chart was last cleared.
            double cleared = from;
            for (const TraceEvent* e : r.OfKind("fill"))
                if (e->time > from && e->time <= to && e->Field(0) == 1 && e->Field(1) == 228 &&
                    e->Field(2) == 456 && e->Field(3) == 446)
                    cleared = e->time;
            int barColour = -1;
            for (int n = 1; n <= 25; ++n) {
                const int left = 40 + 16 * (n - 1);
                int height = 0;
                for (const TraceEvent* e : r.OfKind("fill"))
                    if (e->time >= cleared && e->time <= to && e->Field(0) == left &&
                        e->Field(2) == left + 9 && e->Field(3) == 429) {
                        height = 429 - e->Field(1) + 1;
                        barColour = e->Field(4);
                    }
                EXPECT_NEAR(height, 180 * x.relative(n), 1.0) << "n = " << n;
            }
            ASSERT_GE(barColour, 0);

            const Picture p = TakeShot(shots[static_cast<std::size_t>(k)]);
            ASSERT_EQ(p.width, 640);
            // The +Id row: the largest current 50 rows above the zero line at 110.
            const auto runs = Runs(p, 60, barColour);
            for (double period : {-360.0, 0.0, 360.0}) {
                for (const auto& [start, end] : x.positive) {
                    const double a = 20 + 2 * (start + period) / 3, b = 20 + 2 * (end + period) / 3;
                    if (a < 21 || b > 439) continue;
                    bool seen = false;
                    for (const auto& [r0, r1] : runs)
                        seen = seen || (std::abs(r0 - a) <= 1 && std::abs(r1 - b) <= 1);
                    EXPECT_TRUE(seen) << "+Id from " << a << " to " << b;
                }
            }
            // φ1 on row 28 from the column of 360° on.
            int last = 260;
            while (last + 1 < 456 && p.At(last + 1, 28) == axis) ++last;
            EXPECT_NEAR(last, 260 + 2 * x.phi1 / 3, 1.0);
        }
        // F7 went back to the controlled page at 150°, with the load it had.
        bool back = false;
        for (const TraceEvent* e : r.OfKind("gtext"))
            if (e->time > shotTimes[5] && e->text.find("150") != std::string::npos) back = true;
        EXPECT_TRUE(back);
    }
}

// B2H's φ1 = α/2 to the half degree at an odd α.
TEST(SupplyPage, HalfControlledAngleToTheHalfDegree) {
    const RunResult r = RunScript(
        "2 wait:1.5 Down wait:1 F5 wait:1 wait:0.05 Right*30 wait:1 F7 wait:2 Right wait:1");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.FindText("φ1=37,5°"), nullptr);
    EXPECT_NE(r.FindText("φ1=38°"), nullptr);
}

// F7 and F7 again: the controlled page comes back as it was, to the pixel, with its α, load,
// variant, E and fill-in answers.
TEST(SupplyPage, ReturnsToThePageAsItWas) {
    const char* const kStates[] = {
        "2 wait:1.5 F9 wait:1 wait:0.05 Right*30 wait:1",
        "2 wait:1.5 Down wait:1 F5 wait:1 F5 wait:1 -*3 wait:1 wait:0.05 Right*30 wait:1",
        "6 wait:1.5 F5 wait:1 F5 wait:1 -*5 wait:1 wait:0.05 Up*60 wait:1",
        "6 wait:1.5 F9 wait:1 F9 wait:1 F5 wait:1",
        "4 wait:3 F9 wait:1 F5 wait:1 F5 wait:1 +*2 wait:1 wait:0.05 Right*30 wait:1",
    };
    for (const char* state : kStates) {
        SCOPED_TRACE(state);
        const std::string before = TempPath(".png"), after = TempPath(".png");
        const RunResult r = RunScript(std::string(state) + " shot:" + before +
                                      " F7 wait:2 F7 wait:2 shot:" + after);
        ASSERT_EQ(r.status, 0);
        const Picture a = TakeShot(before), b = TakeShot(after);
        ASSERT_EQ(a.width, 640);
        EXPECT_EQ(ShownDifference(a, b).count, 0) << ShownDifference(a, b).Str();
        // The supply side was shown in between.
        bool shown = false;
        for (const TraceEvent* e : r.OfKind("gtext"))
            shown = shown || e->text.rfind("Netzseite ", 0) == 0;
        EXPECT_TRUE(shown);
    }
}

}  // namespace
}  // namespace sr::test
