// The bridge drawing of both B6 pages (star windings, valve columns, rails, load) and the
// current paths lit in it: ten segments, each drawn lit or dim as a whole.
#include "base/cp437.h"
#include "chapters/b6/b6_chapter.h"

namespace sr {

namespace {

using C = Colours;

// Origin of the circuit: the star point.
constexpr float kX0 = 466, kY0 = 100;

// Wiring relative to the origin: valve columns, load leads, load, rails, L2 and L3 wires.
constexpr PlacedLine kBridgeLines[] = {
    {70, -50, 70, 50, &C::colAxis},   {100, -50, 100, 50, &C::colAxis},
    {130, -50, 130, 50, &C::colAxis}, {160, -50, 160, -15, &C::colAxis},
    {160, 15, 160, 50, &C::colAxis},  {70, -50, 160, -50, &C::colAxis},
    {70, 50, 160, 50, &C::colAxis},   {70, 0, 100, 0, &C::colAxis},
    {70, 20, 130, 20, &C::colAxis},
};
// Junctions of the wiring, relative to the origin.
constexpr float kJunctions[][2] = {{130, -50}, {130, 20}, {130, 50}, {100, -50},
                                   {100, 0},   {100, 50}, {70, -20}};

// Valve symbols: upper ones with the cathode bar at row 60, lower ones at row 129.
constexpr float kUpperAnchorRow = 60, kLowerAnchorRow = 129;
// Valve labels right of their column: upper ones at row 63, lower ones at row 132.
constexpr float kUpperLabelRow = 63, kLowerLabelRow = 132, kLabelOffset = 7;

constexpr PlacedText kCircuitLabels[] = {
    {72, 517, &C::colPrompt, 32, "L1"_cp, 1},  {92, 517, &C::colPower, 32, "L2"_cp, 1},
    {112, 517, &C::colPulse, 32, "L3"_cp, 1},  {124, 468, &C::colVoltage, 32, "N"_cp, 1},
    {97, 608, &C::colAxis, 32, "RL"_cp, 1},    {53, 617, &C::colCurrent, 32, "+"_cp, 1},
    {144, 617, &C::colVoltage, 32, "-"_cp, 1},
};

// The order in which DimAllPaths dims the nine segments after the load.
constexpr B6Segment kDimOrder[] = {
    B6Segment::L1Line, B6Segment::L2Line, B6Segment::L3Line, B6Segment::V1Path, B6Segment::V2Path,
    B6Segment::V3Path, B6Segment::V4Path, B6Segment::V5Path, B6Segment::V6Path,
};

}  // namespace

void B6Chapter::DrawB6Bridge() {
    p_.canvas.DrawPathColour(g_.colAxis);
    tp_.DrawStarWindings({kX0, kY0});
    // The valve columns and the load leads, the load RL, then the rails and phase wires.
    const std::span lines(kBridgeLines);
    auto draw = [&](std::span<const PlacedLine> part) {
        for (const PlacedLine& l : part)
            p_.canvas.DrawLine(kX0 + l.x1, kY0 + l.y1, kX0 + l.x2, kY0 + l.y2, g_.*l.colour);
    };
    draw(lines.first(5));
    p_.canvas.DrawBox(kX0 + 155, kY0 - 15, kX0 + 165, kY0 + 15, g_.colAxis);
    draw(lines.subspan(5));
    for (const auto& j : kJunctions) symbols_.DrawJunctionDot({kX0 + j[0], kY0 + j[1]});
}

void B6Chapter::DrawB6Valves(bool thyristors) {
    for (const B6Valve& v : kB6Valves) {
        const Point anchor{v.column, v.upper ? kUpperAnchorRow : kLowerAnchorRow};
        symbols_.DrawDiodeUp(anchor);
        if (thyristors) symbols_.DrawGateLead(anchor);
    }
}

void B6Chapter::DrawB6CircuitLabels(int valveLabelSpacing) {
    text_.DrawTexts(kCircuitLabels);
    for (const B6Valve& v : kB6Valves)
        p_.GTEXT(v.upper ? kUpperLabelRow : kLowerLabelRow, v.column + kLabelOffset,
                 g_.*v.labelColour, 32, valveLabelSpacing, kB6ValveNames[v.number]);
}

void B6Chapter::DrawB6Circuit(bool thyristors) {
    p_.canvas.SetColours(g_.colAxis);
    p_.canvas.DrawPathColour(g_.colAxis);
    DrawB6Bridge();
    DrawB6Valves(thyristors);
    DrawB6CircuitLabels(thyristors ? 0 : 1);
}

void B6Chapter::DrawB6UCircuit() {
    DrawB6Circuit(false);
}

// ---------------------------------------------------------------------------- current paths

void B6Chapter::DrawSegment(B6Segment segment, int colour) {
    Canvas& c = p_.canvas;
    const B6PathSegment& s = PathSegment(segment);
    c.SetPixel(s.x, s.y, colour);  // also puts the pen on the start point
    c.DrawPathColour(colour);
    c.DrawPath(s.path);
    if (s.winding) c.FillBox(s.wx1, s.wy1, s.wx2, s.wy2, colour);
}

void B6Chapter::LightPath(B6Segment segment) {
    DrawSegment(segment, g_.colHighlight);
}

void B6Chapter::DimPath(B6Segment segment) {
    DrawSegment(segment, g_.colAxis);
}

void B6Chapter::DimLoad() {
    Canvas& c = p_.canvas;
    c.DrawLine(626, 50, 626, 85, g_.colAxis);
    c.DrawLine(626, 115, 626, 150, g_.colAxis);
    c.DrawBox(621, 85, 631, 115, g_.colAxis);
}

void B6Chapter::DimAllPaths() {
    DimLoad();
    for (B6Segment s : kDimOrder) DimPath(s);
}

void B6Chapter::ShowConduction(int step, bool hintCheck) {
    if (hintCheck && !b6HintShown) {
        ShowB6Hint();
        b6HintShown = true;
    }
    ShowPathOps<B6Segment>(kB6Steps[static_cast<std::size_t>(step)].sequence,
                           [this](B6Segment s, bool light) { light ? LightPath(s) : DimPath(s); });
}

void B6Chapter::ShowConductionAt(B6Page page, float p, float s, bool firstRowFromZero) {
    if (const auto pair = B6PairAtPosition(p, s, firstRowFromZero))
        ShowConduction(pair->step, page == B6Page::Uncontrolled && pair->firstForm);
}

void B6Chapter::ShowB6Hint() {
    p_.GTEXT(450, 20, g_.colText, 32, 1, p_.Tr(TextKey::b6_hint));
}

void B6Chapter::ClearB6Hint() {
    p_.canvas.FillBox(20, 450, 440, 460, g_.colBackground);
}

}  // namespace sr
