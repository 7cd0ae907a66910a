// The 640 x 480 raster of 16 colour attributes, its palette, pen and text cursor,
// and the drawing statements that every page is built from.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

#include "graphics/canvas/drawing.h"
#include "graphics/canvas/geometry.h"
#include "graphics/text/font_record.h"
#include "platform/frame.h"

namespace sr {

// The quick half of a check point, kept by the observer of the drawing statements and read
// inline by every statement: `quiet` statements may still pass without calling CheckPoint
// (0: the next one calls it), and `recording` says whether the observer wants to hear of the
// statements that the trace records. An observer given without a gate is called at every
// statement and told of everything. `passed` moves on at every statement, before it draws
// and again after the observer's call (a handler served there may wait before the statement
// draws): while it stands still, the picture is the same.
struct CheckGate {
    std::int64_t quiet = 0;
    bool recording = true;
    std::uint64_t passed = 0;
};

// One check point: a countdown while the gate lets statements pass, else the observer's call.
template <class Observer>
inline void PassCheckPoint(CheckGate* gate, Observer* observer) {
    if (gate) {
        ++gate->passed;
        if (gate->quiet > 0) {
            --gate->quiet;
            return;
        }
    }
    if (observer) observer->CheckPoint();
    if (gate) ++gate->passed;
}

// Whether a statement tells the observer of itself for the trace.
template <class Observer>
inline bool Recording(const CheckGate* gate, const Observer* observer) {
    return observer && (!gate || gate->recording);
}

// Told about every drawing statement before it runs (the check point where key traps are
// served) and about the statements that the trace records.
class CanvasObserver {
public:
    virtual ~CanvasObserver() = default;
    virtual void CheckPoint() = 0;
    virtual void OnFill(int x1, int y1, int x2, int y2, int colour) = 0;
    virtual void OnClear() = 0;
    virtual void OnPrint(int row, int col, int colour, std::string_view text) = 0;
};

// 8 x 16 cell images for the text cursor: 256 codes x 16 rows, MSB = leftmost pixel.
using CellFont = std::array<std::array<std::uint8_t, 16>, 256>;
// True when column x (0..7) of row y (0..15) of the cell image of `code` is ink.
inline bool CellInk(const CellFont& font, unsigned char code, int x, int y) {
    return (font[code][y] & font_record::InkBit(x)) != 0;
}

enum class LineForm { Line, Box, FilledBox };

class Canvas {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kCurrent = -1;  // "no colour given": use the current colour
    static constexpr unsigned kSolid = 0xFFFF;

    Canvas();

    void SetObserver(CanvasObserver* observer, CheckGate* gate = nullptr) {
        observer_ = observer;
        gate_ = gate;
    }
    void SetCellFont(const CellFont* font) { cellFont_ = font; }
    // The device that hears every statement besides the raster (a vector recorder); none
    // by default.
    void SetDevice(DrawingDevice* device) { device_ = device; }
    DrawingDevice* Device() const { return device_; }

