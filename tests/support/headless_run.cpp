/*
 * Runs the program in process from a key script and turns what it leaves on disk into values a
 * test can compare. A run goes from the parsed script through a headless platform to a temporary
 * trace, which is read back into events and then deleted. Screenshots take a second path: a shared
 * libpng reader fills palette or RGBA pictures, and two palette pictures are compared by the
 * colours they show. Script, trace and shot errors are reported as non-fatal test failures, so the
 * calling test goes on with whatever result it was given.
 */
#include "tests/support/headless_run.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/chapter_table.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_script.h"
#include "platform/trace.h"

namespace sr::test {

// Only makes up a name and creates nothing. The process id keeps test processes running side by
// side apart, the atomic counter the calls within one process: process 4711 asking first for
// ".err" gets /tmp/sr-test-4711-0.err when TMPDIR is unset or empty.
std::string TempPath(std::string_view suffix) {
    static std::atomic<int> counter{0};
    const char* dir = std::getenv("TMPDIR");
    std::string base = dir && *dir ? dir : "/tmp";
    return base + "/sr-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
           std::string(suffix);
}

// Expects "time kind fields text" on each line, parted by single blanks; a line that does not
// start with a number makes std::stod throw. A file that cannot be opened gives no events.
std::vector<TraceEvent> ParseTrace(const std::string& path) {
    std::vector<TraceEvent> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        TraceEvent e;
        std::size_t pos = line.find(' ');
        e.time = std::stod(line.substr(0, pos));
        std::size_t k = line.find(' ', pos + 1);
        e.kind = line.substr(pos + 1, k == std::string::npos ? std::string::npos : k - pos - 1);
        // The number of fields has to match what the trace writes for the kind: one too few and
        // the last number becomes part of the text, one too many and the text loses its first
        // word. Kinds not named here have no fields, so all that follows them is text.
        int numeric = 0;
        if (e.kind == "gtext")
            numeric = 7;
        else if (e.kind == "print")
            numeric = 3;
        else if (e.kind == "fill")
            numeric = 5;
        else if (e.kind == "tone")
            numeric = 2;
        // In "0.5 print 3 4 7 A B" the loop takes 3, 4 and 7 and leaves `at` on the A, so the text
        // keeps its inner blank. On a line that ends early `at` stays at the line's end and the
        // remaining fields are empty strings.
        std::size_t at = k == std::string::npos ? line.size() : k + 1;
        for (int i = 0; i < numeric; ++i) {
            std::size_t next = line.find(' ', at);
            e.fields.push_back(
                line.substr(at, next == std::string::npos ? std::string::npos : next - at));
            at = next == std::string::npos ? line.size() : next + 1;
        }
        if (at < line.size()) e.text = line.substr(at);
        out.push_back(std::move(e));
    }
    return out;
}

// The pointers lead into `events` and hold only as long as that vector lives and is not changed.
std::vector<const TraceEvent*> RunResult::OfKind(std::string_view kind) const {
    std::vector<const TraceEvent*> v;
    for (const auto& e : events)
        if (e.kind == kind) v.push_back(&e);
    return v;
}

const TraceEvent* RunResult::FindText(std::string_view text) const {
    for (const auto& e : events)
        if (e.kind == "gtext" && e.text == text) return &e;
    return nullptr;
}

std::vector<const TraceEvent*> RunResult::FindTexts(std::string_view text) const {
    std::vector<const TraceEvent*> v;
    for (const auto& e : events)
        if (e.kind == "gtext" && e.text == text) v.push_back(&e);
    return v;
}

RunResult RunScriptWith(std::string_view keys, const std::function<void(Program&)>& setup,
                        long bufferBytes) {
    RunResult r;
    KeyScript script;
    std::string error;
    if (!ParseKeyScript(keys, script, &error)) {
        ADD_FAILURE() << error;
        // The failure above does not stop the test, and `program` is still null here, so a caller
        // must not reach for the canvas after this status.
        r.status = 2;
        return r;
    }
    r.tracePath = TempPath(".trace");
    Trace trace;
    if (!trace.Open(r.tracePath, &error)) ADD_FAILURE() << error;
    r.program = std::make_unique<Program>();
    if (setup) setup(*r.program);
    StartupOptions o;
    o.bufferBytes = bufferBytes;
    // The options hold a bare pointer, so the trace has to outlive RunProgram.
    o.trace = &trace;
    o.script = std::move(script);
    o.makePlatform = [](std::string*) -> std::unique_ptr<Platform> {
        return std::make_unique<HeadlessPlatform>();
    };
    r.status = RunProgram(*r.program, o);
    // Closed before it is parsed, so that the events are read from a finished file.
    trace.Close();
    r.events = ParseTrace(r.tracePath);
    std::remove(r.tracePath.c_str());
    return r;
}

RunResult RunScript(std::string_view keys, long bufferBytes) {
    return RunScriptWith(keys, RegisterChapters, bufferBytes);
}

