// The recorded picture written as SVG: one element per record, in drawing order, each in the
// colour its attribute shows. A pixel (x, y) is the unit square from (x, y) to (x + 1, y + 1),
// so lines run through pixel centres and fills cover their pixels whole.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/canvas/line_steps.h"
#include "graphics/canvas/vector_recorder.h"

namespace sr {

namespace {

using Item = VectorRecorder::Item;

// How a font's texts are written: its size, where the baseline lies below the text's top,
// and its weight. The sizes make the capitals as tall as the font's own.
struct FontLook {
    int font;
    double size, baseline;
    bool bold;
};
constexpr FontLook kFontLooks[] = {
    {31, 11.5, 10, true},  // titles, menus, status bars: capitals 9 rows
    {32, 9.7, 7, false},   // labels, formulas: capitals 7 rows
    {35, 9.7, 10, false},  // explanations: capitals 7 rows below 3 rows of accents
};
constexpr FontLook kCellLook{0, 14, 12, false};  // the 8 x 16 character cells
// A narrow face: the program's letters are narrower than most.
constexpr const char* kFamily =
    "DejaVu Sans Condensed, DejaVu Sans, Liberation Sans Narrow, Arial Narrow, sans-serif";
constexpr const char* kCellFamily = "DejaVu Sans Mono, Courier New, monospace";

class SvgOut {
public:
    explicit SvgOut(const std::array<Rgb, 16>& palette) : palette_(palette) {}
    std::string& Text() { return out_; }

    void Raw(std::string_view s) { out_ += s; }
    void Number(double v) {
        char buf[32];
        const double r = std::round(v * 100) / 100;
        std::snprintf(buf, sizeof buf, "%g", r == 0 ? 0.0 : r);
        out_ += buf;
    }
    void Int(int v) { out_ += std::to_string(v); }
    void Colour(int attr) {
        const Rgb& c = palette_[static_cast<std::size_t>(attr & 15)];
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
        out_ += buf;
    }
    void Escaped(std::string_view utf8) {
        for (char c : utf8) {
            switch (c) {
                case '&':
                    out_ += "&amp;";
                    break;
                case '<':
                    out_ += "&lt;";
                    break;
                case '>':
                    out_ += "&gt;";
                    break;
                case '"':
                    out_ += "&quot;";
                    break;
                default:
                    out_ += c;
            }
        }
    }
    // <rect> of whole pixels.
    void Block(int x, int y, int w, int h, int attr) {
        Raw("<rect x=\"");
        Int(x);
        Raw("\" y=\"");
        Int(y);
        Raw("\" width=\"");
        Int(w);
        Raw("\" height=\"");
        Int(h);
        Raw("\" fill=\"");
        Colour(attr);
        Raw("\"/>\n");
    }
    // Runs x, y, length of pixels as one path.
    void Runs(std::span<const int> runs, int attr) {
        if (runs.empty()) return;
        Raw("<path fill=\"");
        Colour(attr);
        Raw("\" d=\"");
        for (std::size_t i = 0; i + 2 < runs.size(); i += 3) {
            Raw("M");
            Int(runs[i]);
            Raw(" ");
            Int(runs[i + 1]);
            Raw("h");
            Int(runs[i + 2]);
            Raw("v1h-");
            Int(runs[i + 2]);
            Raw("z");
        }
        Raw("\"/>\n");
    }

private:
    const std::array<Rgb, 16>& palette_;
    std::string out_;
};

// Pixels x, y (pairs) as runs along their rows.
std::vector<int> PixelRuns(std::vector<int> xy) {
    std::vector<std::pair<int, int>> p;
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) p.emplace_back(xy[i + 1], xy[i]);
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    std::vector<int> runs;
    for (std::size_t i = 0; i < p.size();) {
        std::size_t j = i + 1;
        while (j < p.size() && p[j].first == p[i].first && p[j].second == p[j - 1].second + 1) ++j;
        runs.insert(runs.end(), {p[i].second, p[i].first, static_cast<int>(j - i)});
        i = j;
    }
    return runs;
}

// The pixels of a line as the canvas sets them (its stepping and its style), as x, y pairs.
std::vector<int> LinePixels(int x1, int y1, int x2, int y2, unsigned style) {
    std::vector<int> out;
    ForEachLinePixel(x1, y1, x2, y2, [&](int i, int x, int y) {
        if ((style & (0x8000u >> (i & 15))) && x >= 0 && x < 640 && y >= 0 && y < 480)
            out.insert(out.end(), {x, y});
    });
    return out;
}

// The dash pattern of a 16-bit style along its line: lengths of the runs of set and unset
// bits over one period, set first (a leading 0 when the first pixel is unset), an even count.
std::string DashPattern(unsigned style) {
    int period = 16;
    for (int q : {1, 2, 4, 8})
        if ((((style << q) | (style >> (16 - q))) & 0xFFFF) == style) {
            period = q;
            break;
        }
    std::vector<int> runs;
    bool on = true;
    int length = 0;
    for (int k = 0; k < period; ++k) {
        const bool bit = (style & (0x8000u >> k)) != 0;
        if (bit != on) {
            runs.push_back(length);
            on = bit;
            length = 0;
        }
        ++length;
    }
    runs.push_back(length);
    if (runs.size() % 2) runs.push_back(0);
    std::string s;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i) s += ' ';
        s += std::to_string(runs[i]);
    }
    return s;
}

