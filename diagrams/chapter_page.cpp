// The chapter page: frame with title and status bars, the two dividers, the key help, and
// the chapter-end step that hands the screen back to the main menu.
#include "diagrams/chapter_page.h"

#include <array>
#include <tuple>

#include "base/cp437.h"

namespace sr {

// The trap reset comes before the arming, since the other way round it would drop the page's own
// keys.
void ChapterPage::EnterChapter(std::span<const Key> traps) {
    Runtime& rt = p_.rt;
    rt.ResetKeyTraps();
    for (Key key : traps) rt.ArmKeyTrap(key);
    p_.canvas.ClearCanvas();
    DrawChapterFrame();
    DrawPageDividers();
    rt.SetRegions(kChapterRegions);
    // The frame has just drawn the chapter's plain title, so the load reported on entry is the
    // resistive one.
    ShowingChapter(Load::Resistive);
}

void ChapterPage::ShowingChapter(const Load& load) {
    if (const Program::Chapter* shown = p_.shown)
        p_.ShowingPage({Program::PageShown::Kind::Chapter, shown->key, KindIndex(load.kind)});
}

void ChapterPage::DrawChapterFrame() {
    Canvas& c = p_.canvas;
    c.SetColours(g_.colText, g_.colBackground);
    c.DrawBox(0, 0, 639, 479, g_.colText);
    c.DrawLine(0, 16, 639, 16, g_.colText);
    c.DrawLine(0, 463, 639, 463, g_.colText);
    // Both fills stay inside the box and the lines at 16 and 463, so clearing a bar leaves its
    // borders standing.
    c.FillBox(1, 1, 638, 15, g_.colBackground);
    c.FillBox(1, 464, 638, 478, g_.colBackground);
    if (const Program::Chapter* shown = p_.shown)
        p_.GTEXT(2, shown->titleColumn, g_.colText, 31, 1, shown->title.In(*p_.language));
    p_.GTEXT(466, 555, g_.colText, 31, 1, g_.versionStamp);
}

static_assert(std::tuple_size_v<decltype(Program::Chapter::loadTitles)> == kLoadKinds - 1,
              "a title for each kind of load after the resistive one");

void ChapterPage::DrawChapterTitle(const Load& load) {
    p_.canvas.FillBox(1, 1, 638, 15, g_.colBackground);
    if (const Program::Chapter* shown = p_.shown) {
        Program::Chapter::LoadTitle t{shown->titleColumn, shown->title};
        const int kind = KindIndex(load.kind);
        // Kind 0 keeps the plain title; kind 1 reads loadTitles[0]. An empty entry falls back to
        // the plain title and its column.
        if (kind > 0 && !shown->loadTitles[kind - 1].text.empty()) t = shown->loadTitles[kind - 1];
        p_.GTEXT(2, t.column, g_.colText, 31, 1, t.text.In(*p_.language));
    }
    ShowingChapter(load);
}

void ChapterPage::DrawPageDividers() {
    // kChapterRegions is cut to these dividers: "upper" covers columns 1 to 456 and rows 17 to
    // 214. Move both together.
    p_.canvas.DrawLine(457, 16, 457, 463, g_.colText);
    p_.canvas.DrawLine(1, 215, 638, 215, g_.colText);
}

void ChapterPage::ChapterEnd(EndFrom from) {
    Runtime& rt = p_.rt;
    // EndOfPass has already emptied the key queue when it enters at ProgramLabel; waiting here
    // again would demand an extra key press.
    if (from == EndFrom::Start) {
        // Wait for a key, and discard it with any others typed ahead.
        while (!rt.KeyPending()) {
        }
        while (rt.KeyPending()) rt.ReadKey();
    }
    ShowPageEnded();
    p_.canvas.SetColours(g_.colPrompt);
    // An empty read is no key, so the loop polls until one arrives and leaves it in g_.keyText.
    do {
        g_.keyText = rt.ReadKey();
    } while (g_.keyText.empty());
    if (g_.keyText == "\r") rt.ResetKeyTraps();
}

void ChapterPage::ShowPageEnded() {
    p_.rt.ResetKeyHandlers();
    // The prompt and key-help area; the version stamp from column 555 stays.
    p_.canvas.FillBox(1, 464, 553, 478, g_.colBackground);
    shell_.DrawProgramLabel();
}

bool ChapterPage::EndOfPass(const TimeDiagram& lower, const std::function<bool()>& keyTaken) {
    Runtime& rt = p_.rt;
    // keyTaken is asked only while a key is pending; without one, any pending key ends the page.
    if (rt.KeyPending() && !(keyTaken && keyTaken())) {
        while (rt.KeyPending()) rt.ReadKey();
        ChapterEnd(EndFrom::ProgramLabel);
        return true;
    }
    plot_.DrawAxes(lower);
    return false;
}

void ChapterPage::DrawKeyHelp(std::span<const PlacedText> texts,
                              std::span<const float> separators) {
    // Clearing comes first, because the texts and separators are drawn into the same rows, 464 to
    // 478.
    p_.canvas.FillBox(1, 464, 552, 478, g_.colBackground);
    text_.DrawTexts(texts);
    for (float x : separators) p_.canvas.DrawLine(x, 464, x, 478, g_.colText);
}

}  // namespace sr
