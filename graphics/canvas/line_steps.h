// The pixels of a line as the canvas draws it: from the end with the smaller x (with equal x
// from (x2, y2) towards (x1, y1)), one step along the longer axis each, and one along the
// other where the error runs out. The raster and the vector recorder walk the same pixels.
#pragma once

#include <algorithm>
#include <cstdlib>

namespace sr {

// Calls pixel(i, x, y) for the i-th pixel of the line in drawing order, i = 0 .. its length.
template <class Pixel>
inline void ForEachLinePixel(int x1, int y1, int x2, int y2, Pixel pixel) {
    int xa = x1, ya = y1, xb = x2, yb = y2;
    if (x2 <= x1) {
        xa = x2;
        ya = y2;
        xb = x1;
        yb = y1;
    }
    const int dx = std::abs(xb - xa), dy = std::abs(yb - ya);
    const int sx = xa < xb ? 1 : -1, sy = ya < yb ? 1 : -1;
    const int n = std::max(dx, dy);
    int err = n / 2, x = xa, y = ya;
    for (int i = 0; i <= n; ++i) {
        pixel(i, x, y);
        if (dx >= dy) {
            x += sx;
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        } else {
            y += sy;
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
}

}  // namespace sr