void WriteLine(SvgOut& o, int x1, int y1, int x2, int y2, int attr, unsigned style, int phase = 0) {
    const bool solid = (style & 0xFFFF) == 0xFFFF;
    if (x1 == x2 || y1 == y2) {
        if (solid) {
            o.Block(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1,
                    std::abs(y2 - y1) + 1, attr);
            return;
        }
        if ((style & 0xFFFF) == 0) return;
        // From the pixel the canvas starts at, across to the far edge of the last one.
        int xa = x1, ya = y1, xb = x2, yb = y2;
        if (x2 < x1 || x1 == x2) {
            xa = x2;
            ya = y2;
            xb = x1;
            yb = y1;
        }
        const double ax = xa + 0.5, bx = xb + 0.5;
        double ay = ya + 0.5, by = yb + 0.5;
        double sx = ax, ex = bx;
        if (y1 == y2) {  // a row, left to right
            sx = xa;
            ex = xb + 1;
        } else {  // a column, up or down
            ay = yb > ya ? ya : ya + 1;
            by = yb > ya ? yb + 1 : yb;
        }
        o.Raw("<line x1=\"");
        o.Number(sx);
        o.Raw("\" y1=\"");
        o.Number(ay);
        o.Raw("\" x2=\"");
        o.Number(ex);
        o.Raw("\" y2=\"");
        o.Number(by);
        o.Raw("\" stroke=\"");
        o.Colour(attr);
        o.Raw("\" stroke-width=\"1\" stroke-dasharray=\"");
        o.Raw(DashPattern(style & 0xFFFF));
        if (phase != 0) {
            o.Raw("\" stroke-dashoffset=\"");
            o.Int(phase % 16);
        }
        o.Raw("\"/>\n");
        return;
    }
    if (!solid) {
        o.Runs(PixelRuns(LinePixels(x1, y1, x2, y2, style)), attr);
        return;
    }
    o.Raw("<line x1=\"");
    o.Number(x1 + 0.5);
    o.Raw("\" y1=\"");
    o.Number(y1 + 0.5);
    o.Raw("\" x2=\"");
    o.Number(x2 + 0.5);
    o.Raw("\" y2=\"");
    o.Number(y2 + 0.5);
    o.Raw("\" stroke=\"");
    o.Colour(attr);
    o.Raw("\" stroke-width=\"1\" stroke-linecap=\"square\"/>\n");
}