namespace {

// Reads an 8-bit PNG of the given colour type into `bytes`, row after row (`channels` bytes a
// pixel); the palette too when `palette` is given. False if the file is no such PNG.
bool ReadPng(const std::string& path, int colourType, std::size_t channels, int& width, int& height,
             std::vector<std::uint8_t>& bytes, std::vector<std::array<std::uint8_t, 3>>* palette,
             unsigned* perMetre = nullptr) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero and
    // cleans up. `f`, `png` and `info` must therefore not change after it, and no local with a
    // destructor may be alive across a libpng call below. The null tests come first because
    // png_jmpbuf needs a valid struct. After a jump the outputs may be partly filled.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // Checked before any row is read: `channels` sizes the rows, and libpng would write past them
    // if the file had more bytes a pixel.
    const bool ok =
        png_get_color_type(png, info) == colourType && png_get_bit_depth(png, info) == 8;
    if (ok) {
        width = static_cast<int>(png_get_image_width(png, info));
        height = static_cast<int>(png_get_image_height(png, info));
        if (palette) {
            png_colorp plte = nullptr;
            int n = 0;
            png_get_PLTE(png, info, &plte, &n);
            palette->clear();
            for (int i = 0; i < n; ++i)
                palette->push_back({plte[i].red, plte[i].green, plte[i].blue});
        }
        png_uint_32 resX = 0, resY = 0;
        int unit = 0;
        // A file without a pHYs chunk, or with one in no stated unit, leaves the caller's values
        // as they were.
        if (perMetre && png_get_pHYs(png, info, &resX, &resY, &unit) &&
            unit == PNG_RESOLUTION_METER) {
            perMetre[0] = resX;
            perMetre[1] = resY;
        }
        const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
        bytes.assign(rowBytes * static_cast<std::size_t>(height), 0);
        for (int y = 0; y < height; ++y)
            png_read_row(png, bytes.data() + static_cast<std::size_t>(y) * rowBytes, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}

}  // namespace

bool ReadPalettePng(const std::string& path, Picture& out) {
    unsigned perMetre[2] = {0, 0};
    const bool ok = ReadPng(path, PNG_COLOR_TYPE_PALETTE, 1, out.width, out.height, out.pixels,
                            &out.palette, perMetre);
    out.perMetreX = perMetre[0];
    out.perMetreY = perMetre[1];
    return ok;
}

bool ReadRgbaPng(const std::string& path, RgbaPicture& out) {
    std::vector<std::uint8_t> bytes;
    if (!ReadPng(path, PNG_COLOR_TYPE_RGBA, 4, out.width, out.height, bytes, nullptr)) {
        // An opaque picture without its alpha channel: each pixel opaque.
        if (!ReadPng(path, PNG_COLOR_TYPE_RGB, 3, out.width, out.height, bytes, nullptr))
            return false;
        out.pixels.resize(bytes.size() / 3);
        for (std::size_t i = 0; i < out.pixels.size(); ++i)
            out.pixels[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2], 255};
        return true;
    }
    out.pixels.resize(bytes.size() / 4);
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        for (std::size_t c = 0; c < 4; ++c) out.pixels[i][c] = bytes[4 * i + c];
    return true;
}

Picture TakeShot(const std::string& path) {
    Picture pic;
    if (!ReadPalettePng(path, pic) || pic.pixels.size() != 640u * 480u) {
        ADD_FAILURE() << path << " is not a 640 x 480 shot";
        // A black picture of full size stands in, so that later pixel lookups of the test stay
        // within the vector.
        pic = Picture{640, 480, std::vector<std::uint8_t>(640 * 480, 0), {{0, 0, 0}}};
    }
    std::remove(path.c_str());
    return pic;
}

PictureDifference ShownDifference(const Picture& a, const Picture& b,
                                  const std::function<bool(int x, int y)>& ignore) {
    PictureDifference d;
    if (a.width != b.width || a.height != b.height) {
        // Sizes that differ give -1, so a test for a count of 0 fails too; the box keeps its empty
        // default.
        d.count = -1;
        return d;
    }
    auto shown = [](const Picture& p, int x, int y) {
        const std::size_t v = static_cast<std::size_t>(p.At(x, y));
        // An index beyond the palette counts as black.
        return v < p.palette.size() ? p.palette[v] : std::array<std::uint8_t, 3>{};
    };
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (ignore && ignore(x, y)) continue;
            if (shown(a, x, y) == shown(b, x, y)) continue;
            // The first difference sets the box, as the default corner 0,0 would otherwise hold
            // the minimum down. Differences at (5,3) and then (2,7) give (2,3)-(5,7).
            if (d.count++ == 0) {
                d.x1 = d.x2 = x;
                d.y1 = d.y2 = y;
            }
            d.x1 = std::min(d.x1, x);
            d.x2 = std::max(d.x2, x);
            d.y1 = std::min(d.y1, y);
            d.y2 = std::max(d.y2, y);
        }
    return d;
}

std::string PictureDifference::Str() const {
    return std::to_string(count) + " pixels in (" + std::to_string(x1) + "," + std::to_string(y1) +
           ")-(" + std::to_string(x2) + "," + std::to_string(y2) + ")";
}

}  // namespace sr::test
