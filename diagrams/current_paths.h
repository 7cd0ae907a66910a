// Current paths in a circuit drawing as ordered light/dim steps. The drawing is cut into
// segments, each drawn lit or dim as a whole; each step of the circuit has the sequence of
// segment drawings that switches the picture over from the step before it. The order is part
// of the picture: segments share wires, and the last drawing of a pixel is the one seen.
#pragma once

#include <span>

namespace sr {

// One drawing of a switch-over: a segment lit or dimmed.
template <class Segment>
struct PathOp {
    bool light;
    Segment segment;
};

template <class Segment>
constexpr PathOp<Segment> Light(Segment s) {
    return {true, s};
}
template <class Segment>
constexpr PathOp<Segment> Dim(Segment s) {
    return {false, s};
}

// The drawings of a sequence in order: draw(segment, light) for each.
template <class Segment, class Draw>
void ShowPathOps(std::span<const PathOp<Segment>> ops, Draw draw) {
    for (const PathOp<Segment>& op : ops) draw(op.segment, op.light);
}

}  // namespace sr
