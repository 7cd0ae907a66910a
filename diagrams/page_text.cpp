// The fixed texts and lines of a page and its fill-in texts, drawn from their tables.
#include "diagrams/page_text.h"

namespace sr {

// The tables hold pointers to colour members and texts looked up by language, so each drawing
// takes the colours and language in force at the call.
void PageText::DrawTexts(std::span<const PlacedText> texts) {
    for (const PlacedText& t : texts)
        p_.GTEXT(t.y, t.x, g_.*t.colour, t.font, t.spacing, t.text.In(*p_.language));
}

void PageText::DrawTexts(std::span<const PlacedText> texts, int spacing) {
    for (const PlacedText& t : texts)
        p_.GTEXT(t.y, t.x, g_.*t.colour, t.font, spacing, t.text.In(*p_.language));
}

void PageText::DrawLines(std::span<const PlacedLine> lines) {
    for (const PlacedLine& l : lines)
        p_.canvas.DrawLine(l.x1, l.y1, l.x2, l.y2, g_.*l.colour, LineForm::Line, l.style);
}

// WithAnswer skips rows without an answer and clears each other row's box before redrawing it; All
// clears nothing, so the area must already be empty.
void PageText::DrawFillIn(std::span<const FillInRow> rows, FillInShown shown, FillInRows which) {
    for (const FillInRow& r : rows) {
        const bool answered = !r.answer.empty();
        if (which == FillInRows::WithAnswer) {
            if (!answered) continue;
            ClearFillInAnswers(std::span(&r, 1));
        }
        const PlacedText& t = r.blank;
        if (shown == FillInShown::Answers && answered) {
            const ColourVar colour = r.answerColour ? r.answerColour : t.colour;
            // An answerX of 0 falls back to the blank's column, for answers that replace the whole
            // line.
            p_.GTEXT(t.y, r.answerX > 0 ? r.answerX : t.x, g_.*colour, t.font, t.spacing,
                     r.answer.In(*p_.language));
            continue;
        }
        // A row with no blankAgain repeats its first text.
        const bool again = shown == FillInShown::BlanksAgain && !r.blankAgain.empty();
        p_.GTEXT(t.y, t.x, g_.*t.colour, t.font, t.spacing,
                 (again ? r.blankAgain : t.text).In(*p_.language));
    }
}

void PageText::ClearFillInAnswers(std::span<const FillInRow> rows) {
    // A box without width is passed over, so a row may have an answer and nothing to clear.
    for (const FillInRow& r : rows)
        if (!r.answer.empty() && r.clear.x2 > r.clear.x1)
            p_.canvas.FillBox(r.clear, g_.colBackground);
}

}  // namespace sr
