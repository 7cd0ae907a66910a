// Below the lower diagram of the B6C page: the conduction bars of the six thyristors and
// their double pulses for the firing angle α; over the output voltage the dimension lines of
// the firing angle α and of the current-flow angle ß of one valve.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/cp437.h"
#include "chapters/b6/b6_chapter.h"
#include "chapters/b6/b6c_model.h"
#include "diagrams/three_phase.h"

namespace sr {

namespace {

constexpr float kStripRight = 456;  // column of 654°, the end of the strips
constexpr unsigned kDashDot = 0x5555;
// A pulse row: a stroke 6 pixels high above its base row, a tail 6·e^(-s/2) over 8 columns
// that ends at the end of the strip.
constexpr PulseStrip PulseRow(float baseRow) {
    return {baseRow, baseRow - 6, 8, 6, kStripRight};
}

// Which column a vertical dimension mark stands at: the first firing xf = X(α + 30°), or on
// the second period of V1 xa = X(α + 390°), xb = X(α + 450°), xe = min(X(α + 510°), X(570°))
// and xe - 40.
enum class MarkColumn { Xf, Xa, Xb, Xe, XeBefore };
// Where it ends: at a fixed row, or at the top or the foot of the firing flank.
enum class MarkEnd { Row, FlankTop, FlankBottom };

struct DimensionMark {
    bool (*when)(float alpha);
    MarkColumn column;
    float fromRow;
    MarkEnd end;
    float endRow;
    unsigned style;
};

// The vertical marks of both dimensions, by firing angle (α in whole degrees).
constexpr DimensionMark kDimensionMarks[] = {
    // The firing angle: at the first firing.
    {[](float a) { return a < 40; }, MarkColumn::Xf, 299, MarkEnd::FlankBottom, 0, kDotted},
    {[](float a) { return a >= 40 && a < 100; }, MarkColumn::Xf, 281, MarkEnd::Row, 299, kDotted},
    {[](float a) { return a >= 100; }, MarkColumn::Xf, 280, MarkEnd::FlankTop, 0, kDashDot},
    // The current-flow angle on the second period of V1.
    {[](float a) { return a < 40; }, MarkColumn::Xa, 299, MarkEnd::FlankBottom, 0, kDashDot},
    {[](float a) { return a < 40; }, MarkColumn::Xb, 299, MarkEnd::FlankBottom, 0, kDashDot},
    {[](float a) { return a < 40; }, MarkColumn::Xe, 299, MarkEnd::FlankBottom, 0, kDashDot},
    {[](float a) { return a >= 40 && a <= 99; }, MarkColumn::Xa, 281, MarkEnd::Row, 299, kDotted},
    {[](float a) { return a >= 40 && a <= 60; }, MarkColumn::Xb, 281, MarkEnd::Row, 299, kDotted},
    {[](float a) { return a >= 40 && a <= 60; }, MarkColumn::Xe, 281, MarkEnd::Row, 299, kDotted},
    {[](float a) { return a > 60 && a <= 99; }, MarkColumn::Xb, 281, MarkEnd::Row, 299, kDotted},
    {[](float a) { return a >= 100; }, MarkColumn::Xa, 281, MarkEnd::FlankTop, 0, kDotted},
    {[](float a) { return a > 99; }, MarkColumn::Xb, 281, MarkEnd::FlankTop, 0, kDotted},
    {[](float a) { return a > 60; }, MarkColumn::Xe, 283, MarkEnd::Row, 339, kDotted},
    {[](float a) { return a > 60; }, MarkColumn::XeBefore, 283, MarkEnd::Row, 339, kDotted},
};

// Where the leaders of the ß dimension point: the ß text.
constexpr float kBetaLeaderX = 331, kBetaLeaderY = 226;
constexpr float kDimensionRow = 290;
constexpr float kInductiveDimensionRow = 234, kInductiveMarkTop = 230;
// Dimension lines and leaders in colText; their end marks come from the table above.
constexpr DimensionStyle kDimensionStyle{
    0, 0, kDimensionRow, kDimensionRow, &Colours::colText, &Colours::colText, &Colours::colText};

}  // namespace

void B6Chapter::DrawB6CBarGrid() {
    Canvas& c = p_.canvas;
    c.FillBox(20, 355, 456, 454, g_.colBackground);
    for (float y : {354, 362, 370, 378, 386, 394, 402, 412, 420, 428, 436, 444, 452})
        c.DrawLine(20, y, 454, y, g_.colAxis, LineForm::Line, kDotted);
    for (float x = 20; x <= 440; x += 20)
        c.DrawLine(x, 354, x, 452, g_.colAxis, LineForm::Line, kDotted);
}

// The conduction pieces of every thyristor as bars, cut to the window; each piece begins
// with a pulse (the main and the follow pulse), drawn where it stands within the strip.
void B6Chapter::DrawB6CBarsAndPulses() {
    const float alpha = b6Alpha.value;
    plot_.DrawConductionBars(kB6CLower,
                             kB6CThyristors.With(ConductionOf(kB6Circuit, b6Load, alpha, g_.PI)),
                             alpha, kB6CWindowEnd, kB6CBarHeight);
    for (std::size_t i = 0; i < kB6CPulseRows.size(); ++i) {
        const B6CPulseRow& row = kB6CPulseRows[i];
        const int colour = g_.*row.colour;
        for (const ConductionInterval& piece : kB6CThyristors.valves[i].intervals) {
            const float xp = kB6CLower.ExactColumn(piece.From(alpha));
            if (xp < 20.0f || xp > kStripRight) continue;
            controlled_.DrawPulseNeedle(PulseRow(row.baseRow), xp, colour);
            DrawPulseTail(xp, row.baseRow, colour);
        }
    }
}

void B6Chapter::DrawPulseTail(float xp, float base, int colour) {
    controlled_.DrawPulseTail(PulseRow(base), xp, colour);
}

// With inductive load the output fills the rows below the angle texts: the dimension lines
// run on row 234 between the texts and the curve's top, their marks from there to the zero
// line; ß is one piece of 120°, the conduction of V1 in its second period.
void B6Chapter::DrawB6CAnglesChoked() {
    Canvas& c = p_.canvas;
    const float alpha = b6Alpha.value;
    const int colour = g_.colText;
    const float xf = kB6CLower.ExactColumn(alpha + 30.0f), xa = xf + 240.0f, xe = xa + 80.0f;
    const DimensionStyle style{kInductiveMarkTop,      kB6CInductiveZero, kInductiveDimensionRow,
                               kInductiveDimensionRow, &Colours::colText, &Colours::colText,
                               &Colours::colText};
    c.DrawLine(40, kInductiveMarkTop, 40, kB6CInductiveZero, colour, LineForm::Line, kDotted);
    controlled_.DrawAngleDimension({40, xf, false, true, {85, 225}}, style);
    p_.GTEXT(218, 29, colour, 32, 1, Compose({p_.Tr(TextKey::b6c_alpha), b6AlphaText}));
    controlled_.DrawAngleDimension(
        {xa, std::min(xe, kStripRight), true, xe <= kStripRight, {kBetaLeaderX, kBetaLeaderY}},
        style);
    p_.GTEXT(218, 170, colour, 32, 1,
             B6CBetaText(p_.Tr(TextKey::b6c_beta_caption), alpha, b6Load, g_.PI));
}

void B6Chapter::DrawB6CAngles() {
    if (CarriesCurrent()) {
        DrawB6CAnglesChoked();
        return;
    }
    Canvas& c = p_.canvas;
    const float alpha = b6Alpha.value;
    const int colour = g_.colText;
    const float xf = kB6CLower.ExactColumn(alpha + 30.0f);
    const float xa = xf + 240.0f, xb = xf + 280.0f, xe = std::min(xf + 320.0f, 400.0f);

    // The natural commutation point at 30°, where the firing angle is counted from.
    c.DrawLine(40, 299, 40, 243, colour, LineForm::Line, kDotted);
    for (const DimensionMark& m : kDimensionMarks) {
        if (!m.when(alpha)) continue;
        float x = xf;
        switch (m.column) {
            case MarkColumn::Xf:
                x = xf;
                break;
            case MarkColumn::Xa:
                x = xa;
                break;
            case MarkColumn::Xb:
                x = xb;
                break;
            case MarkColumn::Xe:
                x = xe;
                break;
            case MarkColumn::XeBefore:
                x = xe - 40.0f;
                break;
        }
        const float end = m.end == MarkEnd::FlankTop      ? yFlankTop
                          : m.end == MarkEnd::FlankBottom ? yFlankBottom
                                                          : m.endRow;
        c.DrawLine(x, m.fromRow, x, end, colour, LineForm::Line, m.style);
    }

    // The firing angle from 30° to the first firing, its leader and text.
    controlled_.DrawAngleDimension({40, xf, false, false, {85, 225}}, kDimensionStyle);
    p_.GTEXT(218, 29, colour, 32, 1, Compose({p_.Tr(TextKey::b6c_alpha), b6AlphaText}));

    // The current-flow angle: one piece of 120° up to 60°, two equal pieces above, each
    // with its leader to the text.
    if (alpha <= 60) {
        c.DrawLine(xa, kDimensionRow, xe, kDimensionRow, colour);
        for (float theta : {alpha + 420.0f, alpha + 480.0f})
            c.DrawLine(kB6CLower.ExactColumn(theta), kDimensionRow, kBetaLeaderX, kBetaLeaderY,
                       colour, LineForm::Line, kDotted);
    } else {
        controlled_.DrawAngleDimension({xa, xe - 40.0f, false, false, {kBetaLeaderX, kBetaLeaderY}},
                                       kDimensionStyle);
        controlled_.DrawAngleDimension({xb, xe, false, false, {kBetaLeaderX, kBetaLeaderY}},
                                       kDimensionStyle);
    }
    p_.GTEXT(218, 170, colour, 32, 1, B6CBetaText(p_.Tr(TextKey::b6c_beta_caption), alpha));
}

}  // namespace sr
