// A picture as it leaves the program: the 640 x 480 attributes and the 16 colours they stand
// for. A plain struct, so that the backends need nothing of the drawing code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/rgb.h"

namespace sr {

// A part of the picture: its top left pixel and its size.
struct FrameArea {
    int x = 0, y = 0, width = 640, height = 480;
    bool Whole() const { return x == 0 && y == 0 && width == 640 && height == 480; }
};

struct Frame {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

    // kPixels attributes 0..15, row by row from the top left.
    const std::uint8_t* pixels = nullptr;
    // The displayed colour of each attribute (entry 0 = the current background colour).
    std::array<Rgb, 16> palette{};
    // The same picture in colours: kPixels x 4 bytes R, G, B, A (A = 255), in memory order.
    // Filled in the frames a backend is given to show; null in the frames given to save.
    const std::uint8_t* rgba = nullptr;
    // In a frame to show: the rows that differ from the frame shown before it (all rows in
    // the first one, and when the colours changed), so that a backend may copy only those.
    int firstRow = 0, lastRow = kHeight - 1;
    // In a frame offered for the screen: the rows that may differ from the frame its source
    // offered before (all unless the source knows better; first > last when none). The rows
    // outside are taken as they were and not compared.
    int writtenFirst = 0, writtenLast = kHeight - 1;
    // In a frame given to save: the part of the picture the screenshot holds (all of it
    // unless a region of the page was asked for).
    FrameArea crop;
};

}  // namespace sr
