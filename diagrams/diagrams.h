// What the circuit chapters share: the chapter frame and dividers, the chapter-end step,
// the time diagrams of the M1 and B2 pages and the circuit symbols.
#pragma once

#include <string>

#include "shell/program.h"
#include "shell/shell.h"

namespace sr {

class Diagrams {
public:
    explicit Diagrams(Program& p) : p_(p), g_(p.g), shell_(p) {}

    void DrawChapterFrame();
    void DrawPageDividers();
    // The chapter-end step, entered at step 1 (chapter drivers) or step 3 (repeating pages).
    void ChapterEnd(int fromStep = 1);

    void DrawUpperTimeDiagram();
    void DrawLowerTimeDiagram();

    // Circuit symbols, anchored at g.symbolX/g.symbolY (load circuit at g.circuitX/Y).
    void DrawDiodeRight();
    void DrawDiodeUp();
    void DrawGateLead();
    void DrawThyristorRight();
    void DrawLoadCircuit();

private:
    Program& p_;
    GlobalState& g_;
    Shell shell_;
};

// Number formats of the pages: "#.###" (mean values relative to the peak) and "###"
// (angles, volts): right-aligned, rounded.
std::string FormatMean(double v);    // "#.###"
std::string FormatWhole(double v);   // "###"

}  // namespace sr
