// The PNG encoder (libpng): 8-bit palette pictures (the screenshots: pixel value = palette
// entry) and RGBA pictures (the icons), written into a file that is open for writing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "base/rgb.h"

namespace sr {

// width x height bytes, row by row from the top left, each an entry of `palette`.
bool EncodePalettePng(std::FILE* file, int width, int height, const std::uint8_t* pixels,
                      std::span<const Rgb> palette, std::string* why);
// width x height x 4 bytes R, G, B, A, row by row from the top left.
bool EncodeRgbaPng(std::FILE* file, int width, int height, const std::uint8_t* rgba,
                   std::string* why);

}  // namespace sr
