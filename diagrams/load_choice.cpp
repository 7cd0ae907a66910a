/*
 * Steps the machine's counter-voltage by a key's ±1 and writes load values as page text, returning
 * each new load by value, so the caller must store it.
 */
#include "diagrams/load_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/cp437.h"
#include "diagrams/number_format.h"

namespace sr {

Load StepCounterVoltage(const Load& l, int direction) {
    if (!l.IsMachine()) return l;
    // Rounding to whole tenths first keeps float error from piling up: 0.3 becomes 3, then 4,
    // returned as 0.4; from 1.0 upward, 11 is clamped to 10.
    const float tenths =
        std::clamp(std::round(l.e * 10) + static_cast<float>(direction), -10.0f, 10.0f);
    return Load::Machine(tenths / 10);
}

int TakeCounterVoltageKey(Runtime& rt) {
    const std::string k = rt.PeekKey();
    const int step = k == "+" ? 1 : k == "-" ? -1 : 0;
    if (step != 0) rt.ReadKey();
    return step;
}

std::string CounterVoltageText(const Load& l, const Catalogue& language) {
    const int tenths = static_cast<int>(std::lround(l.e * 10));
    // The sign is written apart because the whole part can lose it: −0.5 gives tenths −5, whole 0,
    // tenth 5.
    const int whole = std::abs(tenths) / 10, tenth = std::abs(tenths) % 10;
    return Compose({"E="_cp, tenths < 0 ? "-"_cp : ""_cp, std::to_string(whole),
                    language[TextKey::decimal_sign], std::to_string(tenth), "∙Udi"_cp});
}

std::string CounterVoltageVolts(const Load& l, float udiVolts) {
    return Compose({"E="_cp, FormatWhole(l.e * udiVolts, 1), "V"_cp});
}

std::string CurrentLabel(const Load& l, float amperes, float amperesPerRow,
                         const Catalogue& language) {
    return Compose({"Id = "_cp, FormatWhole(amperes, 1), "A"_cp,
                    l.IsMachine() ? ""_cp : language[TextKey::load_constant], " ("_cp,
                    FormatWhole(amperesPerRow, 1), language[TextKey::load_amperes_per_row]});
}

}  // namespace sr
