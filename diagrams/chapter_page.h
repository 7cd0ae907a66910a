// The chapter page every circuit chapter shares: entry, frame with title and status bars,
// the two dividers, the key help in the status bar, the end of a pass and the chapter-end
// step that hands the screen back to the main menu.
#pragma once

#include <functional>
#include <span>

#include "diagrams/page_text.h"
#include "diagrams/time_diagram.h"
#include "diagrams/time_plot.h"
#include "shell/program.h"
#include "shell/shell.h"

namespace sr {

// The attribute a cleared canvas holds. A part of a page redrawn for the other load (F5) is
// erased with it where the first drawing found the canvas cleared, so that the resistive
// picture comes back byte for byte (colBackground, which erasing fills use, draws attribute
// 15 in scheme c: the same colour, another value).
inline constexpr int kClearedCanvas = 0;

// The regions of every chapter page that a shot may hold on its own (shot@NAME:PATH): the
// two diagrams left of the vertical divider, the panels right of it (the texts, formulas and
// circuits of the page), and the bars.
inline constexpr PageRegion kChapterRegions[] = {
    {"upper", {1, 17, 456, 198}},          // the upper diagram, above the horizontal divider
    {"lower", {1, 216, 456, 247}},         // the lower diagram, down to the status bar
    {"diagrams", {1, 17, 456, 446}},       // both
    {"upper-panel", {458, 17, 181, 198}},  // right of the upper diagram
    {"lower-panel", {458, 216, 181, 247}},
    {"panel", {458, 17, 181, 446}},  // the whole right column
    {"title", {1, 1, 638, 15}},
    {"status", {1, 464, 638, 15}},
};

class ChapterPage {
public:
    explicit ChapterPage(Program& p) : p_(p), g_(p.g), shell_(p), text_(p), plot_(p) {}

    // The start of every chapter entry: the shared trap reset, the traps of the page's keys
    // armed, the canvas cleared, the chapter frame and the two dividers.
    void EnterChapter(std::span<const Key> traps);
    void DrawChapterFrame();
    // The title bar cleared and the title of the page for its load drawn again (F5).
    void DrawChapterTitle(const Load& load);
    void DrawPageDividers();
    // The chapter-end step, entered at its start (chapter drivers) or at the program label
    // (repeating pages, which discard their pending keys themselves). Returns when the page
    // is over: the caller returns too, and the menu loop draws the menu again.
    enum class EndFrom { Start, ProgramLabel };
    void ChapterEnd(EndFrom from = EndFrom::Start);
    // What every page does when it has ended: the program label in the status bar (the
    // version stamp stays), and from here on none of the page's keys acts any more (a
    // trapped key is swallowed, the page stays as it is) until the menu gives the keys
    // handlers of its own. Then the page waits for the key back to the menu.
    void ShowPageEnded();
    // The end of one pass of a repeating page: a pending key ends the page (discarded, then
    // the chapter end from the program label; true); otherwise the lower diagram is cleared
    // for the next pass (false). A page's own typed keys are offered to keyTaken first: a key
    // it takes (true) leaves the page running.
    bool EndOfPass(const TimeDiagram& lower = kLowerTimeDiagram,
                   const std::function<bool()>& keyTaken = {});
    // A page's key help in the status bar: the bar (1, 464)-(552, 478) cleared, the texts,
    // and the separators (x, 464)-(x, 478) in colText.
    void DrawKeyHelp(std::span<const PlacedText> texts, std::span<const float> separators);

private:
    // Tells the display that the chapter shown has this load now.
    void ShowingChapter(const Load& load);

    Program& p_;
    GlobalState& g_;
    Shell shell_;  // the program label of the chapter end
    PageText text_;
    TimePlot plot_;
};

}  // namespace sr
