#include "graphics/canvas/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/canvas/line_steps.h"

namespace sr {

namespace {

constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Sets p[i * step] for i = 0 .. n wherever the style lets pixel i through. The mask repeats
// every 16 pixels, the program's dotted masks every 2 or 4: each period sets its pixels at the
// same offsets, so no pixel is looked at that the mask leaves out.
void StyledRun(std::uint8_t* p, int step, int n, unsigned mask, std::uint8_t a) {
    int period = 16;
    for (int q : {1, 2, 4, 8})
        if ((((mask << q) | (mask >> (16 - q))) & 0xFFFF) == mask) {
            period = q;
            break;
        }
    std::ptrdiff_t offsets[16];
    int count = 0;
    for (int k = 0; k < period; ++k)
        if (mask & (0x8000u >> k)) offsets[count++] = k;
    if (count == 0) return;
    if (count == 1) {  // one pixel a period (solid, or every second pixel): a plain strided run
        for (std::ptrdiff_t i = offsets[0]; i <= n; i += period) p[i * step] = a;
        return;
    }
    std::ptrdiff_t base = 0;
    for (; base + period - 1 <= n; base += period)
        for (int j = 0; j < count; ++j) p[(base + offsets[j]) * step] = a;
    for (int j = 0; j < count && base + offsets[j] <= n; ++j) p[(base + offsets[j]) * step] = a;
}

// Sets n pixels from p to a through the library's memset. Knowing a row to be at most 640
// pixels long, GCC would put a string store in its place, which takes longer for rows of
// some hundred pixels: the length is hidden from it.
void FillRow(std::uint8_t* p, std::uint8_t a, std::size_t n) {
#if defined(__GNUC__) && !defined(__clang__)
    asm("" : "+r"(n));
#endif
    std::memset(p, a, n);
}

}  // namespace

Canvas::Canvas() {
    pixels_.fill(0);
}

// Bits 0 to 2 add 0xAA to blue, green and red, bits 3 to 5 add 0x55 in the same order. For b = 20,
// bits 2 and 4 are set, giving {0xAA, 0x55, 0x00}, the same brown as kVga[6].
Rgb Canvas::BackgroundRgb(int b) {
    auto channel = [b](int low, int high) {
        return static_cast<std::uint8_t>(((b >> low) & 1) * 0xAA + ((b >> high) & 1) * 0x55);
    };
    return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

std::array<Rgb, 16> Canvas::Palette() const {
    auto p = kVga;
    p[0] = BackgroundRgb(background_);
    return p;
}

void Canvas::OpenCanvas() {
    Check();
    pixels_.fill(0);
    Wrote(0, kHeight - 1);
    background_ = 0;
    current_ = 15;
    penX_ = 320;
    penY_ = 240;
    pathColour_ = 15;
    pathAngle_ = 0;
    textRow_ = 1;
    textCol_ = 1;
    if (device_) device_->Clear();
}

void Canvas::ClearCanvas() {
    Check();
    pixels_.fill(0);
    Wrote(0, kHeight - 1);
    penX_ = 320;
    penY_ = 240;
    textRow_ = 1;
    textCol_ = 1;
    if (device_) device_->Clear();
    if (Recording()) observer_->OnClear();
}

void Canvas::SetColours(int foreground) {
    Check();
    current_ = foreground & 15;
}

void Canvas::SetColours(int foreground, int background) {
    Check();
    current_ = foreground & 15;
    // No pixel changes, so no rows are reported; the new background shows through entry 0 of
    // Palette.
    background_ = background & 63;
}

void Canvas::RawLine(int x1, int y1, int x2, int y2, int attr, unsigned style) {
    // Drawn from the end with the smaller x; with equal x from (x2, y2) towards (x1, y1).
    int xa = x1, ya = y1, xb = x2, yb = y2;
    if (x2 < x1 || x1 == x2) {
        xa = x2;
        ya = y2;
        xb = x1;
        yb = y1;
    }
    const int dx = std::abs(xb - xa), dy = std::abs(yb - ya);
    const int sx = xa < xb ? 1 : -1, sy = ya < yb ? 1 : -1;
    const unsigned mask = style & 0xFFFF;
    const bool solid = mask == 0xFFFF;
    // The i-th pixel in drawing order is set when the mask, rotated left i times, has bit 15 set.
    auto on = [mask](int i) { return (mask & (0x8000u >> (i & 15))) != 0; };
    const auto a = static_cast<std::uint8_t>(attr & 15);

    if (!Inside(xa, ya) || !Inside(xb, yb)) {
        // Partly or wholly off the canvas: every pixel is clipped on its own.
        ForEachLinePixel(x1, y1, x2, y2, [&](int i, int x, int y) {
            if (solid || on(i)) Plot(x, y, a);
        });
        return;
    }

    // Both ends lie on the canvas, so every pixel between them does: no clipping per pixel.
    std::uint8_t* p = &pixels_[ya * kWidth + xa];
    Wrote(std::min(ya, yb), std::max(ya, yb));
    if (dy == 0 || dx == 0) {  // a row left to right, or a column
        const int n = dx + dy, step = dy == 0 ? 1 : sy * kWidth;
        if (solid && dy == 0)
            FillRow(p, a, static_cast<std::size_t>(n) + 1);
        else
            StyledRun(p, step, n, mask, a);
        return;
    }
    const int rowStep = sy * kWidth;
    // Steps along the longer axis, and across it where the error runs out.
    const int n = std::max(dx, dy), m = std::min(dx, dy);
    const int along = dx >= dy ? sx : rowStep, across = dx >= dy ? rowStep : sx;
    int err = n / 2;
    for (int i = 0;; ++i) {
        if (solid || on(i)) *p = a;
        if (i == n) return;
        p += along;
        err -= m;
        if (err < 0) {
            p += across;
            err += n;
        }
    }
}

void Canvas::RawFill(int x1, int y1, int x2, int y2, int attr) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 >= kWidth) x2 = kWidth - 1;
    if (y2 >= kHeight) y2 = kHeight - 1;
    if (x1 > x2 || y1 > y2) return;  // wholly off the canvas
    Wrote(y1, y2);
    const auto n = static_cast<std::size_t>(x2 - x1) + 1;
    for (int y = y1; y <= y2; ++y)
        FillRow(&pixels_[y * kWidth + x1], static_cast<std::uint8_t>(attr & 15), n);
}

