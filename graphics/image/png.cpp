/*
 * Encodes a picture of one byte per pixel as an 8-bit palette PNG with 16 colours. WriteFramePng
 * hands a frame to WritePalettePng, which has WriteWholeFile supply the open file that EncodePng
 * fills. Failures travel back as false with a cause, to which the path is added at the end.
 */
#include "graphics/image/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/output_file.h"

namespace sr {

namespace {

// libpng would print its own line; the caller reports the failure, once.
void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// Encodes the picture into an open file; false with the cause in *why.
bool EncodePng(std::FILE* file, int width, int height, const std::uint8_t* pixels,
               const std::array<Rgb, 16>& palette, std::string* why) {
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
    // A libpng error jumps back here through QuietError, from any call below, so this must be set
    // before the first of them. Both structures are released on this way out too.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *why = errno ? std::strerror(errno) : "write error";
        return false;
    }
    png_init_io(png, file);
    // The palette has 16 entries, so every pixel value must be below 16.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color plte[16];
    for (int i = 0; i < 16; ++i) plte[i] = {palette[i].r, palette[i].g, palette[i].b};
    png_set_PLTE(png, info, plte, 16);
    png_write_info(png, info);
    // Rows lie back to back, width bytes each, with no padding.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Catches an error flagged on the stream that did not end in a jump.
    if (std::ferror(file)) {
        *why = "write error";
        return false;
    }
    return true;
}

}  // namespace

bool WritePalettePng(const std::string& path, int width, int height, const std::uint8_t* pixels,
                     const std::array<Rgb, 16>& palette, std::string* error) {
    std::string why;
    // Cleared so that EncodePng does not report a cause left over from earlier calls.
    errno = 0;
    const bool ok = WriteWholeFile(
        path,
        [&](std::FILE* file, std::string* cause) {
            return EncodePng(file, width, height, pixels, palette, cause);
        },
        &why);
    // The caller may pass a null error and rely on the result alone.
    if (!ok && error) *error = "cannot write screenshot " + path + ": " + why;
    return ok;
}

bool WriteFramePng(const Frame& frame, const std::string& path, std::string* error) {
    return WritePalettePng(path, Frame::kWidth, Frame::kHeight, frame.pixels, frame.palette, error);
}

}  // namespace sr
