// The B2 chapter driver, the shared drawing helpers of its pages and the variant switch of
// the controlled half (B2C / B2H).
#include "chapters/b2/b2_chapter.h"

#include "graphics/text/cp437.h"

namespace sr {

namespace {

// Trap numbers of the keys the chapter uses: F9, up, left, right, down, F12.
constexpr int kChapterTraps[] = {9, 11, 12, 13, 14, 31};

struct VariantTexts {
    std::string_view heading, subHeading;
};
// Index = b2Variant.
constexpr VariantTexts kVariantTexts[] = {
    {"B2C = voll gesteuert"_cp, "V1/V2 + V3/V4 sind gesteuert."_cp},
    {"B2H = halb gesteuert"_cp, "nur V1 und V3 sind gesteuert."_cp},
};

// Cleared before either variant writes its texts: heading, sub-heading, free-wheeling note.
constexpr B2Area kVariantAreas[] = {{460, 218, 638, 230}, {460, 234, 638, 246}, {460, 405, 638, 430}};

constexpr PlacedText kFreeWheelingNote[] = {
    {406, 461, &Colours::colText, 32, "Vorteil: V2 und V4 wirken als"_cp},
    {415, 461, &Colours::colText, 32, "Freilaufdioden bei indukt. Last."_cp},
};

}  // namespace

void B2Chapter::Run() {
    Runtime& rt = p_.rt;
    Canvas& c = p_.canvas;
    rt.ResetKeyTraps();
    for (int trap : kChapterTraps) rt.ArmKeyTrap(trap);
    c.ClearCanvas();
    d_.DrawChapterFrame();
    d_.DrawPageDividers();
    d_.DrawUpperTimeDiagram();
    d_.DrawLowerTimeDiagram();

    // The uncontrolled bridge in the upper right section.
    g_.circuitX = 465;
    g_.circuitY = 130;
    bridgeControlled = 0;
    c.DrawPath("BM475,210");
    d_.DrawLoadCircuit();
    DrawB2Bridge();

    // The controlled bridge in the lower right section, starting as B2C.
    g_.circuitX = 465;
    g_.circuitY = 320;
    bridgeControlled = 1;
    c.DrawPath("BM475,400");
    d_.DrawLoadCircuit();
    b2Variant = 0;
    DrawB2Bridge();

    DrawB2UPage();
    DrawB2UFormulas();
    DrawB2CStatic();
    DrawB2CFormulas();
    RunB2CPage();   // ends the chapter through the chapter-end step
}

// Handlers stay in force after the page until the next trap reset (the chapter end resets
// them only on Enter), so a handler left behind for the main menu still draws what it draws
// on the page: once the chapter object is gone it runs on a fresh one.
Runtime::Handler B2Chapter::Bound(void (B2Chapter::*member)()) {
    return [self = self_, &program = p_, member] {
        if (B2Chapter* chapter = *self) {
            (chapter->*member)();
        } else {
            B2Chapter leftBehind(program);
            (leftBehind.*member)();
        }
    };
}

void B2Chapter::SelectB2C() {
    b2Variant = 0;
    SelectVariantParts();
}

void B2Chapter::SelectB2H() {
    b2Variant = 1;
    SelectVariantParts();
}

// What both arrow handlers redraw: heading, sub-heading, the gates of V2 and V4 and the
// free-wheeling note; the next pass writes the pulse labels for the new variant.
void B2Chapter::SelectVariantParts() {
    Canvas& c = p_.canvas;
    const bool halfControlled = b2Variant == 1;
    for (const B2Area& a : kVariantAreas) c.FillBox(a.x1, a.y1, a.x2, a.y2, g_.colBackground);
    const VariantTexts& v = kVariantTexts[halfControlled ? 1 : 0];
    p_.GTEXT(219, 461, g_.colAxis, 31, 1, v.heading);
    p_.GTEXT(235, 461, g_.colAxis, 32, 1, v.subHeading);

    const float cx = g_.circuitX, cy = g_.circuitY;
    // V4, then V2: the diode again, its gate drawn or erased.
    struct Lower {
        float dx;
        ColourVar colour;
    };
    for (const Lower& valve : {Lower{70, &Colours::colValves34}, Lower{105, &Colours::colPulse}}) {
        c.SetColours(g_.*valve.colour);
        g_.symbolX = cx + valve.dx;
        g_.symbolY = cy + 56;
        if (halfControlled) {
            // The gate is erased first and the diode drawn over it, so that the erasing
            // stroke, which starts on the cathode bar, leaves no gap in the bar.
            c.SetColours(g_.colBackground);
            d_.DrawGateLead();
            c.SetColours(g_.*valve.colour);
            d_.DrawDiodeUp();
        } else {
            d_.DrawDiodeUp();
            d_.DrawGateLead();
        }
    }
    if (halfControlled) d_.DrawTexts(kFreeWheelingNote);
}

}  // namespace sr