void Canvas::DrawLine(double fx1, double fy1, double fx2, double fy2, int colour, LineForm form,
                      unsigned style) {
    Check();
    const int x1 = RoundCoordinate(fx1), y1 = RoundCoordinate(fy1), x2 = RoundCoordinate(fx2),
              y2 = RoundCoordinate(fy2);
    const int attr = Resolve(colour);
    switch (form) {
        case LineForm::Line:
            StatementLine(x1, y1, x2, y2, attr, style);
            break;
        case LineForm::Box:
            RawLine(x1, y1, x2, y1, attr, style);
            RawLine(x2, y1, x2, y2, attr, style);
            RawLine(x1, y2, x2, y2, attr, style);
            RawLine(x1, y1, x1, y2, attr, style);
            if (device_) device_->Box(x1, y1, x2, y2, attr, style & 0xFFFF);
            break;
        case LineForm::FilledBox:
            RawFill(x1, y1, x2, y2, attr);
            if (device_) device_->Fill(x1, y1, x2, y2, attr);
            if (Recording())
                observer_->OnFill(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                                  std::max(y1, y2), attr);
            break;
    }
    penX_ = x2;
    penY_ = y2;
}

void Canvas::DrawColumnLines(std::span<const int> xs, double fy1, double fy2, int colour,
                             unsigned style) {
    const auto count = static_cast<std::int64_t>(xs.size());
    const int y1 = RoundCoordinate(fy1), y2 = RoundCoordinate(fy2);
    bool inside = Inside(0, y1) && Inside(0, y2);
    for (const int x : xs) inside = inside && Inside(x, 0);
    if (count == 0 || !inside || QuietStatements() < count) {
        for (const int x : xs) DrawLine(x, fy1, x, fy2, colour, LineForm::Line, style);
        return;
    }
    if (gate_) {
        gate_->passed += static_cast<std::uint64_t>(count);
        gate_->quiet -= count;
    }
    const int attr = Resolve(colour);
    const auto a = static_cast<std::uint8_t>(attr);
    // As RawLine draws a column: from (x, y2) towards (x, y1), the i-th pixel set where the
    // mask rotated left i times has bit 15 set.
    const unsigned mask = style & 0xFFFF;
    const int step = y1 < y2 ? -1 : 1, n = std::abs(y2 - y1);
    for (int i = 0; i <= n; ++i) {
        if ((mask & (0x8000u >> (i & 15))) == 0) continue;
        std::uint8_t* const row = &pixels_[(y2 + i * step) * kWidth];
        for (const int x : xs) row[x] = a;
    }
    Wrote(std::min(y1, y2), std::max(y1, y2));
    if (device_)
        for (const int x : xs) device_->Line(x, y1, x, y2, attr & 15, mask);
    penX_ = xs.back();
    penY_ = y2;
}

