// Screenshots as files: 8-bit palette PNG, pixel value = attribute, PLTE = the displayed
// colours, written whole or not at all. Shared by every backend that writes files.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/frame.h"

namespace sr {

// `scale`: every pixel enlarged to scale x scale (see EncodePalettePng).
bool WritePalettePng(const std::string& path, int width, int height, const std::uint8_t* pixels,
                     const std::array<Rgb, 16>& palette, std::string* error, int scale = 1);
// An SVG screenshot, written whole like a PNG one.
bool WriteSvgFile(const std::string& path, const std::string& svg, std::string* error);
// A frame of the program (640 x 480, its palette as displayed), `scale` times enlarged.
bool WriteFramePng(const Frame& frame, const std::string& path, std::string* error, int scale = 1);
// A screenshot the person at the keyboard asked for, under `path` (a name of shot_names.h) or,
// when another program has taken that name meanwhile, under the next free one of its
// sequence, never over a file: `path` then holds the name it was written under.
bool WriteNewFramePng(const Frame& frame, std::string& path, std::string* error, int scale = 1);
// The same for an SVG screenshot.
bool WriteNewSvgFile(std::string& path, const std::string& svg, std::string* error);

}  // namespace sr
