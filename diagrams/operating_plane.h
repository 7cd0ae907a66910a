// The operating point of a converter in the Ud–Id plane, a few tens of pixels wide: Ud up,
// Id to the right. A single converter carries Id > 0 only, so its point lies in quadrant I
// (rectifier) or IV (inverter); quadrants II and III, where Id reverses, need a second,
// antiparallel converter and are marked so.
#pragma once

#include "diagrams/page_text.h"
#include "graphics/canvas/geometry.h"
#include "shell/program.h"

namespace sr {

struct PlaneGeometry {
    Point centre;  // where the axes cross
    float halfWidth, halfHeight;
};

class OperatingPlane {
public:
    explicit OperatingPlane(Program& p) : p_(p), g_(p.g) {}

    // The plane with its point at ud (the mean output as a multiple of Udi, −1 to 1) and id
    // (the current as a multiple of the highest one, 0 to 1).
    void Draw(const PlaneGeometry& plane, float ud, float id);
    // The point's pixel: its column and row.
    static Point PointAt(const PlaneGeometry& plane, float ud, float id);

private:
    Program& p_;
    GlobalState& g_;
};

}  // namespace sr
