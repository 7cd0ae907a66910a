// Chapter M1: the one-pulse midpoint rectifier, uncontrolled (upper half) and controlled.
#pragma once

#include <string>

#include "diagrams/diagrams.h"

namespace sr {

class M1Chapter {
public:
    explicit M1Chapter(Program& p) : p_(p), g_(p.g), d_(p), shell_(p) {}
    // The chapter driver (menu key 1).
    void Run();

    // The circuits of the right column: diode with load circuit, thyristor with control unit.
    void DrawM1UCircuit();
    void DrawM1CCircuit();
    // The uncontrolled page in the upper half, and its formula boxes.
    void DrawM1UPage();
    void DrawM1UFormulas();
    // The controlled page: static part, formula boxes below the pulse strip, the repeating
    // page (ends the chapter through the chapter-end step).
    void DrawM1CStatic();
    void DrawM1CFormulas();
    void RunM1CPage();

    // One pass of the controlled page (everything up to the key help), in drawing order.
    void DrawM1CPass();
    void DrawM1CSupply();        // "U1", dotted supply voltage, the peak label
    void DrawM1CPower();
    void DrawM1COutput();        // rectified voltage and current
    void DrawM1CFlanks();        // jump flanks at xFire
    void DrawM1CAlphaMarks();    // first period: flanks, α dimension and texts
    void DrawM1CBetaMarks();     // second period: flanks, β dimension and texts
    void DrawM1CMeanValues();    // Udiα, Udeffα: values, level lines, labels
    void DrawM1CPulses();
    void DrawM1CKeyHelp();

    // True while the thyristor blocks at angle t (0..α, 180..360+α, 540..630, closed).
    bool M1CBlocked(float t) const;

    // Chapter globals.
    float beta = 0;
    float udeffRel = 0, udiRel = 0;
    float yUdeff = 0, yUdi = 0;
    std::string alphaText, betaText, udeffText, udiText;

private:
    Program& p_;
    GlobalState& g_;
    Diagrams d_;
    Shell shell_;
};

}  // namespace sr