void Canvas::DrawCircle(double fx, double fy, double fr, int colour) {
    Check();
    const int cx = RoundCoordinate(fx), cy = RoundCoordinate(fy);
    int r = RoundCoordinate(fr);
    if (r < 1) r = 1;
    const int attr = Resolve(colour);
    // Midpoint circle; for radius 1 this gives exactly the four axis neighbours.
    int x = r, y = 0, err = 1 - r;
    while (x >= y) {
        const int pts[8][2] = {{x, y},   {y, x},   {-y, x}, {-x, y},
                               {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const auto& p : pts) Plot(cx + p[0], cy + p[1], attr);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
    if (device_) device_->Circle(cx, cy, r, attr);
    penX_ = cx;
    penY_ = cy;
}

void Canvas::CurveRun(std::span<CurveRunPoint> points) {
    if (points.empty()) return;
    if (gate_) {
        const auto n = static_cast<std::int64_t>(points.size());
        gate_->passed += static_cast<std::uint64_t>(n);
        gate_->quiet -= n;
    }
    // The rows written kept in locals: a pixel store may alias any member. The pixel and
    // the colour go back into the points only for a device.
    int first = written_.first, last = written_.last;
    std::uint8_t* const pixels = pixels_.data();
    auto plot = [&](const CurveRunPoint& p, int& y, int& colour) {
        const int x = p.px;
        y = RoundRow(p.y);  // RoundCoordinate's row, in single precision where it can
        colour = Resolve(p.colour);
        if (static_cast<unsigned>(x) < kWidth && static_cast<unsigned>(y) < kHeight) {
            pixels[y * kWidth + x] = static_cast<std::uint8_t>(colour);
            first = std::min(first, y);
            last = std::max(last, y);
        }
    };
    int y = 0, colour = 0;
    if (device_) {
        for (CurveRunPoint& p : points) {
            plot(p, y, colour);
            p.py = y;
            p.colour = colour;
        }
    } else {
        for (const CurveRunPoint& p : points) plot(p, y, colour);
    }
    written_ = {first, last};
    penX_ = points.back().px;
    penY_ = y;
    if (device_) device_->CurvePoints(points);
}

template <std::size_t Fixed>
void Canvas::SetAngleRows(std::span<const int> columns, const float* rows, std::size_t stride,
                          std::size_t curves, const std::uint8_t* colours) {
    const std::size_t n = Fixed != 0 ? Fixed : curves;
    // The rows written kept in locals: a pixel store may alias any member.
    int first = written_.first, last = written_.last;
    std::uint8_t* const pixels = pixels_.data();
    for (const int x : columns) {
        for (std::size_t k = 0; k < n; ++k) {
            const int y = RoundRow(rows[k]);
            if (static_cast<unsigned>(x) < kWidth && static_cast<unsigned>(y) < kHeight) {
                pixels[y * kWidth + x] = colours[k];
                first = std::min(first, y);
                last = std::max(last, y);
            }
        }
        rows += stride;
    }
    written_ = {first, last};
}

void Canvas::QuietAngleRun(std::span<const int> columns, std::span<const float> rows,
                           std::span<const int> colours) {
    const std::size_t m = columns.size(), n = std::min(colours.size(), kMostCurvesInRun);
    if (m == 0 || n == 0) return;
    const auto count = static_cast<std::int64_t>(m * n);
    if (gate_) {
        gate_->passed += static_cast<std::uint64_t>(count);
        gate_->quiet -= count;
    }
    std::array<std::uint8_t, kMostCurvesInRun> resolved;
    for (std::size_t k = 0; k < n; ++k)
        resolved[k] = static_cast<std::uint8_t>(Resolve(colours[k]));
    // The last curve on one row all through the run (a level, a constant current): at each
    // angle its point comes after the others' in the same column and covers what they set on
    // its row there, so its pixels set after all of theirs leave the same picture.
    const float level = rows[n - 1];
    bool flat = true;
    for (std::size_t i = 1; i < m; ++i) {
        if (!(rows[i * n + n - 1] == level)) {
            flat = false;
            break;
        }
    }
    const std::size_t others = flat ? n - 1 : n;
    switch (others) {
        case 0:
            break;
        case 1:
            SetAngleRows<1>(columns, rows.data(), n, others, resolved.data());
            break;
        case 2:
            SetAngleRows<2>(columns, rows.data(), n, others, resolved.data());
            break;
        case 3:
            SetAngleRows<3>(columns, rows.data(), n, others, resolved.data());
            break;
        case 6:
            SetAngleRows<6>(columns, rows.data(), n, others, resolved.data());
            break;
        default:
            SetAngleRows<0>(columns, rows.data(), n, others, resolved.data());
            break;
    }
    const int levelRow = RoundRow(level);
    if (flat && static_cast<unsigned>(levelRow) < kHeight) {
        std::uint8_t* const line = &pixels_[static_cast<std::size_t>(levelRow) * kWidth];
        bool wrote = false;
        for (const int x : columns) {
            if (static_cast<unsigned>(x) >= kWidth) continue;
            line[x] = resolved[n - 1];
            wrote = true;
        }
        if (wrote) Wrote(levelRow, levelRow);
    }
    penX_ = columns.back();
    penY_ = RoundRow(rows[m * n - 1]);
}

void Canvas::FloodFill(double fx, double fy, int paint, int border) {
    Check();
    const int x0 = RoundCoordinate(fx), y0 = RoundCoordinate(fy);
    const int p = paint & 15, b = border & 15;
    if (x0 < 0 || x0 >= kWidth || y0 < 0 || y0 >= kHeight) return;
    std::vector<std::uint8_t> seen(pixels_.size(), 0);
    std::vector<int> stack{y0 * kWidth + x0};
    std::vector<int> painted;  // for the device
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        if (seen[i] || pixels_[i] == b) continue;
        seen[i] = 1;
        if (device_) painted.push_back(i);
        pixels_[i] = static_cast<std::uint8_t>(p);
        const int x = i % kWidth, y = i / kWidth;
        Wrote(y, y);
        if (x > 0) stack.push_back(i - 1);
        if (x < kWidth - 1) stack.push_back(i + 1);
        if (y > 0) stack.push_back(i - kWidth);
        if (y < kHeight - 1) stack.push_back(i + kWidth);
    }
    if (device_ && !painted.empty()) {
        std::sort(painted.begin(), painted.end());
        device_->Region(painted, p);
    }
    penX_ = x0;
    penY_ = y0;
}

void Canvas::PathMove(int dx, int dy, bool draw, bool back) {
    if (pathAngle_ != 0) {
        const double a = pathAngle_ * 3.14159265358979323846 / 180.0;
        const double tx = dx * std::cos(a) + dy * std::sin(a);
        const double ty = dy * std::cos(a) - dx * std::sin(a);
        dx = static_cast<int>(std::nearbyint(tx));
        dy = static_cast<int>(std::nearbyint(ty));
    }
    const int nx = penX_ + dx, ny = penY_ + dy;
    if (draw) StatementLine(penX_, penY_, nx, ny, pathColour_, kSolid);
    if (!back) {
        penX_ = nx;
        penY_ = ny;
    }
}

void Canvas::DrawPathColour(int colourValue) {
    Check();
    pathColour_ = colourValue & 15;
}

void Canvas::DrawPath(std::string_view s) {
    Check();
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && s[i] == ' ') ++i;
    };
    auto number = [&](int fallback) {
        skipBlanks();
        bool neg = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return fallback;
        long v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            v = v * 10 + (s[i++] - '0');
            if (v > 100000) v = 100000;
        }
        return static_cast<int>(neg ? -v : v);
    };
    bool noDraw = false, returnAfter = false;
    while (true) {
        skipBlanks();
        if (i >= s.size()) break;
        const char c = static_cast<char>(s[i++] & ~0x20);  // upper case
        switch (c) {
            case 'B':
                noDraw = true;
                continue;
            case 'N':
                returnAfter = true;
                continue;
            case 'U':
            case 'D':
            case 'L':
            case 'R': {
                const int n = number(1);
                const int dx = c == 'L' ? -n : c == 'R' ? n : 0;
                const int dy = c == 'U' ? -n : c == 'D' ? n : 0;
                PathMove(dx, dy, !noDraw, returnAfter);
                break;
            }
            case 'M': {
                const int x = number(penX_);
                skipBlanks();
                if (i < s.size() && s[i] == ',') ++i;
                const int y = number(penY_);
                if (!noDraw && !returnAfter) StatementLine(penX_, penY_, x, y, pathColour_, kSolid);
                if (!returnAfter) {
                    penX_ = x;
                    penY_ = y;
                }
                break;
            }
            case 'T': {
                skipBlanks();
                if (i < s.size() && (s[i] & ~0x20) == 'A') ++i;
                int a = number(0);
                if (a == 360 || a == -360) a = 0;
                pathAngle_ = a;
                break;
            }
            case 'C': {
                skipBlanks();
                if (i < s.size() && s[i] == '=') ++i;
                pathColour_ = number(pathColour_) & 15;
                break;
            }
            default:
                break;  // not part of the language; the program's own strings contain none
        }
        noDraw = false;
        returnAfter = false;
    }
}

