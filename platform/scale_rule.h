// How the 640 x 480 picture fills a room of W x H device pixels, in the window, in full
// screen and in the browser alike. fit = min(W / 640, H / 480), k = floor(fit):
//   - k >= 1 and k >= 0.75 fit: the picture at k, every program pixel a k x k square;
//   - otherwise: enlarged with whole pixels (nearest neighbour) to k + 1 (1 when fit < 1),
//     then reduced smoothly (linear) to fit the room, aspect kept.
// Centred either way; the bars around it take the background colour. Integer arithmetic
// only, so that the page's script gives the same numbers.
#pragma once

namespace sr {

struct ScalePlan {
    int whole = 1;        // the whole factor of the nearest-neighbour step
    bool smooth = false;  // then reduced smoothly from whole x 640 by whole x 480 to w x h
    int x = 0, y = 0;     // top left of the picture in the room
    int w = 640, h = 480;
};

ScalePlan PlanScale(int roomW, int roomH);

}  // namespace sr
