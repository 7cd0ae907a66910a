// Scheme b, for colour-blind eyes: the colours a page tells things apart by stay apart when
// protanopia, deuteranopia and tritanopia are simulated on the displayed palette (the
// matrices of Machado, Oliveira and Fernandes, 2009, severity 1.0, on linear RGB), by a
// CIEDE2000 difference of at least 20, also from the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "chapters/b6/b6_steps.h"
#include "chapters/m3/m3_valves.h"
#include "diagrams/three_phase.h"
#include "tests/support/program_fixture.h"

namespace sr::test {
namespace {

// L is the lightness, 0 for black to 100 for white; a runs from green to red and b from blue to
// yellow, both 0 for greys.
struct Lab {
    double L, a, b;
};

using Matrix = std::array<std::array<double, 3>, 3>;

// Row i of the matrix gives output channel i (red, green, blue) from the three linear input
// channels.
struct Deficiency {
    const char* name;
    Matrix m;
};

// Each row sums to 1 within rounding, so white and greys come through unchanged. A mistyped
// coefficient would break that sum.
constexpr std::array<Deficiency, 3> kDeficiencies = {{
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
}};

// Undoes the sRGB transfer curve, since the matrices work on linear light: 0x55 is 0.333 of full
// scale but only about 0.091 in linear light.
double Linear(std::uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// CIELAB (D65) of a colour as an eye with the deficiency `m` sees it.
Lab Seen(Rgb c, const Matrix& m) {
    const double in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    double rgb[3];
    // The coefficients can push a channel out of range. Pure green under protanopia gives red 1.05
    // and blue −0.048, which become 1 and 0.
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    const double X = 0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2];
    const double Y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    const double Z = 0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2];
    // The cube root is replaced by a straight line near black. Both branches give 6/29 at the
    // limit 216/24389, so there is no jump.
    auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    // The divisors are the row sums of the XYZ matrix above, that is, its white. White therefore
    // gets L = 100 and a = b = 0.
    const double fx = f(X / 0.95047), fy = f(Y / 1.0), fz = f(Z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Degrees(double rad) {
    return rad * 180 / M_PI;
}
double Radians(double deg) {
    return deg * M_PI / 180;
}

// Works in three stages: chroma and hue with a corrected a axis, then the differences and means,
// then the weights that scale them. The result is the same with the arguments swapped.
double Ciede2000(const Lab& x, const Lab& y) {
    const double C1 = std::hypot(x.a, x.b), C2 = std::hypot(y.a, y.b);
    const double Cm = (C1 + C2) / 2, Cm7 = std::pow(Cm, 7);
    // G stretches the a axis for colours near grey: it is 0.5 at zero chroma and approaches 0 for
    // strong colours.
    const double G = 0.5 * (1 - std::sqrt(Cm7 / (Cm7 + std::pow(25.0, 7))));
    const double a1 = (1 + G) * x.a, a2 = (1 + G) * y.a;
    const double C1p = std::hypot(a1, x.b), C2p = std::hypot(a2, y.b);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = Degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);
    const double dL = y.L - x.L, dC = C2p - C1p;
    double dh = 0;
    // The hue difference goes the short way round the circle: from 350° to 10° it is −340,
    // corrected to 20. If either colour is neutral its hue means nothing and the difference stays
    // 0.
    if (C1p * C2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    // Turns the hue angle into a length, so that it can be combined with the lightness and chroma
    // differences.
    const double dH = 2 * std::sqrt(C1p * C2p) * std::sin(Radians(dh / 2));
    const double Lm = (x.L + y.L) / 2, Cpm = (C1p + C2p) / 2;
    // A neutral colour has hue 0, so in that case the sum is simply the other colour's hue.
    double hm = h1 + h2;
    if (C1p * C2p != 0) {
        // The mean must also lie on the short arc: 340° and 10° give (350 + 360) / 2 = 355°, not
        // 175°.
        if (std::fabs(h1 - h2) <= 180)
            hm = (h1 + h2) / 2;
        else
            hm = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double T = 1 - 0.17 * std::cos(Radians(hm - 30)) + 0.24 * std::cos(Radians(2 * hm)) +
                     0.32 * std::cos(Radians(3 * hm + 6)) - 0.20 * std::cos(Radians(4 * hm - 63));
    // Largest, 30°, at a mean hue of 275° in the blues, and about 11° at 25° to either side.
    const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double Cpm7 = std::pow(Cpm, 7);
    const double RC = 2 * std::sqrt(Cpm7 / (Cpm7 + std::pow(25.0, 7)));
    const double SL = 1 + 0.015 * (Lm - 50) * (Lm - 50) / std::sqrt(20 + (Lm - 50) * (Lm - 50));
    const double SC = 1 + 0.045 * Cpm, SH = 1 + 0.015 * Cpm * T;
    // RC stays below 2 and the sine is at most sin 60°, so RT stays above −1.74. The sum under the
    // root below therefore cannot turn negative, although its last term can.
    const double RT = -std::sin(Radians(2 * dTheta)) * RC;
    return std::sqrt(std::pow(dL / SL, 2) + std::pow(dC / SC, 2) + std::pow(dH / SH, 2) +
                     RT * (dC / SC) * (dH / SH));
}

// Pairs from the published test data of the CIEDE2000 formula (Sharma, Wu, Dalal, 2005).
TEST(ColourDifference, Ciede2000MatchesThePublishedTestPairs) {
    struct Pair {
        Lab x, y;
        double dE;
    };
    // The second pair has a neutral colour and so takes the branches without a hue.
    constexpr Pair kPairs[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Pair& p : kPairs) {
        EXPECT_NEAR(Ciede2000(p.x, p.y), p.dE, 5e-4);
        // The swapped order checks the symmetry, including the signs of the hue difference.
        EXPECT_NEAR(Ciede2000(p.y, p.x), p.dE, 5e-4);
    }
}

// The colours one page tells apart, as groups of named colour attributes in the scheme in
// force: within a group every pair, and each colour against the background. They are read
// from the pages' own tables.
struct Colour {
    std::string name;
    int attribute;
};
// Colours are compared only within their group, so two groups of one page may share a colour.
struct Group {
    std::vector<Colour> colours;
};
struct Page {
    const char* name;
    std::vector<Group> groups;
};

// Reads the attributes from the program's current state, so the scheme must be applied before the
// call, and the result holds for that scheme only.
std::vector<Page> PagesOf(Program& p) {
    const GlobalState& g = p.g;
    const ThreePhase three(p);
    Group phases, m3Valves, b6uBars, b6cValves;
    for (int phase = 1; phase <= 3; ++phase)
        phases.colours.push_back({"L" + std::to_string(phase), three.PhaseColour(phase)});
    for (const Valve& v : M3Valves(0))
        m3Valves.colours.push_back({cp437::ToUtf8(v.name), g.*v.colour});
    // Bars and labels use separate colour members, so one pass fills two groups that are checked
    // independently.
    for (const B6Valve& v : kB6Valves) {
        const std::string name = "V" + std::to_string(v.number);
        b6uBars.colours.push_back({name + " bar", g.*v.barColour});
        b6cValves.colours.push_back({name, g.*v.labelColour});
    }
    const Colour voltage{"voltage", g.colVoltage}, current{"current", g.colCurrent};
    // A copy, so that the output voltage does not join the plain phase group.
    Group outputAndPhases = phases;
    outputAndPhases.colours.push_back({"output voltage", g.colVoltage});
    const Group vip{{voltage, current, {"power", g.colPower}}};
    const Group compared{{{"compared curve", g.colCompare}, {"output voltage", g.colVoltage}}};
    return {
        {"M1", {vip, {{{"pulses", g.colPulse}, voltage}}}},
        {"B2", {vip, {{{"V1/V2", g.colPulse}, {"V3/V4", g.colValves34}}}}},
        {"M3U, M3C", {phases, m3Valves, outputAndPhases, {{voltage, current}}, compared}},
        {"B6U, B6C", {phases, b6uBars, b6cValves, outputAndPhases, compared}},
    };
}

// The smallest difference on a page for one deficiency, and between which colours.
struct Smallest {
    double dE = 1e9;
    std::string between;
};

// The pair names are kept with the minimum so that a failure says which two colours to change.
Smallest SmallestOnPage(const Page& page, const std::array<Rgb, 16>& shown, const Matrix& m) {
    Smallest s;
    auto consider = [&](const Colour& a, const Colour& b) {
        // The low four bits of an attribute select one of the 16 palette entries.
        const double d =
            Ciede2000(Seen(shown[a.attribute & 15], m), Seen(shown[b.attribute & 15], m));
        if (d < s.dE) s = {d, a.name + " / " + b.name};
    };
    // Entry 0 of the displayed palette stands for the background.
    const Colour background{"background", 0};
    for (const Group& group : page.groups)
        for (std::size_t i = 0; i < group.colours.size(); ++i) {
            consider(group.colours[i], background);
            for (std::size_t j = i + 1; j < group.colours.size(); ++j)
                consider(group.colours[i], group.colours[j]);
        }
    return s;
}

TEST(ColourBlindScheme, KeepsEveryPairAPageTellsApartDistinguishable) {
    auto p = FreshProgram();
    struct Scheme_ {
        const char* name;
        Scheme scheme;
        bool checked;  // scheme b must pass; scheme c is measured for comparison
    };
    for (const Scheme_ s : {Scheme_{"b", Scheme::B, true}, Scheme_{"c", Scheme::C, false}}) {
        // Order matters: the scheme sets the colours, the canvas takes its text and background
        // from them, and only then is the palette read.
        p->g.ApplyScheme(s.scheme);
        p->canvas.SetColours(p->g.colText, p->g.colBackground);
        const auto shown = p->canvas.Palette();
        for (const Page& page : PagesOf(*p))
            for (const Deficiency& d : kDeficiencies) {
                const Smallest least = SmallestOnPage(page, shown, d.m);
                // Printed for both schemes, passing or not, so the margins can be compared after a
                // colour change.
                std::printf("scheme %s, %-9s %-13s smallest CIEDE2000 %5.1f (%s)\n", s.name,
                            page.name, d.name, least.dE, least.between.c_str());
                if (s.checked) {
                    EXPECT_GE(least.dE, 20.0) << "scheme " << s.name << ", " << page.name << ", "
                                              << d.name << ": " << least.between;
                }
            }
    }
}

}  // namespace
}  // namespace sr::test
