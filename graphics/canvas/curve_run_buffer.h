// Points of curves gathered into runs, for loops that set them one at a time: a point is
// taken into the run while the gate would let it pass quietly; before a point at which the
// gate would call the observer, the run is set and that point goes as a statement of its own.
// So the observer is called at the same points as for CurvePoint calls one by one, and the
// picture is the same. The run is set at the latest when the buffer goes; a loop that draws
// anything else among its points sets it first (Flush).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/canvas/canvas.h"

namespace sr {

class CurveRunBuffer {
public:
    explicit CurveRunBuffer(Canvas& canvas) : canvas_(canvas) {}
    ~CurveRunBuffer() { Flush(); }
    CurveRunBuffer(const CurveRunBuffer&) = delete;
    CurveRunBuffer& operator=(const CurveRunBuffer&) = delete;

    // The point (x, y) of a curve, rounded both ways as CurvePoint rounds it, its exact place
    // the same.
    void Point(int curve, float x, float y, int colour) {
        if (count_ < run_.size() && canvas_.QuietStatements() > static_cast<std::int64_t>(count_)) {
            run_[count_++] = {x, y, RoundCoordinate(x), 0, curve, colour};
            return;
        }
        Flush();
        canvas_.CurvePoint(curve, x, y, x, y, colour);
    }
    void Flush() {
        canvas_.CurveRun(std::span(run_.data(), count_));
        count_ = 0;
    }

private:
    Canvas& canvas_;
    std::array<CurveRunPoint, 64> run_;
    std::size_t count_ = 0;
};

}  // namespace sr
