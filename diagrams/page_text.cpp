// The fixed texts and lines of a page, drawn from their tables.
#include "diagrams/page_text.h"

namespace sr {

void PageText::DrawTexts(std::span<const PlacedText> texts) {
    for (const PlacedText& t : texts) p_.GTEXT(t.y, t.x, g_.*t.colour, t.font, t.spacing, t.text);
}

void PageText::DrawTexts(std::span<const PlacedText> texts, int spacing) {
    for (const PlacedText& t : texts) p_.GTEXT(t.y, t.x, g_.*t.colour, t.font, spacing, t.text);
}

void PageText::DrawLines(std::span<const PlacedLine> lines) {
    for (const PlacedLine& l : lines)
        p_.canvas.DrawLine(l.x1, l.y1, l.x2, l.y2, g_.*l.colour, LineForm::Line, l.style);
}

}  // namespace sr
