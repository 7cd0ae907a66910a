// Test support: run the whole program headless from a key script, in process, and read its
// trace and screenshots back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program.h"

namespace sr::test {

struct TraceEvent {
    double time = 0;
    std::string kind;                 // gtext, print, fill, clear, tone, beep, key, shot
    std::vector<std::string> fields;  // the numeric fields after the kind
    std::string text;                 // gtext/print: the text (UTF-8); key/shot: the token/path
    int Field(std::size_t i) const { return std::stoi(fields.at(i)); }
};

// gtext fields: 0 Y, 1 X, 2 COLOUR, 3 FONT, 4 SPACING, 5 XLAST, 6 YLAST.
struct RunResult {
    int status = -1;
    std::unique_ptr<Program> program;  // state at the end of the run (canvas, globals)
    std::vector<TraceEvent> events;
    std::string tracePath;

    std::vector<const TraceEvent*> OfKind(std::string_view kind) const;
    // The first gtext event whose text equals `text` (UTF-8), or nullptr.
    const TraceEvent* FindText(std::string_view text) const;
    std::vector<const TraceEvent*> FindTexts(std::string_view text) const;
};

// Runs the program with the given key script (tokens of the key script contract), with all
// its chapters. A script that does not parse, or a trace that cannot be opened, fails the test.
RunResult RunScript(std::string_view keys, long bufferBytes = kGraphicsBufferBytes);
// The same with the chapter entries `setup` gives the program (none when it is empty).
RunResult RunScriptWith(std::string_view keys, const std::function<void(Program&)>& setup,
                        long bufferBytes = kGraphicsBufferBytes);

std::vector<TraceEvent> ParseTrace(const std::string& path);

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // palette indices
    std::vector<std::array<std::uint8_t, 3>> palette;
    // The print size it asks for (pHYs): pixels per metre, 0 when it says none.
    unsigned perMetreX = 0, perMetreY = 0;
    int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// Reads an 8-bit palette PNG (the screenshot format); false if it is not one.
bool ReadPalettePng(const std::string& path, Picture& out);
// Reads a shot of the run; a missing or malformed file fails the test and gives an empty
// picture. The file is removed.
Picture TakeShot(const std::string& path);

// Where two pictures of the same size show different colours (attribute values that show the
// same colour count as equal), leaving out the pixels `ignore` says to.
struct PictureDifference {
    int count = 0;
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // bounding box of the differing pixels
    std::string Str() const;               // "N pixels in (x1,y1)-(x2,y2)"
};
PictureDifference ShownDifference(const Picture& a, const Picture& b,
                                  const std::function<bool(int x, int y)>& ignore = {});

struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<std::array<std::uint8_t, 4>> pixels;  // R, G, B, A
    const std::array<std::uint8_t, 4>& At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};
// Reads an 8-bit RGBA PNG (the desktop icon's format); false if it is not one.
bool ReadRgbaPng(const std::string& path, RgbaPicture& out);

// A fresh temporary file name for shots and traces.
std::string TempPath(std::string_view suffix);

}  // namespace sr::test
