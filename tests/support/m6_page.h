// Test support: a six-pulse midpoint circuit M6 on a page of its own (not in the menu), drawn
// from its circuit table with the toolkit's calls alone: the axes of a three-phase lower
// diagram, the six phase voltages from a colour table of six, the output for α with its
// flanks at each firing, and the conduction bars of V1 to V6.
#pragma once

#include <array>

#include "diagrams/circuits.h"
#include "diagrams/three_phase_axes.h"
#include "diagrams/time_diagram.h"
#include "diagrams/valves.h"
#include "shell/program.h"

namespace sr::test {

// Six phases 60° apart; valve k conducts while phase k is the highest, from 60°·k on.
inline constexpr OutputStep kM6OutputSteps[] = {
    {0, {6}, {6, 0}},   {60, {1}, {1, 0}},  {120, {2}, {2, 0}},
    {180, {3}, {3, 0}}, {240, {4}, {4, 0}}, {300, {5}, {5, 0}},
};
inline constexpr Circuit kM6Circuit{{6, kThreePhasePeakPixels}, kM6OutputSteps, {60, 1}};

inline constexpr TimeDiagram kM6Diagram{300, 20, 645, {}, 0, &kM3CLowerAxes};
inline constexpr ColourVar kM6PhaseColours[] = {
    &Colours::colPrompt, &Colours::colPower,  &Colours::colPulse,
    &Colours::colValve3, &Colours::colValve4, &Colours::colValve1,
};
// The bars of V1 to V6 on rows 7 high, 8 apart, from row 377, up to 645°.
inline constexpr float kM6FirstBarRow = 377, kM6BarHeight = 7, kM6Window = 645;
inline constexpr ColourVar kM6ValveColours[] = {
    &Colours::colValve1,  &Colours::colPower,  &Colours::colPulse,
    &Colours::colCurrent, &Colours::colValve4, &Colours::colCompare,
};

// The page for one firing angle, on a cleared canvas.
void DrawM6Page(Program& p, float alpha);

}  // namespace sr::test
