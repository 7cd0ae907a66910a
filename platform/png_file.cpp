/*
 * Turns frames and SVG texts into screenshot files and words the error line when that fails. Each
 * writer passes a callback that fills an open stream to WriteWholeFile, which replaces the file at
 * the path, or to WriteNewFile, which moves on through NextShotName while a name is taken. The
 * callbacks only produce bytes: flushing, closing, renaming and removing the temporary file happen
 * in those two functions.
 */
#include "platform/png_file.h"

#include <cstring>
#include <vector>

#include "base/png.h"
#include "platform/output_file.h"
#include "platform/quote.h"
#include "platform/shot_names.h"

namespace sr {

bool WritePalettePng(const std::string& path, int width, int height, const std::uint8_t* pixels,
                     const std::array<Rgb, 16>& palette, std::string* error, int scale) {
    std::string why;
    const bool ok = WriteWholeFile(
        path,
        [&](std::FILE* file, std::string* cause) {
            // The encoder's cause comes back through WriteWholeFile into why, which is read only
            // after a failure.
            return EncodePalettePng(file, width, height, pixels, palette, cause, scale);
        },
        &why);
    if (!ok && error) *error = "cannot write screenshot '" + QuotePath(path) + "': " + why;
    return ok;
}

bool WriteNewFramePng(const Frame& frame, std::string& path, std::string* error, int scale) {
    std::string why;
    const bool ok = WriteNewFile(
        path, NextShotName,
        [&](std::FILE* file, std::string* cause) {
            return EncodePalettePng(file, Frame::kWidth, Frame::kHeight, frame.pixels,
                                    frame.palette, cause, scale);
        },
        &why);
    // WriteNewFile changes path only on success, so the message names the file first asked for,
    // not the last name tried.
    if (!ok && error) *error = "cannot write screenshot '" + QuotePath(path) + "': " + why;
    return ok;
}

namespace {

bool WriteSvgText(std::FILE* file, const std::string& svg, std::string* cause) {
    // With an item size of 1 the result counts bytes, so a short write shows as a smaller number
    // and an empty text passes. Bytes still buffered here are checked by the later flush.
    if (std::fwrite(svg.data(), 1, svg.size(), file) == svg.size()) return true;
    *cause = "write error";
    return false;
}

}  // namespace

bool WriteNewSvgFile(std::string& path, const std::string& svg, std::string* error) {
    std::string why;
    const bool ok = WriteNewFile(
        path, NextShotName,
        [&](std::FILE* file, std::string* cause) { return WriteSvgText(file, svg, cause); }, &why);
    if (!ok && error) *error = "cannot write screenshot '" + QuotePath(path) + "': " + why;
    return ok;
}

bool WriteSvgFile(const std::string& path, const std::string& svg, std::string* error) {
    std::string why;
    const bool ok = WriteWholeFile(
        path, [&](std::FILE* file, std::string* cause) { return WriteSvgText(file, svg, cause); },
        &why);
    if (!ok && error) *error = "cannot write screenshot '" + QuotePath(path) + "': " + why;
    return ok;
}

bool WriteFramePng(const Frame& frame, const std::string& path, std::string* error, int scale) {
    const FrameArea& a = frame.crop;
    if (a.Whole())
        return WritePalettePng(path, Frame::kWidth, Frame::kHeight, frame.pixels, frame.palette,
                               error, scale);
    // A region of the page: its rows cut out.
    std::vector<std::uint8_t> part(static_cast<std::size_t>(a.width) * a.height);
    // The crop must lie inside the page, since nothing here clips it. With x 8, y 2 and width 4,
    // row 1 copies 4 bytes from offset 3 * 640 + 8 = 1928 to part[4].
    for (int y = 0; y < a.height; ++y)
        std::memcpy(&part[static_cast<std::size_t>(y) * a.width],
                    frame.pixels + static_cast<std::size_t>(a.y + y) * Frame::kWidth + a.x,
                    static_cast<std::size_t>(a.width));
    return WritePalettePng(path, a.width, a.height, part.data(), frame.palette, error, scale);
}

}  // namespace sr
