// Upper half of the B2 screen: the uncontrolled bridge B2U with full-wave curves, mean
// values, formula boxes and the current-path exercise of the right column.
#include <cmath>

#include "base/cp437.h"
#include "chapters/b2/b2_chapter.h"
#include "diagrams/time_curve.h"

namespace sr {

namespace {

using C = Colours;

constexpr PlacedText kCurveLabels[] = {
    {17, 92, &C::colPower, 31, "p"_cp},
    {35, 105, &C::colVoltage, 31, "u"_cp},
    {150, 170, &C::colVoltage, 31, "U1"_cp},
    {35, 80, &C::colCurrent, 31, "i"_cp},
};
// With a current-carrying load the current is the flat Id, labelled at its left end.
constexpr float kIdRow = B2Chapter::kUpper.Row(64 * B2Chapter::kIdRel);
// The part of the upper half that the load changes: the diagram left of the divider.
constexpr Rect kUpperPanel = {1, 17, 456, 214};

constexpr PlacedText kHeading[] = {
    {19, 461, &C::colAxis, 31, TextKey::b2u_heading},
};

constexpr PlacedText kHalfWaveNotes[] = {
    {125, 290, &C::colVoltage, 32, TextKey::b2u_supply_at_a},
    {134, 251, &C::colVoltage, 32, TextKey::b2u_negative_half_wave},
    {143, 251, &C::colVoltage, 32, TextKey::b2u_positive_half_wave},
};

constexpr PlacedLine kHalfWaveLeaders[] = {
    {292, 123, 277, 74, &C::colVoltage, kDotted},
    {287, 128, 249, 133, &C::colVoltage, kDotted},
};

// The exercise: which valves carry the current in each half-wave, and the answers, each
// over its cleared blank. The two questions are written without character spacing to fit
// the column.
constexpr FillInRow kExercise[] = {
    {{66, 461, &C::colText, 32, TextKey::b2u_paths_question, 0}},
    {{75, 461, &C::colText, 32, TextKey::b2u_first_half_wave, 0}},
    {{84, 471, &C::colText, 32, " ...................................."_cp},
     "  (A) - V1 - RL - V2 - (B)"_cp,
     nullptr,
     475,
     {461, 83, 638, 92}},
    {{93, 461, &C::colText, 32, TextKey::b2u_second_half_wave, 0}},
    {{102, 471, &C::colText, 32, " ...................................."_cp},
     "  (B) - V3 - RL - V4 - (A)"_cp,
     nullptr,
     475,
     {461, 101, 638, 110}},
    {{111, 461, &C::colPrompt, 32, TextKey::b2u_note}},
    {{120, 461, &C::colPrompt, 32, TextKey::b2u_note_blank},
     TextKey::b2u_note_answer,
     nullptr,
     0,
     {461, 119, 638, 128}},
};

// The exercise's note names the branch the current flows through: RL, or Ld and RL.
constexpr PlacedText kNoteByLoad[] = {
    {111, 461, &C::colPrompt, 32, TextKey::b2u_note},
    {111, 461, &C::colPrompt, 32, TextKey::b2u_note_choke},
};
constexpr Rect kNoteRow = {461, 111, 638, 118};

// Mean-value labels: the label row lies this far above the line.
constexpr float kUdeffLabelOffset = 4, kUdiLabelOffset = 2;

}  // namespace

void B2Chapter::DrawB2UPage() {
    Canvas& c = p_.canvas;
    plot_.DrawLegends(kUpper, kLower);
    DrawB2UCurveLabels();
    text_.DrawTexts(kHeading);
    c.DrawLine(458, 33, 639, 33, g_.colText);
    DrawB2UCurves();

    text_.DrawFillIn(kExercise, FillInShown::Blanks);
    p_.rt.SetKeyHandler(Key::F9, [this] { ShowB2UAnswers(); });
}

void B2Chapter::DrawB2UCurveLabels() {
    const std::span labels(kCurveLabels);
    if (!CarriesCurrent()) {
        text_.DrawTexts(labels);
        return;
    }
    text_.DrawTexts(labels.first(3));
    plot_.DrawCurrentLabel(kIdRow);
}

// F5 draws the diagram of the upper half again for the load, in the order of its first
// drawing, so that the resistive picture comes back as it was.
void B2Chapter::DrawB2UPanel() {
    p_.canvas.FillBox(kUpperPanel, kClearedCanvas);  // as the chapter entry left it
    plot_.DrawUpperTimeDiagram();
    plot_.DrawLegend(kUpper);
    DrawB2UCurveLabels();
    DrawB2UCurves();
    DrawB2UFormulas();
    p_.canvas.FillBox(kNoteRow, kClearedCanvas);
    text_.DrawTexts(std::span(&kNoteByLoad[CarriesCurrent() ? 1 : 0], 1));
}

void B2Chapter::DrawB2UCurves() {
    const TimeDiagram& d = kUpper;
    udeffRel = 1.0f / std::sqrt(2.0f);
    udiRel = 2.0f / g_.PI;

    // The bridge conducts in both half-waves: the power needs no blanking, voltage and
    // current have their negative half-waves mirrored above the zero line.
    DrawB2UPower();
    plot_.PlotSine(d, 80, 3, g_.colVoltage);
    DrawB2UOutput();
    DrawB2UCurrent();

    plot_.DrawPeakLine(d, 370, 448);

    upperMeans = plot_.DrawMeanValues(d, {udeffRel, " Udeff = û·"_cp, 539, kUdeffLabelOffset},
                                      {udiRel, " Udi = û·"_cp, 526, kUdiLabelOffset});

    text_.DrawTexts(kHalfWaveNotes);
    text_.DrawLines(kHalfWaveLeaders);
}

// The diodes are the thyristors fired at 0°; with a current-carrying load p = ud·Id.
void B2Chapter::DrawB2UPower() {
    const float diodeAlpha = 0;
    if (CarriesCurrent())
        plot_.DrawSmoothedPower(kUpper, kB2Circuit, diodeAlpha, Load::ImpressedCurrent, kIdRel, 1,
                                1);
    else
        plot_.DrawPowerCurve(kUpper, kB2Circuit, diodeAlpha, 1, 1);
}

// The magnitude of a sine curve: its negative half-waves mirrored above the zero line.
void B2Chapter::PlotB2UFullWave(float amplitude, float step, int colour) {
    const TimeDiagram& d = kUpper;
    TimeCurve curve(p_.canvas, d, colour);
    ForEachAngle(d, step, [&](float t, float) {
        const float w = -amplitude * plot_.SinDeg(t);
        const bool negativeHalf = (t >= 180 && t <= 360) || (t >= 540 && t <= 650);
        curve.At(t, negativeHalf ? d.Row(w) : d.Row(-w));
    });
}

void B2Chapter::DrawB2UOutput() {
    PlotB2UFullWave(80, 0.5f, g_.colVoltage);
}

void B2Chapter::DrawB2UCurrent() {
    if (!CarriesCurrent()) {
        PlotB2UFullWave(64, 1, g_.colCurrent);
        return;
    }
    TimeCurve flat(p_.canvas, kUpper, g_.colCurrent);
    ForEachAngle(kUpper, 1, [&](float t, float) { flat.At(t, kIdRow); });
}

void B2Chapter::ShowB2UAnswers() {
    answersShown = true;
    text_.DrawFillIn(kExercise, FillInShown::Answers, FillInRows::WithAnswer);
}

void B2Chapter::DrawB2UFormulas() {
    text_.DrawUpperFormulaBoxes("2"_cp, "√2"_cp);
}

}  // namespace sr