// A curve: polylines through its points, broken where the raster leaves a gap (a dotted
// curve, the jump at a firing instant); a point standing alone is its pixel.
void WriteCurve(SvgOut& o, int colour, const std::vector<float>& p,
                const std::vector<int>& pixels) {
    const std::size_t n = p.size() / 2;
    std::size_t start = 0;
    std::vector<int> dots;  // the points standing alone, x, y pairs
    auto flush = [&](std::size_t end) {
        if (end - start == 1) {
            dots.insert(dots.end(), {pixels[2 * start], pixels[2 * start + 1]});
        } else if (end > start) {
            o.Raw("<polyline shape-rendering=\"geometricPrecision\" fill=\"none\" stroke=\"");
            o.Colour(colour);
            o.Raw(
                "\" stroke-width=\"1\" stroke-linejoin=\"round\" stroke-linecap=\"round\" "
                "points=\"");
            for (std::size_t i = start; i < end; ++i) {
                if (i > start) o.Raw(" ");
                o.Number(p[2 * i] + 0.5);
                o.Raw(",");
                o.Number(p[2 * i + 1] + 0.5);
            }
            o.Raw("\"/>\n");
        }
        start = end;
    };
    for (std::size_t i = 1; i < n; ++i) {
        const float dx = std::abs(p[2 * i] - p[2 * i - 2]),
                    dy = std::abs(p[2 * i + 1] - p[2 * i - 1]);
        // A gap between columns (a dotted curve), or between rows where the raster leaves
        // one too (a jump at a firing instant, a steep curve sampled coarsely).
        if (dx > 1.5f || dy > 3.0f) flush(i);
    }
    flush(n);
    o.Runs(PixelRuns(dots), colour);
}

// A text with its characters, the columns of its words and the runs of its glyph art.
void WriteText(SvgOut& o, const Item& it, std::string_view text, std::span<const int> w,
               std::span<const int> art) {
    const FontLook* look = &kCellLook;
    FontLook fallback{it.font, (it.y2 - it.y1 + 1) * 1.0, (it.y2 - it.y1 + 1) * 0.8, false};
    if (!it.cells) {
        look = &fallback;
        for (const FontLook& f : kFontLooks)
            if (f.font == it.font) look = &f;
    }
    if (it.cells) o.Block(it.x1, it.y1, it.x2 - it.x1 + 1, it.y2 - it.y1 + 1, 0);
    if (it.art) o.Runs(art, it.colour);
    o.Raw("<text xml:space=\"preserve\" x=\"");
    o.Int(it.x1);
    o.Raw("\" y=\"");
    o.Number(it.y1 + look->baseline);
    o.Raw("\" font-family=\"");
    o.Raw(it.cells ? kCellFamily : kFamily);
    if (!it.cells) o.Raw("\" font-stretch=\"condensed");
    o.Raw("\" font-size=\"");
    o.Number(look->size);
    if (look->bold) o.Raw("\" font-weight=\"bold");
    o.Raw("\" textLength=\"");
    o.Int(it.x2 - it.x1 + 1);
    o.Raw("\" lengthAdjust=\"spacingAndGlyphs\" fill=\"");
    o.Colour(it.colour);
    // Glyph art shows as its pixels; the text stays, unseen, to be found and selected.
    if (it.art) o.Raw("\" fill-opacity=\"0");
    o.Raw("\">");
    // Each word at the column its glyphs start at, so that the text keeps its layout in a
    // font of other widths too (blanks that make room for a fraction, columns of figures).
    if (w.size() < 4) {
        o.Escaped(MeantText(text, it.font));
    } else {
        std::size_t word = 0;
        std::string_view rest = text;
        while (!rest.empty()) {
            const std::size_t blanks = std::min(rest.find_first_not_of(' '), rest.size());
            o.Escaped(rest.substr(0, blanks));
            rest.remove_prefix(blanks);
            if (rest.empty()) break;
            const std::size_t letters = std::min(rest.find(' '), rest.size());
            if (2 * word + 1 < w.size()) {
                o.Raw("<tspan x=\"");
                o.Int(w[2 * word]);
                o.Raw("\" textLength=\"");
                o.Int(w[2 * word + 1] - w[2 * word] + 1);
                o.Raw("\" lengthAdjust=\"spacingAndGlyphs\">");
                o.Escaped(MeantText(rest.substr(0, letters), it.font));
                o.Raw("</tspan>");
            } else {
                o.Escaped(MeantText(rest.substr(0, letters), it.font));
            }
            ++word;
            rest.remove_prefix(letters);
        }
    }
    o.Raw("</text>\n");
}

}  // namespace

