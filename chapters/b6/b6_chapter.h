// Chapter B6: the six-pulse bridge, uncontrolled (B6U, menu key 5) and fully controlled with
// the firing angle (B6C, menu key 6). Both pages share the diagrams, the bridge drawing, the
// current paths and the simulation machinery; each page has its own key loop.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "chapters/b6/b6_steps.h"
#include "diagrams/chapter_tools.h"
#include "diagrams/operating_plane.h"
#include "diagrams/three_phase.h"

namespace sr {

// What the B6C page draws differently for each kind of load (one row per kind, b6c_page.cpp):
// the lower diagram, the highest α, the formulas, the text parts F9 fills in, the column's
// lines beside the labels and the two on the follow pulses (the resistor's come with their
// blanks), where the Udiα line ends and its label stands (a minus sign makes it wider; it
// keeps above row `udiLabelLastRow`), and whether a choke carries the current on through the
// voltage's zeros (the line-to-line voltages below zero, the flat Id, the angles, the
// simulation without gaps, the crest's leader and the note below the label).
struct B6CLoadLook {
    const TimeDiagram* diagram;
    float maxAlpha;
    std::span<const PlacedText> formulas;
    std::span<const std::span<const FillInRow>> answerParts;
    std::span<const PlacedText> column, followPulses;
    float udiLineEnd, udiLabelColumn;
    int udiLabelSpacing, udiLabelLastRow;
    bool choked;
};

// The two pages of the chapter.
enum class B6Page : std::uint8_t { Uncontrolled, Controlled };

// The state of the B6U page: fresh at each entry.
struct B6UState {
    float b6CursorPos = 0;     // simulation position p, 0..435
    float b6CursorX = 20;      // p + 20
    float b6PrevCursorX = 19;  // where the cursor was last drawn
    bool b6HintShown = false;  // the observation hint has been written
    bool b6Wrapped = false;    // the last manual step went back to position 0
    // Counts the automatic runs: a key-loop pass that a run interrupted puts the page back
    // into the state the run left.
    unsigned b6URuns = 0;
    int b6TraceCurve = 0;  // the trace's curve number (Canvas::NewCurve); 0: none begun
};

// The firing angle of the B6C page as it opens: 30°, from 0° to 120° (a load that carries
// current moves the end, B6CLoadLook::maxAlpha).
inline constexpr FiringAngle kB6CFiringAngle{30, 0, 120};

// The state of the B6C page: fresh at each entry.
struct B6CState {
    FiringAngle b6Alpha = kB6CFiringAngle;
    float b6AlphaPx = 0;  // 2·b6Alpha.value/3
    float yFlankTop = 0, yFlankBottom = 0;
    bool b6AnswersShown = false;
    bool b6AnswersToggled = false;  // F9 was pressed (the blanks come back in their F9 form)
    float b6SimPos = 0;
    float b6MarkerX = 17;
    bool b6ManualMode = false;      // a simulation (manual or automatic) is under way
    std::string b6AlphaText;        // "###°" of b6Alpha.value, made by DrawB6CUdi
    std::string b6UdiText;          // "###" of Udiα in volts, made by DrawB6CUdi
    float b6DrawnAlpha = -1;        // the angle the lower panel shows; -1: to be drawn again
    Load b6Load = Load::Resistive;  // F5; entering starts resistive
    bool b6SupplyAsked = false;     // F7: the supply side is shown after this pass
};

// Each page's state is a part of the chapter object (its key handlers act on it), set
// afresh by assignment at the page's entry.
class B6Chapter : public B6UState, public B6CState, protected ChapterTools {
public:
    // The program holds one B6 object for the run: handlers left behind by a page (they stay
    // in force until the next trap reset) act on it; each entry starts its page's state afresh.
    explicit B6Chapter(Program& p) : ChapterTools(p), tp_(p) {}
    B6Chapter(const B6Chapter&) = delete;
    B6Chapter& operator=(const B6Chapter&) = delete;

    // The two chapter entries; each returns when its page is over.
    void RunB6U();  // menu key 5
    void RunB6C();  // menu key 6

    // --- shared by both pages ---
    void DrawB6UpperAxes();
    void DrawB6LowerAxes(B6Page page);  // each page's grid (B6C's for its load)
    void DrawB6LowerGrid(B6Page page);  // the same without clearing
    void DrawB6SupplyVoltages();
    void DrawLineVoltages(B6Page page);
    void DrawB6Bridge();
    // The six valve symbols of the bridge (diodes, or thyristors: diodes with gate leads) in
    // the current foreground colour, and the circuit labels with the valve labels in the
    // given spacing (1 on the B6U page, 0 on the B6C page).
    void DrawB6Valves(bool thyristors);
    void DrawB6CircuitLabels(int valveLabelSpacing);
    // The circuit of a page in colAxis: the bridge, its valves and labels (DrawB6UCircuit
    // with diodes, DrawB6CCircuit with thyristors and the narrow valve labels).
    void DrawB6Circuit(bool thyristors);
    // Phase voltage u1, u2 or u3 in pixels at the angle t (degrees).
    float PhaseVoltage(int phase, float t) const;

