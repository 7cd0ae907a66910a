// The rows of a page's key help in the status bar, as constexpr tables: key texts (font 31,
// colKeyHelp, on row 466) and key caps, each an arrow drawn into an empty cap frame. A table
// is built in drawing order from its parts, e.g.
//   constexpr auto kKeyHelp = KeyHelpRows(KeyText(5, "Steuerwinkel α <> ="_cp),
//                                         ArrowCap(Arrow::Left, 140), kMenuKeyText);
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "base/cp437.h"
#include "diagrams/time_diagram.h"

namespace sr {

inline constexpr float kKeyHelpRow = 466;

// A text of the key help at `column`.
constexpr std::array<PlacedText, 1> KeyText(float column, PageString text) {
    return {{{kKeyHelpRow, column, &Colours::colKeyHelp, 31, text}}};
}

// The arrows of the key caps, glyphs of font 31.
enum class Arrow { Up, Down, Right, Left };
constexpr std::string_view ArrowGlyph(Arrow a) {
    switch (a) {
        case Arrow::Up:
            return "\x15";
        case Arrow::Down:
            return "\x16";
        case Arrow::Right:
            return "\x17";
        case Arrow::Left:
            return "\x18";
    }
    return {};
}
// Which of its two glyphs a cap draws first (the picture is the same either way).
enum class CapOrder { ArrowFirst, FrameFirst };

// A key cap whose frame (glyph 18) stands at `column`: the arrow two rows lower and two
// columns to the right, inside the frame.
constexpr std::array<PlacedText, 2> ArrowCap(Arrow a, float column,
                                             CapOrder order = CapOrder::ArrowFirst) {
    const PlacedText frame{kKeyHelpRow, column, &Colours::colKeyHelp, 31, "\x12"};
    const PlacedText arrow{kKeyHelpRow + 2, column + 2, &Colours::colKeyHelp, 31, ArrowGlyph(a)};
    if (order == CapOrder::FrameFirst) return {{frame, arrow}};
    return {{arrow, frame}};
}

// The key texts most pages end with.
inline constexpr auto kTextKeyText = KeyText(430, "Text=F9"_cp);
inline constexpr auto kMenuKeyText = KeyText(490, TextKey::page_key_menu);

// The parts of a key help joined in their order into one table.
template <std::size_t... N>
constexpr auto KeyHelpRows(const std::array<PlacedText, N>&... parts) {
    std::array<PlacedText, (N + ...)> rows{};
    auto at = rows.begin();
    ((at = std::copy(parts.begin(), parts.end(), at)), ...);
    return rows;
}

}  // namespace sr
