#include "platform/scale_rule.h"

#include <algorithm>

namespace sr {

ScalePlan PlanScale(int roomW, int roomH) {
    constexpr int kW = 640, kH = 480;
    roomW = std::max(roomW, 1);
    roomH = std::max(roomH, 1);
    ScalePlan p;
    const int k = std::min(roomW / kW, roomH / kH);
    // Which side the room limits: the width when W / 640 <= H / 480.
    const bool widthLimits = roomW * kH <= roomH * kW;
    // k >= 0.75 fit, that is 4k >= 3 fit, on the limiting side.
    const bool wholeFills =
        k >= 1 && (widthLimits ? 4 * k * kW >= 3 * roomW : 4 * k * kH >= 3 * roomH);
    if (wholeFills) {
        p.whole = k;
        p.w = k * kW;
        p.h = k * kH;
    } else {
        p.whole = k + 1;
        p.smooth = true;
        // The limiting side fills the room; the other keeps the aspect (rounded, halves up).
        if (widthLimits) {
            p.w = roomW;
            p.h = (roomW * 3 + 2) / 4;
        } else {
            p.h = roomH;
            p.w = (roomH * 4 + 1) / 3;
        }
        p.w = std::min(p.w, roomW);
        p.h = std::min(p.h, roomH);
    }
    p.x = (roomW - p.w) / 2;
    p.y = (roomH - p.h) / 2;
    return p;
}

}  // namespace sr
