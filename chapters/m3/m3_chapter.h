// Chapter M3: the three-pulse midpoint circuit on a 230 V star supply with resistive load,
// uncontrolled (M3U, menu key 3: fill-in text, mean values, animated simulation, B6U
// comparison) and controlled (M3C, menu key 4: firing angle 0° to 150°).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "chapters/m3/m3u_paths.h"
#include "diagrams/chapter_tools.h"
#include "diagrams/operating_plane.h"
#include "diagrams/three_phase.h"

namespace sr {

// The firing angle of the M3C page as it opens: 60°, from 0° to 150°.
inline constexpr FiringAngle kM3CFiringAngle{60, 0, 150};

// The two pages of the chapter.
enum class M3Page : std::uint8_t { Uncontrolled, Controlled };

// The state of each page; it starts fresh at the page's entry.
struct M3UState {
    float stepPause = 0;      // pause after each simulation step, seconds
    float cursorColumn = 18;  // where the running cursor stands
};
struct M3CState {
    FiringAngle alpha = kM3CFiringAngle;   // the page's firing angle: entering starts at 60°
    float uHat = ThreePhase::kPeakPixels;  // peak phase voltage in pixels
    float beta = 0;                        // current-flow angle of one valve, degrees
    bool alphaRaised = false;              // → has raised α since the last pass
    float yFlankBottom = 0;                // lower end of the flanks
    float udiAlpha = 0;                    // Udiα in pixels
    float yUdi = 0;                        // row of the Udiα line
    float xFire = 40;                      // column of V1's first firing
    std::string alphaText, betaText;
    Load load = Load::Resistive;       // of M3C (F5); entering starts resistive
    bool answersShown = false;         // F9 has completed the M3C text
    int loadSwitches = 0;              // F5 presses, so that the α = 0 hint hands over a redraw
    int axesSwitches = 0;              // loadSwitches when the lower axes were last drawn
    bool scaleLabelsCarrying = false;  // the axis's scale labels are those of a choke's load
    bool supplyAsked = false;          // F7: the supply side is shown after this pass
};

// What the M3C page draws differently for each kind of load (one row per kind, m3c_page.cpp):
// the lower diagram (its zero line and scale), the output curve, the crest line's rows above
// û, the natural commutation mark, the texts of the two panels (with blanks under the
// resistor) and the formula box; and whether a choke carries the current on through the
// voltage's zeros (the flat Id, the flanks from the phase handing over, ß = 120°, the note
// below the formulas).
struct M3CLoadLook {
    const TimeDiagram* diagram;
    OutputCurve curve;
    float crestRows;
    PlacedLine naturalCommutation;
    std::span<const FillInRow> rightFillIn, bottomFillIn;
    std::span<const PlacedText> rightTexts, bottomTexts, formulas;
    std::span<const PlacedLine> formulaLines;
    bool choked;
};

class M3Chapter : protected ChapterTools {
public:
    explicit M3Chapter(Program& p) : ChapterTools(p), tp_(p), shell_(p) {}
    M3Chapter(const M3Chapter&) = delete;
    M3Chapter& operator=(const M3Chapter&) = delete;

    // The two entries: menu key 3 (M3U) and menu key 4 (M3C). Each ends with the chapter
    // close; when it returns, the menu takes over.
    void RunM3U();
    void RunM3C();
    // Everything the M3C entry draws before its firing-angle loop.
    void DrawM3CScreen();
    // F7: the supply side of M3C (the winding current of L1) for the same α and load. False
    // when a key other than F7 ended it there; true after F7, with the page drawn again.
    bool ShowM3CSupply();

    // Shared by both pages.
    void DrawM3UpperAxes();
    void DrawM3SupplyVoltages();
    void DrawM3Circuit(M3Page page);  // with the page's valves
    void DrawStarWindings();
    void DrawM3Diodes();
    void DrawM3Thyristors();

