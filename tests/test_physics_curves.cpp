// The power and current curves of the M1 and B2 pages, read back from the picture: in every
// column the drawn points lie where the physics puts the curve at the angles of that column,
// for the uncontrolled pages and for the controlled ones at every firing angle tried. (Its own
// file so that `ctest -R physics` selects it.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "chapters/b2/b2_chapter.h"
#include "chapters/m1/m1_chapter.h"
#include "tests/support/program_fixture.h"

namespace sr {
namespace {

constexpr double kPi = 3.14159265358979;
double Sin(double deg) {
    return std::sin(deg * kPi / 180.0);
}

// Does the circuit conduct at angle t (degrees) for the firing angle alpha?
bool M1Conducts(double t, double alpha) {
    const double u = std::fmod(t, 360.0);
    return u > alpha && u < 180.0;  // one thyristor, fired alpha after each positive zero
}
bool B2Conducts(double t, double alpha) {
    return std::fmod(t, 180.0) >= alpha;  // a pair fired alpha after every zero
}

enum class Quantity { Power, Current };

struct Curve {
    std::string name;
    Quantity quantity;
    float zeroRow;
    float endAngle;
    bool controlled;  // tried at several firing angles, else at 0 (diodes)
    std::function<bool(double t, double alpha)> conducts;
    // The power's row while conducting lies at zero + this − 90·sin²t.
    float powerOffset;
    std::function<void(M1Chapter&, B2Chapter&)> draw;
};

// Rows, in pixels above the zero line, that the physics gives at angle t.
double PixelsAbove(const Curve& c, double t, double alpha) {
    if (!c.conducts(t, alpha)) return c.quantity == Quantity::Power ? -1.0 : 0.0;
    const double s = Sin(t);
    if (c.quantity == Quantity::Power) return 90.0 * s * s - c.powerOffset;
    return 64.0 * std::fabs(s);
}

const Curve kCurves[] = {
    {"M1U power", Quantity::Power, 110, 630, false, M1Conducts, 1,
     [](M1Chapter& m, B2Chapter&) { m.DrawM1UPower(); }},
    {"M1U current", Quantity::Current, 110, 630, false, M1Conducts, 1,
     [](M1Chapter& m, B2Chapter&) { m.DrawM1UCurrent(); }},
    {"M1C power", Quantity::Power, 310, 630, true, M1Conducts, 1,
     [](M1Chapter& m, B2Chapter&) { m.DrawM1CPower(); }},
    {"M1C current", Quantity::Current, 310, 630, true, M1Conducts, 1,
     [](M1Chapter& m, B2Chapter&) { m.DrawM1COutput(); }},
    {"B2U power", Quantity::Power, 110, 638, false, B2Conducts, 1,
     [](M1Chapter&, B2Chapter& b) { b.DrawB2UPower(); }},
    {"B2U current", Quantity::Current, 110, 638, false, B2Conducts, 1,
     [](M1Chapter&, B2Chapter& b) { b.DrawB2UCurrent(); }},
    {"B2C power", Quantity::Power, 310, 638, true, B2Conducts, 0,
     [](M1Chapter&, B2Chapter& b) { b.DrawB2CPower(); }},
    {"B2C current", Quantity::Current, 310, 638, true, B2Conducts, 0,
     [](M1Chapter&, B2Chapter& b) { b.DrawB2COutput(); }},
};

TEST(PhysicsCurves, PowerAndCurrentStandWhereThePhysicsPutsThem) {
    auto p = test::FreshProgram();
    M1Chapter m1(*p);
    B2Chapter b2(*p);
    for (const Curve& c : kCurves) {
        const int colour = (c.quantity == Quantity::Power ? p->g.colPower : p->g.colCurrent) & 15;
        for (int a : {0, 30, 45, 90, 105, 150, 179, 180}) {
            if (!c.controlled && a != 0) continue;
            m1.alpha.value = b2.alpha.value = static_cast<float>(a);  // each page its own
            p->canvas.ClearCanvas();
            c.draw(m1, b2);
            const int lastColumn = static_cast<int>(std::floor(2.0 * c.endAngle / 3.0 + 20.0));
            for (int x = 20; x <= lastColumn; ++x) {
                // The angles drawn into column x: INT(2t/3 + 20) = x.
                const double t0 = (x - 20) * 1.5, t1 = std::min<double>(t0 + 1.5, c.endAngle);
                double lowest = 1e9, highest = -1e9;
                for (double t = t0; t <= t1; t += 0.05) {
                    const double v = PixelsAbove(c, t, a);
                    lowest = std::min(lowest, v);
                    highest = std::max(highest, v);
                }
                int drawn = 0;
                for (int y = static_cast<int>(c.zeroRow) - 100; y <= c.zeroRow + 5; ++y) {
                    if (p->canvas.At(x, y) != colour) continue;
                    ++drawn;
                    const double above = c.zeroRow - y;
                    EXPECT_TRUE(above >= lowest - 1.0 && above <= highest + 1.0)
                        << c.name << ", alpha " << a << ": point (" << x << ", " << y
                        << ") where the curve lies " << lowest << " to " << highest
                        << " pixels above the zero line";
                }
                EXPECT_GT(drawn, 0) << c.name << ", alpha " << a << ": column " << x << " empty";
            }
        }
    }
}

}  // namespace
}  // namespace sr
