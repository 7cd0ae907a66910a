// Physics check of the controlled pages with the DC machine (F5 twice: Ra, Ld → ∞, counter-
// voltage E), read from the trace and the canvas: for every firing angle of each page's range
// and for six values of E, the page's Id = (Udiα − E)/Ra to its last digit (0 while Udiα ≤ E),
// the energy flow of its operating point, the flat Id line on its row of the stated current
// scale, the output curve E while every valve blocks, and B2H never below zero. The closed
// forms are written here from the circuits, not taken from the program's tables.
// (Its own file so that `ctest -R physics` selects it.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chapters/b2/b2_chapter.h"
#include "chapters/b6/b6_chapter.h"
#include "chapters/b6/b6c_model.h"
#include "chapters/m3/m3_chapter.h"
#include "tests/support/headless_run.h"
#include "tests/support/program_fixture.h"
#include "tests/support/visible_texts.h"

namespace sr {
namespace {

constexpr double kPi = 3.14159265358979;
double Cos(double deg) {
    return std::cos(deg * kPi / 180.0);
}
double Round(double v, double unit) {
    const double r = std::round(v / unit) * unit;
    return r == 0 ? 0.0 : r;
}
std::string Printf(const char* format, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The values of E, in tenths of Udi, in the order the scripts set them (from 0 on entry).
constexpr int kETenths[] = {-10, -5, 0, 3, 6, 10};

// The + or − presses from one E to the next.
std::string EPresses(int from, int to) {
    std::string keys;
    for (int e = from; e != to; e += to > from ? 1 : -1)
        keys += to > from ? " wait:0.05 +" : " wait:0.05 -";
    return keys;
}
// α swept one degree per press from `from` to `to` with the key of each direction.
std::string Sweep(int from, int to, const char* up, const char* down, const char* gap) {
    std::string keys;
    for (int a = from; a != to; a += to > from ? 1 : -1)
        keys += std::string(" wait:") + gap + " " + (to > from ? up : down);
    return keys;
}

// One drawn label of the machine's figures, with the firing angle of its pass.
struct Reading {
    int alpha;
    bool halfControlled;
    std::string figures;  // "E=-135V, Id = 67A" ...
    std::string flow;     // the energy-flow line's first text after it
    std::string power;    // M3C: "Pd=-3,6kW" below the operating point
};

// Every pass's machine label, after the angle text that opens the pass; the energy-flow text
// drawn next in the prompt colour's rows.
std::vector<Reading> Readings(const test::RunResult& r, const std::string& anglePrefix,
                              int angleColumn, int figuresRow, int figuresColumn, int flowRow) {
    std::vector<Reading> out;
    int alpha = -1;
    bool half = false;
    for (const auto* e : r.OfKind("gtext")) {
        const std::string& text = e->text;
        if (text == "B2H = halb gesteuert") half = true;
        if (e->Field(1) == angleColumn && text.rfind(anglePrefix, 0) == 0) {
            alpha = std::atoi(text.c_str() + anglePrefix.size());
        } else if (alpha >= 0 && e->Field(0) == figuresRow && e->Field(1) == figuresColumn &&
                   text.rfind("E=", 0) == 0) {
            out.push_back({alpha, half, text, "", ""});
        } else if (!out.empty() && out.back().flow.empty() && e->Field(0) == flowRow) {
            out.back().flow = text;
        } else if (!out.empty() && text.rfind("Pd=", 0) == 0) {
            out.back().power = text;
        }
    }
    return out;
}

// E's tenths of Udi from the label's volts (or from "E=-0,5∙Udi").
int TenthsOf(const std::string& figures, double udiVolts) {
    const double value = std::atof(figures.c_str() + 2);
    if (figures.find("Udi") != std::string::npos) {
        const std::size_t comma = figures.find(',');
        const int whole = std::abs(std::atoi(figures.c_str() + 2));
        const int tenth = figures[comma + 1] - '0';
        return (figures[2] == '-' ? -1 : 1) * (10 * whole + tenth);
    }
    return static_cast<int>(std::lround(10 * value / udiVolts));
}

// Which line the page writes for the operating point (Udiα, Id).
std::string ExpectedFlowHead(double udiAlphaShown, double id) {
    if (id <= 0) return "Id = 0: Udiα ≤ E";
    return udiAlphaShown < 0 ? "Wechselrichterbetrieb:" : "Gleichrichterbetrieb:";
}

struct ThreePhaseCase {
    const char* name;
    std::string keys;
    double udiVolts, ohms;
    const char* anglePrefix;
    int angleColumn, figuresRow, figuresColumn, flowRow;
    int firstAlpha;
};

TEST(PhysicsMachine, ThreePhaseCurrentIsUdiAlphaLessEOverRaAtEveryAngle) {
    // M3C: from 60° down to 1° (0° waits for → in a hint), then up and down the range for
    // each E. B6C: from 30° down to 0°, then the same.
    std::string m3 = "4 wait:1.5 F5 wait:0.3 F5 wait:0.3" + Sweep(60, 1, "Right", "Left", "0.05");
    std::string b6 = "6 wait:1.5 F5 wait:0.3 F5 wait:0.3" + Sweep(30, 0, "Up", "Down", "0.1");
    int e = 0;
    bool up = true;
    for (int to : kETenths) {
        m3 += EPresses(e, to) + (up ? Sweep(1, 150, "Right", "Left", "0.05")
                                    : Sweep(150, 1, "Right", "Left", "0.05"));
        b6 += EPresses(e, to) +
              (up ? Sweep(0, 150, "Up", "Down", "0.1") : Sweep(150, 0, "Up", "Down", "0.1"));
        e = to;
        up = !up;
    }
    m3 += " wait:0.3 Enter x wait:1.5";
    b6 += " wait:0.3 F4";
    const ThreePhaseCase cases[] = {
        {"M3C", m3, 5 * 1.17 * 65 / std::sqrt(2.0), 4, "", 574, 349, 465, 357, 1},
        {"B6C", b6, 5 * kB6CUdiPx, 8, "α = ", 481, 320, 526, 329, 0},
    };
    for (const ThreePhaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const test::RunResult r = test::RunScript(c.keys);
        ASSERT_EQ(r.status, 0);
        const auto readings =
            Readings(r, c.anglePrefix, c.angleColumn, c.figuresRow, c.figuresColumn, c.flowRow);
        std::vector<std::vector<bool>> seen(21, std::vector<bool>(151, false));
        for (const Reading& reading : readings) {
            const int tenths = TenthsOf(reading.figures, c.udiVolts);
            ASSERT_GE(tenths, -10);
            ASSERT_LE(tenths, 10);
            seen[tenths + 10][reading.alpha] = true;
            SCOPED_TRACE("α = " + std::to_string(reading.alpha) +
                         ", E = " + std::to_string(tenths) + "/10 Udi");
            const double udiAlpha = c.udiVolts * Cos(reading.alpha),
                         eVolts = tenths * c.udiVolts / 10;
            const double id = std::max(0.0, udiAlpha - eVolts) / c.ohms;
            const std::string expected = "E=" + Printf("%.0f", Round(eVolts, 1)) + "V, Id" +
                                         (c.name[0] == 'M' ? " = " : "=") +
                                         Printf("%.0f", Round(id, 1)) + "A";
            EXPECT_EQ(reading.figures, expected);
            // Where Udiα and E meet, single and double precision may fall either side.
            if (std::fabs(udiAlpha - eVolts) > 1e-3 * c.udiVolts) {
                EXPECT_EQ(reading.flow, ExpectedFlowHead(Round(udiAlpha, 1), id));
            }
            // M3C: Pd = Udiα·Id with its sign, in kW to a tenth (a comma for the point).
            if (c.name[0] == 'M') {
                ASSERT_EQ(reading.power.rfind("Pd=", 0), 0u) << reading.power;
                std::string number = reading.power.substr(3);
                std::replace(number.begin(), number.end(), ',', '.');
                EXPECT_NEAR(std::atof(number.c_str()), udiAlpha * id / 1000, 0.051)
                    << reading.power;
                EXPECT_EQ(reading.power.back() == 'W' && number.find("kW") != std::string::npos,
                          true);
            }
        }
        for (int t : kETenths)
            for (int a = c.firstAlpha; a <= 150; ++a)
                EXPECT_TRUE(seen[t + 10][a]) << "no pass at α = " << a << ", E = " << t << "/10";
    }
}

TEST(PhysicsMachine, B2CurrentOnTheScaleOfThePeakAndB2HNeverInverts) {
    // B2C from 0° to its limit of 150° and back for each E, then B2H up to 180° and back.
    std::string keys = "2 wait:1 F5 wait:0.3 F5 wait:0.3" + Sweep(45, 0, "Right", "Left", "0.12");
    int e = 0;
    bool up = true;
    for (int to : kETenths) {
        keys += EPresses(e, to) + (up ? Sweep(0, 150, "Right", "Left", "0.12")
                                      : Sweep(150, 0, "Right", "Left", "0.12"));
        e = to;
        up = !up;
    }
    keys += " wait:0.3 Down wait:0.3";
    for (int to : {-10, 3, 10}) {
        keys += EPresses(e, to) + (up ? Sweep(0, 180, "Right", "Left", "0.12")
                                      : Sweep(180, 0, "Right", "Left", "0.12"));
        e = to;
        up = !up;
    }
    keys += " wait:0.3 Enter x wait:1.5";
    const test::RunResult r = test::RunScript(keys);
    ASSERT_EQ(r.status, 0);
    const auto readings = Readings(r, "Zündwinkel α =", 29, 415, 461, 424);
    int b2c = 0, b2h = 0;
    for (const Reading& reading : readings) {
        const int tenths = TenthsOf(reading.figures, 1);
        const double a = reading.alpha, eRel = tenths / 10.0;
        SCOPED_TRACE((reading.halfControlled ? "B2H, α = " : "B2C, α = ") + std::to_string(a) +
                     ", E = " + std::to_string(tenths) + "/10 Udi");
        EXPECT_LE(a, reading.halfControlled ? 180 : 150) << "beyond the inverter limit";
        // Udiα and Id relative to û and to î = û/RL (Ra = RL).
        const double udiAlpha = 2 / kPi * (reading.halfControlled ? (1 + Cos(a)) / 2 : Cos(a));
        const double id = std::max(0.0, udiAlpha - eRel * 2 / kPi);
        EXPECT_EQ(reading.figures.substr(reading.figures.find(", Id")),
                  ", Id = î·" + Printf("%5.3f", Round(id, 0.001)));
        if (std::fabs(udiAlpha - eRel * 2 / kPi) < 1e-3) continue;  // where Udiα meets E
        if (reading.halfControlled && tenths < 0)
            EXPECT_EQ(reading.flow, "B2H: ud ≥ 0, kein Wechselrichter");
        else if (id <= 0)
            EXPECT_EQ(reading.flow, "Id = 0: Udiα ≤ E");
        else if (Round(udiAlpha, 0.001) < 0)
            EXPECT_EQ(reading.flow, "Wechselrichterbetrieb: Energie→Netz");
        else
            EXPECT_EQ(reading.flow, "Gleichrichter: Energie→Gleichstrom");
    }
    for (const Reading& reading : readings) ++(reading.halfControlled ? b2h : b2c);
    EXPECT_GE(b2c, 6 * 151);
    EXPECT_GE(b2h, 3 * 181);
}

// From the canvas: while Udiα ≤ E every valve blocks and the output is E at every column, the
// bars are empty; while the current flows the Id line stands on its row of the current
// scale; B2H's output never falls below the zero line.
TEST(PhysicsMachine, CanvasShowsEWhileAllBlockAndIdOnItsRow) {
    auto p = test::FreshProgram(6);
    const int voltage = p->g.colVoltage & 15, current = p->g.colCurrent & 15;
    B6Chapter b6(*p);
    b6.uHatPx = 65;
    // The model's Udi of the bridge in pixels at full scale: 3·√3·û/π of the line-to-line peak
    // √3·65; the page draws at half that scale from row 296.
    const double b6UdiPx = 3 / kPi * std::sqrt(3.0) * 65;
    for (int tenths : kETenths) {
        for (int alpha = 0; alpha <= 150; alpha += 5) {
            SCOPED_TRACE("B6C α = " + std::to_string(alpha) + ", E = " + std::to_string(tenths));
            b6.b6Load = Load::Machine(tenths / 10.0f);
            b6.b6Alpha.value = static_cast<float>(alpha);
            p->canvas.ClearCanvas();
            b6.DrawB6COutput();
            const double id = std::max(0.0, 5 * kB6CUdiPx * (Cos(alpha) - tenths / 10.0)) / 8;
            // The Id line: 5 A per row above the zero line, from column 21.
            const double idRow = 296 - id / 5;
            // The curve runs over the line where it crosses it, and covers it where ud = E = 0
            // lies on the zero line too.
            const bool covered = tenths == 0 && Cos(alpha) <= 1e-3;
            int onRow = 0;
            for (int x = 150; x < 450; ++x)
                for (double y : {std::floor(idRow), std::ceil(idRow)}) {
                    const int c = p->canvas.At(x, static_cast<int>(y));
                    if (c == current || (covered && c == voltage)) {
                        ++onRow;
                        break;
                    }
                }
            EXPECT_GE(onRow, 200) << "Id line not on row " << idRow;
            if (Cos(alpha) > tenths / 10.0 + 1e-3) continue;
            const double eRow = 296 - 0.5 * tenths / 10.0 * b6UdiPx;
            for (int x = 21; x <= 440; ++x) {
                bool found = false;
                for (int y = 217; y <= 353; ++y)
                    if (p->canvas.At(x, y) == voltage && std::fabs(y - eRow) <= 1) found = true;
                ASSERT_TRUE(found) << "column " << x << ": no output on E's row " << eRow;
            }
            EXPECT_EQ(B6CBetaHalf(static_cast<float>(alpha), b6.b6Load), 0)
                << "a valve conducts although E holds them all blocked";
        }
    }

    auto q = test::FreshProgram(2);
    B2Chapter b2(*q);
    b2.b2Variant = B2Variant::B2H;
    for (int tenths : {-10, -5, 0, 5}) {
        for (int alpha = 0; alpha <= 180; alpha += 3) {
            SCOPED_TRACE("B2H α = " + std::to_string(alpha) + ", E = " + std::to_string(tenths));
            b2.load = Load::Machine(tenths / 10.0f);
            b2.alpha.value = static_cast<float>(alpha);
            q->canvas.ClearCanvas();
            b2.DrawB2COutput();
            for (int x = 21; x <= 445; ++x)
                for (int y = 272; y <= 353; ++y)
                    ASSERT_NE(q->canvas.At(x, y), q->g.colVoltage & 15)
                        << "B2H's output below zero at (" << x << ", " << y << ")";
        }
    }
}

// From the canvas: the operating point's mark in the Ud–Id plane lies in the quadrant that
// sign(Udiα) and Id give (I: Ud > 0, IV: Ud < 0, right of the Ud axis while Id flows, on it
// with Id = 0 at Ud = E), never left of the Ud axis (quadrants II and III).
TEST(PhysicsMachine, OperatingPointLiesInTheQuadrantOfUdiAlphaAndId) {
    struct Plane {
        const char* name;
        Point centre;
        double udiVolts, ohms;
    };
    auto p = test::FreshProgram(4);
    const int mark = p->g.colPrompt & 15;
    M3Chapter m3(*p);
    B6Chapter b6(*p);
    const Plane planes[] = {
        {"M3C", M3Chapter::kM3CPlane.centre, 5 * 1.17 * 65 / std::sqrt(2.0), 4},
        {"B6C", B6Chapter::kB6CPlane.centre, 5 * kB6CUdiPx, 8},
    };
    for (const Plane& plane : planes) {
        const int cx = static_cast<int>(plane.centre.x), cy = static_cast<int>(plane.centre.y);
        for (int tenths : kETenths) {
            for (int alpha = 0; alpha <= 150; alpha += 6) {
                SCOPED_TRACE(std::string(plane.name) + " α = " + std::to_string(alpha) +
                             ", E = " + std::to_string(tenths) + "/10 Udi");
                p->canvas.ClearCanvas();
                const Load load = Load::Machine(tenths / 10.0f);
                if (plane.name[0] == 'M') {
                    m3.m.load = load;
                    m3.m.uHat = 65;
                    m3.m.alpha.value = static_cast<float>(alpha);
                    m3.DrawUdiAlpha();
                } else {
                    b6.b6Load = load;
                    b6.b6Alpha.value = static_cast<float>(alpha);
                    b6.DrawB6CUdi();
                }
                // The mark: a 3 × 3 box in the prompt colour within 30 pixels of the centre.
                int mx = -1, my = -1;
                for (int y = cy - 30; y <= cy + 30 && mx < 0; ++y)
                    for (int x = cx - 40; x <= cx + 40; ++x)
                        if (p->canvas.At(x, y) == mark && p->canvas.At(x + 1, y + 1) == mark &&
                            p->canvas.At(x + 2, y + 2) == mark) {
                            mx = x + 1, my = y + 1;
                            break;
                        }
                ASSERT_GE(mx, 0) << "no operating point";
                const double udiAlpha = Cos(alpha), e = tenths / 10.0;
                if (std::fabs(udiAlpha - e) < 2e-2) continue;  // where Udiα meets E
                const bool flows = udiAlpha > e;
                const double ud = flows ? udiAlpha : e;
                if (flows)
                    EXPECT_GT(mx, cx) << "Id flows: right of the Ud axis";
                else
                    EXPECT_EQ(mx, cx) << "Id = 0: on the Ud axis";
                if (std::fabs(ud) > 0.05) {
                    EXPECT_EQ(my<cy, ud> 0) << "quadrant " << (ud > 0 ? "I" : "IV");
                }
            }
        }
    }
}

// While E at or above Udiα blocks every valve, no text the page draws from the machine's
// F5 on claims a current that flows all the time or a valve that never goes out, and the
// current-flow angle it states is 0°.
TEST(PhysicsMachine, NoTextClaimsACurrentWhileEveryValveBlocks) {
    std::string eUp;
    for (int i = 0; i < 10; ++i) eUp += " wait:0.05 +";
    struct Page {
        const char* name;
        std::string keys;
        const char* betaPrefix;  // the current-flow angle's text
        const char* betaZero;
    };
    const Page pages[] = {
        {"M3C, α = 60", "4 wait:1.5 F5 wait:0.3 F5 wait:0.3" + eUp,
         "Stromflusswinkel ß=", "Stromflusswinkel ß=  0°"},
        {"B6C, α = 30", "6 wait:1.5 F5 wait:0.3 F5 wait:0.3" + eUp, "Stromflusswinkel pro Ventil",
         "Stromflusswinkel pro Ventil ß = 2∙ 0° =   0°"},
        {"B2C, α = 45", "2 wait:1.5 F5 wait:0.3 F5 wait:0.3" + eUp,
         "Stromflusswinkel ß=", "Stromflusswinkel ß=  0°"},
        {"B2H, α = 45", "2 wait:1.5 Down wait:0.3 F5 wait:0.3 F5 wait:0.3" + eUp,
         "Stromflusswinkel ß=", "Stromflusswinkel ß=  0°"},
    };
    const test::GlyphShapes shapes;
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        const std::string shot = test::TempPath(".png");
        const test::RunResult r = test::RunScript(page.keys + " wait:1 shot:" + shot + " F4");
        ASSERT_EQ(r.status, 0);
        const test::Picture picture = test::TakeShot(shot);
        ASSERT_FALSE(picture.palette.empty());
        // A colour shows as the background where its palette entry equals that of the
        // background attribute.
        const int background = r.program->g.colBackground & 15;
        const auto texts = test::VisibleTextsAtShots(r.events, shapes, [&](std::size_t, int c) {
            return picture.palette[static_cast<std::size_t>(c & 15)] ==
                   picture.palette[static_cast<std::size_t>(background)];
        });
        ASSERT_EQ(texts.size(), 1u);
        std::string beta;
        for (const test::VisibleText& t : texts[0].texts) {
            for (const char* claim : {"lückt nie", "lückt nicht.", "kein Ventil erlischt"})
                EXPECT_EQ(t.text.find(claim), std::string::npos) << t.Describe();
            if (t.text.rfind(page.betaPrefix, 0) == 0) beta = t.text;
        }
        EXPECT_EQ(beta, page.betaZero);
    }
}

}  // namespace
}  // namespace sr
