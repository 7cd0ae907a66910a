// The pieces of the pages that are redrawn for a firing angle alpha: jump flanks, angle
// dimensions with their texts, the firing-angle prompt and display, the pulse strip, the key
// help and the arrow-key handlers.
#include "diagrams/controlled_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/cp437.h"
#include "diagrams/key_help.h"
#include "graphics/canvas/curve_run_buffer.h"

namespace sr {

namespace {

// The F9 text stands only where F9 acts.
constexpr auto kFiringAngleKeyHelp =
    KeyHelpRows(KeyText(5, TextKey::page_change), KeyText(60, "α<>="_cp), ArrowCap(Arrow::Left, 93),
                ArrowCap(Arrow::Right, 108));
constexpr std::array<float, 5> kKeyHelpSeparators = {124, 245, 425, 485, 552};
// Without the F9 cap the bar keeps only the cells that hold something.
constexpr std::array<float, 3> kKeyHelpSeparatorsWithoutText = {124, 485, 552};

constexpr PlacedText kPrompt[] = {
    {466, 5, &Colours::colPrompt, 31, TextKey::page_alpha_prompt},
};
constexpr std::array<float, 2> kPromptSeparators = {320, 462};
constexpr PlacedText kFiringAngleDisplay[] = {
    {435, 465, &Colours::colPrompt, 31, TextKey::page_alpha_display},
    {446, 465, &Colours::colPrompt, 31, TextKey::page_alpha_display_firing},
};

}  // namespace

// --- firing instants and angles ---

void ControlledPage::DrawFiringFlanks(const TimeDiagram& d, float x, float alpha,
                                      const FlankFeet& feet) {
    Canvas& c = p_.canvas;
    const float s = plot_.SinDeg(alpha), zero = d.zeroRow;
    c.DrawLine(x, zero - 90 * s * s, x, zero + feet.power, g_.colPower);
    c.DrawLine(x, zero - kVoltagePeak * s, x, zero + feet.voltage, g_.colVoltage);
    c.DrawLine(x, zero - kCurrentPeak * s, x, zero + feet.current, g_.colCurrent);
}

void ControlledPage::DrawAngleDimension(const AngleDimension& a, const DimensionStyle& s) {
    Canvas& c = p_.canvas;
    const int mark = g_.*s.markColour;
    if (a.markFrom)
        c.DrawLine(a.from, s.markTop, a.from, s.markBottom, mark, LineForm::Line, kDotted);
    if (a.markTo) c.DrawLine(a.to, s.markTop, a.to, s.markBottom, mark, LineForm::Line, kDotted);
    c.DrawLine(a.from, s.lineRow, a.to, s.lineRow, g_.*s.lineColour);
    // Both forms give the same middle on paper, 150 for ends at 100 and 200. In single precision
    // they can differ in the last bit, which may shift a start point that lies on a rounding edge,
    // so they are kept apart.
    const float middle =
        a.leaderFromEnd ? a.to - (a.to - a.from) / 2 : (a.to - a.from) / 2 + a.from;
    c.DrawLine(middle, s.leaderRow, a.leaderEnd.x, a.leaderEnd.y, g_.*s.leaderColour,
               LineForm::Line, kDotted);
}

AngleMarks ControlledPage::DrawAlphaMarks(const TimeDiagram& d, float alpha, const FlankFeet& feet,
                                          AlphaDisplay form) {
    const float x = d.FireColumn(0 + alpha);
    DrawFiringFlanks(d, x, alpha, feet);
    DrawAngleDimension({d.firstColumn, x, false, true, {60, 350}}, kLowerDimensionStyle);
    std::string alphaText = FormatWhole(alpha);
    DrawAlphaTexts(alphaText, form);
    return {alphaText, x};
}

AngleMarks ControlledPage::DrawBetaMarks(const TimeDiagram& d, float alpha, float beta,
                                         std::string_view alphaText, const FlankFeet& feet) {
    const float x = d.FireColumn(360 + alpha);
    DrawFiringFlanks(d, x, alpha, feet);
    DrawAngleDimension({x, d.Column(540), true, true, {320, 350}, true}, kLowerDimensionStyle);
    std::string betaText = FormatWhole(beta);
    DrawBetaTexts(alphaText, betaText);
    return {betaText, x};
}

void ControlledPage::DrawAlphaTexts(std::string_view alphaText, AlphaDisplay form) {
    p_.GTEXT(352, 29, g_.colText, 32, 1,
             Compose({p_.Tr(TextKey::page_firing_angle), alphaText, "°"_cp}));
    p_.GTEXT(361, 29, g_.colText, 32, 1, p_.Tr(TextKey::page_delay_angle));
    if (form == AlphaDisplay::WithCaption)
        p_.GTEXT(435, 465, g_.colPrompt, 31, 1,
                 Compose({p_.Tr(TextKey::page_alpha_caption), alphaText}));
    else
        p_.GTEXT(435, 585, g_.colPrompt, 31, 1, alphaText);
    p_.GTEXT(446, 465, g_.colPrompt, 31, 1, p_.Tr(TextKey::page_alpha_display_firing));
    p_.GTEXT(433, 609, g_.colPrompt, 31, 1, "°"_cp);
}

void ControlledPage::DrawBetaTexts(std::string_view alphaText, std::string_view betaText) {
    p_.GTEXT(352, 255, g_.colText, 32, 1,
             Compose({p_.Tr(TextKey::page_conduction_angle), betaText, "°"_cp}));
    p_.GTEXT(361, 243, g_.colText, 32, 1,
             Compose({"ß=180°-α= 180°-"_cp, alphaText, "°= "_cp, betaText, "°"_cp}));
}

void ControlledPage::DrawFiringAngleStatic() {
    Canvas& c = p_.canvas;
    text_.DrawTexts(kPrompt);
    for (float x : kPromptSeparators) c.DrawLine(x, 464, x, 478, g_.colText);
    text_.DrawTexts(kFiringAngleDisplay);
    c.SetColours(g_.colPrompt);
    c.SetColours(g_.colAxis);
}

void ControlledPage::DrawFiringAngleKeyHelp(bool withTextKey) {
    // No separators are passed, because their set depends on withTextKey. This call comes first
    // since it clears the bar that the texts and lines below are drawn on.
    page_.DrawKeyHelp(kFiringAngleKeyHelp, {});
    if (withTextKey) text_.DrawTexts(kTextKeyText);
    text_.DrawTexts(kMenuKeyText);
    const std::span<const float> separators =
        withTextKey ? std::span<const float>(kKeyHelpSeparators) : kKeyHelpSeparatorsWithoutText;
    for (float x : separators) p_.canvas.DrawLine(x, 464, x, 478, g_.colText);
}

// --- pulses ---

void ControlledPage::DrawPulseNeedle(const PulseStrip& s, float x, int colour) {
    p_.canvas.DrawLine(x, s.baseRow, x, s.needleTop, colour);
}

namespace {

// The steps s of a pulse tail (0 to the tail's length in steps of 0.2, the single-precision sum
// of the steps) with their e^(-s/2), worked out once for tails up to kTabledTail: every firing
// of every pass draws a tail.
constexpr float kTabledTail = 20;
struct TailStep {
    float step, decay;
};
const std::vector<TailStep>& TailSteps() {
    static const std::vector<TailStep> steps = [] {
        std::vector<TailStep> v;
        for (float step = 0.0f; step <= kTabledTail; step += 0.2f)
            v.push_back({step, std::exp(-step / 2)});
        return v;
    }();
    return steps;
}

}  // namespace

void ControlledPage::DrawPulseTail(const PulseStrip& s, float x, int colour) {
    // A curve: on the raster each step's pixel, as a single point; a device beside it hears
    // the exact places, a vector picture joins them.
    Canvas& c = p_.canvas;
    const int curve = c.NewCurve();
    {
        CurveRunBuffer run(c);
        const auto point = [&](float step, float decay) {
            const float px = x + step;
            if (RoundHalfEven(px) > s.lastColumn) return;
            run.Point(curve, px, s.baseRow - s.tailHeight * decay, colour);
        };
        float step = 0.0f;
        bool tabled = true;
        for (const TailStep& t : TailSteps()) {
            if (t.step > s.tailLength) {
                tabled = false;
                break;
            }
            point(t.step, t.decay);
            step = t.step + 0.2f;
        }
        if (tabled)
            for (; step <= s.tailLength; step += 0.2f) point(step, std::exp(-step / 2));
    }
    c.EndCurve(curve);
}

}  // namespace sr