    // --- drawing statements (each one is a check point) ---
    void OpenCanvas();
    void ClearCanvas();
    void SetColours(int foreground);
    void SetColours(int foreground, int background);
    void DrawLine(double x1, double y1, double x2, double y2, int colour = kCurrent,
                  LineForm form = LineForm::Line, unsigned style = kSolid);
    void DrawBox(double x1, double y1, double x2, double y2, int colour = kCurrent,
                 unsigned style = kSolid) {
        DrawLine(x1, y1, x2, y2, colour, LineForm::Box, style);
    }
    void FillBox(double x1, double y1, double x2, double y2, int colour) {
        DrawLine(x1, y1, x2, y2, colour, LineForm::FilledBox);
    }
    void DrawBox(const Rect& r, int colour = kCurrent) { DrawBox(r.x1, r.y1, r.x2, r.y2, colour); }
    void FillBox(const Rect& r, int colour) { FillBox(r.x1, r.y1, r.x2, r.y2, colour); }
    void DrawCircle(double x, double y, double radius, int colour = kCurrent);
    // Inline: the pages set thousands of single points in every pass.
    void SetPixel(double fx, double fy, int colour = kCurrent) {
        Check();
        const int x = RoundCoordinate(fx), y = RoundCoordinate(fy);
        Plot(x, y, Resolve(colour));
        penX_ = x;
        penY_ = y;
        if (device_) device_->Pixel(x, y, Resolve(colour));
    }
    // A point of a curve: the raster sets the pixel nearest to (fx, fy) as SetPixel does; a
    // device hears the point's exact place (exactX, exactY). A curve is a number from
    // NewCurve, ended with EndCurve; its points may come between those of other curves.
    int NewCurve() { return ++curves_; }
    void CurvePoint(int curve, double fx, double fy, float exactX, float exactY, int colour) {
        Check();
        const int x = RoundCoordinate(fx), y = RoundCoordinate(fy);
        Plot(x, y, Resolve(colour));
        penX_ = x;
        penY_ = y;
        if (device_) device_->CurvePoint(curve, exactX, exactY, x, y, Resolve(colour));
    }
    // The same with the point's pixel column x already whole (a curve on a time diagram).
    void CurvePointInColumn(int curve, int x, double fy, float exactX, float exactY, int colour) {
        Check();
        const int y = RoundCoordinate(fy);
        Plot(x, y, Resolve(colour));
        penX_ = x;
        penY_ = y;
        if (device_) device_->CurvePoint(curve, exactX, exactY, x, y, Resolve(colour));
    }
    // How many statements from here on pass without the observer's call: the gate's countdown
    // (with no gate, none while someone observes, all when no one does).
    std::int64_t QuietStatements() const {
        if (gate_) return gate_->quiet;
        return observer_ ? 0 : std::numeric_limits<std::int64_t>::max();
    }
    // A run of curve points, each one statement as CurvePointInColumn is, with the pixel
    // column px and the row y (rounded here; py and the colour as resolved are filled in).
    // For statements that pass quietly only (no more than QuietStatements()): the gate counts
    // them all at once, and the observer is not called among them.
    void CurveRun(std::span<CurveRunPoint> points);
    // The same with no device attached, the points given by points(plot) calling
    // plot(px, y, colour) for each in turn (inline: no buffer between the curve and the
    // pixels).
    template <class Points>
    void QuietCurvePoints(Points points) {
        std::int64_t n = 0;
        int first = written_.first, last = written_.last, px = penX_, py = penY_;
        std::uint8_t* const pixels = pixels_.data();
        points([&](int x, float fy, int colour) {
            const int y = RoundRow(fy);
            const int a = Resolve(colour);
            if (static_cast<unsigned>(x) < kWidth && static_cast<unsigned>(y) < kHeight) {
                pixels[y * kWidth + x] = static_cast<std::uint8_t>(a);
                first = std::min(first, y);
                last = std::max(last, y);
            }
            px = x;
            py = y;
            ++n;
        });
        if (gate_) {
            gate_->passed += static_cast<std::uint64_t>(n);
            gate_->quiet -= n;
        }
        written_ = {first, last};
        penX_ = px;
        penY_ = py;
    }
    void EndCurve(int curve) {
        if (device_) device_->EndCurve(curve);
    }
    void FloodFill(double x, double y, int paint, int border);
    void DrawPath(std::string_view commands);  // the drawing language
    // The colour command composed at run time: "C=" with the value of a colour variable.
    void DrawPathColour(int colourValue);
    void LocateText(int row, int column);
    void PrintText(std::string_view cp437);

