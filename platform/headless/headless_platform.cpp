#include "platform/headless/headless_platform.h"

#include "graphics/image/png.h"

namespace sr {

bool HeadlessPlatform::SaveFrame(const Frame& frame, const std::string& name, std::string* error) {
    return WriteFramePng(frame, name, error);
}

}  // namespace sr
