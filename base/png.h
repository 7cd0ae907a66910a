// The PNG encoder (libpng): 8-bit palette pictures (the screenshots: pixel value = palette
// entry) and RGBA pictures (the icons), written into a file that is open for writing.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "base/rgb.h"

namespace sr {

// width x height bytes, row by row from the top left, each an entry of `palette`. With a
// scale N above 1 every pixel becomes N x N pixels, and the picture says how large it is to
// be printed (pHYs): 75 N pixels per inch, so that 640 pixels at N = 4 (300 dpi) come out
// 21.7 cm wide, the width of a page.
bool EncodePalettePng(std::FILE* file, int width, int height, const std::uint8_t* pixels,
                      std::span<const Rgb> palette, std::string* why, int scale = 1);
// Pixels per metre that a picture enlarged `scale` times asks for: 75 per inch at scale 1
// (an inch is 0.0254 m). Inline: the browser, which encodes its PNGs itself, asks it too.
inline int PrintPixelsPerMetre(int scale) {
    return static_cast<int>(std::lround(75.0 * scale / 0.0254));
}
// width x height x 4 bytes R, G, B, A, row by row from the top left.
bool EncodeRgbaPng(std::FILE* file, int width, int height, const std::uint8_t* rgba,
                   std::string* why);

}  // namespace sr
