// The supply side of a controlled bridge: the phase voltage u1 with the line current iL1
// the bridge draws for α and its load, the dotted fundamental i1 and the angle φ1 between
// them; the spectrum In/I1 as bars; the values I1/Id, I/Id, THD, g, cos φ1, the power
// factor P/S, P, Q1 and D with their formulas, and what they mean for the grid. The
// controlled page's F7 shows it, F7 again returns; α and the load stay as they are.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "diagrams/chapter_page.h"
#include "diagrams/line_current.h"
#include "diagrams/page_text.h"
#include "diagrams/time_diagram.h"
#include "diagrams/time_plot.h"
#include "shell/firing_angle.h"
#include "shell/program.h"

namespace sr {

// The grid texts of the page, one table per circuit.
enum class SupplyCircuit { B2C, B2H, B6C, M3C };

// What the page shows and the keys that change it, as the controlled page has them.
struct SupplySide {
    SupplyCircuit which;
    const Circuit* circuit;
    FiringAngle* alpha;
    Load* load;
    Key lowerAlpha, raiseAlpha;      // the controlled page's α keys
    std::function<void()> nextLoad;  // F5: the next load, α held to its limit
};

// The diagram of u1, iL1 and i1: the upper diagram of the single-phase pages.
inline constexpr TimeDiagram kSupplyTimeDiagram = kUpperTimeDiagram;
// The spectrum: bar n from column kBarFirst + (n − 1)·kBarPitch, kBarWidth wide, In/I1 = 1
// kBarFullHeight rows above the base row.
inline constexpr float kBarFirst = 40, kBarPitch = 16, kBarWidth = 10;
inline constexpr float kBarBaseRow = 430, kBarFullHeight = 180;
// The scale of the line current: its largest value this many rows from the zero line.
inline constexpr float kLineCurrentRows = 50;
// u1's peak in rows.
inline constexpr float kSupplyVoltageRows = 60;
// The φ1 dimension: the line's row, the marker lines' top, the text's row.
inline constexpr float kPhiLineRow = 28, kPhiMarkTop = 24, kPhiTextRow = 22;

class SupplySidePage {
public:
    explicit SupplySidePage(Program& p) : p_(p), g_(p.g), page_(p), text_(p), plot_(p) {}

    enum class Outcome { Back, Ended };
    // Runs the page until F7 (Back: the caller draws its page again) or another key (Ended:
    // the caller goes on to its chapter end).
    Outcome Run(const SupplySide& s);

    // The whole picture for the state of s, and the parts redrawn when α or the load changes.
    void DrawStatic(const SupplySide& s);
    void DrawVariable(const SupplySide& s);

private:
    void DrawTitle(const SupplySide& s);
    void DrawCurrents(const LineSpectrum& spectrum);
    void DrawPhiDimension(const LineSpectrum& spectrum);
    void DrawBars(const LineSpectrum& spectrum);
    void DrawValues(const SupplySide& s, const LineSpectrum& spectrum);
    float DrawNote(float row, TextKey note);
    std::string Decimal(double v, int decimals) const;

    Program& p_;
    GlobalState& g_;
    ChapterPage page_;
    PageText text_;
    TimePlot plot_;
};

}  // namespace sr
