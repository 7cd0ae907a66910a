// Values of a function of the angle, kept once computed: the pages compute the same sines at
// the same angles in every pass of a repeating page. Each kept value is the one the function
// returned, so what is drawn is the same with or without keeping.
#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace sr {

class KeptAngles {
public:
    // f(t), kept when t is a whole or half degree from 0 to 1023.5. `key` is what else f
    // depends on (the program's π): another key forgets the kept values.
    template <class F>
    float At(float t, float key, F&& f) {
        if (t >= 0.0f && t < kSlots / 2) {   // false for NaN
            const float twice = t * 2;        // exact
            const int slot = static_cast<int>(twice);
            if (static_cast<float>(slot) == twice && !std::signbit(t)) {
                if (key != key_) {
                    values_.assign(kSlots, std::numeric_limits<float>::quiet_NaN());
                    key_ = key;
                }
                float& v = values_[static_cast<std::size_t>(slot)];
                if (v != v) v = f(t);   // not kept yet
                return v;
            }
        }
        return f(t);
    }

private:
    static constexpr int kSlots = 2048;
    std::vector<float> values_;   // at t = slot / 2; NaN: not computed yet
    float key_ = std::numeric_limits<float>::quiet_NaN();   // none yet: no key equals it
};

}  // namespace sr