std::string VectorRecorder::Svg(const std::array<Rgb, 16>& palette, const std::uint8_t* pixels,
                                const FrameArea& area) const {
    SvgOut o(palette);
    const std::string w = std::to_string(area.width), h = std::to_string(area.height);
    o.Raw(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        w + "\" height=\"" + h + "\" viewBox=\"" + std::to_string(area.x) + " " +
        std::to_string(area.y) + " " + w + " " + h + "\" shape-rendering=\"crispEdges\">\n");
    o.Block(area.x, area.y, area.width, area.height, 0);
    // What lies wholly outside the area is left out.
    auto outside = [&](const Item& it) {
        return it.bounds.right < area.x || it.bounds.left >= area.x + area.width ||
               it.bounds.bottom < area.y || it.bounds.top >= area.y + area.height;
    };
    if (overflowed_) {
        // The raster, row by row, in runs of one attribute.
        for (int attr = 1; attr < 16; ++attr) {
            std::vector<int> runs;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640;) {
                    if (pixels[y * 640 + x] != attr) {
                        ++x;
                        continue;
                    }
                    const int start = x;
                    while (x < 640 && pixels[y * 640 + x] == attr) ++x;
                    runs.insert(runs.end(), {start, y, x - start});
                }
            o.Runs(runs, attr);
        }
    }
    std::vector<float> curvePoints;
    std::vector<int> curvePixels;
    for (const Item& it : overflowed_ ? std::vector<Item>{} : items_) {
        if (it.dead || outside(it)) continue;
        switch (it.kind) {
            case Item::Kind::Line:
                WriteLine(o, it.x1, it.y1, it.x2, it.y2, it.colour, it.style, it.phase);
                break;
            case Item::Kind::Box:
                if ((it.style & 0xFFFF) == 0xFFFF && it.x1 != it.x2 && it.y1 != it.y2) {
                    o.Raw("<rect x=\"");
                    o.Number(std::min(it.x1, it.x2) + 0.5);
                    o.Raw("\" y=\"");
                    o.Number(std::min(it.y1, it.y2) + 0.5);
                    o.Raw("\" width=\"");
                    o.Int(std::abs(it.x2 - it.x1));
                    o.Raw("\" height=\"");
                    o.Int(std::abs(it.y2 - it.y1));
                    o.Raw("\" fill=\"none\" stroke=\"");
                    o.Colour(it.colour);
                    o.Raw("\" stroke-width=\"1\"/>\n");
                } else {
                    WriteLine(o, it.x1, it.y1, it.x2, it.y1, it.colour, it.style);
                    WriteLine(o, it.x2, it.y1, it.x2, it.y2, it.colour, it.style);
                    WriteLine(o, it.x1, it.y2, it.x2, it.y2, it.colour, it.style);
                    WriteLine(o, it.x1, it.y1, it.x1, it.y2, it.colour, it.style);
                }
                break;
            case Item::Kind::Fill:
                o.Block(it.x1, it.y1, it.x2 - it.x1 + 1, it.y2 - it.y1 + 1, it.colour);
                break;
            case Item::Kind::Circle:
                o.Raw("<circle cx=\"");
                o.Number(it.x1 + 0.5);
                o.Raw("\" cy=\"");
                o.Number(it.y1 + 0.5);
                o.Raw("\" r=\"");
                o.Int(it.x2);
                o.Raw("\" fill=\"none\" stroke=\"");
                o.Colour(it.colour);
                o.Raw("\" stroke-width=\"1\"/>\n");
                break;
            case Item::Kind::Pixels:
                o.Runs(PixelRuns({IntsOf(it).begin(), IntsOf(it).end()}), it.colour);
                break;
            case Item::Kind::Curve:
                CurveOf(it, curvePoints, curvePixels);
                WriteCurve(o, it.colour, curvePoints, curvePixels);
                break;
            case Item::Kind::Region:
                o.Runs(IntsOf(it), it.colour);
                break;
            case Item::Kind::Text:
                WriteText(o, it, TextOf(it), WordsOf(it), IntsOf(it));
                break;
        }
    }
    o.Raw("</svg>\n");
    return std::move(o.Text());
}

}  // namespace sr
