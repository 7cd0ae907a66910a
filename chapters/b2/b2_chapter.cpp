// The B2 chapter driver and the variant switch of the controlled half (B2C / B2H).
#include "chapters/b2/b2_chapter.h"

#include <algorithm>
#include <iterator>

#include "base/cp437.h"
#include "diagrams/load_choice.h"
#include "diagrams/supply_page.h"

namespace sr {

namespace {

// The keys the chapter uses.
constexpr Key kChapterTraps[] = {Key::F9,   Key::Up,  Key::Left, Key::Right,
                                 Key::Down, Key::F12, Key::F5,   Key::F7};

struct VariantTexts {
    PageString heading, subHeading;
};
// By variant.
constexpr VariantTexts kVariantTexts[] = {
    {TextKey::b2c_heading, TextKey::b2c_controlled},
    {TextKey::b2h_heading, TextKey::b2h_controlled},
};

// Cleared before either variant writes its texts: heading, sub-heading, free-wheeling note.
constexpr Rect kVariantAreas[] = {{460, 218, 638, 230}, {460, 234, 638, 246}, {460, 405, 638, 430}};

constexpr PlacedText kFreeWheelingNote[] = {
    {406, 461, &Colours::colText, 32, TextKey::b2h_freewheeling_1},
    {415, 461, &Colours::colText, 32, TextKey::b2h_freewheeling_2},
};
// With a current-carrying load, in the same place, one row per kind: why the current never
// stops (B2C) or where it free-wheels (B2H). The energy line below them follows Udiα and E.
constexpr PlacedText kContinuousNote[] = {
    {406, 461, &Colours::colText, 32, TextKey::b2c_choke_1},
    {415, 461, &Colours::colText, 32, TextKey::b2c_choke_2},
};
constexpr PlacedText kFreeWheelingNoteInductive[] = {
    {406, 461, &Colours::colText, 32, TextKey::b2h_freewheeling_inductive_1},
    {415, 461, &Colours::colText, 32, TextKey::b2h_freewheeling_inductive_2},
};
constexpr PlacedText kMachineNote[] = {
    {406, 461, &Colours::colText, 32, "Id = (Udiα - E)/Ra, Ra = RL,"_cp},
};
struct B2LoadNotes {
    std::span<const PlacedText> fullyControlled, halfControlled;
};
constexpr B2LoadNotes kLoadNotes[] = {
    {{}, kFreeWheelingNote},
    {kContinuousNote, kFreeWheelingNoteInductive},
    {kMachineNote, kMachineNote},
};
static_assert(std::size(kLoadNotes) == kLoadKinds, "one row per kind of load");
constexpr Rect kInverterLineArea = {460, 423, 638, 431};
// Below the variant's note: the inverter line's last row, which nothing else erases.
constexpr Rect kBelowVariantNote = {460, 431, 638, 431};
constexpr PlacedText kInverterLine[] = {
    {424, 461, &Colours::colPrompt, 32, TextKey::b2c_source_drives},
};
// The machine's energy flow, by where its operating point lies.
constexpr PlacedText kRectifierLine[] = {
    {424, 461, &Colours::colPrompt, 32, TextKey::b2c_rectifier},
};
constexpr PlacedText kMachineInverterLine[] = {
    {424, 461, &Colours::colPrompt, 32, TextKey::b2c_inverter},
};
constexpr PlacedText kNoCurrentLine[] = {
    {424, 461, &Colours::colPrompt, 32, "Id = 0: Udiα ≤ E"_cp},
};
// B2H with E < 0: its ud never turns negative, so it cannot feed energy back.
constexpr PlacedText kNoInverterLine[] = {
    {424, 461, &Colours::colPrompt, 32, TextKey::b2h_no_inverter},
};

// The load branch of the lower circuit (origin 465, 320): its wire in column 618, the leads
// above and below the resistor on rows 320 to 340 and 380 to 400.
constexpr LoadParts kLowerLoadParts{618,        321, 339,        390, 6, {626, 326},
                                    {627, 387}, 1,   {623, 325}, 35,  1, {623, 325, 638, 336},
                                    {626, 356}};

// The same branch of the upper circuit (origin 465, 130), 190 rows higher.
constexpr LoadParts kUpperLoadParts{618,        131, 149,        200, 6, {626, 136},
                                    {627, 197}, 1,   {623, 135}, 35,  1, {623, 135, 638, 146},
                                    {626, 166}};

// The valves whose gate the variant switch draws or erases: V4, then V2.
struct SwitchedValve {
    Point offset;
    ColourVar colour;
};
constexpr SwitchedValve kSwitchedValves[] = {
    {{70, 56}, &Colours::colValves34},
    {{105, 56}, &Colours::colPulse},
};

}  // namespace

void B2Chapter::Run() {
    static_cast<B2State&>(*this) = {};
    DrawB2Screen();
    RunB2CPage();  // ends the chapter through the chapter-end step
}

void B2Chapter::DrawB2Screen() {
    Canvas& c = p_.canvas;
    page_.EnterChapter(kChapterTraps);
    plot_.DrawUpperTimeDiagram();
    plot_.DrawLowerTimeDiagram();

    // The uncontrolled bridge in the upper right section.
    bridgeControlled = false;
    c.DrawPath("BM475,210");
    symbols_.DrawLoadCircuit(kUpperCircuit);
    DrawB2Bridge(kUpperCircuit);

    // The controlled bridge in the lower right section, starting as B2C.
    bridgeControlled = true;
    c.DrawPath("BM475,400");
    symbols_.DrawLoadCircuit(kLowerCircuit);
    b2Variant = B2Variant::B2C;
    DrawB2Bridge(kLowerCircuit);

    DrawB2UPage();
    DrawB2UFormulas();
    DrawB2CStatic();
    DrawB2CFormulas();
}

bool B2Chapter::ShowB2Supply() {
    const bool half = b2Variant == B2Variant::B2H;
    const SupplySide side{half ? SupplyCircuit::B2H : SupplyCircuit::B2C,
                          // B2H's free-wheeling steps carry nothing under the resistor.
                          half ? &kB2HCircuit : &kB2Circuit, &alpha, &load, Key::Left, Key::Right,
                          [this] {
                              load = NextLoad(load);
                              alpha.max = MaxAlpha();
                              alpha.value = std::min(alpha.value, alpha.max);
                          }};
    if (SupplySidePage(p_).Run(side) == SupplySidePage::Outcome::Ended) return false;
    // Back: the screen as on entry, then the load, the variant and α it had.
    const B2State kept = *this;
    const float keptAlpha = alpha.value;
    static_cast<B2State&>(*this) = {};
    DrawB2Screen();
    for (int k = 0; k < KindIndex(kept.load.kind); ++k) NextB2Load();
    load = kept.load;
    if (kept.b2Variant == B2Variant::B2H) SelectB2H();
    if (kept.answersShown) ShowB2UAnswers();
    alpha.max = MaxAlpha();
    alpha.value = std::min(keptAlpha, alpha.max);
    plot_.DrawAxes(Lower());
    return true;
}

void B2Chapter::SelectB2C() {
    b2Variant = B2Variant::B2C;
    SelectVariantParts();
}

void B2Chapter::SelectB2H() {
    b2Variant = B2Variant::B2H;
    SelectVariantParts();
}

// What both arrow handlers redraw: heading, sub-heading, the gates of V2 and V4 and the
// free-wheeling note; the next pass writes the pulse labels for the new variant.
void B2Chapter::SelectVariantParts() {
    Canvas& c = p_.canvas;
    const bool halfControlled = b2Variant == B2Variant::B2H;
    variantSwitched = true;
    for (const Rect& a : kVariantAreas) c.FillBox(a, g_.colBackground);
    const VariantTexts& v = kVariantTexts[halfControlled ? 1 : 0];
    p_.GTEXT(219, 461, g_.colAxis, 31, 1, v.heading.In(*p_.language));
    p_.GTEXT(235, 461, g_.colAxis, 32, 1, v.subHeading.In(*p_.language));

    const float cx = kLowerCircuit.x, cy = kLowerCircuit.y;
    for (const SwitchedValve& valve : kSwitchedValves)
        symbols_.DrawValveUp({cx + valve.offset.x, cy + valve.offset.y}, g_.*valve.colour,
                             halfControlled ? Gate::Erased : Gate::Drawn);
    // B2C with a current-carrying load fires up to 150° at most.
    alpha.max = MaxAlpha();
    alpha.value = std::min(alpha.value, alpha.max);
    DrawB2CLoadNote();
    // The formulas differ between B2C and B2H only with a current-carrying load.
    if (CarriesCurrent()) DrawB2CFormulas();
}

void B2Chapter::DrawB2CLoadNote() {
    const B2LoadNotes& notes = kLoadNotes[KindIndex(load.kind)];
    text_.DrawTexts(b2Variant == B2Variant::B2H ? notes.halfControlled : notes.fullyControlled);
}

// The line under the note: with the impressed current, while Udiα is negative (it rounds to
// less than zero), that only a source on the DC side can drive Id there; with the machine
// its E and Id and where the energy flows.
void B2Chapter::DrawB2CInverterLine() {
    p_.canvas.FillBox(kInverterLineArea, g_.colBackground);
    const bool negative = lowerMeans.udiText.find('-') != std::string::npos;
    if (!load.IsMachine()) {
        if (negative) text_.DrawTexts(kInverterLine, 0);
        return;
    }
    p_.canvas.FillBox(460, 414, 638, 422, g_.colBackground);
    p_.GTEXT(
        415, 461, g_.colText, 32, 1,
        Compose({CounterVoltageText(load, *p_.language), ", Id = î·"_cp, FormatMean(IdRel())}));
    const bool halfControlled = b2Variant == B2Variant::B2H;
    std::span<const PlacedText> line = kRectifierLine;
    if (IdRel() <= 0)
        line = kNoCurrentLine;
    else if (negative)
        line = kMachineInverterLine;
    if (halfControlled && load.e < 0) line = kNoInverterLine;
    text_.DrawTexts(line, 0);
}

void B2Chapter::StepB2CounterVoltage(int direction) {
    load = StepCounterVoltage(load, direction);
}

// F5: the next load (back on one with a lower α limit, α is held to it). The title, the upper
// half's curves (Id flat or the sine current), the variant's note and the formula boxes are redrawn
// here; the next pass draws the lower diagram for the new load.
void B2Chapter::NextB2Load() {
    load = NextLoad(load);
    symbols_.DrawLoadParts(kLowerLoadParts, load.kind);
    // The uncontrolled bridge draws its current flat, Id behind the choke: Ld in series with
    // RL with either current-carrying load.
    symbols_.DrawLoadParts(kUpperLoadParts,
                           CarriesCurrent() ? LoadKind::ImpressedCurrent : LoadKind::Resistive);
    alpha.max = MaxAlpha();
    alpha.value = std::min(alpha.value, alpha.max);
    page_.DrawChapterTitle(load);
    DrawB2UPanel();
    // Erased as the resistive picture has it: by the variant switch once one was pressed,
    // otherwise never since the canvas was cleared.
    p_.canvas.FillBox(kVariantAreas[2], variantSwitched ? g_.colBackground : kClearedCanvas);
    p_.canvas.FillBox(kBelowVariantNote, kClearedCanvas);
    DrawB2CLoadNote();
    DrawB2CFormulas();
}

}  // namespace sr
