// A curve on a time diagram, drawn point by point from the diagram's units: each point is
// an angle t in degrees and its value as a row of the diagram (or as pixels above its zero
// line). The diagram turns them into device coordinates: the raster sets the point's pixel
// (its column INT(2t/3 + first column)), and a device beside the raster hears the curve's
// exact place (2t/3 + first column), so that a vector picture joins the points smoothly.
//
// Each point is a drawing statement of its own (a check point), as a single point is.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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

    // The same point as a point of a run (its row rounded by the canvas), in the columns of
    // the angle given (x its ExactColumn, px its PixelColumn).
    CurveRunPoint RunPoint(float x, int px, float row) const {
        return {x, row, px, 0, id_, colour_};
    }
    Canvas& OnCanvas() const { return canvas_; }
    int Colour() const { return colour_; }
    const TimeDiagram& Diagram() const { return d_; }

private:
    Canvas& canvas_;
    const TimeDiagram& d_;
    int colour_;
    int id_;
};

// The angles of a run of points, rising.
using RunAngles = std::span<const float>;
// The condition of a loop over the angles up to `to` (included).
inline auto UpTo(float to) {
    return [to](float t) { return t <= to; };
}

// The most curves plotted together at each angle, and the points of a run.
inline constexpr std::size_t kMostCurvesTogether = Canvas::kMostCurvesInRun;
inline constexpr std::size_t kRunPoints = 256;

// Puts up to `most` angles t, t + step, ... while on(angle) holds into ts, and t on the angle
// after them; returns how many. On its own, so that the angle counted on stays in a register
// (inlined into a large loop, GCC kept it in memory, a store and a load on every step).
template <class On>
[[gnu::noinline]] std::size_t CountAngles(float& t, float step, On on, std::size_t most,
                                          float* ts) {
    float u = t;
    std::size_t m = 0;
    for (; m < most && on(u); u += step) ts[m++] = u;
    t = u;
    return m;
}

// Plots curves of one canvas and one time axis (the same first column) together at the
// angles t = from, from + step, ... while on(t) holds (t counted up by adding the step):
// rows(ts, row) gives the curves' rows at the angles ts of a run, row[i·n + k] for ts[i] and
// curves[k] (n curves). The points are set in the order in which At would set them, curve by
// curve at each angle, and handed to the canvas in runs of statements that pass without the
// observer's call, so that rows() may read what a key handler changes once per run. Where the
// gate would call it (a handler served there may change what rows() reads), the angle is a
// run of its own, plotted through At point by point, so the handlers are served at the same
// points of the drawing as in a loop of At calls.
template <class On, class Rows>
void PlotAngleRuns(std::span<TimeCurve* const> curves, float from, float step, On on, Rows rows) {
    const std::size_t n = std::min(curves.size(), kMostCurvesTogether);
    if (n == 0) return;
    Canvas& canvas = curves[0]->OnCanvas();
    std::array<float, kRunPoints> ts;
    std::array<float, kRunPoints> row;
    std::array<CurveRunPoint, kRunPoints> run;
    const auto perRun = static_cast<std::int64_t>(kRunPoints / n);
    // The curves' columns, asked once per angle where they share one time axis (as they do).
    const TimeDiagram& d = curves[0]->Diagram();
    bool oneAxis = true;
    for (std::size_t k = 1; k < n; ++k)
        oneAxis = oneAxis && curves[k]->Diagram().firstColumn == d.firstColumn;
    std::array<int, kMostCurvesTogether> colours;
    for (std::size_t k = 0; k < n; ++k) colours[k] = curves[k]->Colour();
    for (float t = from; on(t);) {
        std::int64_t angles =
            std::min(canvas.QuietStatements() / static_cast<std::int64_t>(n), perRun);
        if (angles <= 0) {
            ts[0] = t;
            rows(std::span<const float>(ts.data(), 1), std::span<float>(row.data(), n));
            for (std::size_t k = 0; k < n; ++k) curves[k]->At(t, row[k]);
            t += step;
            continue;
        }
        const std::size_t m = CountAngles(t, step, on, static_cast<std::size_t>(angles), ts.data());
        rows(std::span<const float>(ts.data(), m), std::span<float>(row.data(), m * n));
        if (!canvas.Device() && oneAxis) {
            std::array<int, kRunPoints> columns;
            for (std::size_t i = 0; i < m; ++i) columns[i] = d.PixelColumn(ts[i]);
            canvas.QuietAngleRun(std::span<const int>(columns.data(), m),
                                 std::span<const float>(row.data(), m * n),
                                 std::span<const int>(colours.data(), n));
            continue;
        }
        if (!canvas.Device()) {
            canvas.QuietCurvePoints([&](auto plot) {
                std::size_t count = 0;
                for (std::size_t i = 0; i < m; ++i) {
                    const int px = d.PixelColumn(ts[i]);
                    for (std::size_t k = 0; k < n; ++k, ++count)
                        plot(oneAxis ? px : curves[k]->Diagram().PixelColumn(ts[i]), row[count],
                             curves[k]->Colour());
                }
            });
            continue;
        }
        std::size_t count = 0;
        for (std::size_t i = 0; i < m; ++i) {
            const float x = d.ExactColumn(ts[i]);
            const int px = d.PixelColumn(ts[i]);
            for (std::size_t k = 0; k < n; ++k, ++count) {
                const TimeDiagram& dk = curves[k]->Diagram();
                run[count] = oneAxis ? curves[k]->RunPoint(x, px, row[count])
                                     : curves[k]->RunPoint(dk.ExactColumn(ts[i]),
                                                           dk.PixelColumn(ts[i]), row[count]);
            }
        }
        canvas.CurveRun(std::span(run.data(), count));
    }
}

// The same with rows(t, row) asked angle by angle, row[k] for curves[k].
template <class On, class Rows>
void PlotAnglesWhile(std::span<TimeCurve* const> curves, float from, float step, On on, Rows rows) {
    const std::size_t n = std::min(curves.size(), kMostCurvesTogether);
    PlotAngleRuns(curves, from, step, on, [&](std::span<const float> ts, std::span<float> row) {
        for (std::size_t i = 0; i < ts.size(); ++i) rows(ts[i], row.subspan(i * n, n));
    });
}

// The same up to the angle `to` (included).
template <class Rows>
void PlotAngles(std::span<TimeCurve* const> curves, float from, float to, float step, Rows rows) {
    PlotAnglesWhile(
        curves, from, step, [to](float t) { return t <= to; }, rows);
}

// The same for a single curve: row(t) gives its row at t.
template <class On, class Row>
void PlotAnglesWhile(TimeCurve& curve, float from, float step, On on, Row row) {
    TimeCurve* const one[] = {&curve};
    PlotAnglesWhile(one, from, step, on, [&](float t, std::span<float> r) { r[0] = row(t); });
}
template <class Row>
void PlotAngles(TimeCurve& curve, float from, float to, float step, Row row) {
    PlotAnglesWhile(
        curve, from, step, [to](float t) { return t <= to; }, row);
}

}  // namespace sr
