// The M3 chapter: its two entries, the chapter close, and what both pages share: the upper
// time diagram with the three phase voltages and the circuit diagram.
#include "chapters/m3/m3_chapter.h"

#include "base/cp437.h"
#include "diagrams/load_choice.h"
#include "diagrams/supply_page.h"

namespace sr {

namespace {

using C = Colours;

// The trapped keys of the two pages.
constexpr Key kM3UTraps[] = {Key::F1, Key::F2,   Key::F3,    Key::F6,
                             Key::F9, Key::Left, Key::Right, Key::F12};
constexpr Key kM3CTraps[] = {Key::F1,    Key::F2,  Key::F9, Key::Left,
                             Key::Right, Key::F12, Key::F5, Key::F7};

constexpr TimeDiagram kUpperDiagram{110, 20, 645, {}, 0, &kM3UpperAxes};

constexpr PlacedText kCircuitLabels[] = {
    {129, 562, &C::colAxis, 32, "V1"_cp},
    {149, 562, &C::colAxis, 32, "V2"_cp},
    {169, 562, &C::colAxis, 32, "V3"_cp},
    {129, 520, &C::colPrompt, 32, "L1"_cp},
    {149, 520, &C::colPower, 32, "L2"_cp},
    {169, 520, &C::colPulse, 32, "L3"_cp},
    {200, 471, &C::colVoltage, 32, TextKey::m3_neutral},
    {179, 608, &C::colAxis, 32, "RL"_cp},
    {159, 608, &C::colCurrent, 32, "+"_cp},
    {200, 608, &C::colVoltage, 32, "-"_cp},
};

// Wiring of the circuit relative to its origin: the phase wires to the valves, the common
// cathode bus, the neutral conductor, the load leads and the load resistor.
struct Wire {
    float x1, y1, x2, y2;
};
constexpr Wire kWires[] = {
    {70, -20, 120, -20}, {70, 0, 160, 0},  {70, 20, 120, 20}, {0, 20, 0, 52},
    {120, -20, 120, 20}, {0, 52, 160, 52}, {160, 0, 160, 10}, {160, 40, 160, 52},
};

}  // namespace

void M3Chapter::RunM3U() {
    u = {};
    page_.EnterChapter(kM3UTraps);
    DrawM3UpperAxes();
    DrawM3ULowerAxes();
    DrawM3UPageText();
    DrawM3Circuit(M3Page::Uncontrolled);
    DrawM3SupplyVoltages();
    DrawM3UOutput();
    CloseChapter();
}

void M3Chapter::RunM3C() {
    m = {};
    DrawM3CScreen();
    RunM3CInteractive();
    CloseChapter();
}

void M3Chapter::DrawM3CScreen() {
    page_.EnterChapter(kM3CTraps);
    DrawM3UpperAxes();
    DrawM3CLowerAxes();
    DrawM3CPageText();
    DrawM3Circuit(M3Page::Controlled);
    DrawControlGenerator();
    DrawM3SupplyVoltages();
}

bool M3Chapter::ShowM3CSupply() {
    const SupplySide side{
        SupplyCircuit::M3C, &kM3Circuit, &m.alpha, &m.load, Key::Left, Key::Right, [this] {
            m.load = NextLoad(m.load);
        }};
    if (SupplySidePage(p_).Run(side) == SupplySidePage::Outcome::Ended) return false;
    // Back: the page as on entry, then the load, the answers and α it had.
    const M3CState kept = m;
    m = {};
    m.alpha = kept.alpha;
    DrawM3CScreen();
    for (int k = 0; k < KindIndex(kept.load.kind); ++k) NextM3CLoad();
    m.load = kept.load;
    if (kept.answersShown) ShowM3CAnswers();
    DrawM3CLowerAxes();
    return true;
}

// The pending keys are already gone: the close shows the program label and waits for one
// more key (Enter there also resets the traps).
void M3Chapter::CloseChapter() {
    page_.ChapterEnd(ChapterPage::EndFrom::ProgramLabel);
}

void M3Chapter::DrawM3UpperAxes() {
    plot_.DrawAxes(kUpperDiagram);
}

void M3Chapter::DrawM3SupplyVoltages() {
    tp_.DrawSupplyVoltages(kUpperDiagram);
}

void M3Chapter::DrawM3Circuit(M3Page page) {
    Canvas& c = p_.canvas;
    text_.DrawTexts(kCircuitLabels);
    c.DrawPathColour(g_.colAxis);
    c.SetColours(g_.colAxis);
    DrawStarWindings();
    symbols_.DrawJunctionDot({kCircuit.x + 120, kCircuit.y});
    symbols_.DrawJunctionDot({kCircuit.x, kCircuit.y + 20});
    for (const Wire& w : kWires)
        c.DrawLine(kCircuit.x + w.x1, kCircuit.y + w.y1, kCircuit.x + w.x2, kCircuit.y + w.y2,
                   g_.colAxis);
    c.DrawBox(kCircuit.x + 155, kCircuit.y + 10, kCircuit.x + 165, kCircuit.y + 40, g_.colAxis);
    if (page == M3Page::Uncontrolled)
        DrawM3Diodes();
    else
        DrawM3Thyristors();
}

void M3Chapter::DrawStarWindings() {
    tp_.DrawStarWindings(kCircuit);
}

// The valves in the three phase wires: diodes with their bar at column 558, thyristors with
// their anode at 547 (their gates end at column 564, where the control generator's leads
// begin).
void M3Chapter::DrawM3Diodes() {
    p_.canvas.SetColours(g_.colAxis);
    for (float dy : {-20.0f, 0.0f, 20.0f}) symbols_.DrawDiodeRight({558, kCircuit.y + dy});
}

void M3Chapter::DrawM3Thyristors() {
    for (float dy : {-20.0f, 0.0f, 20.0f}) symbols_.DrawThyristorRight({547, kCircuit.y + dy});
}

}  // namespace sr
