// Screenshots in the browser: the shot event's name becomes the download's file name.
#include "platform/headless/png.h"

namespace sr {

bool SaveCanvasDownload(const Canvas& canvas, const std::string& name);

bool WriteCanvasPng(const Canvas& canvas, const std::string& path, std::string*) {
    return SaveCanvasDownload(canvas, path);
}

}  // namespace sr
