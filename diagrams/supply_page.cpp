// The supply-side page of the controlled bridges: line current, fundamental, spectrum and
// power factor, computed from the circuit model for the page's α and load.
#include "diagrams/supply_page.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <string>

#include "base/cp437.h"
#include "diagrams/key_help.h"
#include "diagrams/load_choice.h"
#include "diagrams/supply_texts.h"

namespace sr {

namespace {

using C = Colours;
using namespace supply_texts;

// The legend of the time diagram and the caption of the bar chart.
constexpr PlacedText kStaticTexts[] = {
    {19, 28, &C::colVoltage, 32, "u1"_cp},
    {19, 44, &C::colCurrent, 32, "iL1"_cp},
    {19, 64, &C::colPower, 32, TextKey::supply_fundamental},
    {219, 28, &C::colAxis, 32, TextKey::supply_bars_caption},
    {448, 28, &C::colAxis, 32, TextKey::supply_bars_absent},
};

// The formula box of the right column.
constexpr Rect kFormulaBox = {459, 129, 637, 205};
// The scale of the bar chart, drawn with the bars: row and value of each mark.
struct ScaleMark {
    float row;
    double value;
};
constexpr ScaleMark kBarScale[] = {{247, 1.0}, {337, 0.5}};
constexpr float kBarScaleColumn = 6;

constexpr PlacedText kFormulas[] = {
    {142, 463, &C::colAxis, 32, "g = I1/I,  S = U1∙I"_cp},
    {152, 463, &C::colAxis, 32, "P = U1∙I1∙cos φ1"_cp},
    {162, 463, &C::colAxis, 32, "Q1 = U1∙I1∙sin φ1"_cp},
    {172, 463, &C::colAxis, 32, "D = √(S² - P² - Q1²)"_cp},
    {182, 463, &C::colAxis, 32, TextKey::supply_power_factor},
    {192, 463, &C::colAxis, 32, "P/S = g∙cos φ1"_cp},
};

// THD: the bridges draw no direct part, the midpoint circuit's winding does.
constexpr PlacedText kThdBridge{132, 463, &C::colAxis, 32, "THD = √(I² - I1²) / I1"_cp};
constexpr PlacedText kThdMidpoint{132, 463, &C::colAxis, 32, "THD = √(I²-I0²-I1²)/I1"_cp};

// The value lines: label and the row they stand on, values after the label; the midpoint
// circuit's direct part below them.
constexpr float kValueColumn = 461, kValueRowFirst = 31, kValuePitch = 10;
constexpr std::string_view kDirectPartLabel = "I0/Id = "_cp;
constexpr std::string_view kValueLabels[] = {
    "I1/Id = "_cp, "I/Id = "_cp, "THD = "_cp, "g = I1/I = "_cp, "cos φ1 = "_cp,
    "P/S = "_cp,   "P = "_cp,    "Q1 = "_cp,  "D = "_cp,
};

// The key help: α with the circuit's keys, the load, back, the menu.
constexpr auto kKeyHelpLeftRight = KeyHelpRows(
    KeyText(5, TextKey::supply_key_alpha), ArrowCap(Arrow::Left, 125), ArrowCap(Arrow::Right, 140),
    KeyText(165, TextKey::page_key_load), KeyText(250, TextKey::supply_key_back), kMenuKeyText);
constexpr auto kKeyHelpDownUp = KeyHelpRows(
    KeyText(5, TextKey::supply_key_alpha), ArrowCap(Arrow::Down, 125), ArrowCap(Arrow::Up, 140),
    KeyText(165, TextKey::page_key_load), KeyText(250, TextKey::supply_key_back), kMenuKeyText);
constexpr float kKeyHelpSeparators[] = {160, 245, 485, 552};
constexpr auto kMachineKeyText = KeyText(340, "E=+/-"_cp);

// The grid note's column and rows.
constexpr float kNoteColumn = 461, kNoteRowFirst = 220, kNotePitch = 10;

// What a redraw clears: the diagram's inside, the chart, the values and the note.
constexpr Rect kVariableAreas[] = {
    {1, 17, 456, 214},
    {1, 228, 456, 446},
    {459, 17, 637, 128},
    {459, 216, 637, 462},
};

}  // namespace

SupplySidePage::Outcome SupplySidePage::Run(const SupplySide& s) {
    Runtime& rt = p_.rt;
    bool back = false;
    float drawnAlpha = -1;
    Load drawnLoad = *s.load;
    // The controlled page's other keys do nothing here.
    rt.ResetKeyHandlers();
    DrawStatic(s);
    while (true) {
        if (s.alpha->value != drawnAlpha || !(drawnLoad == *s.load)) {
            if (drawnLoad.kind != s.load->kind) DrawStatic(s);
            drawnAlpha = s.alpha->value;
            drawnLoad = *s.load;
            DrawVariable(s);
        }
        rt.Pause(0);
        rt.SetKeyHandler(s.lowerAlpha, [&s] { s.alpha->Step(-1); });
        rt.SetKeyHandler(s.raiseAlpha, [&s] { s.alpha->Step(+1); });
        rt.SetKeyHandler(Key::F5, [&s] { s.nextLoad(); });
        rt.SetKeyHandler(Key::F7, [&back] { back = true; });
        if (back) {
            rt.ResetKeyHandlers();
            return Outcome::Back;
        }
        if (rt.KeyPending()) {
            // With the machine, + and − move E; any other key ends the page.
            if (s.load->IsMachine()) {
                if (const int step = TakeCounterVoltageKey(rt)) {
                    *s.load = StepCounterVoltage(*s.load, step);
                    continue;
                }
            }
            while (rt.KeyPending()) rt.ReadKey();
            rt.ResetKeyHandlers();
            return Outcome::Ended;
        }
    }
}

void SupplySidePage::DrawStatic(const SupplySide& s) {
    p_.canvas.ClearCanvas();
    page_.DrawChapterFrame();
    page_.DrawPageDividers();
    DrawTitle(s);
    text_.DrawTexts(kStaticTexts);
    text_.DrawFormulaBox(kFormulaBox);
    text_.DrawFormulaTexts(kFormulas);
    text_.DrawFormulaTexts(
        std::span(s.which == SupplyCircuit::M3C ? &kThdMidpoint : &kThdBridge, 1));
    const bool leftRight = s.lowerAlpha == Key::Left;
    if (leftRight)
        page_.DrawKeyHelp(kKeyHelpLeftRight, kKeyHelpSeparators);
    else
        page_.DrawKeyHelp(kKeyHelpDownUp, kKeyHelpSeparators);
    if (s.load->IsMachine()) text_.DrawTexts(kMachineKeyText);
}

void SupplySidePage::DrawTitle(const SupplySide& s) {
    p_.canvas.FillBox(1, 1, 638, 15, g_.colBackground);
    const std::string_view title =
        p_.Tr(kTitles[static_cast<int>(s.which)][KindIndex(s.load->kind)]);
    // Centred in the title bar.
    const int width = p_.text.TextWidth(31, 1, title);
    p_.GTEXT(2, std::floor((640 - width) / 2.0), g_.colText, 31, 1, title);
}

void SupplySidePage::DrawVariable(const SupplySide& s) {
    for (const Rect& r : kVariableAreas) p_.canvas.FillBox(r, g_.colBackground);
    const float alpha = s.alpha->value;
    // The current-carrying loads flow at Id = 1 (the machine's current, too: only the shape
    // of the line current and its ratios to Id are drawn).
    const LineSpectrum spectrum = AnalyseLineCurrent(*s.circuit, *s.load, alpha, g_.PI);
    p_.GTEXT(19, kValueColumn, g_.colAxis, 32, 1,
             Compose({p_.Tr(TextKey::supply_alpha), FormatWhole(alpha), "°"_cp}));
    plot_.DrawAxes(kSupplyTimeDiagram);
    text_.DrawTexts(std::span(kStaticTexts).first(3));
    DrawCurrents(spectrum);
    DrawPhiDimension(spectrum);
    DrawBars(spectrum);
    DrawValues(s, spectrum);
}

void SupplySidePage::DrawCurrents(const LineSpectrum& spectrum) {
    Canvas& c = p_.canvas;
    const TimeDiagram& d = kSupplyTimeDiagram;
    // u1, dotted as the supply is on every page.
    plot_.PlotSine(d, kSupplyVoltageRows, 3, g_.colVoltage);
    if (!spectrum.flows) return;
    // The scale: the largest |iL1| over the period at kLineCurrentRows.
    const double rowsPerUnit = kLineCurrentRows / spectrum.peak;
    // iL1 column by column: the value at the middle of each column's angles, joined to the
    // one before by a vertical line in its column (a block edge is a flank in the first
    // column past it).
    // The samples of the analysis serve: column x spans 1,5° from (x − 20)·1,5°, the
    // sample at its middle is periodic beyond 360°.
    float lastRow = d.zeroRow;
    const int samplesPerColumn = kLineSamples * 3 / 720;
    for (float x = d.firstColumn; x <= 440; ++x) {
        const int j =
            (samplesPerColumn * static_cast<int>(x - d.firstColumn) + samplesPerColumn / 2) %
            kLineSamples;
        const float row = static_cast<float>(
            std::round(d.zeroRow - rowsPerUnit * spectrum.samples[static_cast<std::size_t>(j)]));
        c.DrawLine(x, x > d.firstColumn ? lastRow : row, x, row, g_.colCurrent);
        lastRow = row;
    }
    // The fundamental i1 = √2·I1·sin(ωt − φ1), two columns drawn, two left out, so that it
    // stays apart from u1's dots in every colour scheme.
    const double amplitude = std::numbers::sqrt2 * spectrum.i1 * spectrum.id * rowsPerUnit;
    for (float x = d.firstColumn; x <= 440; ++x) {
        if (static_cast<int>(x - d.firstColumn) % 4 >= 2) continue;
        const float t = (x - d.firstColumn) * 1.5f;
        const double y = d.zeroRow - amplitude * std::sin((t - spectrum.phi1) * g_.PI / 180.0f);
        c.SetPixel(x, std::round(y), g_.colPower);
    }
}

// φ1 between the rising zero of u1 at 360° and that of i1 after it: dotted marker lines
// from the dimension line down to the zero line, the line itself, the angle beside it.
void SupplySidePage::DrawPhiDimension(const LineSpectrum& spectrum) {
    if (!spectrum.flows) return;
    Canvas& c = p_.canvas;
    const TimeDiagram& d = kSupplyTimeDiagram;
    const float from = d.ExactColumn(360);
    const float to = d.ExactColumn(360 + static_cast<float>(spectrum.phi1));
    for (float x : {from, to})
        c.DrawLine(x, kPhiMarkTop, x, d.zeroRow, g_.colAxis, LineForm::Line, kDotted);
    c.DrawLine(from, kPhiLineRow, to, kPhiLineRow, g_.colAxis);
    // To the half degree: B2H's α/2 at an odd α.
    const double half = std::round(2 * spectrum.phi1) / 2;
    const std::string angle = Decimal(half, half == std::floor(half) ? 0 : 1);
    const std::string text = Compose({"φ1="_cp, angle, "°"_cp});
    const int width = p_.text.TextWidth(32, 1, text);
    p_.GTEXT(kPhiTextRow, from - 4 - static_cast<float>(width), g_.colText, 32, 1, text);
}

// Bar n over its label; an absent harmonic keeps its label and no bar.
void SupplySidePage::DrawBars(const LineSpectrum& spectrum) {
    Canvas& c = p_.canvas;
    c.DrawLine(30, 240, 30, kBarBaseRow, g_.colAxis);
    c.DrawLine(30, kBarBaseRow, 440, kBarBaseRow, g_.colAxis);
    for (float row : {kBarBaseRow - kBarFullHeight, kBarBaseRow - kBarFullHeight / 2})
        c.DrawLine(27, row, 440, row, g_.colAxis, LineForm::Line, kDotted);
    for (const ScaleMark& m : kBarScale)
        p_.GTEXT(m.row, kBarScaleColumn, g_.colAxis, 32, 1, Decimal(m.value, 1));
    for (int n = 1; n <= kLineHarmonics; ++n) {
        const float x = kBarFirst + kBarPitch * static_cast<float>(n - 1);
        const bool absent = !spectrum.flows || HarmonicAbsent(spectrum, n);
        const std::string label = FormatWhole(n, 0);
        const int width = p_.text.TextWidth(32, 1, label);
        p_.GTEXT(kBarBaseRow + 4, x + kBarWidth / 2 - std::floor(width / 2.0f),
                 absent ? g_.colAxis : g_.colText, 32, 1, label);
        if (absent) continue;
        const float height = std::round(kBarFullHeight * static_cast<float>(spectrum.relative[n]));
        if (height >= 1)
            c.FillBox(x, kBarBaseRow - height, x + kBarWidth - 1, kBarBaseRow - 1, g_.colCurrent);
    }
}

void SupplySidePage::DrawValues(const SupplySide& s, const LineSpectrum& spectrum) {
    const LineSpectrum& v = spectrum;
    const std::string perUnit(kPerUnit);
    const std::string values[] = {
        Decimal(v.i1, 4),          Decimal(v.i, 4),
        Decimal(v.thd, 4),         Decimal(v.g, 4),
        Decimal(v.cosPhi1, 4),     Decimal(v.lambda, 4),
        Decimal(v.p, 3) + perUnit, Decimal(v.q1, 3) + perUnit,
        Decimal(v.d, 3) + perUnit,
    };
    float row = kValueRowFirst;
    for (std::size_t k = 0; k < std::size(kValueLabels); ++k, row += kValuePitch) {
        const std::string value = v.flows ? values[k] : std::string("-");
        p_.GTEXT(row, kValueColumn, g_.colText, 32, 1, Compose({kValueLabels[k], value}));
    }
    row = kNoteRowFirst;
    const int carries = s.load->CarriesCurrent() ? 1 : 0;
    row = DrawNote(row, kGridNotes[static_cast<int>(s.which)][carries]);
    if (s.which == SupplyCircuit::B2H && !carries) row = DrawNote(row, kB2HResistiveNote);
    row += kNotePitch / 2;
    p_.GTEXT(row, kNoteColumn, g_.colPrompt, 32, 1, p_.Tr(kLoadLines[KindIndex(s.load->kind)]));
    row += kNotePitch;
    if (s.load->IsMachine()) {
        p_.GTEXT(row, kNoteColumn, g_.colPrompt, 32, 1, CounterVoltageText(*s.load, *p_.language));
        row += kNotePitch;
    }
    if (s.which == SupplyCircuit::B6C) {
        p_.GTEXT(row, kNoteColumn, g_.colPrompt, 32, 1, p_.Tr(kPerPhaseLine));
        row += kNotePitch;
    }
    if (s.which == SupplyCircuit::M3C) {
        const std::string value = v.flows ? Decimal(v.dc, 4) : std::string("-");
        p_.GTEXT(kValueRowFirst + kValuePitch * std::size(kValueLabels), kValueColumn, g_.colText,
                 32, 1, Compose({kDirectPartLabel, value}));
    }
    if (!v.flows) p_.GTEXT(row, kNoteColumn, g_.colPrompt, 32, 1, p_.Tr(kNoCurrentLine));
}

// A grid note's lines one under the other from `row`; the row after the last.
float SupplySidePage::DrawNote(float row, TextKey note) {
    std::string_view rest = p_.Tr(note);
    while (true) {
        const std::size_t end = rest.find('\n');
        p_.GTEXT(row, kNoteColumn, g_.colText, 32, 1, rest.substr(0, end));
        row += kNotePitch;
        if (end == std::string_view::npos) return row;
        rest.remove_prefix(end + 1);
    }
}

// A value with `decimals` decimals and the language's decimal sign.
std::string SupplySidePage::Decimal(double v, int decimals) const {
    return FormatDecimal(v, decimals, p_.Tr(TextKey::decimal_sign));
}

}  // namespace sr
