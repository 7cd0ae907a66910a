// Chapter M1: the one-pulse midpoint rectifier, uncontrolled (upper half) and controlled.
#pragma once

#include "diagrams/chapter_tools.h"

namespace sr {

// The firing angle of the M1C page as it opens: 30°, from 0° to 180°.
inline constexpr FiringAngle kM1CFiringAngle{30, 0, 180};

// The state of the chapter's page (both halves): fresh at every entry.
struct M1State : ControlledState {};

// The program owns one M1Chapter for the whole run; its key handlers capture it.
class M1Chapter : public M1State, protected ChapterTools {
public:
    explicit M1Chapter(Program& p) : ChapterTools(p) {}
    M1Chapter(const M1Chapter&) = delete;
    M1Chapter& operator=(const M1Chapter&) = delete;

    // The chapter driver (menu key 1).
    void Run();

    // The circuits of the right column: diode with load circuit, thyristor with control unit.
    void DrawM1UCircuit();
    void DrawM1CCircuit();
    // The uncontrolled page in the upper half, and its formula boxes.
    void DrawM1UPage();
    void DrawM1UOutput();  // rectified voltage
    void DrawM1UCurrent();
    void DrawM1UPower();
    void DrawM1UFormulas();
    // The controlled page: static part, formula boxes below the pulse strip, the repeating
    // page (ends the chapter through the chapter-end step).
    void DrawM1CStatic();
    void DrawM1CFormulas();
    void RunM1CPage();

    // One pass of the controlled page (everything up to the key help), in drawing order.
    void DrawM1CPass();
    void DrawM1CLegend();  // the legend letters P, U, I of the lower diagram
    void DrawM1CSupply();  // "U1" and the dotted supply voltage
    void DrawM1CPower();
    void DrawM1CPeakLine();    // "û = 1,0" and the dashed line of the peak value
    void DrawM1COutput();      // rectified voltage and current
    void DrawM1CAlphaMarks();  // first period: flanks, α dimension and texts
    void DrawM1CBetaMarks();   // second period: flanks, β dimension and texts
    void DrawM1CMeanValues();  // Udiα, Udeffα: values, level lines, labels
    void DrawM1CPulses();
    void DrawM1CKeyHelp();

    // The two diagrams of the M1 screen: curves to 630°.
    static constexpr TimeDiagram kUpper = kUpperTimeDiagram.Ending(630);
    static constexpr TimeDiagram kLower = kLowerTimeDiagram.Ending(630);
};

}  // namespace sr
