/*
 * Draws two crossed axes with their quadrant labels, then marks the one point that PointAt turns
 * from relative values into a pixel.
 */
#include "diagrams/operating_plane.h"

#include <algorithm>
#include <cmath>

#include "base/cp437.h"

namespace sr {

Point OperatingPlane::PointAt(const PlaneGeometry& q, float ud, float id) {
    // Values out of range stop at the edge. The 2 pixels held back keep the marker, which reaches
    // 1 pixel each way, within the axis ends. Rows grow downward, so u is subtracted: half-height
    // 20 and ud −0.5 give 9 rows below the centre.
    const float u = std::clamp(ud, -1.0f, 1.0f), i = std::clamp(id, 0.0f, 1.0f);
    return {std::round(q.centre.x + i * (q.halfWidth - 2)),
            std::round(q.centre.y - u * (q.halfHeight - 2))};
}

void OperatingPlane::Draw(const PlaneGeometry& q, float ud, float id) {
    Canvas& c = p_.canvas;
    const float x = q.centre.x, y = q.centre.y, w = q.halfWidth, h = q.halfHeight;
    c.DrawLine(x - w, y, x + w, y, g_.colAxis);
    c.DrawLine(x, y - h, x, y + h, g_.colAxis);
    p_.GTEXT(y - h, x + 3, g_.colAxis, 32, 0, "Ud"_cp);
    p_.GTEXT(y - 8, x + w - 10, g_.colAxis, 32, 0, "Id"_cp);
    p_.GTEXT(y - h, x + w - 4, g_.colAxis, 32, 0, "I"_cp);
    p_.GTEXT(y + h - 7, x + w - 10, g_.colAxis, 32, 0, "IV"_cp);
    // Quadrants II and III: only with a second converter, antiparallel.
    p_.GTEXT(y - h / 2 - 4, x - w, g_.colText, 32, 0, "2.SR"_cp);
    p_.GTEXT(y + h / 2 - 4, x - w, g_.colText, 32, 0, "2.SR"_cp);
    const Point at = PointAt(q, ud, id);
    c.FillBox(at.x - 1, at.y - 1, at.x + 1, at.y + 1, g_.colPrompt);
}

}  // namespace sr
