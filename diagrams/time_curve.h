// A curve on a time diagram, drawn point by point from the diagram's units: each point is
// an angle t in degrees and its value as a row of the diagram (or as pixels above its zero
// line). The diagram turns them into device coordinates: the raster sets the point's pixel
// (its column INT(2t/3 + first column)), and a device beside the raster hears the curve's
// exact place (2t/3 + first column), so that a vector picture joins the points smoothly.
//
// Each point is a drawing statement of its own (a check point), as a single point is.
#pragma once

#include "diagrams/time_diagram.h"
#include "graphics/canvas/canvas.h"

namespace sr {

// One point of curve number `curve` (from Canvas::NewCurve) at angle t on `row` of the
// diagram. A page that draws a curve a point at a time over many passes (a simulation's
// trace) keeps the number between them, so that its points make one curve.
[[gnu::always_inline]] inline void TimeCurvePoint(Canvas& canvas, const TimeDiagram& d, int curve,
                                                  float t, float row, int colour) {
    canvas.CurvePointInColumn(curve, d.PixelColumn(t), row, d.ExactColumn(t), row, colour);
}

class TimeCurve {
public:
    TimeCurve(Canvas& canvas, const TimeDiagram& d, int colour)
        : canvas_(canvas), d_(d), colour_(colour), id_(canvas.NewCurve()) {}
    ~TimeCurve() { canvas_.EndCurve(id_); }
    TimeCurve(const TimeCurve&) = delete;
    TimeCurve& operator=(const TimeCurve&) = delete;

    // The point at angle t on `row` of the diagram (inline in the plotting loops that set
    // thousands of points in every pass).
    [[gnu::always_inline]] void At(float t, float row) {
        TimeCurvePoint(canvas_, d_, id_, t, row, colour_);
    }
    // The point at angle t, `pixels` above the zero line.
    void Value(float t, float pixels) { At(t, d_.Row(pixels)); }

private:
    Canvas& canvas_;
    const TimeDiagram& d_;
    int colour_;
    int id_;
};

}  // namespace sr
