/*
 * Answers font lookups with nothing: an empty record span and one shared, all-zero cell table.
 */
#include "graphics/text/textkit.h"

namespace sr {
std::span<const std::uint8_t> EmbeddedFontRecord(int) { return {}; }
const std::array<std::array<std::uint8_t, 16>, 256>& CellFontImages() {
    static const std::array<std::array<std::uint8_t, 16>, 256> none{};
    return none;
}
}  // namespace sr
