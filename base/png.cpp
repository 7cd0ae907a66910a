/*
 * Writes a picture as an 8-bit PNG to a stream the caller has opened and still has to close. The
 * two public functions only choose the colour type and the bytes per pixel; one shared routine
 * creates libpng's structures, writes header and rows, and frees the structures on each way out.
 * An error inside libpng jumps back into that routine, which turns it into false and a cause in
 * *why.
 */
#include "base/png.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace sr {

namespace {

// libpng would print its own line; the caller reports the failure, once.
void QuietError(png_structp png, png_const_charp) {
    // libpng does not allow an error handler to return; the value 1 makes the setjmp in Encode
    // take its failure branch.
    png_longjmp(png, 1);
}
void QuietWarning(png_structp, png_const_charp) {}

// One picture of `colourType` with `bytesPerPixel` bytes a pixel; false with the cause in *why.
bool Encode(std::FILE* file, int width, int height, const std::uint8_t* pixels, int colourType,
            int bytesPerPixel, std::span<const Rgb> palette, std::string* why, int scale = 1) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &QuietError, &QuietWarning);
    if (!png) {
        *why = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        *why = "out of memory";
        return false;
    }
    // Filled before setjmp: nothing local changes between it and a longjmp.
    std::vector<png_color> plte;
    for (const Rgb& c : palette) plte.push_back({c.r, c.g, c.b});
    // One enlarged row: each pixel `scale` times (whole pixels, nothing blended).
    std::vector<png_byte> wide;
    if (scale > 1) wide.resize(static_cast<std::size_t>(width) * scale * bytesPerPixel);
    // Cleared so that an older error is not reported as the cause; if it is still 0 after a jump,
    // the text is "write error".
    errno = 0;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *why = errno ? std::strerror(errno) : "write error";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width * scale),
                 static_cast<png_uint_32>(height * scale), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
    // Must precede png_write_info, which writes the chunk. At scale 4 the density is 75 * 4 /
    // 0.0254, rounded to 11811 pixels per metre; at scale 1 the picture carries none.
    if (scale > 1) {
        const auto perMetre = static_cast<png_uint_32>(PrintPixelsPerMetre(scale));
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerPixel;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * stride;
        if (scale <= 1) {
            png_write_row(png, const_cast<png_bytep>(row));
            continue;
        }
        png_byte* out = wide.data();
        // With scale 2, a row of pixels A B becomes A A B B, and the loop below writes that row
        // twice.
        for (int x = 0; x < width; ++x, row += bytesPerPixel)
            for (int k = 0; k < scale; ++k, out += bytesPerPixel)
                std::memcpy(out, row, static_cast<std::size_t>(bytesPerPixel));
        for (int k = 0; k < scale; ++k) png_write_row(png, wide.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // The structures are already freed here, so this failure only has to report.
    if (std::ferror(file)) {
        *why = "write error";
        return false;
    }
    return true;
}

}  // namespace

bool EncodePalettePng(std::FILE* file, int width, int height, const std::uint8_t* pixels,
                      std::span<const Rgb> palette, std::string* why, int scale) {
    // A scale below 1 counts as 1.
    return Encode(file, width, height, pixels, PNG_COLOR_TYPE_PALETTE, 1, palette, why,
                  scale < 1 ? 1 : scale);
}

bool EncodeRgbaPng(std::FILE* file, int width, int height, const std::uint8_t* rgba,
                   std::string* why) {
    return Encode(file, width, height, rgba, PNG_COLOR_TYPE_RGBA, 4, {}, why);
}

}  // namespace sr
