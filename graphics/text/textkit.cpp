// Interim text kit: records no glyphs yet, so texts draw nothing but are traced.
#include "graphics/text/textkit.h"

#include "graphics/canvas/canvas.h"

namespace sr {

bool TextKit::InitGraphicsKit(long bytes) {
    if (bytes < 1024 || bytes > 65000) return false;
    buffer_.assign(static_cast<std::size_t>(bytes), 0);
    return true;
}
bool TextKit::LoadFont(std::span<const std::uint8_t>, std::string*) { return true; }
bool TextKit::LoadProgramFonts(std::string*) { return true; }
void TextKit::GTEXT(double y, double x, int colour, int font, int spacing, std::string_view text) {
    if (observer_) observer_->CheckPoint();
    const int yi = Canvas::Round(y), xi = Canvas::Round(x);
    if (observer_) observer_->OnGtext(yi, xi, colour & 15, font, spacing, xi - 1, yi - 1, text);
}
int TextKit::TextWidth(int, int, std::string_view) const { return 0; }
const Font* TextKit::FontAt(int) const { return nullptr; }

}  // namespace sr
