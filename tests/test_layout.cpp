// Layout check: one tour through every page and state the program has, a shot at each
// state. At each shot the texts still visible (from the trace, with the glyph shapes of the
// program's fonts) must lie inside their region of the page and must not run into another
// text or a status-bar separator, apart from the signs that are composed on purpose from
// overlapping glyphs.
//
// To add a page: append its states to kTour (keys that reach the state, a text that proves
// the state was reached), and give its page kind a region table if it has a new geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/chapter_table.h"
#include "tests/support/headless_run.h"
#include "tests/support/visible_texts.h"

namespace sr::test {
namespace {

// A named rectangle of the page, in pixels. The bounds belong to the region: a text whose ink ends
// at column 553 still fits the status bar, and one that ends at 554 is measured by Misses as 1 px
// too far right.
struct Region {
    // Goes into the failure message as it stands, after "leaves the", so it should read as a noun.
    const char* name;
    // Given as left column, top row, right column, bottom row. The tables leave the frame and
    // divider lines out: on a chapter page row 215 and column 457 belong to no region, so a text
    // that starts there is reported.
    Box box;
};

// The menu screen (main menu, colour page, help pages, exit question).
constexpr std::array<Region, 5> kMenuRegions = {{
    {"title bar", {1, 1, 638, 15}},
    {"status bar", {1, 464, 553, 478}},
    {"version stamp", {555, 464, 638, 478}},
    {"menu list", {1, 17, 638, 340}},
    {"lower panel", {1, 342, 638, 462}},
}};

// A chapter page: frame, bars and the four panels. The boxes inside a page (formula boxes,
// the firing-angle field) come before these, so that a text starting in a box must stay in
// it.
constexpr std::array<Region, 7> kChapterFrame = {{
    {"title bar", {1, 1, 638, 15}},
    {"status bar", {1, 464, 553, 478}},
    {"version stamp", {555, 464, 638, 478}},
    {"upper left panel", {1, 17, 456, 214}},
    {"lower left panel", {1, 216, 456, 462}},
    {"right column, upper section", {458, 17, 638, 214}},
    {"right column, lower section", {458, 216, 638, 462}},
}};

// The interiors of the formula boxes of the M1 and B2 pages.
constexpr std::array<Region, 4> kM1B2Boxes = {{
    {"Udi formula box (upper)", {46, 160, 124, 182}},
    {"Udeff formula box (upper)", {276, 160, 369, 182}},
    {"Udiα formula box (lower)", {21, 429, 169, 460}},
    {"Udeffα formula box (lower)", {221, 429, 439, 460}},
}};

// The M3U page: its two formula boxes in the right column.
constexpr std::array<Region, 2> kM3UBoxes = {{
    {"Udeff/Udi formula box", {466, 303, 559, 326}},
    {"fBr formula box", {571, 303, 632, 326}},
}};

// The M3C page: the firing-angle field above its rule, the three parts of the formula box.
constexpr std::array<Region, 4> kM3CBoxes = {{
    {"firing-angle field", {458, 216, 638, 231}},
    {"formula box, Udi", {461, 303, 635, 314}},
    {"formula box, up to 30°", {461, 316, 635, 337}},
    {"formula box, above 30°", {461, 339, 635, 374}},
}};

// The B6U page: the formula box inside the text of the right column.
constexpr std::array<Region, 1> kB6UBoxes = {{
    {"B6U formula box", {481, 249, 632, 278}},
}};

// The B6C page: one formula box at the foot of the right column.
constexpr std::array<Region, 1> kB6CBoxes = {{
    {"B6C formula box", {461, 420, 634, 460}},
}};

// The supply side: the formula box of the right column.
constexpr std::array<Region, 1> kSupplyBoxes = {{
    {"supply-side formula box", {460, 130, 636, 204}},
}};

// Selects the region table of a step, so pages with the same geometry share a value: the M1 and B2
// pages are both Chapter, and the pages reached with F7 are Supply whichever bridge they belong
// to. A new value needs its own case in RegionsOf, or the page is checked against the chapter
// frame alone.
enum class PageKind { Menu, Chapter, M3U, M3C, B6U, B6C, Supply };

// Builds the search list for one page kind. LayoutFaults takes the first region that holds the
// start of a text, so the order of the result decides how strict the check is: small boxes first,
// the panels that surround them last.
std::vector<Region> RegionsOf(PageKind k) {
    std::vector<Region> regions;
    // A view of one of the constexpr tables above. These live as long as the program, so the span
    // stays valid after the switch.
    std::span<const Region> boxes;
    switch (k) {
        case PageKind::Menu:
            // The menu screen has its own bars and panels and returns at once. Were the chapter
            // frame appended, a text starting on the menu's divider at row 341 would find a home
            // in a chapter panel and pass.
            for (const Region& r : kMenuRegions) regions.push_back(r);
            return regions;
        case PageKind::Chapter:
            boxes = kM1B2Boxes;
            break;
        case PageKind::M3U:
            boxes = kM3UBoxes;
            break;
        case PageKind::M3C:
            boxes = kM3CBoxes;
            break;
        case PageKind::B6U:
            boxes = kB6UBoxes;
            break;
        case PageKind::B6C:
            boxes = kB6CBoxes;
            break;
        case PageKind::Supply:
            boxes = kSupplyBoxes;
            break;
    }
    // These must go in before the frame. The Udeff/Udi box of the M3U page, columns 466 to 559,
    // lies within the lower right column, which reaches to 638. With the frame first, a text that
    // starts in the box and runs on to column 600 would be held against the wide panel and pass.
    for (const Region& r : boxes) regions.push_back(r);
    for (const Region& r : kChapterFrame) regions.push_back(r);
    return regions;
}

// Signs built from overlapping texts on purpose: text `b` drawn at (dx, dy) from text `a`.
struct ComposedSign {
    const char* name;
    const char* a;
    const char* b;
    // Offset between the origins of the two texts, not between their ink boxes. It must match
    // exactly: the same two signs one pixel further apart count as an ordinary collision.
    int dx, dy;
};

// The overlap check works on pairs, so a sign of three texts needs an entry for each pair that may
// touch. The offsets of the Enter sign fit together: the stroke lies at (4,-3) and the corner at
// (10,-4) from the dot, which puts the corner at (6,-1) from the stroke. If one part is moved, two
// entries change.
constexpr std::array<ComposedSign, 8> kComposedSigns = {{
    {"key cap ←", "↕", "↑", 2, 2},    // code 18 (cap frame) with code 24
    {"key cap →", "↕", "↨", 2, 2},    // with code 23
    {"key cap ↑", "↕", "§", 2, 2},    // with code 21
    {"key cap ↓", "↕", "▬", 2, 2},    // with code 22
    {"Enter sign", "•", "─", 4, -3},  // code 7, then the stroke and the corner
    {"Enter sign", "•", "┘", 10, -4},
    {"Enter sign", "─", "┘", 6, -1},
    {"Enter sign of the menu", "= <", "─", 15, 0},  // the stroke reaches into the chevron
}};

// Tells whether a pair of texts is one of the signs above. LayoutFaults passes the pair in drawing
// order, which need not be the order in the table, so both assignments are tried, each with the
// offset taken from the sign's own first part. A frame at (93,466) with an arrow at (95,468) gives
// (2,2) and matches.
bool Composed(const VisibleText& a, const VisibleText& b) {
    for (const auto& s : kComposedSigns) {
        if (a.text == s.a && b.text == s.b && b.x - a.x == s.dx && b.y - a.y == s.dy) return true;
        if (b.text == s.a && a.text == s.b && a.x - b.x == s.dx && a.y - b.y == s.dy) return true;
    }
    // An unlisted pair is treated as a collision as soon as its glyph boxes overlap.
    return false;
}

// One state of the tour: the keys that reach it from the previous state, how long to let it
// settle before the shot, and a text that is visible only when the state was reached.
struct TourStep {
    // Names the state in failure messages. It also steers two checks: ExpectNoGerman and
    // ExpectNoDecimalComma stop at the first step whose name contains "in German", so these words
    // belong only in the name of a step that has left English.
    const char* page;
    // Must describe the page shown after the keys were played, not the one they were pressed on.
    PageKind kind;
    // Copied into the script unchanged. It may be empty, as for the first step or for a shot that
    // only waits longer in the same state.
    const char* keys;
    // Becomes the wait just before the shot. It is a string because it is pasted into the script
    // text. States that follow a running simulation need a long one, such as the 40 of the
    // finished M3U run.
    const char* settle;
    // Compared with whole visible texts, not searched for inside them. Padding therefore counts:
    // "Kommutierung." without its trailing blanks would not be found. A good proof differs from
    // the texts of the step before, or a key that did nothing goes unnoticed.
    const char* proof;
};

// The steps form one session, so each starts where the last one ended, and a changed key count
// shifts the angles after it. From B2H at 45°, 53 presses lead to 98°, one to 99°, seven to 106°
// and 44 to 150°; the next 40 would pass 180° and show that the angle is held there. Full manual
// runs add up to 434 presses: 1 + 20 + 4*40 + 253 on the B6U page, and 40 + 394 or 60 + 374 on the
// B6C page. If one part changes, the rest must make up for it.
constexpr std::array kTour = {
    TourStep{"main menu (scheme c)", PageKind::Menu, "", "1", "   Farbauswahl                "},
    TourStep{"colour page", PageKind::Menu, "f", "1", "=  RETURN = "},
    TourStep{"main menu (full colours)", PageKind::Menu, "Enter", "1.5", "= F1"},
    TourStep{"help page F1", PageKind::Menu, "F1", "1", "-> Weiter mit beliebiger Taste !"},
    TourStep{"main menu after F1", PageKind::Menu, "x", "1", "= F2"},
    TourStep{"help page F2", PageKind::Menu, "F2", "1", "=>  'ALT' + 'G'"},
    TourStep{"main menu after F2", PageKind::Menu, "x", "1", "= f"},
    TourStep{"exit question", PageKind::Menu, "Enter", "1", "?"},
    TourStep{"main menu after the exit question", PageKind::Menu, "n", "1.5", "= 1"},
    TourStep{"M1, α = 30", PageKind::Chapter, "1", "2", "Zündwinkel α = 30°"},
    TourStep{"M1, α = 90", PageKind::Chapter, "wait:0.05 Right*60", "0.5", "Zündwinkel α = 90°"},
    TourStep{"M1, α = 105", PageKind::Chapter, "wait:0.05 Right*15", "0.5", "Zündwinkel α =105°"},
    TourStep{"M1, α = 106", PageKind::Chapter, "Right", "0.5", "Zündwinkel α =106°"},
    TourStep{"M1, α = 150", PageKind::Chapter, "wait:0.05 Right*44", "0.5", "Zündwinkel α =150°"},
    TourStep{"M1, α = 180 (held at the bound)", PageKind::Chapter, "wait:0.05 Right*40", "0.5",
             "Zündwinkel α =180°"},
    TourStep{"M1, α = 0 (held at the bound)", PageKind::Chapter, "wait:0.02 Left*200", "0.5",
             "Zündwinkel α =  0°"},
    TourStep{"M1, α = 1, after F9", PageKind::Chapter, "Right F9", "0.5", "Zündwinkel α =  1°"},
    TourStep{"M1, chapter end", PageKind::Chapter, "Enter", "1", "ein »wellenkunde♪« -Programm"},
    TourStep{"main menu after M1", PageKind::Menu, "x", "1.5", "= 2"},
    TourStep{"B2C, α = 45", PageKind::Chapter, "2", "2", "B2C = voll gesteuert"},
    TourStep{"B2H, α = 45", PageKind::Chapter, "Down", "0.5", "B2H = halb gesteuert"},
    TourStep{"B2H, α = 98", PageKind::Chapter, "wait:0.05 Right*53", "0.5", "Zündwinkel α = 98°"},
    TourStep{"B2H, α = 99", PageKind::Chapter, "Right", "0.5", "Zündwinkel α = 99°"},
    TourStep{"B2H, α = 106", PageKind::Chapter, "wait:0.05 Right*7", "0.5", "Zündwinkel α =106°"},
    TourStep{"B2H, α = 150", PageKind::Chapter, "wait:0.05 Right*44", "0.5", "Zündwinkel α =150°"},
    TourStep{"B2H, α = 180", PageKind::Chapter, "wait:0.05 Right*40", "0.5", "Zündwinkel α =180°"},
    TourStep{"B2C, α = 180", PageKind::Chapter, "Up", "0.5", "V1/V2 + V3/V4 sind gesteuert."},
    TourStep{"B2C, α = 105", PageKind::Chapter, "wait:0.05 Left*75", "0.5", "Zündwinkel α =105°"},
    TourStep{"B2C, α = 0", PageKind::Chapter, "wait:0.02 Left*150", "0.5", "Zündwinkel α =  0°"},
    TourStep{"B2C, α = 0, answers (F9)", PageKind::Chapter, "F9", "0.5",
             "  (A) - V1 - RL - V2 - (B)"},
    TourStep{"B2H, answers (F9)", PageKind::Chapter, "Down", "0.5",
             "Vorteil: V2 und V4 wirken als"},
    TourStep{"B2H impressed current, α = 0, answers", PageKind::Chapter, "F5", "0.5",
             "Id läuft frei über V1+V4 bzw."},
    TourStep{"B2H impressed current, α = 60", PageKind::Chapter, "wait:0.05 Right*60", "0.5",
             "Zündwinkel α = 60°"},
    TourStep{"B2H supply side, impressed current, α = 60", PageKind::Supply, "F7", "1",
             "Netzseite B2H bei eingeprägtem Gleichstrom"},
    TourStep{"B2H supply side, α = 150", PageKind::Supply, "wait:0.05 Right*90", "0.5", "φ1=75°"},
    TourStep{"B2H supply side, machine", PageKind::Supply, "F5", "0.5",
             "Netzseite B2H bei Gleichstrommaschine"},
    TourStep{"B2H supply side, machine, E = +Udi (no current)", PageKind::Supply, "wait:0.05 +*10",
             "0.5", "Id = 0: kein Netzstrom."},
    TourStep{"B2H supply side, resistive", PageKind::Supply, "F5", "0.5",
             "zieht denselben Strom wie B2C."},
    TourStep{"B2H supply side, impressed current, α = 60 again", PageKind::Supply,
             "F5 wait:0.05 Left*90", "0.5", "φ1=30°"},
    TourStep{"B2H impressed current, α = 60, back from the supply side", PageKind::Chapter, "F7",
             "1", "Id läuft frei über V1+V4 bzw."},
    TourStep{"B2C impressed current, α = 60", PageKind::Chapter, "Up", "0.5",
             "Die Drossel hält Id konstant:"},
    TourStep{"B2C impressed current, α = 120 (Udiα < 0)", PageKind::Chapter, "wait:0.05 Right*60",
             "0.5", "Udiα<0: nur eine Quelle E treibt Id"},
    TourStep{"B2C impressed current, α = 150 (held at the inverter limit)", PageKind::Chapter,
             "wait:0.05 Right*60", "0.5", "ß=180° bei jedem α: Id lückt nie"},
    TourStep{"B2H impressed current, α = 180", PageKind::Chapter, "Down wait:0.05 Right*30", "0.5",
             "V3+V2: ud = 0 statt negativ."},
    TourStep{"B2H machine, α = 180, E = -Udi", PageKind::Chapter, "F5 wait:0.05 -*10", "0.5",
             "B2H: ud ≥ 0, kein Wechselrichter"},
    TourStep{"B2C machine, α = 150, E = -Udi", PageKind::Chapter, "Up", "0.5",
             "Wechselrichterbetrieb: Energie→Netz"},
    TourStep{"B2C machine, α = 150, E = +Udi", PageKind::Chapter, "wait:0.05 +*20", "0.5",
             "Id = 0: Udiα ≤ E"},
    TourStep{"B2C machine, α = 0, E = +0,9·Udi", PageKind::Chapter, "wait:0.02 Left*150 -", "0.5",
             "Gleichrichter: Energie→Gleichstrom"},
    TourStep{"B2H resistive again, α = 0", PageKind::Chapter, "Down F5", "0.5",
             "Freilaufdioden bei indukt. Last."},
    TourStep{"B2, chapter end", PageKind::Chapter, "Enter", "1", "ein »wellenkunde♪« -Programm"},
    TourStep{"main menu after B2", PageKind::Menu, "x", "1.5", "= 2"},
    TourStep{"M3U", PageKind::M3U, "3", "2", "M3U =  ungesteuert"},
    TourStep{"M3U, B6U comparison (F6) before a simulation", PageKind::M3U, "F6", "1", "M3U"},
    TourStep{"M3U, simulation running", PageKind::M3U, "F3", "4", "Simulation = F3"},
    TourStep{"M3U, answers (F9) during the run", PageKind::M3U, "F9", "3",
             "Kommutierung.          "},
    TourStep{"M3U, slower, faster and F6 during the run", PageKind::M3U,
             "Left wait:1 Right wait:1 F6", "3", "B6U zum Vergleich"},
    TourStep{"M3U, simulation finished", PageKind::M3U, "", "40", "Udi   = 1,170∙230V = 269V"},
    TourStep{"M3U, answers (F9) twice", PageKind::M3U, "F9", "1", "3 kleiner sein als bei M1."},
    TourStep{"M3U, program label (F12) while its melody plays", PageKind::M3U, "F12", "0.5",
             "ein »wellenkunde♪« -Programm"},
    TourStep{"M3U, key help back after the F12 melody", PageKind::M3U, "", "2", "Vergleich B6U=F6"},
    TourStep{"M3U, chapter end", PageKind::M3U, "x", "1", "ein »wellenkunde♪« -Programm"},
    TourStep{"main menu after M3U", PageKind::Menu, "x", "1.5", "= 3"},
    TourStep{"M3C, α = 60", PageKind::M3C, "4", "2", "Steuerwinkel α = 60°"},
    TourStep{"M3C, α = 31", PageKind::M3C, "Left wait:0.05 Left*28", "0.5",
             "Stromflusswinkel ß=119°"},
    TourStep{"M3C, α = 30", PageKind::M3C, "Left", "0.5", "Stromflusswinkel ß=120°"},
    TourStep{"M3C, α = 0 (the hint to press →)", PageKind::M3C, "wait:0.05 Left*30", "0.5",
             "Steuerwinkel α =  0°"},
    TourStep{"M3C, α = 0, ← does nothing", PageKind::M3C, "Left", "0.5", "Udiα = 269V"},
    TourStep{"M3C, α = 1", PageKind::M3C, "Right", "0.5", "Steuerwinkel α =  1°"},
    TourStep{"M3C, α = 90", PageKind::M3C, "wait:0.05 Right*89", "0.5", "Steuerwinkel α = 90°"},
    TourStep{"M3C, α = 120", PageKind::M3C, "wait:0.05 Right*30", "0.5", "Steuerwinkel α =120°"},
    TourStep{"M3C, α = 120, answers (F9)", PageKind::M3C, "F9", "0.5", "id zu Null geworden sind."},
    TourStep{"M3C, α = 150 (held at the bound)", PageKind::M3C, "wait:0.05 Right*40", "0.5",
             "Udiα =   0V"},
    TourStep{"M3C impressed current, α = 150 (Udiα < 0)", PageKind::M3C, "F5", "0.5",
             "im Gleichstromkreis treibt."},
    TourStep{"M3C impressed current, α = 90", PageKind::M3C, "wait:0.05 Left*60", "0.5",
             "Udiα =   0V"},
    TourStep{"M3C impressed current, α = 0", PageKind::M3C, "wait:0.05 Left*90", "0.5",
             "Udiα = 269V"},
    TourStep{"M3C impressed current, α = 30", PageKind::M3C, "wait:0.05 Right*30", "0.5",
             "Stromflusswinkel ß=120°"},
    TourStep{"M3C supply side, impressed current, α = 30", PageKind::Supply, "F7", "1",
             "Netzseite M3C bei eingeprägtem Gleichstrom"},
    TourStep{"M3C supply side, resistive, α = 150", PageKind::Supply, "F5 F5 wait:0.05 Right*120",
             "0.5", "Netzseite M3C bei ohmscher Last"},
    TourStep{"M3C supply side, impressed current, α = 30 again", PageKind::Supply,
             "F5 wait:0.05 Left*120", "0.5", "I0/Id = 0,3333"},
    TourStep{"M3C impressed current, α = 30, back from the supply side", PageKind::M3C, "F7", "1",
             "Stromflusswinkel ß=120°"},
    TourStep{"M3C machine, α = 30, E = -Udi", PageKind::M3C, "F5 wait:0.05 -*10", "0.5",
             "Energie → Gleichstromseite"},
    TourStep{"M3C machine, α = 150, E = -Udi", PageKind::M3C, "wait:0.05 Right*120", "0.5",
             "Energie → Netz"},
    TourStep{"M3C machine, α = 150, E = +Udi", PageKind::M3C, "wait:0.05 +*20", "0.5",
             "alle Ventile sperren, ud = E"},
    TourStep{"M3C machine, α = 30, E = +Udi", PageKind::M3C, "wait:0.05 Left*120", "0.5",
             "Id = 0: Udiα ≤ E"},
    TourStep{"M3C resistive again, α = 30, answers", PageKind::M3C, "F5", "0.5",
             "id zu Null geworden sind."},
    TourStep{"M3C, chapter end", PageKind::M3C, "Enter", "1", "ein »wellenkunde♪« -Programm"},
    TourStep{"main menu after M3C", PageKind::Menu, "x", "1.5", "= 4"},
    TourStep{"B6U, entry (position 0)", PageKind::B6U, "5", "2", "Lück.Text=F9"},
    TourStep{"B6U, V5/V6 with the hint", PageKind::B6U, "Right", "0.5",
             "Beobachten Sie während der Simulation die Stromwege in der Schaltung !"},
    TourStep{"B6U, V1/V6", PageKind::B6U, "wait:0.05 Right*20", "0.5", "Simulation manuell ="},
    TourStep{"B6U, V1/V2", PageKind::B6U, "wait:0.05 Right*40", "0.5", "Simulation manuell ="},
    TourStep{"B6U, V3/V2, answers (F9)", PageKind::B6U, "wait:0.05 Right*40 F9", "0.5",
             "120° stromführend."},
    TourStep{"B6U, V3/V4", PageKind::B6U, "wait:0.05 Right*40", "0.5", "Simulation manuell ="},
    TourStep{"B6U, V5/V4", PageKind::B6U, "wait:0.05 Right*40", "0.5", "Simulation manuell ="},
    TourStep{"B6U, back at position 0", PageKind::B6U, "wait:0.02 Right*253", "0.5",
             "60°.   Jedes Ventil bleibt"},
    TourStep{"B6U, automatic run", PageKind::B6U, "F3", "8",
             "Beobachten Sie während der Simulation die Stromwege in der Schaltung !"},
    TourStep{"B6U, after the automatic run", PageKind::B6U, "", "45", "Lück.Text=F9"},
    TourStep{"B6U, automatic run stopped with Enter", PageKind::B6U, "F3 wait:3 Enter", "1",
             "Simulation automat.= F3  <┘=Ende"},
    TourStep{"B6U, chapter end", PageKind::B6U, "Enter", "1", "ein »wellenkunde♪« -Programm"},
    TourStep{"main menu after B6U", PageKind::Menu, "x", "1.5", "= 5"},
    TourStep{"B6C, α = 30", PageKind::B6C, "6", "2", "Udiα=466V"},
    TourStep{"B6C, α = 0", PageKind::B6C, "wait:0.05 Down*30", "0.5", "Steuerwinkel α =  0°"},
    TourStep{"B6C, α = 4 (a table label less)", PageKind::B6C, "wait:0.05 Up*4", "0.5", "α =   4°"},
    TourStep{"B6C, α = 60", PageKind::B6C, "wait:0.05 Up*56", "0.5", "Udiα=269V"},
    TourStep{"B6C supply side, resistive, α = 60", PageKind::Supply, "F7", "1",
             "Netzseite B6C bei ohmscher Last"},
    TourStep{"B6C supply side, impressed current, α = 150", PageKind::Supply, "F5 wait:0.05 Up*90",
             "0.5", "φ1=150°"},
    TourStep{"B6C supply side, machine", PageKind::Supply, "F5", "0.5",
             "Netzseite B6C bei Gleichstrommaschine"},
    TourStep{"B6C supply side, resistive, α held at 120", PageKind::Supply, "F5", "0.5",
             "Ohmsche Last: iL1 folgt u1."},
    TourStep{"B6C, α = 60, back from the supply side", PageKind::B6C, "wait:0.05 Down*60 F7", "1",
             "Udiα=269V"},
    TourStep{"B6C, α = 75", PageKind::B6C, "wait:0.05 Up*15", "0.5", "Udiα=158V"},
    TourStep{"B6C, α = 90, answers (F9)", PageKind::B6C, "wait:0.05 Up*15 F9", "0.5",
             "gezündet werden."},
    TourStep{"B6C, α = 105", PageKind::B6C, "wait:0.05 Up*15", "0.5", "Udiα= 18V"},
    TourStep{"B6C, α = 120, blanks again (F9)", PageKind::B6C, "wait:0.05 Up*15 F9", "0.5",
             "................ werden."},
    TourStep{"B6C, manual run at α = 120, α lowered to 30", PageKind::B6C,
             "wait:0.05 Right*40 Down*90", "0.5", "Stromflusswinkel pro Ventil ß = 2∙ 0° =   0°"},
    TourStep{"B6C, α = 30 after the manual run", PageKind::B6C, "wait:0.02 Right*394", "1",
             "Udiα=466V"},
    TourStep{"B6C, automatic run", PageKind::B6C, "F3", "5", "Steuerwinkel α = 30°"},
    TourStep{"B6C, after the automatic run", PageKind::B6C, "Enter", "1", "Udiα=466V"},
    TourStep{"B6C impressed current, α = 30", PageKind::B6C, "F5", "0.5", "stant: Id lückt nie."},
    TourStep{"B6C impressed current, α = 0", PageKind::B6C, "wait:0.05 Down*30", "0.5",
             "Steuerwinkel α =  0°"},
    TourStep{"B6C impressed current, α = 90", PageKind::B6C, "wait:0.05 Up*90", "0.5", "Udiα=  0V"},
    TourStep{"B6C impressed current, α = 150 (Udiα < 0), answers (F9)", PageKind::B6C,
             "wait:0.05 Up*60 F9", "0.5", "im DC-Kreis Id treibt."},
    TourStep{"B6C impressed current, manual run at α = 150", PageKind::B6C, "wait:0.05 Right*60",
             "0.5", "Udiα=-466V"},
    TourStep{"B6C impressed current, after the manual run", PageKind::B6C, "wait:0.02 Right*374",
             "1", "Udiα=-466V"},
    TourStep{"B6C impressed current, automatic run", PageKind::B6C, "F3", "5",
             "Steuerwinkel α =150°"},
    TourStep{"B6C impressed current, after the automatic run", PageKind::B6C, "Enter", "1",
             "Udiα=-466V"},
    TourStep{"B6C machine, α = 150, E = -Udi", PageKind::B6C, "F5 wait:0.05 -*10", "0.5",
             "Energie → Netz"},
    TourStep{"B6C machine, manual run at α = 150, E = -Udi", PageKind::B6C, "wait:0.05 Right*60",
             "0.5", "Udiα=-466V"},
    TourStep{"B6C machine, after the manual run", PageKind::B6C, "wait:0.02 Right*374", "1",
             "Energie → Netz"},
    TourStep{"B6C machine, α = 150, E = +Udi", PageKind::B6C, "wait:0.05 +*20", "0.5",
             "alle sperren, ud = E"},
    TourStep{"B6C machine, automatic run, all valves blocked", PageKind::B6C, "F3", "5",
             "Steuerwinkel α =150°"},
    TourStep{"B6C machine, after the automatic run", PageKind::B6C, "Enter", "1",
             "alle sperren, ud = E"},
    TourStep{"B6C machine, α = 0, E = +0,5·Udi", PageKind::B6C, "wait:0.05 Down*150 -*5", "0.5",
             "Energie → DC-Seite"},
    TourStep{"B6C machine, α = 150 again, E = +0,5·Udi", PageKind::B6C, "wait:0.05 Up*150", "0.5",
             "Id = 0: Udiα ≤ E"},
    TourStep{"B6C resistive again, α held at 120", PageKind::B6C, "F5", "0.5", "Udiα=  0V"},
    TourStep{"B6C, page end", PageKind::B6C, "Enter", "1", "ein »wellenkunde♪« -Programm"},
    TourStep{"main menu after B6C", PageKind::Menu, "x", "1.5", "= 2"},
    TourStep{"main menu (scheme s)", PageKind::Menu, "f s", "1.5", "= 1"},
    TourStep{"main menu (scheme w)", PageKind::Menu, "f w", "1.5", "= 1"},
    TourStep{"main menu (scheme f)", PageKind::Menu, "f f", "1.5", "= 1"},
    TourStep{"colour page (scheme f)", PageKind::Menu, "f", "1", "=  RETURN = "},
    TourStep{"main menu (scheme b)", PageKind::Menu, "b", "1.5", "= 1"},
    TourStep{"B6C, α = 30 (scheme b)", PageKind::B6C, "6", "2", "Udiα=466V"},
    TourStep{"B6C, α = 90, answers (scheme b)", PageKind::B6C, "wait:0.05 Up*60 F9", "0.5",
             "gezündet werden."},
    TourStep{"B6C, page end (scheme b)", PageKind::B6C, "Enter", "1",
             "ein »wellenkunde♪« -Programm"},
    TourStep{"main menu after B6C (scheme b)", PageKind::Menu, "x", "1.5", "= 6"},
    TourStep{"colour page (scheme b)", PageKind::Menu, "f", "1", "=  RETURN = "},
    TourStep{"main menu (scheme c again)", PageKind::Menu, "c", "1.5", "= 1"},
};

// The shell's pages in English, in the schemes c, s and b.
constexpr std::array kEnglishShellTour = {
    TourStep{"main menu (scheme c)", PageKind::Menu, "", "1", "   Colour schemes             "},
    TourStep{"colour page", PageKind::Menu, "f", "1", "=  RETURN = "},
    TourStep{"main menu (full colours)", PageKind::Menu, "Enter", "1.5", "= F1"},
    TourStep{"help page F1", PageKind::Menu, "F1", "1", "-> Press any key to continue!"},
    TourStep{"main menu after F1", PageKind::Menu, "x", "1", "= F2"},
    TourStep{"help page F2", PageKind::Menu, "F2", "1", "=>  'ALT' + 'G'"},
    TourStep{"main menu after F2", PageKind::Menu, "x", "1", "= f"},
    TourStep{"exit question", PageKind::Menu, "Enter", "1", "?"},
    TourStep{"main menu after the exit question", PageKind::Menu, "n", "1.5", "= 1"},
    TourStep{"main menu (scheme s)", PageKind::Menu, "f s", "1.5", "= 1"},
    TourStep{"help page F2 (scheme s)", PageKind::Menu, "F2", "1", "<=  key in the window"},
    TourStep{"main menu (scheme b)", PageKind::Menu, "x f b", "1.5", "= 1"},
    TourStep{"help page F1 (scheme b)", PageKind::Menu, "F1", "1",
             "  The circuits can also be simulated at any instant. "},
    TourStep{"colour page (scheme b)", PageKind::Menu, "x f", "1", "=  RETURN = "},
    TourStep{"main menu (scheme c again)", PageKind::Menu, "c", "1.5", "Language / Sprache"},
    TourStep{"main menu in German after the language key", PageKind::Menu, "l", "1.5",
             "Sprache / Language"},
};

// The chapter pages in English, in the schemes c and s: the page states of the German tour
// where the English texts are longest.
constexpr std::array kEnglishChapterTour = {
    TourStep{"M1, α = 30", PageKind::Chapter, "1", "2", "Firing angle α = 30°"},
    TourStep{"M1, α = 106", PageKind::Chapter, "wait:0.05 Right*76", "0.5", "Firing angle α =106°"},
    TourStep{"M1, α = 180", PageKind::Chapter, "wait:0.05 Right*74", "0.5",
             "Conduction angle ß=  0°"},
    TourStep{"M1, chapter end", PageKind::Chapter, "Enter", "1", "a »wellenkunde♪« program"},
    TourStep{"main menu after M1 (scheme s)", PageKind::Menu, "x f s", "1.5", "= 2"},
    TourStep{"B2C, α = 45 (scheme s)", PageKind::Chapter, "2", "2", "B2C = fully controlled"},
    TourStep{"B2H, α = 45", PageKind::Chapter, "Down", "0.5", "B2H = half-controlled"},
    TourStep{"B2H, α = 99", PageKind::Chapter, "wait:0.05 Right*54", "0.5", "Firing angle α = 99°"},
    TourStep{"B2H, α = 180", PageKind::Chapter, "wait:0.05 Right*81", "0.5",
             "Only V1 and V3 are controlled."},
    TourStep{"B2C, α = 0, answers (F9)", PageKind::Chapter, "Up wait:0.02 Left*180 F9", "0.5",
             "always flows in one direction."},
    TourStep{"B2H, answers (F9)", PageKind::Chapter, "Down", "0.5",
             "freewheeling diodes (ind. load)."},
    TourStep{"B2H impressed current", PageKind::Chapter, "F5", "0.5",
             "or V3+V2: ud = 0, not negative."},
    TourStep{"B2C impressed current, α = 120 (Udiα < 0)", PageKind::Chapter,
             "Up wait:0.05 Right*120", "0.5", "Udiα<0: only a source E drives Id"},
    TourStep{"B2C impressed current, α = 150 (held at the inverter limit)", PageKind::Chapter,
             "wait:0.05 Right*60", "0.5", "to recover before the voltage turns."},
    TourStep{"B2H machine, α = 180, E = -Udi", PageKind::Chapter,
             "Down wait:0.05 Right*30 F5 wait:0.05 -*10", "0.5", "B2H: ud ≥ 0, it cannot invert"},
    TourStep{"B2C machine, α = 150, E = -Udi", PageKind::Chapter, "Up", "0.5",
             "Inverter operation: energy→supply"},
    TourStep{"B2C machine, α = 0, E = +0.9·Udi", PageKind::Chapter,
             "wait:0.05 +*19 wait:0.02 Left*150", "0.5", "Rectifier: energy→DC side"},
    TourStep{"B2, chapter end", PageKind::Chapter, "Enter", "1", "a »wellenkunde♪« program"},
    TourStep{"main menu after B2", PageKind::Menu, "x", "1.5", "= 2"},
    TourStep{"M3U (scheme c)", PageKind::M3U, "f c wait:1.5 3", "2", "M3U =  uncontrolled"},
    TourStep{"M3U, B6U comparison (F6) before a simulation", PageKind::M3U, "F6", "1",
             "B6U for comparison"},
    TourStep{"M3U, simulation running", PageKind::M3U, "F3", "4", "Simulation = F3"},
    TourStep{"M3U, answers (F9) during the run", PageKind::M3U, "F9", "3",
             "commutation.           "},
    TourStep{"M3U, simulation finished", PageKind::M3U, "", "40", "Udi   = 1.170∙230V = 269V"},
    TourStep{"M3U, answers (F9) twice", PageKind::M3U, "F9", "1", "factor of 3 than for M1."},
    TourStep{"M3U, chapter end", PageKind::M3U, "x", "1", "a »wellenkunde♪« program"},
    TourStep{"main menu after M3U", PageKind::Menu, "x", "1.5", "= 3"},
    TourStep{"M3C, α = 60", PageKind::M3C, "4", "2", "Delay angle α = 60°"},
    TourStep{"M3C, α = 30", PageKind::M3C, "Left wait:0.05 Left*29", "0.5",
             "Conduction angle ß=120°"},
    TourStep{"M3C, α = 0 (the hint to press →)", PageKind::M3C, "wait:0.05 Left*30", "0.5",
             "Delay angle α =  0°"},
    TourStep{"M3C, α = 1", PageKind::M3C, "Right", "0.5", "Delay angle α =  1°"},
    TourStep{"M3C, α = 120", PageKind::M3C, "wait:0.05 Right*119", "0.5", "Delay angle α =120°"},
    TourStep{"M3C, α = 120, answers (F9)", PageKind::M3C, "F9", "0.5", "id have fallen to zero."},
    TourStep{"M3C impressed current, α = 150 (Udiα < 0)", PageKind::M3C, "wait:0.05 Right*40 F5",
             "0.5", "Id in the DC circuit."},
    TourStep{"M3C machine, α = 30, E = -Udi", PageKind::M3C, "wait:0.05 Left*120 F5 wait:0.05 -*10",
             "0.5", "energy → DC side"},
    TourStep{"M3C machine, α = 150, E = -Udi", PageKind::M3C, "wait:0.05 Right*120", "0.5",
             "energy → supply"},
    TourStep{"M3C machine, α = 150, E = +Udi", PageKind::M3C, "wait:0.05 +*20", "0.5",
             "all valves block, ud = E"},
    TourStep{"M3C resistive again, α = 150, answers", PageKind::M3C, "F5", "0.5",
             "id have fallen to zero."},
    TourStep{"M3C, chapter end", PageKind::M3C, "Enter", "1", "a »wellenkunde♪« program"},
    TourStep{"main menu after M3C", PageKind::Menu, "x", "1.5", "= 4"},
    TourStep{"B6U, entry (position 0)", PageKind::B6U, "5", "2", "Fill-in=F9"},
    TourStep{"B6U, V5/V6 with the hint", PageKind::B6U, "Right", "0.5",
             "Watch the current paths in the circuit during the simulation !"},
    TourStep{"B6U, V3/V2, answers (F9)", PageKind::B6U, "wait:0.05 Right*100 F9", "0.5", "120°."},
    TourStep{"B6U, back at position 0", PageKind::B6U, "wait:0.02 Right*333", "0.5",
             "60°.   Yet each valve, as"},
    TourStep{"B6U, automatic run", PageKind::B6U, "F3", "8",
             "Watch the current paths in the circuit during the simulation !"},
    TourStep{"B6U, automatic run stopped with Enter", PageKind::B6U, "Enter", "1",
             "Automatic run = F3  <┘=End"},
    TourStep{"B6U, chapter end", PageKind::B6U, "Enter", "1", "a »wellenkunde♪« program"},
    TourStep{"main menu after B6U (scheme s)", PageKind::Menu, "x f s", "1.5", "= 5"},
    TourStep{"B6C, α = 30", PageKind::B6C, "6", "2", "Udiα=466V"},
    TourStep{"B6C, α = 0", PageKind::B6C, "wait:0.05 Down*30", "0.5", "Delay angle α =  0°"},
    TourStep{"B6C, α = 90, answers (F9)", PageKind::B6C, "wait:0.05 Up*90 F9", "0.5",
             "fired again."},
    TourStep{"B6C, α = 120, blanks again (F9)", PageKind::B6C, "wait:0.05 Up*30 F9", "0.5",
             "................ again."},
    TourStep{"B6C, manual run at α = 120, α lowered to 30", PageKind::B6C,
             "wait:0.05 Right*40 Down*90", "0.5", "Conduction angle per valve ß = 2∙ 0° =   0°"},
    TourStep{"B6C, α = 30 after the manual run", PageKind::B6C, "wait:0.02 Right*394", "1",
             "Udiα=466V"},
    TourStep{"B6C impressed current, α = 30", PageKind::B6C, "F5", "0.5", "no gaps."},
    TourStep{"B6C impressed current, α = 150 (Udiα < 0), answers (F9)", PageKind::B6C,
             "wait:0.05 Up*120 F9", "0.5", "drives Id (DC side)."},
    TourStep{"B6C impressed current, automatic run", PageKind::B6C, "F3", "5",
             "Delay angle α =150°"},
    TourStep{"B6C impressed current, after the automatic run", PageKind::B6C, "Enter", "1",
             "Udiα=-466V"},
    TourStep{"B6C machine, α = 150, E = -Udi", PageKind::B6C, "F5 wait:0.05 -*10", "0.5",
             "energy → supply"},
    TourStep{"B6C machine, α = 150, E = +Udi", PageKind::B6C, "wait:0.05 +*20", "0.5",
             "all block, ud = E"},
    TourStep{"B6C machine, α = 0, E = +0.5·Udi", PageKind::B6C, "wait:0.05 Down*150 -*5", "0.5",
             "energy → DC side"},
    TourStep{"B6C, chapter end", PageKind::B6C, "F5 Enter", "1", "a »wellenkunde♪« program"},
    TourStep{"main menu after B6C", PageKind::Menu, "x", "1.5", "= 6"},
};

// The supply side of every controlled bridge in English, in the schemes c and s, with each
// load and each grid note; the pages F7 leaves are passed by unseen where they are not yet
// part of another English tour.
constexpr std::array kEnglishSupplyTour = {
    TourStep{"B2C supply side, resistive, α = 45", PageKind::Supply, "2 wait:2 F7", "1",
             "Line side of B2C with resistive load"},
    TourStep{"B2C supply side, impressed current", PageKind::Supply, "F5", "0.5",
             "Id impressed (Ld infinite)."},
    TourStep{"B2C supply side, machine, E = -0.9·Udi", PageKind::Supply, "F5 wait:0.05 -*9", "0.5",
             "Machine: Id = (Udiα - E)/Ra."},
    TourStep{"B2H supply side, machine, E = +Udi (no current)", PageKind::Supply,
             "F7 wait:1.5 Down wait:0.5 F7 wait:1 +*19", "0.5", "Id = 0: no line current."},
    TourStep{"B2H supply side, resistive", PageKind::Supply, "F5", "0.5",
             "and draws the current of B2C."},
    TourStep{"B2H supply side, impressed current, α = 150", PageKind::Supply,
             "F5 wait:0.05 Right*105", "0.5", "φ1=75°"},
    TourStep{"main menu after B2 (scheme s)", PageKind::Menu,
             "F7 wait:1.5 Enter wait:1 x wait:1.5 f s", "1.5", "= 2"},
    TourStep{"M3C supply side, resistive, α = 60 (scheme s)", PageKind::Supply, "4 wait:2 F7", "1",
             "Line side of M3C with resistive load"},
    TourStep{"M3C supply side, impressed current", PageKind::Supply, "F5", "0.5", "I0/Id = 0.3333"},
    TourStep{"M3C supply side, machine", PageKind::Supply, "F5", "0.5",
             "Line side of M3C with DC machine"},
    TourStep{"main menu after M3C", PageKind::Menu, "F7 wait:1.5 Enter wait:1 x", "1.5", "= 4"},
    TourStep{"B6C supply side, resistive, α = 30", PageKind::Supply, "6 wait:2 F7", "1",
             "Line side of B6C with resistive load"},
    TourStep{"B6C supply side, resistive, α = 130 (no current)", PageKind::Supply,
             "wait:0.05 Up*100", "0.5", "Id = 0: no line current."},
    TourStep{"B6C supply side, impressed current", PageKind::Supply, "F5", "0.5",
             "P, Q1, D per phase."},
    TourStep{"B6C supply side, machine", PageKind::Supply, "F5", "0.5",
             "Line side of B6C with DC machine"},
    TourStep{"main menu after B6C", PageKind::Menu, "F7 wait:1.5 Enter wait:1 x", "1.5", "= 6"},
};

// How a box leaves its region, in pixels per side.
std::string Misses(const Box& ink, const Box& region) {
    // Collects one phrase for each side that is crossed. Ink that ends at column 660 in a region
    // that ends at 638 gives "22 px right of column 638"; ink that lies inside gives an empty
    // string.
    std::ostringstream s;
    // Empty until a first phrase was written, then a comma. Each branch below sets it in the same
    // statement as its output, through the comma operator, so that it stays under the if without
    // braces.
    const char* sep = "";
    // The four tests are independent, not an else chain, because a text can leave its region at a
    // corner or even on opposite sides.
    if (ink.x1 < region.x1)
        s << sep << (region.x1 - ink.x1) << " px left of column " << region.x1, sep = ", ";
    if (ink.x2 > region.x2)
        s << sep << (ink.x2 - region.x2) << " px right of column " << region.x2, sep = ", ";
    if (ink.y1 < region.y1)
        s << sep << (region.y1 - ink.y1) << " px above row " << region.y1, sep = ", ";
    if (ink.y2 > region.y2)
        s << sep << (ink.y2 - region.y2) << " px below row " << region.y2, sep = ", ";
    return s.str();
}

// The picture of a shot, and whether an attribute shows as the background there.
struct Shot {
    // Holds a palette index for each pixel together with the palette of that shot. The palette
    // differs between colour schemes, so indices from two shots must not be compared as colours.
    Picture picture;
    // Compares the colours behind the indices, not the indices, because a scheme may give several
    // attributes the colour of entry 0. The palette must be loaded: at() throws on an empty one,
    // which is why RunTour asks for that first.
    bool Background(int attribute) const {
        return picture.palette.at(attribute) == picture.palette.at(0);
    }
    bool Ink(int x, int y) const { return !Background(picture.At(x, y)); }
    // Columns of the short vertical separators of the status bar: rows 464 to 478 all in one
    // colour that is neither the background nor the bar's own colour, with neither
    // neighbour column all in that colour (which would make it part of a filled area).
    std::vector<int> Separators() const {
        // One counter for each of the 16 palette indices, filled from the whole strip of the
        // status bar, separators and letters included.
        std::array<int, 16> count{};
        for (int y = 464; y <= 478; ++y)
            for (int x = 1; x <= 638; ++x) ++count[picture.At(x, y)];
        // The index that fills most of the strip is taken as the colour of the bar itself. On a
        // tie max_element returns the first, so the lowest index wins.
        const int bar =
            static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
        // True if the 15 rows of a column all have the given index. It is also asked for columns 0
        // and 639, the neighbours of the first and last column searched, so the picture has to be
        // 640 pixels wide.
        auto fullIn = [&](int x, int colour) {
            for (int y = 464; y <= 478; ++y)
                if (picture.At(x, y) != colour) return false;
            return true;
        };
        std::vector<int> cols;
        for (int x = 1; x <= 638; ++x) {
            // A separator has one colour over its full height, so the pixel in its top row is
            // enough to name the candidate.
            const int c = picture.At(x, 464);
            // The cheap tests on the one index come first, the scans of whole columns after them.
            // The neighbour tests mean that a line two columns wide yields no separator at all,
            // since each of its columns has a full neighbour.
            if (!Background(c) && c != bar && fullIn(x, c) && !fullIn(x - 1, c) &&
                !fullIn(x + 1, c))
                cols.push_back(x);
        }
        // In ascending order. A strip in plain background colour gives an empty list, and
        // LayoutFaults then has no separators to check.
        return cols;
    }
};

// One fault: a key that names it across shots (reported once), and its message.
struct Fault {
    // Built from what is wrong and where, without the page. The same heading that sticks out on
    // ten pages thus has one key and is reported for the first of them.
    std::string key;
    // Complete except for the page, which ExpectTextsInTheirRegionsAndApart puts in front.
    std::string message;
};

// The faults of one shot.
std::vector<Fault> LayoutFaults(const TourStep& step, const ShotTexts& st, const Shot& shot) {
    // Filled in a fixed order: texts outside their region, texts that run into each other, stale
    // draws, and last texts on separators. FindsTextsOutOfPlace relies on the first two coming in
    // this order.
    std::vector<Fault> faults;
    auto add = [&](std::string key, std::string message) {
        faults.push_back({std::move(key), std::move(message)});
    };
    // Has to stay unchanged during the loop below, because home points into it.
    const auto regions = RegionsOf(step.kind);
    for (const VisibleText& t : st.texts) {
        // The box of the whole text, used for the final test against the region; the start of the
        // text alone picks that region.
        const Box ink = t.Ink();
        // The glyph list must not be empty here, since front() has no answer for an empty one.
        const Box& first = t.glyphs.front().ink;
        // Stays null if the text starts outside all regions of the page.
        const Region* home = nullptr;
        for (const Region& r : regions)
            if (r.box.Contains(first.x1, first.y1)) {
                // The first hit wins, and this is what makes the order set up by RegionsOf matter.
                home = &r;
                break;
            }
        // Example: on a chapter page a first glyph whose ink begins in column 457 lies between the
        // left panels and the right column and ends up here.
        if (!home) {
            add(t.Describe(), t.Describe() + " starts at pixel (" + std::to_string(first.x1) + "," +
                                  std::to_string(first.y1) + "), on a frame or divider line");
            // Without a region there is nothing to measure the rest of the text against.
            continue;
        }
        // The whole ink is tested, so a text that starts correctly in a formula box and runs out
        // of it on the right is found even if it is still within the panel around the box.
        if (!home->box.Contains(ink))
            add(t.Describe(), t.Describe() + " ink " + ink.Str() + " leaves the " + home->name +
                                  " " + home->box.Str() + ": " + Misses(ink, home->box));
    }
    // Earlier draws at the same place that were not wholly erased, per place: their ink
    // stays visible under the latest one.
    struct Stale {
        // Points into st.texts, which is const and outlives this map.
        const VisibleText* latest = nullptr;
        // The earlier texts whose ink still shows, without repeats and in the order found.
        std::vector<std::string> texts;
        // Gathers the overlaps found at this place, so that the message can say where the old ink
        // remains.
        Box residue;
    };
    // Collected first and reported after the pair loop. A value redrawn many times without being
    // erased would otherwise give a finding for each pair of its draws; here it gives one for the
    // place. The map is sorted by its key, which keeps the order of the messages the same from run
    // to run.
    std::map<std::string, Stale> stale;
    // Each pair is visited once, with the text drawn earlier as a and the later one as b.
    for (std::size_t i = 0; i < st.texts.size(); ++i)
        for (std::size_t j = i + 1; j < st.texts.size(); ++j) {
            const VisibleText &a = st.texts[i], &b = st.texts[j];
            // The boxes of the whole texts are compared first, because few pairs touch at all and
            // the glyph loops cost far more. Composed signs are dropped here, before a finding can
            // arise.
            if (a.Ink().Intersection(b.Ink()).Empty() || Composed(a, b)) continue;
            for (const auto& ga : a.glyphs)
                for (const auto& gb : b.glyphs) {
                    // Overlapping text boxes prove nothing yet: a short text may sit in a gap
                    // between the glyphs of a longer one. Only two glyph boxes with a common area
                    // count.
                    const Box cut = ga.ink.Intersection(gb.ink);
                    if (cut.Empty()) continue;
                    // The same kind, origin and font means that a text was drawn again at its
                    // place, for example a new angle over the old one. The texts themselves may
                    // differ. This is old ink left behind, not two texts placed too close, and
                    // gets its own message.
                    if (a.kind == b.kind && a.x == b.x && a.y == b.y && a.font == b.font) {
                        // The key holds the place and the font but not the text, so different
                        // values drawn at one place share an entry.
                        Stale& s = stale[a.kind + " " + std::to_string(a.y) + "," +
                                         std::to_string(a.x) + "," + std::to_string(a.font)];
                        s.latest = &b;  // texts are in drawing order
                        // A text drawn several times is listed once, so the number in the message
                        // counts different texts.
                        if (std::find(s.texts.begin(), s.texts.end(), a.text) == s.texts.end())
                            s.texts.push_back(a.text);
                        // The goto below ends the search at the first overlapping glyphs, so a
                        // pair contributes one overlap here.
                        s.residue = s.residue.Union(cut);
                    } else {
                        // Both descriptions form the key. Two neighbours that collide in the same
                        // way on later pages are thus one fault, while a collision with a
                        // different third text is another.
                        add(a.Describe() + " / " + b.Describe(),
                            a.Describe() + " runs into " + b.Describe() + ": glyph boxes " +
                                ga.ink.Str() + " and " + gb.ink.Str() + " share " + cut.Str());
                    }
                    // Leaves both glyph loops at once; a break would only end the inner one, and
                    // the next glyph of a could report the same pair again.
                    goto next_pair;  // one finding per pair of texts
                }
        // A label needs a statement after it, hence the lone semicolon.
        next_pair:;
        }
    // Runs when the pair loop is done, since only then is the entry of a place complete.
    for (const auto& [place, s] : stale) {
        std::string list;
        // Names four texts at most, to keep the message readable for a value that ran through
        // dozens of angles. Five different texts give four quoted ones followed by "...".
        for (std::size_t k = 0; k < s.texts.size() && k < 4; ++k)
            list += (k ? ", \"" : "\"") + s.texts[k] + "\"";
        if (s.texts.size() > 4) list += ", ...";
        // The prefix keeps these keys apart from those built from descriptions. As the text is not
        // part of the key, a place that shows other values on the next page is still reported only
        // once.
        add("stale " + place, std::to_string(s.texts.size()) + " earlier draw(s) under " +
                                  s.latest->Describe() + " are not erased: their ink stays in " +
                                  s.residue.Str() + " (" + list + ")");
    }
    // The separators are read from the picture, because they move with the layout of the status
    // bar; there is no table of their columns to keep up to date.
    for (int column : shot.Separators())
        for (const VisibleText& t : st.texts) {
            const Box ink = t.Ink();
            // The text must reach the column and also the rows 464 to 478 of the bar. Without the
            // row test, a text in a panel above that happens to cross the same column would be
            // reported.
            if (ink.x1 <= column && column <= ink.x2 && ink.y2 >= 464 && ink.y1 <= 478)
                add(t.Describe() + " | " + std::to_string(column),
                    t.Describe() + " ink " + ink.Str() + " runs over the separator at column " +
                        std::to_string(column));
        }
    // An empty list means that the shot passed.
    return faults;
}

// One run of a tour: a shot at each step, and the texts visible at each shot.
struct TourRun {
    // Keeps the exit status and the recorded trace of the session; the visible texts are derived
    // from its events.
    RunResult run;
    // Entry i is the picture of step i. It has as many entries as the tour has steps, even if a
    // picture is missing.
    std::vector<Shot> shots;
    // Entry i belongs to the i-th shot in the trace. If the program ended early there are fewer
    // entries than steps, so the checks compare the sizes before they index.
    std::vector<ShotTexts> texts;
};

// Plays a whole tour as a single script in one program run, then reads the pictures back and works
// out the visible texts of each shot. The pictures have to be read before the trace is evaluated,
// because which colour counts as background depends on the palette of the shot.
std::unique_ptr<TourRun> RunTour(std::span<const TourStep> tour, const std::string& dir,
                                 const Catalogue& language) {
    // Does nothing if the folder is already there, so a kept folder can be used again.
    std::filesystem::create_directories(dir);
    // Pictures are numbered by step, which ties a file to its row in the tour table: step 0 is
    // DIR/0.png.
    auto shotPath = [&](std::size_t i) { return dir + "/" + std::to_string(i) + ".png"; };
    // One line of commands for the whole tour. The second step, for instance, adds "f wait:1
    // shot:DIR/1.png ". The settling time must stand between the keys and the shot, or the picture
    // shows the page half drawn.
    std::string script;
    for (std::size_t i = 0; i < tour.size(); ++i)
        script +=
            std::string(tour[i].keys) + " wait:" + tour[i].settle + " shot:" + shotPath(i) + " ";
    // On the heap, so that the fixture can keep the result, and so that the address handed to the
    // callback below stays the same when the pointer is returned.
    auto t = std::make_unique<TourRun>();
    // The chapters have to be registered before the script can open their pages. The program gets
    // a pointer to the catalogue, not a copy, so the catalogue must live until the run is over.
    t->run = RunScriptWith(script, [&](Program& p) {
        RegisterChapters(p);
        p.language = &language;
    });
    // Sized by the tour and not by the shots that were taken. A step without a picture keeps an
    // empty entry, which ExpectEveryStateReached reports through its width.
    t->shots.resize(tour.size());
    for (std::size_t i = 0; i < tour.size(); ++i) ReadPalettePng(shotPath(i), t->shots[i].picture);
    // Static, so the glyph shapes are set up once and shared by the tours that run in this
    // process.
    static const GlyphShapes shapes;
    const TourRun* run = t.get();
    // Answers whether a colour is the background in a given shot, which decides if a fill or
    // redraw in that colour erases a text. For a shot without a picture it says no: asking an
    // empty palette would throw, and the missing picture is reported elsewhere.
    t->texts = VisibleTextsAtShots(t->run.events, shapes, [run](std::size_t shot, int colour) {
        return shot < run->shots.size() && !run->shots[shot].picture.palette.empty() &&
               run->shots[shot].Background(colour);
    });
    return t;
}

// The tour reaches every state it names: one shot per step, each with its proof text.
void ExpectEveryStateReached(std::span<const TourStep> tour, const TourRun& t) {
    // Not fatal, so that after a bad exit status the steps are still checked and show how far the
    // tour came.
    EXPECT_EQ(t.run.status, 0);
    // Has to stop here on a mismatch, because the loop below uses one index for both lists. An
    // ASSERT ends only this helper; the calling test simply returns after it.
    ASSERT_EQ(t.texts.size(), tour.size()) << "shots taken";
    for (std::size_t i = 0; i < tour.size(); ++i) {
        // An entry whose picture could not be read does not have the width of the screen. The test
        // goes on, since the texts come from the trace and can be checked all the same.
        EXPECT_EQ(t.shots[i].picture.width, 640) << tour[i].page << ": no screenshot";
        const auto& texts = t.texts[i].texts;
        // One visible text equal to the proof is enough. A proof that was drawn but has been
        // erased since does not count, because the list holds what is still visible at the shot.
        const bool found = std::any_of(texts.begin(), texts.end(), [&](const VisibleText& v) {
            return v.text == tour[i].proof;
        });
        EXPECT_TRUE(found) << tour[i].page << ": \"" << tour[i].proof << "\" is not visible";
    }
}

// Every visible text inside its region, clear of the others and of the separators.
void ExpectTextsInTheirRegionsAndApart(std::span<const TourStep> tour, const TourRun& t) {
    // Repeated in each check, since the tests can be run one at a time and then
    // ExpectEveryStateReached has not looked at the sizes.
    ASSERT_EQ(t.texts.size(), tour.size());
    // Shared by all steps of this call, which is what keeps a fault of the common page frame from
    // filling the report with one line for each page.
    std::map<std::string, std::string> seen;  // a fault reported once, at its first page
    for (std::size_t i = 0; i < tour.size(); ++i) {
        for (const Fault& f : LayoutFaults(tour[i], t.texts[i], t.shots[i])) {
            // emplace leaves an existing key alone and returns false, so the first page stays
            // recorded. After a fault is cured on the page named, the next run may name a later
            // page with the same key.
            if (!seen.emplace(f.key, tour[i].page).second) continue;
            // Not fatal, so one run lists the different faults of the whole tour.
            ADD_FAILURE() << tour[i].page << ": " << f.message;
        }
    }
}

// Words and letters that only German texts hold: none of them may show in an English run.
constexpr std::array<std::string_view, 20> kGermanWords = {
    "und",  "der",   "die",  "das", "ist", "bei",  "mit",  "nur",   "sind",   "ein",
    "eine", "nicht", "oder", "von", "zur", "Last", "Menü", "Taste", "Weiter", "Programm"};
// Matched anywhere in a word, so "winkel" finds both "Zündwinkel" and "Steuerwinkel". The entries
// must be in lower case, because they are searched in a lowered copy of the text.
constexpr std::array<std::string_view, 14> kGermanWordParts = {
    "winkel",  "strom",  "halbwelle", "gesteuert", "schaltung", "zünd",    "spannung",
    "drossel", "quelle", "lückt",     "ventil",    "wert",      "richter", "netz"};
// Written out in both cases, since the byte-wise lowering in GermanIn cannot pair them. The ß is
// left out on purpose of the check: English pages show it as the sign of the conduction angle, as
// in "Conduction angle ß=150°".
constexpr std::array<std::string_view, 6> kUmlauts = {"ä", "ö", "ü", "Ä", "Ö", "Ü"};

// The German words and umlauts in a text, named.
// The program's own name, "stromrichter" (the file names of its pictures), is no German text.
std::vector<std::string> GermanIn(std::string_view original) {
    // A word that occurs twice is listed twice; ExpectNoGerman drops the repeats.
    std::vector<std::string> found;
    std::string own(original);
    // Removes each occurrence, 12 being the length of the name. Left in, it would hit both "strom"
    // and "richter" in the list of word parts. The search respects case, so "Stromrichter" with a
    // capital is still found as German.
    for (std::size_t at; (at = own.find("stromrichter")) != std::string::npos;) own.erase(at, 12);
    // Views the shortened copy, which must not change from here on.
    const std::string_view text = own;
    std::string lower(text);
    // Lowers byte by byte. The cast is needed because tolower is undefined for negative values,
    // which the bytes of UTF-8 letters are where char is signed. In the default C locale those
    // bytes stay as they are, so "Zünd" becomes "zünd" and matches the list.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Searched in the text as written, not in the lowered copy.
    for (std::string_view u : kUmlauts)
        if (text.find(u) != std::string_view::npos) found.emplace_back(u);
    for (std::string_view part : kGermanWordParts)
        if (lower.find(part) != std::string::npos) found.emplace_back(part);
    // Whole words only: a word is a run of letters (bytes of UTF-8 letters count as letters).
    auto letter = [](char ch) {
        // Bytes from 0x80 up occur in UTF-8 only inside characters beyond ASCII, so "Menü" stays
        // one word of five bytes. Signs such as » or ° count as letters too, and cling to a word
        // they touch.
        return std::isalpha(static_cast<unsigned char>(ch)) || (ch & 0x80);
    };
    // Steps from word to word; i is moved in the body because the words differ in length.
    for (std::size_t i = 0; i < text.size();) {
        if (!letter(text[i])) {
            ++i;
            continue;
        }
        // The character at i is a letter, so j ends at least one further on and the loop cannot
        // stand still.
        std::size_t j = i;
        while (j < text.size() && letter(text[j])) ++j;
        const std::string_view word = text.substr(i, j - i);
        // Whole words and exact case, because many of these are short or close to English: "Last"
        // is German for load while the English "last" passes, and "Programm" does not hit
        // "program".
        for (std::string_view w : kGermanWords)
            if (word == w) found.emplace_back(w);
        i = j;
    }
    return found;
}

// No visible text of an English tour holds a German word or an umlaut, up to the step that
// switches to German.
void ExpectNoGerman(std::span<const TourStep> tour, const TourRun& t) {
    // The loop uses one index for steps and texts, so their numbers have to agree.
    ASSERT_EQ(t.texts.size(), tour.size());
    // Keyed by text and word together: a text with two German words gives two messages, but each
    // one once for the whole tour.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < tour.size(); ++i) {
        // Ends the loop instead of skipping the step, since whatever comes after the switch is in
        // German too.
        if (std::string_view(tour[i].page).find("in German") != std::string_view::npos) break;
        for (const VisibleText& v : t.texts[i].texts)
            for (const std::string& w : GermanIn(v.text))
                if (seen.insert(v.text + "|" + w).second)
                    ADD_FAILURE() << tour[i].page << ": \"" << v.text << "\" holds \"" << w << "\"";
    }
}

// No visible text of an English tour shows a decimal comma (a digit, a comma, a digit), up to
// the step that switches to German: English numbers take a decimal point.
void ExpectNoDecimalComma(std::span<const TourStep> tour, const TourRun& t) {
    ASSERT_EQ(t.texts.size(), tour.size());
    std::set<std::string> seen;
    // isdigit needs the cast for the same reason as tolower in GermanIn: these texts are full of
    // bytes that may be negative.
    auto digit = [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; };
    for (std::size_t i = 0; i < tour.size(); ++i) {
        // The stop depends on the step's name, as in ExpectNoGerman, so the two checks cover the
        // same steps.
        if (std::string_view(tour[i].page).find("in German") != std::string_view::npos) break;
        // The inner loop leaves out the first and last byte, so both neighbours of a comma exist;
        // writing the bound as c + 1 < size also holds for an empty text, where size - 1 would
        // wrap around. "1,170∙230V" is caught at its second byte, "1.170∙230V" passes. A text with
        // several such commas is reported once.
        for (const VisibleText& v : t.texts[i].texts)
            for (std::size_t c = 1; c + 1 < v.text.size(); ++c)
                if (v.text[c] == ',' && digit(v.text[c - 1]) && digit(v.text[c + 1]) &&
                    seen.insert(v.text).second)
                    ADD_FAILURE() << tour[i].page << ": \"" << v.text << "\" has a decimal comma";
    }
}

// A tour per language, run once for all its tests. STROMRICHTER_TOUR_SHOTS=DIR keeps the
// shots there (DIR/de, DIR/en), to look at them.
template <const auto& kSteps, const char* kCode, const char* kFolder = kCode>
class Tour : public ::testing::Test {
protected:
    // googletest calls this once before the first test of a suite. Each alias below is a class of
    // its own with its own static members, so each plays its tour once and its tests share the
    // result.
    static void SetUpTestSuite() {
        // Null if the variable is not set. An empty value is treated the same way, or the folders
        // would land in the root of the file system.
        const char* keep = std::getenv("STROMRICHTER_TOUR_SHOTS");
        keep_ = keep && *keep;
        // The folder name keeps the tours apart. The three English ones number their pictures from
        // 0, so in a common folder they would overwrite each other's files.
        dir_ = keep_ ? std::string(keep) + "/" + kFolder : TempPath(".tour");
        // The result of LanguageOf is dereferenced at once, so the code must name a language the
        // program has.
        run_ = RunTour(kSteps, dir_, *LanguageOf(kCode));
    }
    static void TearDownTestSuite() {
        // Removes the temporary folder only; a folder asked for through the variable stays. The
        // pictures are already in memory, so the tests do not need the files.
        if (!keep_) std::filesystem::remove_all(dir_);
        // Frees the pictures and traces of this tour before the next suite starts, rather than at
        // the end of the program.
        run_.reset();
    }
    // Set before the tour runs and read again at the end, so that both agree even if the
    // environment changes in between.
    static inline bool keep_ = false;
    static inline std::string dir_;
    // The tests only read it, so they can run in any order or alone.
    static inline std::unique_ptr<TourRun> run_;
};

// A string literal cannot be a template argument. A named array with static storage can, and its
// address is what Tour receives.
constexpr char kGermanCode[] = "de";
constexpr char kEnglishCode[] = "en";
using LayoutTour = Tour<kTour, kGermanCode>;
using EnglishShellLayoutTour = Tour<kEnglishShellTour, kEnglishCode>;
// The chapter tour shares its language with the shell tour and so needs a folder name of its own;
// the default would be the language code for both.
constexpr char kEnglishChapterFolder[] = "en-chapters";
using EnglishChapterLayoutTour = Tour<kEnglishChapterTour, kEnglishCode, kEnglishChapterFolder>;

// The table passed here must be the one in the alias of the fixture, because steps and shots are
// matched by their index alone. The same holds for the other suites.
TEST_F(LayoutTour, ReachesEveryState) {
    ExpectEveryStateReached(kTour, *run_);
}
// Reads the same run as the test above and does not depend on its result. If a state was missed,
// this test judges the page that was shown against the regions of the one expected, so look at
// ReachesEveryState first.
TEST_F(LayoutTour, TextsStayInTheirRegionsAndApart) {
    ExpectTextsInTheirRegionsAndApart(kTour, *run_);
}
TEST_F(EnglishShellLayoutTour, ReachesEveryState) {
    ExpectEveryStateReached(kEnglishShellTour, *run_);
}
TEST_F(EnglishShellLayoutTour, TextsStayInTheirRegionsAndApart) {
    ExpectTextsInTheirRegionsAndApart(kEnglishShellTour, *run_);
}
// Covers the steps up to the language key; the last one shows the German menu and is left out
// through its name.
TEST_F(EnglishShellLayoutTour, HoldsNoGermanWord) {
    ExpectNoGerman(kEnglishShellTour, *run_);
}
TEST_F(EnglishShellLayoutTour, ShowsNoDecimalComma) {
    ExpectNoDecimalComma(kEnglishShellTour, *run_);
}
// These steps start from a fresh program, not from the end of the shell tour, so their first key
// is pressed in the main menu.
TEST_F(EnglishChapterLayoutTour, ReachesEveryState) {
    ExpectEveryStateReached(kEnglishChapterTour, *run_);
}
TEST_F(EnglishChapterLayoutTour, TextsStayInTheirRegionsAndApart) {
    ExpectTextsInTheirRegionsAndApart(kEnglishChapterTour, *run_);
}
// No step of this tour switches the language, so its whole length is checked.
TEST_F(EnglishChapterLayoutTour, HoldsNoGermanWord) {
    ExpectNoGerman(kEnglishChapterTour, *run_);
}
// Calculated values are covered as well as fixed texts, for example the 1.170 of the M3U page once
// its simulation has finished.
TEST_F(EnglishChapterLayoutTour, ShowsNoDecimalComma) {
    ExpectNoDecimalComma(kEnglishChapterTour, *run_);
}
// Again a separate folder, for the third tour in English.
constexpr char kEnglishSupplyFolder[] = "en-supply";
using EnglishSupplyLayoutTour = Tour<kEnglishSupplyTour, kEnglishCode, kEnglishSupplyFolder>;
// Several steps pass through other pages on the way, such as "2 wait:2 F7", which opens the B2
// page first. If that page fails to open, it shows here as a missing proof on the supply side.
TEST_F(EnglishSupplyLayoutTour, ReachesEveryState) {
    ExpectEveryStateReached(kEnglishSupplyTour, *run_);
}
TEST_F(EnglishSupplyLayoutTour, TextsStayInTheirRegionsAndApart) {
    ExpectTextsInTheirRegionsAndApart(kEnglishSupplyTour, *run_);
}
TEST_F(EnglishSupplyLayoutTour, HoldsNoGermanWord) {
    ExpectNoGerman(kEnglishSupplyTour, *run_);
}
// The ratio on the M3C supply page is a case in point: 0.3333 in this tour, 0,3333 in the German
// one.
TEST_F(EnglishSupplyLayoutTour, ShowsNoDecimalComma) {
    ExpectNoDecimalComma(kEnglishSupplyTour, *run_);
}

// The German check itself: the German tour's texts are found out, the English ones pass.
TEST(GermanWordCheck, TellsGermanFromEnglish) {
    // Found three ways: by the umlaut and by the parts "zünd" and "winkel", the first of them only
    // because lowering leaves the ü intact.
    EXPECT_FALSE(GermanIn("Zündwinkel α = 30°").empty());
    // Has neither an umlaut nor a listed whole word; the part "gesteuert" alone gives it away.
    EXPECT_FALSE(GermanIn("B2H = halb gesteuert").empty());
    // Asks that at least one of the two is found. "<┘=Menü" is, by its umlaut and as a whole word,
    // since the equals sign ends the word before it.
    EXPECT_FALSE(GermanIn("Id = 0,637 konstant").empty() && GermanIn("<┘=Menü").empty());
    // "nur" and "eine" are whole words and "quelle" is a part, matched although the text writes it
    // with a capital.
    EXPECT_FALSE(GermanIn("Udiα<0: nur eine Quelle E treibt Id").empty());
    EXPECT_TRUE(GermanIn("Firing angle α = 30°").empty());
    // Fails as soon as ß is added to the umlauts.
    EXPECT_TRUE(GermanIn("Conduction angle ß=150°").empty());
    EXPECT_TRUE(GermanIn("Udiα<0: only a source E drives Id").empty());
}

// The checker itself: a text pushed over a region edge, and two texts drawn into each
// other, are found and measured in pixels; a composed key cap is not.
TEST(LayoutCheck, FindsTextsOutOfPlace) {
    GlyphShapes shapes;
    // Builds the trace event of a drawn text. The fields start with row, column, colour and font;
    // the row comes before the column, as in the arguments.
    auto text = [](int y, int x, const char* s) {
        TraceEvent e;
        e.kind = "gtext";
        e.fields = {std::to_string(y), std::to_string(x), "8", "31", "1", "0", "0"};
        e.text = s;
        return e;
    };
    // The visible texts are worked out at shot events, so without this one the result would be
    // empty.
    TraceEvent shot;
    shot.kind = "shot";
    shot.text = "x.png";
    // "Udi" and "Udeff" have different origins, so they count as a collision and not as a stale
    // redraw. The cap and the arrow differ by 95 - 93 = 2 and 468 - 466 = 2, the offset in the
    // table of composed signs.
    const std::vector<TraceEvent> events = {
        text(19, 600, "Heading too long"),  // right column, runs past 638
        text(100, 100, "Udi"),
        text(102, 110, "Udeff"),  // into each other
        text(466, 93, "↕"),
        text(468, 95, "↑"),  // a key cap
        shot};
    // No colour counts as background here, so nothing drawn is taken for erased.
    auto st = VisibleTextsAtShots(events, shapes, [](std::size_t, int) { return false; });
    ASSERT_EQ(st.size(), 1u);
    // A picture in one colour, index 0, so that Separators finds nothing and the faults come from
    // the texts alone. It still needs its full size and a palette, as Separators reads the rows of
    // the status bar and looks up their colours.
    Shot blank;
    blank.picture.width = 640;
    blank.picture.height = 480;
    blank.picture.pixels.assign(640 * 480, 0);
    blank.picture.palette.assign(16, {0, 0, 0});
    blank.picture.palette[8] = {85, 85, 85};
    // LayoutFaults uses only the page kind; the other fields are fillers.
    const TourStep step{"test page", PageKind::Chapter, "", "0", ""};
    const auto faults = LayoutFaults(step, st[0], blank);
    // Fatal, because the lines below index both entries. Exactly two also shows that the key cap
    // gave none.
    ASSERT_EQ(faults.size(), 2u);
    // Region faults come before collisions, so the heading is entry 0 although the pairs were
    // drawn in the same trace.
    EXPECT_NE(faults[0].message.find("\"Heading too long\""), std::string::npos)
        << faults[0].message;
    // The number of pixels is left out of the comparison, since it depends on the glyph widths of
    // the font.
    EXPECT_NE(faults[0].message.find("px right of column 638"), std::string::npos)
        << faults[0].message;
    // The earlier text is named first, with its place and font, which is how a reader finds it in
    // the drawing code.
    EXPECT_NE(
        faults[1].message.find("\"Udi\" at (row 100, column 100, font 31) runs into \"Udeff\""),
        std::string::npos)
        << faults[1].message;
}

// Fills, clears and redraws in the background colour take texts off the screen.
TEST(LayoutCheck, ErasedTextsAreNotVisible) {
    GlyphShapes shapes;
    // Text comes last and may be left out, as fills and clears have none.
    auto ev = [](std::string kind, std::vector<std::string> fields, std::string text = "") {
        TraceEvent e;
        e.kind = std::move(kind);
        e.fields = std::move(fields);
        e.text = std::move(text);
        return e;
    };
    // Like the helper of the test above, but with the colour as a parameter, since redrawing in
    // another colour is what is tested here.
    auto text = [&](int y, int x, int colour, const char* s) {
        return ev(
            "gtext",
            {std::to_string(y), std::to_string(x), std::to_string(colour), "31", "1", "0", "0"}, s);
    };
    // The first fill covers rows 45 to 70: it takes "filled" at row 50 and spares "kept" at row
    // 30. The second covers rows 95 to 104 and so cuts only the top off "ab", drawn at row 100.
    // The clear stands between the two shots, so the first must not be affected by it.
    const std::vector<TraceEvent> events = {
        text(30, 40, 8, "kept"),
        text(50, 40, 8, "filled"),
        ev("fill", {"30", "45", "200", "70", "15"}),
        text(80, 40, 8, "?"),
        text(80, 40, 15, "?"),  // erased in the background colour
        text(100, 40, 8, "ab"),
        ev("fill", {"0", "95", "639", "104", "15"}),  // top band cut
        ev("shot", {}, "1.png"),
        ev("clear", {}),
        ev("shot", {}, "2.png"),
    };
    // Colour 15 is the background in this test, the colour of both fills and of the second "?".
    auto st = VisibleTextsAtShots(events, shapes, [](std::size_t, int c) { return c == 15; });
    // One entry for each shot event, in the order of the trace.
    ASSERT_EQ(st.size(), 2u);
    std::vector<std::string> names;
    for (const auto& t : st[0].texts) names.push_back(t.text);
    // Checks the order as well as the names: the texts come in drawing order. Neither draw of "?"
    // may remain, the visible one or the one that erased it.
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "ab"}));
    // A text cut by a fill stays in the list with smaller ink. The fill ends at row 104, so what
    // is left begins at 105 or below.
    EXPECT_GE(st[0].texts[1].Ink().y1, 105);
    // The texts of the first shot must not carry over past the clear.
    EXPECT_TRUE(st[1].texts.empty());
}

}  // namespace
}  // namespace sr::test
