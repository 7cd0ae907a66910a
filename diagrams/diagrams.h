// What the circuit chapters share: the chapter frame and dividers, the chapter-end step,
// the time diagrams of the M1 and B2 pages and the circuit symbols.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/program.h"
#include "shell/shell.h"

namespace sr {

// A colour variable of the program context, for tables: the colour is read when drawn, so
// a table follows the colour scheme in force.
using ColourVar = std::int16_t Colours::*;

// One fixed text of a page: GTEXT(y, x, colour, font, spacing 1, text).
struct PlacedText {
    float y, x;
    ColourVar colour;
    int font;
    std::string_view text;   // code page 437 (a _cp literal)
};

// One fixed line of a page.
struct PlacedLine {
    float x1, y1, x2, y2;
    ColourVar colour;
    unsigned style = 0xFFFF;
};

inline constexpr unsigned kDotted = 0xAAAA;   // line style: first pixel set, then every second
inline constexpr unsigned kDashed = 0x9999;   // line style: the peak-value reference line

class Diagrams {
public:
    explicit Diagrams(Program& p) : p_(p), g_(p.g), shell_(p) {}

    void DrawChapterFrame();
    void DrawPageDividers();
    // The chapter-end step, entered at step 1 (chapter drivers) or step 3 (repeating pages,
    // which discard their pending keys themselves). Returns when the page is over: the
    // caller returns too, and the menu loop draws the menu again.
    void ChapterEnd(int fromStep = 1);
    // The end of one pass of a repeating page: a pending key ends the page (discarded, then
    // the chapter end from step 3; true); otherwise the lower diagram is cleared for the next
    // pass (false).
    bool EndOfPass();

    void DrawUpperTimeDiagram();
    void DrawLowerTimeDiagram();

    // Circuit symbols, anchored at g.symbolX/g.symbolY (load circuit at g.circuitX/Y).
    void DrawDiodeRight();
    void DrawDiodeUp();
    void DrawGateLead();
    void DrawThyristorRight();
    void DrawLoadCircuit();

    // --- plotting conventions of the time diagrams ---

    // Column of the angle t (degrees): INT(2t/3 + 20).
    static float PlotColumn(float t) { return std::floor(2.0f * t / 3.0f + 20.0f); }
    // Column of a firing instant at `angle` = alpha + k*360 (or + k*180): 0.667*angle + 20,
    // not rounded.
    static float FireColumn(float angle) { return 0.667f * angle + 20.0f; }
    // sin of an angle in degrees, through the program's single-precision PI.
    float SinDeg(float t) const { return std::sin(t * 2.0f * g_.PI / 360.0f); }
    float CosDeg(float t) const { return std::cos(t * 2.0f * g_.PI / 360.0f); }

    // The point-plotting loop: t = 0 to `end` in steps of `step` with the shared loop
    // variable g.tDeg (single precision, end included when the steps land on it); g.symbolX
    // holds the column of the point when body(t) runs.
    template <class Body>
    void ForEachAngle(float end, float step, Body body) {
        for (g_.tDeg = 0.0f; g_.tDeg <= end; g_.tDeg += step) {
            g_.symbolX = PlotColumn(g_.tDeg);
            body(g_.tDeg);
        }
    }
    // A sine curve zero - amplitude*sin t, dotted or continuous by its step.
    void PlotSine(float zero, float amplitude, float end, float step, int colour);
    // The level line of a mean value: t = 0 to `end` in steps of 3 at `row`, in colVoltage.
    void DrawLevelLine(float row, float end);
    // The label of a mean value in the right column: at row CINT(labelRow), column 465,
    // code 27 followed by `label`, and `value` formatted "#.###" at `valueColumn`, font 32,
    // colVoltage. Returns the formatted value.
    std::string DrawMeanValueLabel(float labelRow, std::string_view label, float valueColumn,
                                   float value);
    // A formula box: filled in colFormulaBox, outlined in colPrompt.
    void DrawFormulaBox(float x1, float y1, float x2, float y2);
    // Captions and boxes of the upper diagram's Udi and Udeff formulas; the circuits differ
    // in the numerator of Udi and the denominator of Udeff.
    void DrawUpperFormulaBoxes(std::string_view udiNumerator, std::string_view udeffDenominator);
    // Captions and boxes below the pulse strip with the given formulas, and the root sign
    // over the Udeffα bracket, started with the given move ("BM308,439").
    void DrawLowerFormulaBoxes(std::span<const PlacedText> udiFormula,
                               std::span<const PlacedText> udeffFormula,
                               std::string_view rootSignStart);

    // Fixed texts and lines of a page, in table order.
    void DrawTexts(std::span<const PlacedText> texts);
    void DrawLines(std::span<const PlacedLine> lines);

    // The ← and → handlers of the controlled pages: alpha one degree down or up per press,
    // held at 0 and 180.
    void DecreaseAlpha();
    void IncreaseAlpha();
    // The same as handlers to register: they hold only the program context, so they stay
    // valid after the chapter object that registered them is gone (a page left without
    // Enter leaves its handlers behind for the main menu).
    // The key help of the firing-angle pages: "Ändern:", "α<>=" with the ← → key caps,
    // "Text=F9", "<┘=Menü" and the separators at 124, 245, 425, 485, 552.
    void DrawFiringAngleKeyHelp();

    Runtime::Handler AlphaDownHandler() const;
    Runtime::Handler AlphaUpHandler() const;

    int Colour(ColourVar c) const { return g_.*c; }
    // CINT: nearest integer, halves to even.
    static float Cint(float v) { return static_cast<float>(Canvas::Round(v)); }

private:
    void DrawVoltageArrow(float column, float bottom);

    Program& p_;
    GlobalState& g_;
    Shell shell_;
};

// Number formats of the pages: "#.###" (mean values relative to the peak) and "###"
// (angles, volts; "##" with width 2): right-aligned, rounded.
std::string FormatMean(double v);                   // "#.###"
std::string FormatWhole(double v, int width = 3);   // "###"

}  // namespace sr
