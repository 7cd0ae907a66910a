#include "graphics/image/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sr {

bool WritePalettePng(const std::string& path, int width, int height, const std::uint8_t* pixels,
                     const std::array<Rgb, 16>& palette, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot write screenshot " + path + ": " + why;
        return false;
    };
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return fail(std::strerror(errno));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return fail("out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return fail("out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail("write error");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color plte[16];
    for (int i = 0; i < 16; ++i) plte[i] = {palette[i].r, palette[i].g, palette[i].b};
    png_set_PLTE(png, info, plte, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0) return fail(std::strerror(errno));
    return true;
}

bool WriteFramePng(const Frame& frame, const std::string& path, std::string* error) {
    return WritePalettePng(path, Frame::kWidth, Frame::kHeight, frame.pixels, frame.palette, error);
}

}  // namespace sr
