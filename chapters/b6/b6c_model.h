// The controlled six-pulse bridge as numbers, for a firing angle α in degrees: when each
// thyristor conducts, where its double pulses stand, the mean value of the output and the
// current-flow angle. The B6C drawings and the simulation read these; so do the tests.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "diagrams/circuits.h"
#include "diagrams/time_plot.h"
#include "diagrams/valves.h"

namespace sr {

// The window of the strips and of the output curve, in degrees (columns 20 to 456).
inline constexpr float kB6CWindowStart = 0;
inline constexpr float kB6CWindowEnd = 654;

// A thyristor conducts in the two steps of the bridge that hold it (diagrams/circuits.h),
// in the periods that reach into the window: piece A from its own firing until the valve
// after it takes over, or until the line-to-line voltage of its first step reaches zero;
// piece B from the firing of the next pair with it (its follow pulse) until it is taken
// over, or until that step's voltage reaches zero. Up to 60° the two make one bar of 120°;
// above, two bars of 120° − α each. Each piece begins with a pulse: piece A with the main
// pulse, piece B with the follow pulse.
// The lower diagram with inductive load: zero row and scale (of 0.2 pixel per volt).
inline constexpr float kB6CInductiveZero = 296, kB6CInductiveScale = 0.5f;

// The thyristors in the order of the bar rows (V1, V3, V5, V2, V4, V6), each with its bar
// colour and the first row of its 7-pixel bar.
extern const ValveTable kB6CThyristors;
inline constexpr float kB6CBarHeight = 7;

// The pulse rows in the same order: base row of the 6-pixel strokes, the row label and the
// colour of the pulses (the label takes the bar colour).
struct B6CPulseRow {
    float baseRow, labelRow;
    std::string_view label;  // code page 437
    ColourVar colour;
};
extern const std::array<B6CPulseRow, 6> kB6CPulseRows;

// Udi of the page, in pixels: 46 pixels are Ustr = 230 V, Udi = (3·√6/π)·Ustr = 2.339·Ustr.
inline constexpr float kB6CUdiPx = 46.0f * 2.339f;

// The mean output voltage Udiα in pixels (5 V per pixel). Up to 60° the current flows without
// gaps and Udiα = Udi·cos α. Above, each line-to-line voltage conducts from its firing at
// 60° + α (counted from its own zero) to its zero at 180°, so the mean over one sixth of the
// period is Udi·(1 + cos(α + 60°)); both give Udi/2 at 60° and 0 at 120°.
float B6CUdiAlphaPx(float alpha, float pi, Load load = Load::Resistive);

// Half the current-flow angle of one valve: 60° up to α = 60°, 120° - α above.
// (With a current-carrying load 60° at every α; 0 while the machine's valves all block.)
float B6CBetaHalf(float alpha, Load load = Load::Resistive, float pi = 3.1415927f);

// The caption ("Stromflusswinkel pro Ventil ß = 2∙") h " = " 2h, the angles as "##°" and
// "###°".
std::string B6CBetaText(std::string_view caption, float alpha, Load load = Load::Resistive,
                        float pi = 3.1415927f);

// Above 60° no current flows from the zero of a line-to-line voltage (positions 20, 60, ...,
// 420) until the next firing: whether the position (1.5° each) lies in such a gap at α.
bool B6CInCurrentGap(float position, float alpha);

// The current-flow table: the label of interval i (0..11) stands at column CINT(o + d_i),
// o = 2α/3 + 24; the last three only while o + d_i <= 446.
inline constexpr std::array<float, 12> kB6CTableOffsets = {0,   30,  70,  110, 150, 190,
                                                           230, 270, 310, 350, 390, 420};
inline constexpr float kB6CTableLastColumn = 446;
inline constexpr int kB6CTableAlwaysShown = 9;
// Whether label i is shown at α, and its column.
bool B6CTableLabelShown(int i, float alpha);
float B6CTableColumn(int i, float alpha);
// With the choke the pairs fired before label 0's conduct from the window's start: above 30°
// the one before it (lead entry 1, the step before label 0's) up to the firing at α − 30°
// (column 2α/3), above 90° also the one before that (lead entry 2) up to α − 90°. Each entry
// stands where label 0 stands before its own firing, 16 columns before the interval's end,
// at the earliest at the table's first column, 24; it is shown while it begins within its
// interval.
inline constexpr int kB6CLeadEntries = 2;
int B6CLeadStep(int entry);
bool B6CLeadLabelShown(int entry, float alpha, Load load);
float B6CLeadColumn(int entry, float alpha);

}  // namespace sr
