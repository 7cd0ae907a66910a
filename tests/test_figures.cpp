// Figures for documents: shots enlarged for print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "diagrams/chapter_page.h"
#include "diagrams/key_help.h"
#include "diagrams/page_text.h"
#include "diagrams/time_plot.h"
#include "graphics/canvas/vector_recorder.h"
#include "tests/support/binary_run.h"
#include "tests/support/headless_run.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_names.h"
#include "tests/support/visible_texts.h"

namespace {

using sr::test::Picture;

// The M3C page at 60 degrees in the print colours: curves, texts, symbols and fills.
constexpr const char* kPage = "f s 4 wait:2 Right wait:0.05 Right*59 wait:1";

Picture ShotAtScale(int scale) {
    const std::string png = sr::test::TempPath(".png");
    const sr::test::BinaryRun r =
        sr::test::RunBinary("--headless --shot-scale " + std::to_string(scale) + " --keys '" +
                            kPage + " shot:" + png + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    Picture pic;
    EXPECT_TRUE(sr::test::ReadPalettePng(png, pic)) << png;
    std::remove(png.c_str());
    return pic;
}

TEST(ShotScale, EachPixelBecomesAWholeBlockAndTheReducedPictureIsTheShot) {
    const Picture plain = ShotAtScale(1);
    ASSERT_EQ(plain.width, 640);
    ASSERT_EQ(plain.height, 480);
    // The plain shot keeps its format: no print size of its own.
    EXPECT_EQ(plain.perMetreX, 0u);
    struct Case {
        int scale;
        unsigned perMetre;  // 75 pixels per inch for each step
    };
    for (const Case c : {Case{2, 5906}, Case{4, 11811}, Case{8, 23622}}) {
        const Picture big = ShotAtScale(c.scale);
        ASSERT_EQ(big.width, 640 * c.scale);
        ASSERT_EQ(big.height, 480 * c.scale);
        EXPECT_EQ(big.palette, plain.palette) << c.scale;
        EXPECT_EQ(big.perMetreX, c.perMetre) << c.scale;
        EXPECT_EQ(big.perMetreY, c.perMetre) << c.scale;
        long off = 0;
        for (int y = 0; y < big.height; ++y)
            for (int x = 0; x < big.width; ++x)
                off += big.At(x, y) != plain.At(x / c.scale, y / c.scale);
        EXPECT_EQ(off, 0) << "pixels of the x" << c.scale << " shot off their block";
    }
}

// ------------------------------------------------------------------ SVG shots

namespace svg {

struct Page {
    const char* name;
    const char* keys;  // up to the moment of the shots
};
// Pages in two colour schemes: curves, dotted and dashed lines, fills, symbols, texts.
constexpr Page kPages[] = {
    {"menu", "f w wait:1"},
    {"help", "f s wait:1 F1 wait:1"},
    {"M1C at 60", "f s 1 wait:2 Right wait:0.05 Right*29 wait:1"},
    {"B2C at 45 full colours", "f w 2 wait:2"},
    {"B2H inductive", "f s 2 wait:2 Down wait:1 F5 wait:1"},
    {"M3C at 120", "f s 4 wait:2 Right wait:0.05 Right*89 wait:1"},
    {"B6C at 90", "f s 6 wait:3 wait:0.05 Up*60 wait:1"},
};

// One page shot as PNG and SVG at one moment, with the trace of the run.
struct Shots {
    Picture png;
    std::string svg;
    std::string svgPath;
    std::vector<sr::test::TraceEvent> events;
};

Shots TakeShots(const Page& page) {
    Shots s;
    const std::string png = sr::test::TempPath(".png"), trace = sr::test::TempPath(".txt");
    s.svgPath = sr::test::TempPath(".svg");
    const sr::test::BinaryRun r =
        sr::test::RunBinary(std::string("--headless --keys '") + page.keys + " shot:" + png +
                            " wait:0 shot:" + s.svgPath + "' --trace " + trace);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(sr::test::ReadPalettePng(png, s.png)) << page.name;
    s.svg = sr::test::ReadWholeFile(s.svgPath);
    s.events = sr::test::ParseTrace(trace);
    std::remove(png.c_str());
    std::remove(trace.c_str());
    return s;
}

bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The value of attribute `name` in the start tag `tag`; empty when it has none.
std::string Attribute(const std::string& tag, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size();
    return tag.substr(from, tag.find('"', from) - from);
}

struct SvgText {
    int x = 0;
    double y = 0;
    std::string fill, content;  // content: the characters, tags left out, entities read
};

std::vector<SvgText> Texts(const std::string& svg) {
    std::vector<SvgText> out;
    for (std::size_t at = svg.find("<text "); at != std::string::npos;
         at = svg.find("<text ", at + 1)) {
        const std::size_t open = svg.find('>', at);
        const std::size_t close = svg.find("</text>", open);
        const std::string tag = svg.substr(at, open - at);
        SvgText t;
        t.x = std::stoi(Attribute(tag, "x"));
        t.y = std::stod(Attribute(tag, "y"));
        t.fill = Attribute(tag, "fill") + (Attribute(tag, "fill-opacity") == "0" ? "/art" : "");
        const std::string inner = svg.substr(open + 1, close - open - 1);
        for (std::size_t i = 0; i < inner.size(); ++i) {
            if (inner[i] == '<') {
                i = inner.find('>', i);
                continue;
            }
            if (inner[i] == '&') {
                const std::size_t semi = inner.find(';', i);
                const std::string e = inner.substr(i, semi - i + 1);
                t.content += e == "&amp;" ? "&" : e == "&lt;" ? "<" : e == "&gt;" ? ">" : "\"";
                i = semi;
                continue;
            }
            t.content += inner[i];
        }
        out.push_back(t);
    }
    return out;
}

std::string Hex(const std::array<std::uint8_t, 3>& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c[0], c[1], c[2]);
    return buf;
}

// The text as the trace writes it, from the text as the picture means it: Greek beta with
// the sharp s of the code page, and the arrows of the key caps (font 31) with the code page's
// characters of the glyphs they are (21..24).
std::string AsTraced(std::string s, int font) {
    std::vector<std::pair<std::string, std::string>> meant{{"\u03B2", "ß"}};
    if (font == 31)
        meant.insert(
            meant.end(),
            {{"\u2191", "§"}, {"\u2193", "\u25AC"}, {"\u2192", "\u21A8"}, {"\u2190", "\u2191"}});
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto m = std::find_if(meant.begin(), meant.end(), [&](const auto& e) {
            return s.compare(i, e.first.size(), e.first) == 0;
        });
        if (m == meant.end()) {
            out += s[i++];
            continue;
        }
        out += m->second;
        i += m->first.size();
    }
    return out;
}

class SvgShot : public ::testing::TestWithParam<Page> {};

TEST_P(SvgShot, IsWellFormedAndHoldsEveryVisibleTextOnceAtItsPlace) {
    const Shots s = TakeShots(GetParam());
    ASSERT_FALSE(s.svg.empty());
    EXPECT_NE(s.svg.find("viewBox=\"0 0 640 480\""), std::string::npos);
    // The background as the scheme shows it.
    EXPECT_NE(s.svg.find("<rect x=\"0\" y=\"0\" width=\"640\" height=\"480\" fill=\"" +
                         Hex(s.png.palette[0]) + "\"/>"),
              std::string::npos);
    if (Have("xmllint")) {
        EXPECT_EQ(std::system(("xmllint --noout " + s.svgPath + " 2>&1").c_str()), 0);
    }
    const sr::test::GlyphShapes shapes;
    const auto visible =
        sr::test::VisibleTextsAtShots(s.events, shapes, [&](std::size_t, int colour) {
            return s.png.palette[static_cast<std::size_t>(colour)] == s.png.palette[0];
        });
    ASSERT_EQ(visible.size(), 2u);  // the PNG shot and the SVG shot
    const std::vector<SvgText> texts = Texts(s.svg);
    int checked = 0;
    for (const sr::test::VisibleText& v : visible[1].texts) {
        if (v.glyphs.empty()) continue;
        const std::string fill = Hex(s.png.palette[static_cast<std::size_t>(v.colour)]);
        int found = 0;
        for (const SvgText& t : texts) {
            const bool sameColour = t.fill == fill || t.fill == fill + "/art";
            // Its baseline lies within the text's rows.
            const bool placed =
                t.x == v.x && t.y > v.y && t.y <= v.y + (v.kind == "print" ? 16 : 12);
            found += sameColour && placed && AsTraced(t.content, v.font) == v.text;
        }
        EXPECT_EQ(found, 1) << GetParam().name << ": " << v.Describe();
        ++checked;
    }
    EXPECT_GT(checked, 5);
    std::remove(s.svgPath.c_str());
}

// The SVG drawn by librsvg at 640 x 480 against the PNG of the same moment: outside the
// texts (whose letters come from another font) every pixel that is not background finds
// its colour within a pixel in the drawing, and the drawing adds nothing there either.
TEST_P(SvgShot, DrawnByLibrsvgItShowsThePictureOfThePng) {
    if (!Have("rsvg-convert")) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    const Shots s = TakeShots(GetParam());
    const std::string drawn = sr::test::TempPath(".png");
    ASSERT_EQ(std::system(("rsvg-convert -w 640 -h 480 " + s.svgPath + " -o " + drawn).c_str()), 0);
    sr::test::RgbaPicture svg;
    ASSERT_TRUE(sr::test::ReadRgbaPng(drawn, svg));
    ASSERT_EQ(svg.width, 640);
    // Where texts stand, a margin of two pixels around them.
    std::vector<bool> text(640 * 480, false);
    for (const auto& e : s.events) {
        int x1, y1, x2, y2;
        if (e.kind == "gtext") {
            y1 = e.Field(0);
            x1 = e.Field(1);
            x2 = e.Field(5);
            y2 = e.Field(6);
        } else if (e.kind == "print") {
            y1 = 16 * (e.Field(0) - 1);
            x1 = 8 * (e.Field(1) - 1);
            x2 = 639;
            y2 = y1 + 15;
        } else {
            continue;
        }
        for (int y = std::max(0, y1 - 2); y <= std::min(479, y2 + 2); ++y)
            for (int x = std::max(0, x1 - 2); x <= std::min(639, x2 + 2); ++x)
                text[y * 640 + x] = true;
    }
    auto pngAt = [&](int x, int y) {
        return s.png.palette[static_cast<std::size_t>(s.png.At(x, y))];
    };
    const auto bg = s.png.palette[0];
    // How far a colour lies from the background (the drawing blends a line that falls
    // between pixels with the background).
    auto away = [&](const auto& c) {
        int d = 0;
        for (int i = 0; i < 3; ++i) d += std::abs(int(c[i]) - int(bg[i]));
        return d;
    };
    long ink = 0, missing = 0, added = 0, counted = 0;
    for (int y = 1; y < 479; ++y)
        for (int x = 1; x < 639; ++x) {
            if (text[y * 640 + x]) continue;
            ++counted;
            const auto p = pngAt(x, y);
            const auto& q = svg.pixels[static_cast<std::size_t>(y) * 640 + x];
            bool shown = false, explained = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const auto& n = svg.pixels[static_cast<std::size_t>(y + dy) * 640 + x + dx];
                    shown |= 10 * away(n) >= 3 * away(p);
                    explained |= pngAt(x + dx, y + dy) != bg;
                }
            if (p != bg) {
                ++ink;
                missing += !shown;
            }
            added += away(q) >= 120 && !explained;
        }
    EXPECT_GT(ink, 1000) << GetParam().name;
    EXPECT_LE(missing, ink / 1000) << GetParam().name << ": of " << ink << " pixels";
    EXPECT_LE(added, 40) << GetParam().name << ": of " << counted << " pixels";
    std::remove(drawn.c_str());
    std::remove(s.svgPath.c_str());
}

