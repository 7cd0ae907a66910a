// The current paths of the M3U simulation as ordered light/dim steps: the circuit drawing is
// cut into each valve's labels (valve and phase), its winding, and its current path with the
// diode. At each step of the circuit the valve before it goes back to the axis colour
// (labels, winding, path), then the conducting one is drawn in its own colour (path,
// winding, labels).
#pragma once

#include <array>
#include <cstdint>

#include "diagrams/current_paths.h"

namespace sr {

enum class M3Segment : std::uint8_t {
    V1Labels,
    V1Winding,
    V1Path,
    V2Labels,
    V2Winding,
    V2Path,
    V3Labels,
    V3Winding,
    V3Path,
};
inline constexpr int kM3SegmentCount = 9;

// The valve (1..3) a segment belongs to, and which of its parts it is.
enum class M3Part : std::uint8_t { Labels, Winding, Path };
constexpr int SegmentValve(M3Segment s) {
    return static_cast<int>(s) / 3 + 1;
}
constexpr M3Part SegmentPart(M3Segment s) {
    return static_cast<M3Part>(static_cast<int>(s) % 3);
}

namespace m3 {
using S = M3Segment;
}  // namespace m3

// In the order of the circuit's steps (diagrams/circuits.h): V1 from 30°, V2 from 150°, V3
// from 270°.
inline constexpr std::array<std::array<PathOp<M3Segment>, 6>, 3> kM3Sequences = {{
    {Dim(m3::S::V3Labels), Dim(m3::S::V3Winding), Dim(m3::S::V3Path), Light(m3::S::V1Path),
     Light(m3::S::V1Winding), Light(m3::S::V1Labels)},
    {Dim(m3::S::V1Labels), Dim(m3::S::V1Winding), Dim(m3::S::V1Path), Light(m3::S::V2Path),
     Light(m3::S::V2Winding), Light(m3::S::V2Labels)},
    {Dim(m3::S::V2Labels), Dim(m3::S::V2Winding), Dim(m3::S::V2Path), Light(m3::S::V3Path),
     Light(m3::S::V3Winding), Light(m3::S::V3Labels)},
}};

// The end of the run (in V3's interval): V3 back in the axis colour, its labels written again
// over its path.
inline constexpr PathOp<M3Segment> kM3RunEnd[] = {
    Dim(m3::S::V3Labels),
    Dim(m3::S::V3Path),
    Dim(m3::S::V3Winding),
    Dim(m3::S::V3Labels),
};

}  // namespace sr
