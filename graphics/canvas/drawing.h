// The verbs a picture is drawn with, as a device beside the raster hears them: lines and
// boxes (solid, dotted or dashed), filled boxes, circles, single points, curves as the
// exact places of their points, the areas a flood fill painted, and text records (text,
// font, colour, place and measured extent, with the glyph art of each glyph).
//
// The canvas draws every statement on its pixels itself (no virtual call per pixel) and
// tells a device attached to it the same statement in these verbs, with the coordinates
// after the canvas's rounding, so that both pictures come from one pass of the page code.
// Colours are attributes 0..15; what they look like is decided when the picture is written.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace sr {

// The ink of one glyph of a text: `height` rows from (x, y) down, the leftmost pixel of a
// row in the most significant bit of its word.
struct GlyphInk {
    int x = 0, y = 0, height = 0;
    int width = 0;  // the columns the glyph advances over (without the spacing)
    const std::uint32_t* rows = nullptr;
    unsigned char code = 0;  // the code page 437 character it stands for
};

// One text as drawn: its top left corner, the last column and row its glyphs reach (x - 1
// and y - 1 when nothing was drawn), and the text as code page 437 bytes. `cells`: a text
// of the 8 x 16 character cells, which paints its cells' background too.
struct TextRecord {
    int x = 0, y = 0, xLast = -1, yLast = -1;
    int colour = 15;
    int font = 0, spacing = 0;
    bool cells = false;
    std::string_view text;
    std::span<const GlyphInk> glyphs;
};

// A point of a run of curve points told at once: the next point of curve `curve` at its
// exact place (x, y), for which the raster has set the pixel (px, py). Without default
// values: the runs' buffers are filled point by point, not cleared first.
struct CurveRunPoint {
    float x, y;
    int px, py;
    int curve, colour;
};

class DrawingDevice {
public:
    virtual ~DrawingDevice() = default;
    // The whole picture cleared to attribute 0.
    virtual void Clear() = 0;
    // A line from (x1, y1) to (x2, y2) as the canvas draws it (from the end with the smaller
    // x; with equal x from the second end), its pixels let through by the 16-bit style.
    virtual void Line(int x1, int y1, int x2, int y2, int colour, unsigned style) = 0;
    // The outline of a box, its four sides drawn as lines of the style.
    virtual void Box(int x1, int y1, int x2, int y2, int colour, unsigned style) = 0;
    // A filled box, corners included.
    virtual void Fill(int x1, int y1, int x2, int y2, int colour) = 0;
    virtual void Circle(int cx, int cy, int radius, int colour) = 0;
    // One point set on its own.
    virtual void Pixel(int x, int y, int colour) = 0;
    // The next point of curve `curve` at its exact place (x, y); the raster has set the
    // pixel (px, py) for it. A curve ends with EndCurve.
    virtual void CurvePoint(int curve, float x, float y, int px, int py, int colour) = 0;
    virtual void EndCurve(int curve) = 0;
    // A run of curve points in their order, as many CurvePoint calls would tell them.
    virtual void CurvePoints(std::span<const CurveRunPoint> points) = 0;
    // The pixels a flood fill painted, as indices y * 640 + x in ascending order.
    virtual void Region(std::span<const int> pixels, int colour) = 0;
    virtual void Text(const TextRecord& text) = 0;
};

}  // namespace sr