INSTANTIATE_TEST_SUITE_P(Pages, SvgShot, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return sr::test::ReadableName(info.param.name); });

}  // namespace svg

// ------------------------------------------------------------------ curves as vectors

namespace curves {

struct Polyline {
    std::vector<std::pair<double, double>> points;  // in pixel coordinates
    std::string stroke;
};

std::vector<Polyline> Polylines(const std::string& svg) {
    std::vector<Polyline> out;
    for (std::size_t at = svg.find("<polyline "); at != std::string::npos;
         at = svg.find("<polyline ", at + 1)) {
        const std::string tag = svg.substr(at, svg.find('>', at) - at);
        Polyline p;
        p.stroke = svg::Attribute(tag, "stroke");
        std::istringstream in(svg::Attribute(tag, "points"));
        std::string pair;
        // A pixel's centre lies half a unit inside it.
        while (in >> pair) {
            const std::size_t comma = pair.find(',');
            p.points.emplace_back(std::stod(pair.substr(0, comma)) - 0.5,
                                  std::stod(pair.substr(comma + 1)) - 0.5);
        }
        out.push_back(p);
    }
    return out;
}

double DistanceToSegment(double x, double y, std::pair<double, double> a,
                         std::pair<double, double> b) {
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double len = dx * dx + dy * dy;
    double u = len > 0 ? ((x - a.first) * dx + (y - a.second) * dy) / len : 0;
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(x - (a.first + u * dx), y - (a.second + u * dy));
}

TEST(CurvesAsVectors, ASineIsOnePolylineOnTheCurveThroughEveryRasterPoint) {
    auto p = sr::test::FreshProgram();
    sr::VectorRecorder recorder;
    p->canvas.SetDevice(&recorder);
    sr::TimePlot plot(*p);
    const sr::TimeDiagram& d = sr::kUpperTimeDiagram;
    plot.PlotSine(d, 80, 0.5f, 14);
    const std::string svg = recorder.Svg(p->canvas.Palette(), p->canvas.Pixels());
    const std::vector<Polyline> lines = Polylines(svg);
    ASSERT_EQ(lines.size(), 1u);
    const Polyline& line = lines[0];
    // The raster's points, as the loop sets them.
    std::vector<std::pair<int, int>> raster;
    sr::ForEachAngle(d, 0.5f, [&](float t, float x) {
        raster.emplace_back(static_cast<int>(x),
                            sr::RoundCoordinate(d.zeroRow - 80 * plot.SinDeg(t)));
    });
    EXPECT_LE(line.points.size(), raster.size());
    EXPECT_GT(line.points.size(), raster.size() / 2);
    // Each vertex on the curve û sin t: at 4 times the size within a quarter pixel.
    for (const auto& [x, y] : line.points) {
        const double t = (x - d.firstColumn) * 1.5;
        const double exact = d.zeroRow - 80 * std::sin(t * 3.14159265358979 / 180);
        ASSERT_LE(4 * std::abs(y - exact), 0.25) << "at t = " << t;
    }
    // Each raster point set, and within a pixel of the polyline.
    for (const auto& [x, y] : raster) {
        ASSERT_EQ(p->canvas.At(x, y), 14);
        double nearest = 1e9;
        for (std::size_t i = 1; i < line.points.size(); ++i)
            nearest =
                std::min(nearest, DistanceToSegment(x, y, line.points[i - 1], line.points[i]));
        EXPECT_LE(nearest, 1.0) << "raster point (" << x << ", " << y << ")";
    }
}

TEST(CurvesAsVectors, ADottedCurveStaysDotsAtItsPixels) {
    auto p = sr::test::FreshProgram();
    sr::VectorRecorder recorder;
    p->canvas.SetDevice(&recorder);
    sr::TimePlot plot(*p);
    plot.PlotSine(sr::kLowerTimeDiagram, 80, 3.0f, 12);  // a point every second column
    const std::string svg = recorder.Svg(p->canvas.Palette(), p->canvas.Pixels());
    EXPECT_TRUE(Polylines(svg).empty());
    // Every point of the raster is a unit square of the path, and no other.
    int dots = 0;
    for (std::size_t at = svg.find('M'); at != std::string::npos; at = svg.find('M', at + 1)) {
        int x = 0, y = 0, w = 0;
        if (std::sscanf(svg.c_str() + at, "M%d %dh%d", &x, &y, &w) != 3) continue;
        for (int k = 0; k < w; ++k) EXPECT_EQ(p->canvas.At(x + k, y), 12) << x + k << ", " << y;
        dots += w;
    }
    int set = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) set += p->canvas.At(x, y) == 12;
    EXPECT_EQ(dots, set);
}

