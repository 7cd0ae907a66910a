// The controlled six-pulse bridge as numbers, for a firing angle α in degrees: when each
// thyristor conducts, where its double pulses stand, the mean value of the output and the
// current-flow angle. The B6C drawings and the simulation read these; so do the tests.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "diagrams/diagrams.h"

namespace sr {

// Column of an angle θ (degrees) in the bar and pulse strips: 20 + 2θ/3, not truncated (the
// canvas rounds).
constexpr float B6CColumn(float theta) { return 20.0f + 2.0f * theta / 3.0f; }

// The window of the strips and of the output curve, in degrees (columns 20 to 456).
inline constexpr float kB6CWindowStart = 0;
inline constexpr float kB6CWindowEnd = 654;

// One row of the bar strip and the pulse strip, in the order V1, V3, V5, V2, V4, V6.
struct B6CValveRow {
    int valve;                // 1..6
    float barTop;             // first row of its 7-pixel bar
    float pulseBase;          // base row of its pulses
    float labelRow, pulseLabelRow;
    std::string_view label, pulseLabel;   // code page 437
    ColourVar barColour, pulseColour;
};
extern const std::array<B6CValveRow, 6> kB6CValveRows;

// A stretch of angles [from, to], degrees.
struct AngleSpan {
    float from, to;
};

// The conduction pieces of one valve instance with natural start phi, clipped to the window:
// piece A from phi + α to phi + 120°, piece B from phi + 60° + α to the smaller of
// phi + 120° + α and phi + 180° (the current stops where the line-to-line voltage falls to
// zero). Up to 60° the two make one bar of 120°; above, two bars of 120° - α each. Only the
// pieces whose clipped start lies before their clipped end are returned (0, 1 or 2).
int B6CConductionPieces(float phi, float alpha, std::array<AngleSpan, 2>& pieces);

// The instances of a valve that can reach into the window: its natural start one period
// earlier, in this period and one period later.
inline constexpr std::array<float, 3> kB6CPeriodShifts = {-360, 0, 360};

// The main pulse at phi + α and the follow pulse 60° later, when the partner of the next
// pair is fired.
constexpr std::array<float, 2> B6CPulseAngles(float phi, float alpha) {
    return {phi + alpha, phi + 60.0f + alpha};
}

// Udi of the page, in pixels: 46 pixels are Ustr = 230 V, Udi = 2.35·Ustr.
inline constexpr float kB6CUdiPx = 46.0f * 2.35f;

// The mean output voltage Udiα in pixels (5 V per pixel). Up to 60° the current flows without
// gaps and Udiα = Udi·cos α. Above, each line-to-line voltage conducts from its firing at
// 60° + α (counted from its own zero) to its zero at 180°, so the mean over one sixth of the
// period is Udi·(1 + cos(α + 60°)); both give Udi/2 at 60° and 0 at 120°.
float B6CUdiAlphaPx(float alpha, float pi);

// Half the current-flow angle of one valve: 60° up to α = 60°, 120° - α above.
constexpr float B6CBetaHalf(float alpha) { return alpha <= 60.0f ? 60.0f : 120.0f - alpha; }

// "Stromflusswinkel pro Ventil ß = 2∙" h " = " 2h, the angles as "##°" and "###°".
std::string B6CBetaText(float alpha);

// Above 60° no current flows from the zero of a line-to-line voltage (positions 20, 60, ...,
// 420) until the next firing s - 40 positions later; s is the firing angle in positions.
bool B6CInCurrentGap(float position, float s);

// The current-flow table: the label of interval i (0..11) stands at column CINT(o + d_i),
// o = 2α/3 + 24; the last three only while o + d_i <= 446.
inline constexpr std::array<float, 12> kB6CTableOffsets = {0,   30,  70,  110, 150, 190,
                                                           230, 270, 310, 350, 390, 420};
inline constexpr float kB6CTableLastColumn = 446;
inline constexpr int kB6CTableAlwaysShown = 9;
// Whether label i is shown at α, and its column.
bool B6CTableLabelShown(int i, float alpha);
float B6CTableColumn(int i, float alpha);

}  // namespace sr