void Canvas::LocateText(int row, int column) {
    Check();
    // The limits keep the cell inside the pixel array: row 30 covers pixel rows 464 to 479.
    textRow_ = std::clamp(row, 1, 30);
    textCol_ = std::clamp(column, 1, 80);
}

void Canvas::PrintText(std::string_view text) {
    Check();
    if (Recording()) observer_->OnPrint(textRow_, textCol_, current_, text);
    // A device hears each line of cells the text fills as one record.
    std::size_t lineStart = 0;
    int lineRow = textRow_, lineCol = textCol_;
    auto tellDevice = [&](std::size_t end) {
        if (!device_ || end == lineStart) return;
        TextRecord r;
        r.x = 8 * (lineCol - 1);
        r.y = 16 * (lineRow - 1);
        r.xLast = r.x + 8 * static_cast<int>(end - lineStart) - 1;
        r.yLast = r.y + 15;
        r.colour = current_;
        r.cells = true;
        r.text = text.substr(lineStart, end - lineStart);
        // The cell images as glyph ink, 16 rows each.
        std::vector<std::uint32_t> rows;
        std::vector<GlyphInk> glyphs;
        rows.reserve(16 * r.text.size());
        for (unsigned char ch : r.text)
            for (int y = 0; y < 16; ++y)
                rows.push_back(cellFont_ ? std::uint32_t{(*cellFont_)[ch][y]} << 24 : 0u);
        for (std::size_t i = 0; i < r.text.size(); ++i)
            glyphs.push_back({r.x + 8 * static_cast<int>(i), r.y, 16, 8, &rows[16 * i],
                              static_cast<unsigned char>(r.text[i])});
        r.glyphs = glyphs;
        device_->Text(r);
    };
    for (std::size_t k = 0; k < text.size(); ++k) {
        const unsigned char ch = static_cast<unsigned char>(text[k]);
        if (textCol_ > 80) {
            textCol_ = 1;
            if (textRow_ < 30) ++textRow_;
            tellDevice(k);
            lineStart = k;
            lineRow = textRow_;
            lineCol = textCol_;
        }
        // The cell lies on the canvas (row 1..30, column 1..80): written row by row, opaque.
        std::uint8_t* cell = &pixels_[16 * (textRow_ - 1) * kWidth + 8 * (textCol_ - 1)];
        Wrote(16 * (textRow_ - 1), 16 * textRow_ - 1);
        const auto ink = static_cast<std::uint8_t>(current_);
        for (int r = 0; r < 16; ++r, cell += kWidth) {
            const unsigned bits = cellFont_ ? (*cellFont_)[ch][r] : 0u;
            for (int b = 0; b < 8; ++b) cell[b] = (bits & font_record::InkBit(b)) ? ink : 0;
        }
        ++textCol_;
    }
    tellDevice(text.size());
    textCol_ = 1;
    if (textRow_ < 30) ++textRow_;
}

}  // namespace sr
