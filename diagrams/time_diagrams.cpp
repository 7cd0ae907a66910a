// The two time diagrams of the M1 and B2 pages (zero rows 110 and 310, 0° at column 20,
// 240 pixels per period) and the plotting helpers that put curves and mean values on them.
#include <algorithm>
#include <array>

#include "diagrams/diagrams.h"
#include "graphics/text/cp437.h"

namespace sr {

namespace {

// Axis labels of the upper diagram; the lower one has the same ones 200 rows further down.
constexpr std::array<PlacedText, 7> kUpperAxisLabels = {{
    {20, 9, &Colours::colAxis, 32, "↑"_cp},
    {106, 10, &Colours::colAxis, 35, "0"_cp},
    {113, 75, &Colours::colAxis, 35, "90"_cp},
    {113, 132, &Colours::colAxis, 35, "180"_cp},
    {113, 190, &Colours::colAxis, 35, "270"_cp},
    {113, 250, &Colours::colAxis, 35, "360"_cp},
    {113, 410, &Colours::colAxis, 31, "─┼ t/°"_cp},
}};

constexpr std::array<PlacedText, 7> kLowerAxisLabels = {{
    {220, 9, &Colours::colAxis, 32, "↑"_cp},
    {314, 10, &Colours::colAxis, 35, "0"_cp},
    {314, 75, &Colours::colAxis, 35, "90"_cp},
    {314, 132, &Colours::colAxis, 35, "180"_cp},
    {314, 190, &Colours::colAxis, 35, "270"_cp},
    {314, 250, &Colours::colAxis, 35, "360"_cp},
    {314, 410, &Colours::colAxis, 31, "─┼ t/°"_cp},
}};

// What the controlled pages redraw: the lower panel above its formula boxes, the band of
// mean-value labels and the number of the firing-angle display.
constexpr std::array<std::array<float, 4>, 3> kLowerClearBoxes = {{
    {1, 217, 456, 412},
    {459, 250, 638, 315},
    {580, 433, 605, 445},
}};

}  // namespace

void Diagrams::DrawUpperTimeDiagram() {
    Canvas& c = p_.canvas;
    const int axis = g_.colAxis;
    c.DrawLine(20, 20, 20, 184, axis);
    for (int y = 22; y <= 182; y += 8) c.DrawLine(18, y, 22, y, axis);
    c.DrawLine(20, 110, 450, 110, axis);
    for (int x = 20; x <= 440; x += 20) c.DrawLine(x, 108, x, 112, axis);
    for (int x = 20; x <= 440; x += 20) c.DrawLine(x, 20, x, 110, axis, LineForm::Line, kDotted);
    DrawTexts(kUpperAxisLabels);
}

void Diagrams::DrawLowerTimeDiagram() {
    Canvas& c = p_.canvas;
    for (const auto& b : kLowerClearBoxes) c.FillBox(b[0], b[1], b[2], b[3], g_.colBackground);
    const int axis = g_.colAxis;
    c.DrawLine(20, 220, 20, 384, axis);
    for (int y = 222; y <= 384; y += 8) c.DrawLine(18, y, 22, y, axis);
    c.DrawLine(20, 310, 450, 310, axis);
    for (int x = 20; x <= 440; x += 20) c.DrawLine(x, 308, x, 312, axis);
    for (int x = 20; x <= 440; x += 20) c.DrawLine(x, 220, x, 411, axis, LineForm::Line, kDotted);
    DrawTexts(kLowerAxisLabels);
    // The strip of the control pulses.
    c.DrawLine(20, 391, 20, 413, axis);
    c.DrawLine(20, 411, 450, 411, axis);
    for (int x = 20; x <= 440; x += 20) c.DrawLine(x, 409, x, 413, axis);
}

void Diagrams::PlotSine(float zero, float amplitude, float end, float step, int colour) {
    ForEachAngle(end, step, [&](float t) {
        p_.canvas.SetPixel(g_.symbolX, zero - amplitude * SinDeg(t), colour);
    });
}

void Diagrams::DrawLevelLine(float row, float end) {
    ForEachAngle(end, 3.0f, [&](float) { p_.canvas.SetPixel(g_.symbolX, row, g_.colVoltage); });
}

std::string Diagrams::DrawMeanValueLabel(float labelRow, std::string_view label,
                                         float valueColumn, float value) {
    const float row = Cint(labelRow);
    std::string text = "\x1B";
    text += label;
    p_.GTEXT(row, 465, g_.colVoltage, 32, 1, text);
    std::string formatted = FormatMean(value);
    p_.GTEXT(row, valueColumn, g_.colVoltage, 32, 1, formatted);
    return formatted;
}

void Diagrams::DrawFormulaBox(float x1, float y1, float x2, float y2) {
    p_.canvas.FillBox(x1, y1, x2, y2, g_.colFormulaBox);
    p_.canvas.DrawBox(x1, y1, x2, y2, g_.colPrompt);
}

void Diagrams::DrawTexts(std::span<const PlacedText> texts) {
    for (const PlacedText& t : texts) p_.GTEXT(t.y, t.x, g_.*t.colour, t.font, 1, t.text);
}

void Diagrams::DrawLines(std::span<const PlacedLine> lines) {
    for (const PlacedLine& l : lines)
        p_.canvas.DrawLine(l.x1, l.y1, l.x2, l.y2, g_.*l.colour, LineForm::Line, l.style);
}

void Diagrams::DecreaseAlpha() {
    if (g_.alpha > 0.0f) g_.alpha = std::max(0.0f, g_.alpha - 1.0f);
}

void Diagrams::IncreaseAlpha() {
    if (g_.alpha < 180.0f) g_.alpha = std::min(180.0f, g_.alpha + 1.0f);
}

namespace {

// The two key caps are an arrow (code 24 left, 23 right in font 31) drawn into an empty
// frame (code 18).
constexpr std::array<PlacedText, 8> kFiringAngleKeyHelp = {{
    {466, 5, &Colours::colKeyHelp, 31, "Ändern:"_cp},
    {466, 60, &Colours::colKeyHelp, 31, "α<>="_cp},
    {468, 95, &Colours::colKeyHelp, 31, "\x18"_cp},
    {466, 93, &Colours::colKeyHelp, 31, "\x12"_cp},
    {468, 110, &Colours::colKeyHelp, 31, "\x17"_cp},
    {466, 108, &Colours::colKeyHelp, 31, "\x12"_cp},
    {466, 430, &Colours::colKeyHelp, 31, "Text=F9"_cp},
    {466, 490, &Colours::colKeyHelp, 31, "<┘=Menü"_cp},
}};
constexpr std::array<float, 5> kKeyHelpSeparators = {124, 245, 425, 485, 552};

}  // namespace

void Diagrams::DrawFiringAngleKeyHelp() {
    p_.canvas.FillBox(1, 464, 552, 478, g_.colBackground);
    DrawTexts(kFiringAngleKeyHelp);
    for (float x : kKeyHelpSeparators) p_.canvas.DrawLine(x, 464, x, 478, g_.colText);
}

Runtime::Handler Diagrams::AlphaDownHandler() const {
    return [&p = p_] { Diagrams(p).DecreaseAlpha(); };
}

Runtime::Handler Diagrams::AlphaUpHandler() const {
    return [&p = p_] { Diagrams(p).IncreaseAlpha(); };
}

}  // namespace sr