    // --- current paths in the bridge ---
    void LightPath(B6Segment segment);
    void DimPath(B6Segment segment);
    void DimLoad();
    void DimAllPaths();
    // The conduction step of a pair of the six-step table; with the hint check (B6U's first
    // form of the V5/V6 pair, the one at the start of the diagram window) the observation
    // hint is written first, once a visit.
    void ShowConduction(int step, bool hintCheck = false);
    void ShowB6Hint();
    void ClearB6Hint();
    // ShowConduction for the position p with the firing offset s, by the position-to-pair
    // table, on the page's simulation; positions outside the table leave the picture as it is.
    void ShowConductionAt(B6Page page, float p, float s, bool firstRowFromZero);

    // --- the B6U page ---
    void DrawB6KeyHelpU();
    void DrawB6UCurrentTable();
    void DrawB6UCircuit();
    void DrawB6UPageText();
    void ShowB6UAnswers();
    void DrawB6UConductionBars();
    // The output voltage as the page draws it on entry (one point per degree, to 630°) with
    // its dotted lines at Udmax and Udi.
    void DrawB6UOutputVoltage();
    void DrawB6UOutputLevels();
    void RunB6UOutput();
    // The B6U simulation.
    float B6UOutputAt(float p) const;  // v(p), the output voltage at position p
    void DrawB6Cursor();
    void EraseB6Cursor();
    void TraceB6UOutput();
    void EndB6UTrace();  // the next point of the trace begins a new curve
    // The lower diagram again as the page drew it on entry (axes, bars, line-to-line
    // voltages, output voltage), which wipes the trace and the cursor; the hint stays.
    void RedrawB6UOutput();
    void ShowB6UStep();
    void StepB6USimulation();   // →
    void StartB6USimulation();  // F3

    // --- the B6C page (chapters/b6/b6c_*.cpp) ---
    void DrawB6KeyHelpC();
    void DrawB6CCircuit();
    void DrawB6CPageText();
    void ToggleB6CAnswers();  // F9
    // The fill-in text with its answers or with its blanks drawn again over them.
    void DrawB6CAnswers(bool show);
    void RaiseB6Alpha();   // ↑
    void LowerB6Alpha();   // ↓
    void RunB6CPage();     // the page loop, until a key without a trap ends it
    void EndB6CPage();     // any key returns to the menu, the traps always reset
    void DrawB6CScreen();  // everything the entry draws before the page loop
    // F7 (not during a simulation run): the supply side for the same α and load. False when
    // a key other than F7 ended it there; true after F7, with the B6C page drawn again.
    bool ShowB6CSupply();
    void DrawB6CCurrentTable();
    void DrawB6COutput();
    void DrawB6CUdi();
    void DrawB6CBarGrid();
    void DrawB6CBarsAndPulses();
    void DrawPulseTail(float xp, float base, int colour);
    void DrawB6CAngles();
    // The lower panel for the current α, in the page loop's order: current-flow table, axes,
    // line-to-line voltages, output, bar grid, bars and pulses, Udiα, angle dimensions.
    void DrawB6CLowerPanel();
    // The B6C simulation.
    void DrawB6Marker();
    void EraseB6Marker();
    void StepB6CSimulation();
    // The pair fired before the window begins, shown from position 1: V5/V6 up to 30°,
    // V5/V4 from 30° to 90°, none above.
    void ShowB6CInitialPair();
    void ManualB6CStep();       // →
    void StartB6CSimulation();  // F3

    // The lower diagrams of the two pages: the grid through the bars of B6U, through the bars
    // and pulses of B6C.
    static const TimeDiagram kB6ULower, kB6CLower;
    // B6C's with inductive load: zero line on row 296, half the scale.
    static const TimeDiagram kB6CLowerInductive;

    // The peak phase voltage in pixels.
    float uHatPx = ThreePhase::kPeakPixels;

    void NextB6CLoad();  // F5
    bool CarriesCurrent() const { return Look().choked; }
    // The page's row for the load in force.
    const B6CLoadLook& Look() const;
    // The load current in amperes: the impressed constant, or the machine's (Udiα − E)/Ra.
    float IdAmperes() const;
    // The current scale of the lower diagram, and the impressed current chosen on it (20
    // rows above the zero line).
    static constexpr float kAmperesPerPixel = 5, kImpressedAmperes = 100;
    // The machine's operating-point plane in the text column beside Udiα.
    static constexpr PlaneGeometry kB6CPlane{{582, 291}, 30, 16};
    // The text panel's lines that speak of the current gaps, for the load.
    void DrawB6CLoadTexts();
    void DrawB6CFormulas();
    // While Udiα < 0 under the impressed current, that a source must drive Id; with the
    // machine E, Id and the energy flow.
    void DrawB6CInverterNote();
    void DrawB6CAnglesChoked();
    void ClearB6ScaleLabels();

private:
    void DrawSegment(B6Segment segment, int colour);
    // The dotted separators of the current-flow table: where the phase the current comes
    // from changes (upper row), and where the one it flows to does (lower row).
    void DrawB6TableSeparators();
    ThreePhase tp_;
};

}  // namespace sr