// The pixels of the runs ("Mx yhN...") of the paths filled in `fill`.
std::vector<std::pair<int, int>> RunPixels(const std::string& svg, const std::string& fill) {
    std::vector<std::pair<int, int>> out;
    const std::string key = "<path fill=\"" + fill + "\" d=\"";
    for (std::size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at + 1)) {
        const std::size_t end = svg.find('"', at + key.size());
        for (std::size_t m = svg.find('M', at); m < end; m = svg.find('M', m + 1)) {
            int x = 0, y = 0, w = 0;
            if (std::sscanf(svg.c_str() + m, "M%d %dh%d", &x, &y, &w) != 3) continue;
            for (int k = 0; k < w; ++k) out.emplace_back(x + k, y);
        }
    }
    return out;
}

// The simulations draw their curves a point at each step, over many passes. The B6U trace,
// a point in every column, is in the SVG a polyline through each of its raster points, by
// hand and in the automatic run; the M3U simulation's phases and output, a point in every
// second column (3° a step), stay dots at their pixels, as the raster shows them.
TEST(CurvesAsVectors, ASimulationsPointsMakeOneCurveThroughItsSteps) {
    struct Case {
        const char* what;
        std::string keys;  // up to the moment of the shots
        sr::ColourVar colour;
        bool joined;         // a polyline, or dots
        std::size_t points;  // at least this many raster points in the lower diagram
        int top, bottom;     // its rows, above the bars
    };
    const Case cases[] = {
        {"B6U automatic run", "5 wait:2 F3 wait:20", &sr::Colours::colTrace, true, 150, 210, 329},
        {"B6U by hand", "5 wait:2 Right wait:0.05 Right*79 wait:1", &sr::Colours::colTrace, true,
         75, 210, 329},
        {"M3U phase L1", "3 wait:3 F3 wait:12", &sr::Colours::colPrompt, false, 25, 270, 410},
        {"M3U output", "3 wait:3 F3 wait:12", &sr::Colours::colVoltage, false, 60, 270, 410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string png = sr::test::TempPath(".png"), path = sr::test::TempPath(".svg");
        const sr::test::RunResult r =
            sr::test::RunScript(c.keys + " shot:" + png + " wait:0 shot:" + path);
        ASSERT_EQ(r.status, 0);
        const Picture pic = sr::test::TakeShot(png);
        const std::string svg = sr::test::ReadWholeFile(path);
        std::remove(path.c_str());
        const int colour = r.program->g.*c.colour & 15;
        const std::string hex = svg::Hex(pic.palette[static_cast<std::size_t>(colour)]);
        // The lower diagram from its axis on, above the bars.
        std::vector<std::pair<int, int>> raster;
        for (int y = c.top; y <= c.bottom; ++y)
            for (int x = 20; x <= 456; ++x)
                if (pic.At(x, y) == colour) raster.emplace_back(x, y);
        std::vector<Polyline> lines;
        for (const Polyline& l : Polylines(svg))
            if (l.stroke == hex && l.points.front().second >= c.top) lines.push_back(l);
        if (!c.joined) {
            EXPECT_TRUE(lines.empty()) << lines.size() << " polylines";
            const auto dots = RunPixels(svg, hex);
            std::size_t found = 0;
            for (const auto& p : raster)
                found += std::find(dots.begin(), dots.end(), p) != dots.end();
            EXPECT_GE(found, c.points);
            continue;
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(lines.size(), 2u);
        std::size_t vertices = 0;
        for (const Polyline& l : lines) vertices += l.points.size();
        EXPECT_LE(vertices, raster.size());
        EXPECT_GE(raster.size(), c.points);
        for (const auto& [x, y] : raster) {
            double nearest = 1e9;
            for (const Polyline& l : lines)
                for (std::size_t i = 1; i < l.points.size(); ++i)
                    nearest =
                        std::min(nearest, DistanceToSegment(x, y, l.points[i - 1], l.points[i]));
            EXPECT_LE(nearest, 1.0) << "raster point (" << x << ", " << y << ")";
        }
    }
}

}  // namespace curves

// ------------------------------------------------------------------ what the SVG keeps

TEST(SvgShot, APageRedrawnManyTimesKeepsOnePicturesWorth) {
    std::size_t sizes[2];
    int i = 0;
    // Up and down again to the same angle: once by one degree, once by a hundred.
    for (int steps : {1, 100}) {
        const std::string path = sr::test::TempPath(".svg");
        const std::string n = std::to_string(steps);
        const sr::test::BinaryRun r =
            sr::test::RunBinary("--headless --keys 'f s 4 wait:2 Right wait:0.05 Right*" + n +
                                " wait:1 Left wait:0.05 Left*" + n + " wait:1 shot:" + path + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        sizes[i++] = sr::test::ReadWholeFile(path).size();
        std::remove(path.c_str());
    }
    EXPECT_GT(sizes[0], 20000u);
    // The same picture, but for the dots the page leaves between its cleared boxes (the
    // raster keeps them too): a hundred passes do not pile up a hundred pictures.
    EXPECT_LT(sizes[1], sizes[0] + sizes[0] / 3);
}

// What a page draws once below the part it redraws: a text of glyph art and one of letters,
// single points and a flood fill's region.
void RecordStill(sr::VectorRecorder& r) {
    static const std::uint32_t rows[4] = {0xFF000000u, 0x81000000u, 0x81000000u, 0xFF000000u};
    const sr::GlyphInk box[2] = {{500, 420, 4, 8, rows, 0xDA}, {508, 420, 4, 8, rows, 0xBF}};
    r.Text({500, 420, 515, 423, 15, 32, 1, false, "\xDA\xBF", box});
    r.Text({20, 440, 90, 447, 13, 32, 1, false, "U = 230 V", {}});
    for (int k = 0; k < 20; ++k) r.Pixel(400 + 3 * k, 450 + k / 4, 11);
    const std::vector<int> region = {640 * 475 + 100, 640 * 475 + 101, 640 * 476 + 105};
    r.Region(region, 6);
}

// One pass of the part it redraws: cleared, a row line across it that a narrow box cuts in
// two, two curves whose points take turns in runs (more points than a chunk of the store;
// the second changes its colour half way), single points and texts.
void RecordPass(sr::VectorRecorder& r, int pass) {
    r.Fill(0, 0, 639, 399, 0);
    r.Line(-10, 200, 700, 200, 7, 0xF0F0);
    r.Line(300, 10, 300, 300, 9, 0xFFFF);
    std::vector<sr::CurveRunPoint> run;
    for (int x = 0; x < 300; ++x) {
        const float a = 100 + 40 * std::sin(x / 20.0f), b = 300 + 30 * std::cos(x / 15.0f);
        run.push_back({x + 0.25f, a, x, static_cast<int>(a), 1, 14});
        run.push_back({x + 0.25f, b, x, static_cast<int>(b), 2, x < 150 ? 12 : 10});
    }
    for (std::size_t i = 0; i < run.size(); i += 64)
        r.CurvePoints(std::span(run).subspan(i, std::min<std::size_t>(64, run.size() - i)));
    r.EndCurve(1);
    r.EndCurve(2);
    for (int k = 0; k < 20; ++k) r.Pixel(400 + 3 * k, 50 + k, 11);
    r.Text({20, 380, 60, 387, 13, 32, 1, false, pass % 2 ? "Ud = 30 V" : "Ud = 31 V", {}});
    r.Fill(150, 150, 160, 260, 4);
}

// A page redrawn many times leaves the records of its last pass and of what it drew once:
// the same SVG as drawn once, however often the stores were cleaned on the way.
TEST(SvgShot, ManyPassesWriteTheSvgOfOne) {
    auto p = sr::test::FreshProgram();
    sr::VectorRecorder once, many;
    RecordStill(once);
    RecordPass(once, 299);
    // The still part after the first pass: the stores move it on when they are cleaned.
    RecordPass(many, 0);
    RecordStill(many);
    for (int pass = 1; pass < 300; ++pass) RecordPass(many, pass);
    const std::string svg = once.Svg(p->canvas.Palette(), p->canvas.Pixels());
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_NE(svg.find("U = 230 V"), std::string::npos);
    EXPECT_EQ(many.Svg(p->canvas.Palette(), p->canvas.Pixels()), svg);
}

TEST(SvgShot, WritesBetaWhereThePageMeansItAndSharpSInWords) {
    const std::string path = sr::test::TempPath(".svg");
    const sr::test::BinaryRun r = sr::test::RunBinary(
        "--headless --keys 'f s 2 wait:2 Down wait:1 F5 wait:1 shot:" + path + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = sr::test::ReadWholeFile(path);
    std::remove(path.c_str());
    std::string all;
    for (const svg::SvgText& t : svg::Texts(svg)) all += t.content + "\n";
    EXPECT_NE(all.find("Stromflusswinkel β=180°"), std::string::npos) << all;
    EXPECT_NE(all.find("fließt"), std::string::npos) << all;
    EXPECT_EQ(all.find("ß="), std::string::npos) << all;
}

// The key caps of the status bar: their arrows are glyphs of the status bar's own font (not
// the code page's arrows), so the SVG draws cap and arrow as exactly the raster's pixels and
// keeps the arrow it shows, unseen, as its text.
TEST(SvgShot, KeyCapsAreTheirRasterPixelsWithTheArrowTheyShowAsText) {
    struct Case {
        sr::Arrow arrow;
        const char* meant;
    };
    const Case cases[] = {{sr::Arrow::Up, "\u2191"},
                          {sr::Arrow::Down, "\u2193"},
                          {sr::Arrow::Right, "\u2192"},
                          {sr::Arrow::Left, "\u2190"}};
    for (const Case& c : cases) {
        auto p = sr::test::FreshProgram();
        sr::VectorRecorder recorder;
        p->canvas.SetDevice(&recorder);
        p->g.colKeyHelp = 4;
        sr::PageText(*p).DrawTexts(sr::ArrowCap(c.arrow, 140));
        const std::string svg = recorder.Svg(p->canvas.Palette(), p->canvas.Pixels());
        std::vector<bool> drawn(640 * 480, false);
        for (std::size_t at = svg.find('M'); at != std::string::npos; at = svg.find('M', at + 1)) {
            int x = 0, y = 0, w = 0;
            if (std::sscanf(svg.c_str() + at, "M%d %dh%d", &x, &y, &w) != 3) continue;
            for (int k = 0; k < w; ++k) drawn[static_cast<std::size_t>(y) * 640 + x + k] = true;
        }
        int wrong = 0, set = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool ink = p->canvas.At(x, y) == 4;
                set += ink;
                wrong += ink != drawn[static_cast<std::size_t>(y) * 640 + x];
            }
        EXPECT_GT(set, 40) << c.meant;
        EXPECT_EQ(wrong, 0) << c.meant << ": pixels the SVG draws otherwise than the raster";
        int arrows = 0;
        for (const svg::SvgText& t : svg::Texts(svg)) {
            EXPECT_EQ(t.fill.substr(t.fill.size() - 4), "/art") << c.meant << ": " << t.content;
            arrows += t.content == c.meant;
        }
        EXPECT_EQ(arrows, 1) << c.meant << "\n" << svg;
    }
}

// ------------------------------------------------------------------ regions

TEST(RegionShots, EachRegionIsItsPartOfTheShotBetweenTheFrameAndTheDividers) {
    const std::string whole = sr::test::TempPath(".png");
    std::string keys = "f s 4 wait:2 shot:" + whole;
    std::vector<std::string> parts;
    for (const sr::PageRegion& r : sr::kChapterRegions) {
        parts.push_back(sr::test::TempPath(".png"));
        keys += " wait:0 shot@" + std::string(r.name) + ":" + parts.back();
    }
    const sr::test::BinaryRun run = sr::test::RunBinary("--headless --keys '" + keys + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture page = sr::test::TakeShot(whole);
    // The frame and the dividers are drawn in the text colour.
    const int line = page.At(0, 0);
    ASSERT_EQ(page.At(457, 100), line);
    ASSERT_EQ(page.At(100, 215), line);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const sr::PageRegion& r = sr::kChapterRegions[i];
        Picture part;
        ASSERT_TRUE(sr::test::ReadPalettePng(parts[i], part)) << r.name;
        std::remove(parts[i].c_str());
        ASSERT_EQ(part.width, r.area.width) << r.name;
        ASSERT_EQ(part.height, r.area.height) << r.name;
        EXPECT_EQ(part.palette, page.palette);
        long off = 0;
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x)
                off += part.At(x, y) != page.At(r.area.x + x, r.area.y + y);
        EXPECT_EQ(off, 0) << r.name;
        // Bordered by lines on every side, and holding none of them at its edge.
        const sr::FrameArea& a = r.area;
        for (int y = a.y; y < a.y + a.height; ++y) {
            EXPECT_EQ(page.At(a.x - 1, y), line) << r.name << " left, row " << y;
            EXPECT_EQ(page.At(a.x + a.width, y), line) << r.name << " right, row " << y;
        }
        for (int x = a.x; x < a.x + a.width; ++x) {
            EXPECT_EQ(page.At(x, a.y - 1), line) << r.name << " top, column " << x;
            EXPECT_EQ(page.At(x, a.y + a.height), line) << r.name << " bottom, column " << x;
        }
    }
}

TEST(RegionShots, AnSvgOfARegionShowsItsAreaAndAPageWithoutTheRegionEndsTheRun) {
    const std::string svgPath = sr::test::TempPath(".svg");
    sr::test::BinaryRun r =
        sr::test::RunBinary("--headless --keys 'f s 1 wait:2 shot@lower:" + svgPath + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = sr::test::ReadWholeFile(svgPath);
    std::remove(svgPath.c_str());
    EXPECT_NE(svg.find("width=\"456\" height=\"247\" viewBox=\"1 216 456 247\""), std::string::npos)
        << svg.substr(0, 300);
    // The menu has no regions: the shot fails, and says which regions there would be.
    r = sr::test::RunBinary("--headless --keys 'wait:1 shot@upper:" + svgPath + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no region 'upper'"), std::string::npos) << r.err;
    r = sr::test::RunBinary("--headless --keys '1 wait:2 shot@circle:" + svgPath + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("upper lower diagrams upper-panel lower-panel panel title status"),
              std::string::npos)
        << r.err;
}

}  // namespace