    // The M3U page.
    void DrawM3ULowerAxes();    // clears the lower diagram with its bar strip
    void RedrawM3ULowerAxes();  // the same, keeping the bar strip
    void DrawM3UPageText();
    void ShowM3UAnswers();  // F9
    void DrawM3UOutput();   // the diagram's content, the key help, and the wait
    void DrawM3UKeyHelp();

    // The M3U simulation (F3) and the B6U comparison (F6).
    void StartM3USimulation();
    void DrawSimulationCursor();
    void ShowB6UComparison();
    void SlowerSimulation();  // ←
    void FasterSimulation();  // →

    // The M3C page.
    void DrawM3CLowerAxes();
    void DrawM3CPageText();
    void ShowM3CAnswers();  // F9
    void DrawControlGenerator();
    void RunM3CInteractive();
    void DrawM3CPass();  // steps 1 to 9 of one pass of the firing-angle loop
    void DrawM3CFlanks();
    void DrawM3CPulses();
    void DrawM3CKeyHelp();
    void DrawAngleDimensions();
    void DrawUdiAlpha();
    void PlotM3COutput();  // the output voltage of the pass, for the load
    // The blinking hint at α = 0; false when Enter left the firing-angle loop.
    bool PromptRightArrow();
    void IncreaseAlpha();  // →
    void DecreaseAlpha();  // ←
    void NextM3CLoad();    // F5
    bool CarriesCurrent() const { return Look().choked; }
    // The page's row for the load in force.
    const M3CLoadLook& Look() const;
    // The load current in amperes: the impressed constant, or the machine's (Udiα − E)/Ra.
    float IdAmperes() const;

    // Udiα in pixels for the firing angle α (degrees) and the peak phase voltage uHat.
    // With inductive load the current never stops: Udi·cos α at every α.
    static float UdiAlphaPixels(float alphaDeg, float uHat, float pi, Load load = Load::Resistive);

    M3UState u;  // of the M3U page
    M3CState m;  // of the M3C page
    // Origin of the circuit diagram; the winding rows are 20 above and below it.
    static constexpr Point kCircuit = {467, 157};
    // The lower diagrams: of M3U (a redraw keeps its bar strip), of M3C with its bar and
    // pulse strips, and of M3C with inductive load (zero line on row 270, half the scale).
    static const TimeDiagram kM3ULower, kM3CLower, kM3CLowerInductive;
    // The current scale of the lower diagram, and the impressed current chosen on it (20
    // rows above the zero line).
    static constexpr float kAmperesPerPixel = 5, kImpressedAmperes = 100;
    // The machine's armature resistance, and its operating-point plane right of Udiα.
    static constexpr float kMachineOhms = 4;
    static constexpr PlaneGeometry kM3CPlane{{604, 264}, 30, 26};

private:
    // Steps 3 to 5 of DrawM3UOutput: mean-value lines and texts, the conduction bars.
    void DrawM3UMeanValuesAndBars();
    // The output voltage of M3U, one pixel per degree, at zero row 340.
    void PlotM3UOutput();
    // The simulation's current paths: a light/dim sequence, and one segment lit or dim.
    void ShowM3UPaths(std::span<const PathOp<M3Segment>> ops);
    void DrawM3USegment(M3Segment segment, bool light);
    // The legend of the running cursor, right of its rest position.
    void DrawCursorLegend();
    void WriteAlphaField();
    // The M3C texts for the load: the right-hand panel and the bottom panel (with blanks or
    // answers under resistive load), and the formula box.
    void DrawM3CLoadTexts();
    void DrawM3CFormulas();
    // Inside the formula box: while Udiα < 0 under the impressed current, that a source must
    // drive Id; with the machine E, Id and the energy flow.
    void DrawM3CInverterNote();
    void DrawM3COperatingPoint();
    // The chapter close of both pages: program label, one more key.
    void CloseChapter();

    ThreePhase tp_;
    Shell shell_;
};

}  // namespace sr
