/*
 * Passes each screenshot to a file writer and returns its result; the shot scale goes with PNG
 * shots alone, SVG text without it.
 */
#include "platform/headless/headless_platform.h"

#include "platform/png_file.h"

namespace sr {

bool HeadlessPlatform::SaveFrame(const Frame& frame, const std::string& name, std::string* error) {
    return WriteFramePng(frame, name, error, shotScale_);
}

bool HeadlessPlatform::SaveSvg(const std::string& svg, const std::string& name,
                               std::string* error) {
    return WriteSvgFile(name, svg, error);
}

}  // namespace sr
