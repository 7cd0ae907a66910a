#include "platform/headless/headless_platform.h"

#include "platform/png_file.h"

namespace sr {

bool HeadlessPlatform::SaveFrame(const Frame& frame, const std::string& name, std::string* error) {
    return WriteFramePng(frame, name, error, shotScale_);
}

}  // namespace sr
