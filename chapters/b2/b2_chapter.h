// Chapter B2: the two-pulse bridge, uncontrolled (upper half) and B2C/B2H (lower half).
#pragma once

#include <cstdint>

#include "diagrams/chapter_tools.h"

namespace sr {

// The firing angle of the B2C and B2H page as it opens: 45°, from 0° to 180° (B2C under a
// load that carries current ends earlier, B2LoadLook::maxAlphaB2C).
inline constexpr FiringAngle kB2CFiringAngle{45, 0, 180};

// The controlled half's two bridges.
enum class B2Variant : std::uint8_t { B2C, B2H };  // fully, half controlled

// What the controlled half draws differently for each kind of load (one row per kind,
// b2c_page.cpp): the lower diagram, the row of the "U1" label, the mean values' label rules,
// B2C's highest α, and whether a choke carries the current on through the voltage's zeros
// (the smoothed curves through zero, the flat Id, ß = 180°, the formulas of the current that
// never stops, the line below the variant's note).
struct B2LoadLook {
    const TimeDiagram* lower;
    float supplyLabelRow;
    MeanValueRules means;
    float maxAlphaB2C;
    bool choked;
};

// The state of the chapter's page (both halves): fresh at every entry.
struct B2State : ControlledState {
    bool bridgeControlled = false;  // thyristors (diodes with gate leads), not diodes
    B2Variant b2Variant = B2Variant::B2C;
    Load load = Load::Resistive;   // of the controlled bridge (F5); entering starts resistive
    bool variantSwitched = false;  // ↑ or ↓ has erased the variant's texts at least once
    bool supplyAsked = false;      // F7: the supply side is shown after this pass
    bool udeffBoxBlocked = false;  // the Udeffα box shows ud = E of the blocked machine
    bool answersShown = false;     // F9 has filled in the exercise
};

// The program owns one B2Chapter for the whole run; its key handlers capture it.
class B2Chapter : public B2State, protected ChapterTools {
public:
    explicit B2Chapter(Program& p) : ChapterTools(p) {}
    B2Chapter(const B2Chapter&) = delete;
    B2Chapter& operator=(const B2Chapter&) = delete;

    // The chapter driver (menu key 2).
    void Run();
    // The whole B2 screen as the chapter entry draws it, for the state as it is.
    void DrawB2Screen();

    // The bridge cut into the load circuit with its origin at `origin`.
    void DrawB2Bridge(Point origin);
    // Origins of the two load circuits: the uncontrolled bridge above, the controlled below.
    static constexpr Point kUpperCircuit{465, 130}, kLowerCircuit{465, 320};

    // Upper half: the uncontrolled bridge.
    void DrawB2UPage();
    void DrawB2UPower();
    void DrawB2UOutput();  // rectified voltage
    void DrawB2UCurrent();
    void DrawB2UFormulas();
    void ShowB2UAnswers();  // F9: the answers of the current-path exercise

    // Lower half: the controlled bridge, fully (B2C) or half (B2H) controlled.
    void DrawB2CStatic();
    void DrawB2CFormulas();
    void DrawB2CUdeffFormula();      // the Udeffα box of the current-carrying kinds
    bool B2CMachineBlocked() const;  // the machine at Udiα ≤ E on B2C: ud = E
    void RunB2CPage();
    void SelectB2C();                          // handler of the up arrow
    void SelectB2H();                          // handler of the down arrow
    void NextB2Load();                         // handler of F5: the next kind of load
    void StepB2CounterVoltage(int direction);  // + and − with the machine
    // F7: the supply side of the bridge shown, for the same α, load and variant. Returns
    // false when a key other than F7 ended it there (the chapter ends), true after F7, with
    // the B2 screen drawn again as it was.
    bool ShowB2Supply();

    // One pass of the controlled page (everything up to the key help), in drawing order.
    void DrawB2CPass();
    void DrawB2CLegend();  // the legend letters P, U, I of the lower diagram
    void DrawB2CSupply();  // "U1" and the dotted supply voltage
    void DrawB2CPower();
    void DrawB2CPeakLine();      // "û = 1,0" and the dashed line
    void DrawB2COutput();        // rectified voltage and current
    void DrawB2CAlphaMarks();    // first firing instant: flanks, α dimension and texts
    void DrawB2CSecondFiring();  // second firing instant: flanks
    void DrawB2CBetaMarks();     // third firing instant: flanks, β dimension and texts
    void DrawB2CFourthFiring();  // fourth firing instant: flanks while within the plot
    void DrawB2CMeanValues();    // Udiα, Udeffα: values, level lines, labels
    void DrawB2CPulses();
    void DrawB2CKeyHelp();

    // The two diagrams of the B2 screen: curves to 638°.
    static constexpr TimeDiagram kUpper = kUpperTimeDiagram.Ending(638);
    static constexpr TimeDiagram kLower = kLowerTimeDiagram.Ending(638);
    // The lower diagram with inductive load: ud runs down to -û, so the zero line moves up
    // to row 270 (the t/° arrow under it) and the values are drawn at half the height (û = 40
    // pixels), clear of the dimension lines and texts below. The angle numbers stand below
    // the curves, under -û on row 310, where ud, p and u1 never run.
    static constexpr TimeAxes kLowerAxesInductive = [] {
        TimeAxes a = kSinglePhaseLowerAxes;
        a.angleRow = 274;
        a.numberRow = 314;
        return a;
    }();
    static constexpr TimeDiagram kLowerInductive =
        kLower.Scaled(270, 0.5f).WithAxes(&kLowerAxesInductive);
    // The impressed load current Id relative to the current's peak: the mean current of the
    // uncontrolled bridge, 2/π, a constant chosen for the picture.
    static constexpr float kIdRel = 0.63662f;

    // The circuit shown (B2H free-wheels only under inductive load) and the lower diagram
    // for the load.
    const Circuit& ShownCircuit() const;
    const TimeDiagram& Lower() const;
    bool CarriesCurrent() const { return Look().choked; }
    // The page's row for the load in force.
    const B2LoadLook& Look() const;
    // The load current relative to the current's peak î = û/RL: the impressed constant, or
    // the machine's (Udiα − E)/Ra with Ra = RL.
    float IdRel() const;
    // The highest firing angle: 180°, on B2C with a current-carrying load 150° (the valves
    // need a margin to commutate before the voltage turns).
    float MaxAlpha() const;

private:
    void DrawB2CFlanks(float angle);  // the jump flanks at xFire, the firing at `angle`
    void DrawB2UPanel();              // the left part of the upper half: diagram, curves, formulas
    void DrawB2UCurveLabels();
    void DrawB2UCurves();    // curves, peak line, mean values, half-wave notes
    void DrawB2CLoadNote();  // the right column's note below the circuit for the load
    void DrawB2CInverterLine();
    void DrawB2CCurrentLabel(float row);
    void PlotB2UFullWave(float amplitude, float step, int colour);
    void SelectVariantParts();
};

// Mean values of the controlled two-pulse bridge relative to the peak, for alpha in degrees
// (pi as the program's single-precision constant).
float B2CUdiRel(float alphaDeg, float pi);
float B2CUdeffRel(float alphaDeg, float pi);
// The same for a load: Udiα from the circuit model (with the current flowing, B2C Udi·cos α;
// B2H, which free-wheels where B2C goes negative, Udi·(1 + cos α)/2); Udeffα of B2C û/√2
// (ud² = u² at every instant), of B2H that of the resistive load.
float B2CUdiRel(float alphaDeg, float pi, Load load, bool halfControlled);
float B2CUdeffRel(float alphaDeg, float pi, Load load, bool halfControlled);

}  // namespace sr
