// Screenshots: 8-bit palette PNG, pixel value = attribute, PLTE = displayed colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/canvas/canvas.h"

namespace sr {

bool WritePalettePng(const std::string& path, int width, int height, const std::uint8_t* pixels,
                     const std::array<Rgb, 16>& palette, std::string* error);
// The canvas as it is displayed now (palette entry 0 = the current background colour).
bool WriteCanvasPng(const Canvas& canvas, const std::string& path, std::string* error);

}  // namespace sr
