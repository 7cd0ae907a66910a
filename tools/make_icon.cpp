// Build-time tool: the program's desktop icon, cut from the program's own canvas. It runs the
// program headless to the B2 page (in full colours), takes the square of the canvas around
// the thyristor bridge of B2C in the lower right column, and writes it enlarged by a whole
// factor as an RGBA PNG in which the background colour is transparent:
//     make-icon OUT.png SIZE              (SIZE a multiple of the square's side)
//     make-icon OUT.png SIZE X Y SIDE     (another square of the canvas, to choose one)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/chapter_table.h"
#include "base/png.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_script.h"
#include "platform/output_file.h"
#include "shell/program.h"

namespace {

// The bridge of the B2C circuit: thyristors V1 to V4 between the supply and the load arrow Ud.
constexpr int kDefaultX = 514, kDefaultY = 312, kDefaultSide = 96;
// Full colours (colour page, Enter), then the B2 page, drawn after its first pass; the run
// ends at the key after the wait.
constexpr const char* kKeys = "f Enter wait:1.5 2 wait:3 F12";  // F12 does nothing here

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 6) {
        std::fprintf(stderr, "usage: make-icon OUT.png SIZE [X Y SIDE]\n");
        return 2;
    }
    const std::string out = argv[1];
    const int size = std::atoi(argv[2]);
    const int x0 = argc == 6 ? std::atoi(argv[3]) : kDefaultX;
    const int y0 = argc == 6 ? std::atoi(argv[4]) : kDefaultY;
    const int side = argc == 6 ? std::atoi(argv[5]) : kDefaultSide;
    if (side < 1 || size < side || size % side != 0 || x0 < 0 || y0 < 0 ||
        x0 + side > sr::Canvas::kWidth || y0 + side > sr::Canvas::kHeight) {
        std::fprintf(stderr,
                     "make-icon: SIZE must be a multiple of SIDE (%d), the square on "
                     "the canvas\n",
                     side);
        return 2;
    }

    sr::KeyScript script;
    std::string error;
    if (!sr::ParseKeyScript(kKeys, script, &error)) {
        std::fprintf(stderr, "make-icon: %s\n", error.c_str());
        return 1;
    }
    auto program = std::make_unique<sr::Program>();
    sr::RegisterChapters(*program);
    sr::StartupOptions options;
    options.script = std::move(script);
    options.makePlatform = [](std::string*) -> std::unique_ptr<sr::Platform> {
        return std::make_unique<sr::HeadlessPlatform>();
    };
    if (sr::RunProgram(*program, options) != 0) {
        std::fprintf(stderr, "make-icon: the headless run failed\n");
        return 1;
    }

    const sr::Canvas& canvas = program->canvas;
    const auto palette = canvas.Palette();
    const int factor = size / side;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int attribute = canvas.At(x0 + x / factor, y0 + y / factor);
            const sr::Rgb c = palette[attribute];
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            // Whatever shows in the background colour is transparent.
            const sr::Rgb bg = palette[0];
            p[3] = c.r == bg.r && c.g == bg.g && c.b == bg.b ? 0 : 255;
        }
    std::string why;
    if (!sr::WriteWholeFile(
            out,
            [&](std::FILE* file, std::string* cause) {
                return sr::EncodeRgbaPng(file, size, size, rgba.data(), cause);
            },
            &why)) {
        std::fprintf(stderr, "make-icon: cannot write %s: %s\n", out.c_str(), why.c_str());
        return 1;
    }
    return 0;
}