    // --- raw access (no check point): glyph drawing, shots, presenting, tests ---
    void Plot(int x, int y, int attribute) {
        if (static_cast<unsigned>(x) < kWidth && static_cast<unsigned>(y) < kHeight) {
            pixels_[y * kWidth + x] = static_cast<std::uint8_t>(attribute & 15);
            Wrote(y, y);
        }
    }
    // Sets the ink pixels of `count` rows from (x, y) down: in row r the pixels from column x
    // on whose bits in ink[r] are 1, the most significant bit for column x (a glyph); the
    // others are left as they are. Clipped to the canvas.
    void PlotInk(int x, int y, const std::uint32_t* ink, int count, int attribute) {
        const auto a = static_cast<std::uint8_t>(attribute & 15);
        if (x >= 0 && x <= kWidth - 32 && y >= 0 && y <= kHeight - count) {
            // Eight pixels at a time: each ink byte chooses which of them take the colour.
            const std::uint64_t colour = 0x0101010101010101ull * a;
            std::uint8_t* row = &pixels_[y * kWidth + x];
            if (count > 0) Wrote(y, y + count - 1);
            for (int r = 0; r < count; ++r, row += kWidth) {
                std::uint8_t* eightAt = row;
                for (std::uint32_t bits = ink[r]; bits != 0; bits <<= 8, eightAt += 8) {
                    const std::uint64_t lanes = kInkLanes[bits >> 24];
                    std::uint64_t eight;
                    std::memcpy(&eight, eightAt, 8);
                    eight = (eight & ~lanes) | (colour & lanes);
                    std::memcpy(eightAt, &eight, 8);
                }
            }
            return;
        }
        // At an edge of the canvas: pixel by pixel, clipped.
        for (int r = 0; r < count; ++r)
            for (std::uint32_t bits = ink[r], k = 0; bits != 0; ++k, bits <<= 1)
                if (bits & 0x80000000u) Plot(x + static_cast<int>(k), y + r, a);
    }
    int At(int x, int y) const { return pixels_[y * kWidth + x]; }
    const std::uint8_t* Pixels() const { return pixels_.data(); }
    // The rows written to since the last call (all at first; first > last when none), so
    // that a picture offered for the screen is compared with the one shown only there.
    struct Rows {
        int first = kHeight, last = -1;
    };
    Rows TakeWrittenRows() {
        const Rows r = written_;
        written_ = Rows{};
        return r;
    }
    int Background() const { return background_; }  // 6-bit value of attribute 0
    std::array<Rgb, 16> Palette() const;            // displayed colours now
    static Rgb BackgroundRgb(int sixBit);

    int CurrentColour() const { return current_; }
    int PenX() const { return penX_; }
    int PenY() const { return penY_; }
    int PathColour() const { return pathColour_; }
    int PathAngle() const { return pathAngle_; }
    int TextRow() const { return textRow_; }
    int TextColumn() const { return textCol_; }

private:
    // For each ink byte (most significant bit leftmost) the 8 pixel bytes it covers, in memory
    // order: 0xFF where the bit is 1.
    static_assert(std::endian::native == std::endian::little);
    static constexpr std::array<std::uint64_t, 256> kInkLanes = [] {
        std::array<std::uint64_t, 256> t{};
        for (unsigned byte = 0; byte < 256; ++byte)
            for (int i = 0; i < 8; ++i)
                if (byte & (0x80u >> i)) t[byte] |= std::uint64_t{0xFF} << (8 * i);
        return t;
    }();

    void Check() { PassCheckPoint(gate_, observer_); }
    // RoundCoordinate of a single-precision row, in single precision where it can be: for a
    // row from 0 to the limit, adding and taking away 2^23 leaves the nearest integer, halves
    // to even, as the double sum of RoundCoordinate does (the float sum has no places after
    // the point there); other rows go through RoundCoordinate.
    static int RoundRow(float v) {
        constexpr float kLimit = 20000.0f, kShift = 8388608.0f;  // 2^23
        if (v >= 0.0f && v <= kLimit) return static_cast<int>((v + kShift) - kShift);
        return RoundCoordinate(v);
    }
    void Wrote(int y1, int y2) {
        if (y1 < written_.first) written_.first = y1;
        if (y2 > written_.last) written_.last = y2;
    }
    bool Recording() const { return sr::Recording(gate_, observer_); }
    static bool Inside(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
    void RawLine(int x1, int y1, int x2, int y2, int attr, unsigned style);
    // A line of a statement: on the raster, and told to the device.
    void StatementLine(int x1, int y1, int x2, int y2, int attr, unsigned style) {
        RawLine(x1, y1, x2, y2, attr, style);
        if (device_) device_->Line(x1, y1, x2, y2, attr & 15, style & 0xFFFF);
    }
    void RawFill(int x1, int y1, int x2, int y2, int attr);
    int Resolve(int colour) const { return colour == kCurrent ? current_ : (colour & 15); }
    void PathMove(int dx, int dy, bool draw, bool back);

    std::array<std::uint8_t, kWidth * kHeight> pixels_{};
    Rows written_{0, kHeight - 1};
    int background_ = 0;
    int current_ = 15;
    int penX_ = 320, penY_ = 240;
    int pathColour_ = 15;
    int pathAngle_ = 0;
    int textRow_ = 1, textCol_ = 1;
    CanvasObserver* observer_ = nullptr;
    CheckGate* gate_ = nullptr;
    const CellFont* cellFont_ = nullptr;
    DrawingDevice* device_ = nullptr;
    int curves_ = 0;
};

}  // namespace sr
