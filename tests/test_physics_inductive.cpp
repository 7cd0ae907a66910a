// Physics check of the controlled pages with inductive load (F5), read from the picture: for
// every firing angle of each page's range the drawn output curve is the voltage of the valves
// that conduct then (each valve until the next one is fired, the half-controlled bridge
// free-wheeling from each zero to the next firing), the drawn mean line is the mean of the
// drawn curve, and the label shows the closed form to its last digit. The closed forms and
// the conduction are written here from the circuits, not taken from the program's tables.
// (Its own file so that `ctest -R physics` selects it.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "chapters/b2/b2_chapter.h"
#include "chapters/b6/b6_chapter.h"
#include "chapters/m3/m3_chapter.h"
#include "tests/support/headless_run.h"
#include "tests/support/program_fixture.h"

namespace sr {
namespace {

constexpr double kPi = 3.14159265358979;
double Sin(double deg) {
    return std::sin(deg * kPi / 180.0);
}
double Cos(double deg) {
    return std::cos(deg * kPi / 180.0);
}
// The index of the firing at or before t, for firings at first + k·every.
int LastFiring(double t, double first, double every) {
    return static_cast<int>(std::floor((t - first) / every + 1e-9));
}
int Mod(int a, int n) {
    return ((a % n) + n) % n;
}

// The output voltages in pixels above the zero line, from the circuits.
// B2C: the pair fired at α + k·180 conducts to the next firing: ud = +u from α to 180 + α.
double B2CVoltage(double t, double alpha) {
    return 40.0 * (Mod(LastFiring(t, alpha, 180), 2) == 0 ? 1 : -1) * Sin(t);
}
// B2H: from each zero to the next firing the current free-wheels through one leg: ud = 0.
double B2HVoltage(double t, double alpha) {
    return std::fmod(t, 180.0) + 1e-9 < alpha ? 0.0 : 40.0 * std::fabs(Sin(t));
}
// M3C: phase k (1, 2, 3) fired at 30° + α + 120°·(k − 1), conducting to the next firing; the
// peak of 325 V at half the page's scale (65 pixels), 32.5 pixels.
double Phase(int k, double t) {
    return Sin(t - 120.0 * (k - 1));
}
double M3CVoltage(double t, double alpha) {
    return 32.5 * Phase(Mod(LastFiring(t, 30 + alpha, 120), 3) + 1, t);
}
// B6C: the pairs fired at 30° + α + 60°·j, in the six-step order V1/V6 (phases 1-2), V1/V2
// (1-3), V3/V2 (2-3), V3/V4 (2-1), V5/V4 (3-1), V5/V6 (3-2), each the line-to-line voltage.
double B6CVoltage(double t, double alpha) {
    static constexpr int kPairs[6][2] = {{1, 2}, {1, 3}, {2, 3}, {2, 1}, {3, 1}, {3, 2}};
    const int* pair = kPairs[Mod(LastFiring(t, 30 + alpha, 60), 6)];
    return 32.5 * (Phase(pair[0], t) - Phase(pair[1], t));
}

struct Page {
    const char* name;
    int lastAlpha;
    double zeroRow;
    int lastColumn;      // the curve's last column
    double firingEvery;  // degrees between firings (for the flank columns)
    double firstFiring;  // the first firing is at firstFiring + α
    std::function<double(double t, double alpha)> voltage;
    double meanPerCosAlpha;  // closed-form mean in pixels: this · cos α (B2H: · (1+cos α)/2)
    bool halfControlled;
    // The output step draws at a firing instant the values of both steps (a jump flank on
    // B6C, the two end points on M3C) in one column.
    bool drawsFlanks;
    // How far the mean line may stand from the drawn curve's mean, in rows: the line is
    // rounded to a row; on B6C also the curve's points, one per degree and one or two per
    // column, weigh the jumps of up to 50 pixels every 60° unevenly (up to 0.75 pixel).
    double lineTolerance = 1.0;
};

const Page kPages[] = {
    {"B2C", 180, 270, 445, 180, 0, B2CVoltage, 80.0 / kPi, false, false},
    {"B2H", 180, 270, 445, 180, 0, B2HVoltage, 80.0 / kPi, true, false},
    {"M3C", 150, 270, 446, 120, 30, M3CVoltage, 1.17 * 65.0 / std::sqrt(2.0) / 2.0, false, true},
    {"B6C", 150, 296, 456, 60, 30, B6CVoltage, 2.339 * 46.0 / 2.0, false, true, 1.3},
};

double ClosedFormMean(const Page& page, double alpha) {
    return page.meanPerCosAlpha * (page.halfControlled ? (1 + Cos(alpha)) / 2 : Cos(alpha));
}

// The page drawn for one firing angle on a fresh canvas: only the output curve (and for
// B6C its flanks and the Udmax mark), then only the mean line.
struct Drawn {
    std::function<void(Program&, float alpha)> output, mean;
};

Drawn DrawnFor(const Page& page, B2Chapter& b2, M3Chapter& m3, B6Chapter& b6) {
    const std::string name = page.name;
    if (name == "B2C" || name == "B2H") {
        const B2Variant variant = name == "B2H" ? B2Variant::B2H : B2Variant::B2C;
        auto set = [&b2, variant](Program&, float alpha) {
            b2.load = Load::ImpressedCurrent;
            b2.b2Variant = variant;
            b2.alpha.value = alpha;
        };
        return {[&b2, set](Program& p, float a) {
                    set(p, a);
                    b2.DrawB2COutput();
                },
                [&b2, set](Program& p, float a) {
                    set(p, a);
                    b2.DrawB2CMeanValues();
                }};
    }
    if (name == "M3C") {
        auto set = [&m3](Program&, float alpha) {
            m3.m.load = Load::ImpressedCurrent;
            m3.m.uHat = 65;
            m3.m.alpha.value = alpha;
        };
        return {[&m3, set](Program& p, float a) {
                    set(p, a);
                    m3.PlotM3COutput();
                },
                [&m3, set](Program& p, float a) {
                    set(p, a);
                    m3.DrawUdiAlpha();
                }};
    }
    auto set = [&b6](Program&, float alpha) {
        b6.b6Load = Load::ImpressedCurrent;
        b6.uHatPx = 65;
        b6.b6Alpha.value = alpha;
    };
    return {[&b6, set](Program& p, float a) {
                set(p, a);
                b6.DrawB6COutput();
            },
            [&b6, set](Program& p, float a) {
                set(p, a);
                b6.DrawB6CUdi();
            }};
}

// The rows of a dotted level line in the voltage colour: nearly every second column of
// 20..440 set. The lowest one (B2 draws Udeffα above Udiα).
int LowestLevelLine(const Program& p, int voltage) {
    int lowest = -1;
    for (int y = 217; y <= 353; ++y) {
        int hits = 0;
        for (int x = 20; x <= 440; x += 2) hits += p.canvas.At(x, y) == voltage;
        if (hits >= 200) lowest = y;
    }
    return lowest;
}

TEST(PhysicsInductive, DrawnCurveIsTheConductingVoltageAndTheMeanLineItsMean) {
    auto p = test::FreshProgram(2);
    B2Chapter b2(*p);
    M3Chapter m3(*p);
    B6Chapter b6(*p);
    const int voltage = p->g.colVoltage & 15;
    for (const Page& page : kPages) {
        const Drawn drawn = DrawnFor(page, b2, m3, b6);
        for (int alpha = 0; alpha <= page.lastAlpha; ++alpha) {
            SCOPED_TRACE(std::string(page.name) + ", α = " + std::to_string(alpha));
            p->canvas.ClearCanvas();
            drawn.output(*p, static_cast<float>(alpha));
            int faults = 0;
            // Each column's stretch of the drawn curve: the middle of its points; near a jump
            // flank (which joins the value before the firing to the one after it) the curve
            // points of the column (whole degrees) count with the flank's end they belong to.
            struct Column {
                double top = -1e9, bottom = 1e9;
                int points = 0;
                bool flank = false;
                double firing = 0;
            };
            std::vector<Column> cols(page.lastColumn + 1);
            for (int x = 20; x <= page.lastColumn && faults < 3; ++x) {
                Column& col = cols[x];
                // The angles plotted into column x: INT(2t/3 + 20) = x.
                const double t0 = (x - 20) * 1.5, t1 = t0 + 1.5;
                // Columns where the curve jumps at a firing, and the Udmax mark.
                for (int k = -3; k <= 12 && page.drawsFlanks; ++k) {
                    const double f = page.firstFiring + alpha + k * page.firingEvery;
                    if (std::fabs(2.0 * f / 3.0 + 20.0 - x) >= 1.5) continue;
                    col.flank = true;
                    col.firing = f;
                }
                double lowest = 1e9, highest = -1e9;
                for (double t = t0; t < t1; t += 0.05) {
                    const double v = page.voltage(t, alpha);
                    lowest = std::min(lowest, v);
                    highest = std::max(highest, v);
                }
                for (int y = 217; y <= 353; ++y) {
                    if (p->canvas.At(x, y) != voltage) continue;
                    const double above = page.zeroRow - y;
                    const bool fits = above >= lowest - 1.0 && above <= highest + 1.0;
                    // The dotted Udmax mark right of column 420, where the curve may touch it.
                    if (x >= 420 && y == 240 && page.drawsFlanks && !fits) continue;
                    col.top = std::max(col.top, above);
                    col.bottom = std::min(col.bottom, above);
                    ++col.points;
                    if (!col.flank && !fits) {
                        ADD_FAILURE() << "point (" << x << ", " << y << ") where the conducting "
                                      << "voltage lies " << lowest << " to " << highest
                                      << " pixels above the zero line";
                        ++faults;
                    }
                }
                if (!col.flank && col.points == 0) {
                    ADD_FAILURE() << "column " << x << " has no point of the curve";
                    ++faults;
                }
            }
            // One period from column 21 (t = 1.5°).
            double sum = 0;
            int columns = 0;
            for (int x = 21; x < 261; ++x) {
                const Column& col = cols[x];
                if (col.points == 0) continue;
                double value = (col.top + col.bottom) / 2;
                if (col.flank) {
                    const double t0 = (x - 20) * 1.5, f = col.firing;
                    const double after = page.voltage(f + 0.01, alpha);
                    const bool topIsNew =
                        std::fabs(col.top - after) < std::fabs(col.bottom - after);
                    const double newEnd = topIsNew ? col.top : col.bottom;
                    const double oldEnd = topIsNew ? col.bottom : col.top;
                    double weighted = 0;
                    int n = 0;
                    for (double t = std::ceil(t0); t < t0 + 1.5; t += 1, ++n)
                        weighted += t + 1e-9 >= f ? newEnd : oldEnd;
                    value = weighted / n;
                }
                sum += value;
                ++columns;
            }
            const double mean = sum / columns;
            EXPECT_NEAR(mean, ClosedFormMean(page, alpha), 1.0) << "the drawn curve's mean";
            p->canvas.ClearCanvas();
            drawn.mean(*p, static_cast<float>(alpha));
            const int line = LowestLevelLine(*p, voltage);
            EXPECT_LE(std::fabs(line - (page.zeroRow - mean)), page.lineTolerance)
                << "mean line on row " << line << ", the drawn curve's mean " << mean;
            if (alpha == 90 && !page.halfControlled) {
                EXPECT_EQ(line, static_cast<int>(page.zeroRow)) << "Udiα = 0 at 90°";
            }
        }
    }
}

// B2C and B2H draw the same output, flanks and mean values at α = 0 only: from 1° on the
// half-controlled bridge free-wheels where the fully controlled one goes negative.
TEST(PhysicsInductive, B2CAndB2HDifferAtEveryAngleButZero) {
    auto p = test::FreshProgram(2);
    B2Chapter b(*p);
    b.load = Load::ImpressedCurrent;
    auto picture = [&](B2Variant variant, float alpha) {
        b.b2Variant = variant;
        b.alpha.value = alpha;
        p->canvas.ClearCanvas();
        b.DrawB2CPower();
        b.DrawB2COutput();
        b.DrawB2CAlphaMarks();
        b.DrawB2CSecondFiring();
        b.DrawB2CBetaMarks();
        b.DrawB2CFourthFiring();
        b.DrawB2CMeanValues();
        std::vector<int> pixels;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) pixels.push_back(p->canvas.At(x, y));
        return pixels;
    };
    for (int alpha = 0; alpha < 180; ++alpha) {
        const bool same = picture(B2Variant::B2C, alpha) == picture(B2Variant::B2H, alpha);
        EXPECT_EQ(same, alpha == 0) << "α = " << alpha;
    }
}

// The labels the pages draw while α steps through the range with inductive load, read from
// the trace: per firing angle the last value label drawn.
std::map<int, std::string> LabelsByAngle(const test::RunResult& r, const std::string& anglePrefix,
                                         int angleColumn, int labelColumn,
                                         const std::string& labelPrefix, bool angleFirst) {
    std::map<int, std::string> out;
    int alpha = -1;
    std::string pending;
    for (const auto* e : r.OfKind("gtext")) {
        const std::string& text = e->text;
        if (e->Field(1) == angleColumn && text.rfind(anglePrefix, 0) == 0) {
            alpha = std::atoi(text.c_str() + anglePrefix.size());
            if (!angleFirst && !pending.empty()) out[alpha] = pending;
            pending.clear();
        } else if (e->Field(1) == labelColumn && text.rfind(labelPrefix, 0) == 0) {
            if (angleFirst && alpha >= 0) out[alpha] = text;
            pending = text;
        }
    }
    return out;
}

std::string Printf(const char* format, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}
// The pages' rounding: half away from zero, no "-0".
double Round(double v, double unit) {
    const double r = std::round(v / unit) * unit;
    return r == 0 ? 0.0 : r;
}

TEST(PhysicsInductive, LabelsShowTheClosedFormToTheLastDigit) {
    // B2C from 0° up to its inverter limit of 150° (the presses beyond are held there),
    // then B2H, which never inverts, up to 180° and back down to 0°.
    std::string b2 = "2 wait:1 F5 wait:0.3 Left*45 wait:0.3";
    for (int i = 0; i < 180; ++i) b2 += " wait:0.12 Right";
    b2 += " wait:0.3 Down wait:0.3";
    for (int i = 0; i < 30; ++i) b2 += " wait:0.12 Right";
    for (int i = 0; i < 180; ++i) b2 += " wait:0.12 Left";
    b2 += " wait:0.3 Enter x wait:1.5";
    // At α = 0 the page waits for → in its blinking hint: the first step gets its time (a
    // key pressed before the next pass arms → would end the page).
    std::string m3 = " 4 wait:1.5 F5 wait:0.3 Left*60 wait:0.5 Right";
    for (int i = 1; i < 150; ++i) m3 += i == 1 ? " wait:0.6 Right" : " wait:0.05 Right";
    m3 += " wait:0.3 Enter x wait:1.5";
    std::string b6 = " 6 wait:1.5 F5 wait:0.3 Down*30 wait:0.3";
    for (int i = 0; i < 150; ++i) b6 += " wait:0.1 Up";
    b6 += " wait:0.3 F4";

    const test::RunResult rb2 = test::RunScript(b2);
    ASSERT_EQ(rb2.status, 0);
    // B2: "Zündwinkel α =" + "###" + "°" before the value "#.###" at column 533; B2H from
    // its heading on.
    std::map<int, std::string> b2c, b2h;
    {
        const std::string prefix = "Zündwinkel α =";
        int alpha = -1;
        bool half = false;
        for (const auto* e : rb2.OfKind("gtext")) {
            if (e->Field(1) == 29 && e->text.rfind(prefix, 0) == 0)
                alpha = std::atoi(e->text.c_str() + prefix.size());
            else if (e->Field(1) == 533 && alpha >= 0)
                (half ? b2h : b2c)[alpha] = e->text;
            else if (e->text == "B2H = halb gesteuert")
                half = true;
        }
    }
    for (int alpha = 0; alpha <= 180; ++alpha) {
        SCOPED_TRACE("B2, α = " + std::to_string(alpha));
        if (alpha <= 150)
            EXPECT_EQ(b2c[alpha], Printf("%5.3f", Round(2 / kPi * Cos(alpha), 0.001))) << "B2C";
        else
            EXPECT_EQ(b2c.count(alpha), 0u) << "B2C fires beyond its inverter limit";
        EXPECT_EQ(b2h[alpha], Printf("%5.3f", Round((1 + Cos(alpha)) / kPi, 0.001))) << "B2H";
    }
    EXPECT_EQ(b2c[90], "0.000");
    EXPECT_EQ(b2c[120], "-0.318");

    const test::RunResult rm3 = test::RunScript(m3);
    ASSERT_EQ(rm3.status, 0);
    // M3C: the α field ("###" at column 574) opens each pass; "Udiα = ###V" at column 470.
    const auto m3c = LabelsByAngle(rm3, "", 574, 470, "Udiα = ", true);
    const test::RunResult rb6 = test::RunScript(b6);
    ASSERT_EQ(rb6.status, 0);
    // B6C: "Udiα=###V" at column 460, then "α = ###°" at column 481.
    const auto b6c = LabelsByAngle(rb6, "α = ", 481, 460, "Udiα=", false);
    for (int alpha = 0; alpha <= 150; ++alpha) {
        SCOPED_TRACE("α = " + std::to_string(alpha));
        const double m3Volts = 5 * 1.17 * 65 / std::sqrt(2.0) * Cos(alpha);
        const double b6Volts = 5 * 2.339 * 46 * Cos(alpha);
        ASSERT_TRUE(m3c.count(alpha)) << "M3C shows no label";
        ASSERT_TRUE(b6c.count(alpha)) << "B6C shows no label";
        EXPECT_EQ(m3c.at(alpha), "Udiα = " + Printf("%3.0f", Round(m3Volts, 1)) + "V") << "M3C";
        EXPECT_EQ(b6c.at(alpha), "Udiα=" + Printf("%3.0f", Round(b6Volts, 1)) + "V") << "B6C";
    }
    EXPECT_EQ(m3c.at(90), "Udiα =   0V");
    EXPECT_EQ(m3c.at(150), "Udiα = -233V");
    EXPECT_EQ(b6c.at(90), "Udiα=  0V");
    EXPECT_EQ(b6c.at(150), "Udiα=-466V");
}

// B2H with the choke, every α from 0° to 180°: each mean-value label stands on its own
// dotted line (the line's row within the label's eight rows), the Udiα label below the
// Udeffα label and clear of it, however close the two lines come.
TEST(PhysicsInductive, B2HMeanLabelsStandOnTheirOwnLines) {
    constexpr int kFirstLabelRow = 250;  // the first row below the section's sub-heading
    std::string keys = "2 wait:1 Down wait:0.3 F5 wait:0.3 Left*45 wait:0.3";
    for (int i = 0; i < 180; ++i) keys += " wait:0.12 Right";
    const test::RunResult r = test::RunScript(keys + " wait:0.3 Enter x wait:1.5");
    ASSERT_EQ(r.status, 0);
    struct Shown {
        int udeffRow = -1, udiRow = -1;
        double udeff = -1, udi = -1;
    };
    std::map<int, Shown> byAngle;
    const std::string prefix = "Zündwinkel α =";
    int alpha = -1;
    for (const auto* e : r.OfKind("gtext")) {
        const int row = static_cast<int>(e->Field(0)), column = static_cast<int>(e->Field(1));
        if (column == 29 && e->text.rfind(prefix, 0) == 0)
            alpha = std::atoi(e->text.c_str() + prefix.size());
        if (alpha < 0) continue;
        Shown& s = byAngle[alpha];
        if (column == 465 && e->text == "← Udeffα = û·") s.udeffRow = row;
        if (column == 465 && e->text == "← Udiα = û·") s.udiRow = row;
        if (column == 546 && row == s.udeffRow) s.udeff = std::stod(e->text);
        if (column == 533 && row == s.udiRow) s.udi = std::stod(e->text);
    }
    const TimeDiagram& d = B2Chapter::kLowerInductive;
    for (int a = 0; a <= 180; ++a) {
        SCOPED_TRACE("α = " + std::to_string(a));
        ASSERT_TRUE(byAngle.count(a)) << "the page never showed this angle";
        const Shown& s = byAngle.at(a);
        ASSERT_GE(s.udeff, 0) << "no Udeffα value";
        ASSERT_GE(s.udi, 0) << "no Udiα value";
        const double udeffLine = d.zeroRow - 80 * d.scale * s.udeff;
        const double udiLine = d.zeroRow - 80 * d.scale * s.udi;
        // A label on its line, or held at its place below the sub-heading while its line
        // runs above that place.
        // Where the lines come within a row of each other (towards 180°), the Udeffα label
        // gives way upwards and ends up to two rows above its line.
        auto onLine = [](const char* name, int row, double line, int heldRow, double yields) {
            if (row == heldRow && line < heldRow + 3.5) return;
            EXPECT_LE(row, line + 0.5)
                << name << " label at row " << row << ", its line at " << line;
            EXPECT_GE(row + 7, line - 0.5 - yields)
                << name << " label at row " << row << ", its line at " << line;
        };
        onLine("Udeffα", s.udeffRow, udeffLine, kFirstLabelRow, 1.5);
        onLine("Udiα", s.udiRow, udiLine, s.udeffRow == kFirstLabelRow ? kFirstLabelRow + 8 : -1,
               0);
        EXPECT_GE(s.udiRow - s.udeffRow, 8) << "the labels run into each other";
    }
}

}  // namespace
}  // namespace sr
