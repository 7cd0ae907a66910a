// Upper half of the B2 screen: the uncontrolled bridge B2U with full-wave curves, mean
// values, formula boxes and the current-path exercise of the right column.
#include <cmath>

#include "chapters/b2/b2_chapter.h"
#include "graphics/text/cp437.h"

namespace sr {

namespace {

using C = Colours;

// Legend letters in the text cursor's cells (they label the lower diagram too).
struct LegendLetter {
    int row;
    ColourVar colour;
    std::string_view letter;
};
constexpr LegendLetter kLegend[] = {
    {4, &C::colPower, "P"_cp},   {17, &C::colPower, "P"_cp},   {5, &C::colVoltage, "U"_cp},
    {18, &C::colVoltage, "U"_cp}, {6, &C::colCurrent, "I"_cp}, {19, &C::colCurrent, "I"_cp},
};

constexpr PlacedText kCurveLabels[] = {
    {17, 92, &C::colPower, 31, "p"_cp},
    {35, 105, &C::colVoltage, 31, "u"_cp},
    {150, 170, &C::colVoltage, 31, "U1"_cp},
    {35, 80, &C::colCurrent, 31, "i"_cp},
};

constexpr PlacedText kHeading[] = {
    {19, 461, &C::colAxis, 31, "B2U =  ungesteuert"_cp},
};

constexpr PlacedText kHalfWaveNotes[] = {
    {125, 290, &C::colVoltage, 32, "U1 = U~ an (A)"_cp},
    {134, 251, &C::colVoltage, 32, " neg.Halbwelle U1 an (A)"_cp},
    {143, 251, &C::colVoltage, 32, "=pos.Halbwelle U1 an (B)"_cp},
};

constexpr PlacedLine kHalfWaveLeaders[] = {
    {292, 123, 277, 74, &C::colVoltage, kDotted},
    {287, 128, 249, 133, &C::colVoltage, kDotted},
};

// The exercise: which valves carry the current in each half-wave. The two questions are
// written without character spacing to fit the column.
struct ExerciseLine {
    PlacedText text;
    int spacing;
};
constexpr ExerciseLine kExercise[] = {
    {{66, 461, &C::colText, 32, "Stromwege in der 1. und 2. Halbwelle:"_cp}, 0},
    {{75, 461, &C::colText, 32, "-> 1. Halbwelle = positive Hw. an (A):"_cp}, 0},
    {{84, 471, &C::colText, 32, " ...................................."_cp}, 1},
    {{93, 461, &C::colText, 32, "-> 2. Halbwelle = positive Hw. an (B):"_cp}, 0},
    {{102, 471, &C::colText, 32, " ...................................."_cp}, 1},
    {{111, 461, &C::colPrompt, 32, "Merke: Im RL fließt der Strom"_cp}, 1},
    {{120, 461, &C::colPrompt, 32, "immer ................... Richtung."_cp}, 1},
};

// The answers, each over a cleared blank.
struct Answer {
    B2Area blank;
    PlacedText text;
};
constexpr Answer kAnswers[] = {
    {{461, 83, 638, 92}, {84, 475, &C::colText, 32, "  (A) - V1 - RL - V2 - (B)"_cp}},
    {{461, 101, 638, 110}, {102, 475, &C::colText, 32, "  (B) - V3 - RL - V4 - (A)"_cp}},
    {{461, 119, 638, 128}, {120, 461, &C::colPrompt, 32, "immer in die gleiche Richtung."_cp}},
};

// Mean-value labels: the label row lies this far above the line.
constexpr float kUdeffLabelOffset = 4, kUdiLabelOffset = 2;

}  // namespace

void B2Chapter::DrawB2UPage() {
    Canvas& c = p_.canvas;
    for (const LegendLetter& l : kLegend) {
        c.SetColours(g_.*l.colour);
        c.LocateText(l.row, 2);
        c.PrintText(l.letter);
    }
    d_.DrawTexts(kCurveLabels);
    d_.DrawTexts(kHeading);
    c.DrawLine(458, 33, 639, 33, g_.colText);

    udeffRel = 1.0f / std::sqrt(2.0f);
    udiRel = 2.0f / g_.PI;

    // The bridge conducts in both half-waves: the power needs no blanking, voltage and
    // current have their negative half-waves mirrored above the zero line.
    d_.ForEachAngle(638, 1, [&](float t) {
        const float a = -72.0f * d_.SinDeg(t), b = -54.0f * d_.SinDeg(t);
        c.SetPixel(g_.symbolX, -(b * a) / 43.2f + 111.0f, g_.colPower);
    });
    d_.PlotSine(110, 80, 638, 3, g_.colVoltage);
    auto plotFullWave = [&](float amplitude, float step, int colour) {
        d_.ForEachAngle(638, step, [&](float t) {
            const float w = -amplitude * d_.SinDeg(t);
            const bool negativeHalf = (t >= 180 && t <= 360) || (t >= 540 && t <= 650);
            c.SetPixel(g_.symbolX, negativeHalf ? 110.0f - w : w + 110.0f, colour);
        });
    };
    plotFullWave(80, 0.5f, g_.colVoltage);
    plotFullWave(64, 1, g_.colCurrent);

    p_.GTEXT(21, 370, g_.colVoltage, 32, 1, "û = 1,0"_cp);
    c.DrawLine(20, 30, 448, 30, g_.colVoltage, LineForm::Line, kDashed);

    yUdeff = 110.0f - 80.0f * udeffRel;
    yUdi = 110.0f - 80.0f * udiRel;
    d_.DrawLevelLine(yUdeff, 638);
    d_.DrawLevelLine(yUdi, 638);
    udeffText = d_.DrawMeanValueLabel(yUdeff - kUdeffLabelOffset, " Udeff = û·"_cp, 539, udeffRel);
    udiText = d_.DrawMeanValueLabel(yUdi - kUdiLabelOffset, " Udi = û·"_cp, 526, udiRel);

    d_.DrawTexts(kHalfWaveNotes);
    d_.DrawLines(kHalfWaveLeaders);

    for (const ExerciseLine& l : kExercise)
        p_.GTEXT(l.text.y, l.text.x, g_.*l.text.colour, l.text.font, l.spacing, l.text.text);
    p_.rt.SetKeyHandler(9, Bound(&B2Chapter::ShowB2UAnswers));
}

void B2Chapter::ShowB2UAnswers() {
    for (const Answer& a : kAnswers) {
        p_.canvas.FillBox(a.blank.x1, a.blank.y1, a.blank.x2, a.blank.y2, g_.colBackground);
        d_.DrawTexts(std::span(&a.text, 1));
    }
}

void B2Chapter::DrawB2UFormulas() { d_.DrawUpperFormulaBoxes("2"_cp, "√2"_cp); }

}  // namespace sr
