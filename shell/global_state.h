// The globals every page shares: the twenty colour variables with their six schemes, the
// constants, the menu's key variables and the scratch variables of the plotting loops.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/firing_angle.h"

namespace sr {

struct Colours {
    std::int16_t colText, colBackground, colBar, colHelpPanel, colFormulaBox, colPrompt, colKeyHelp,
        colBlink, colAxis, colVoltage, colCurrent, colPower, colPulse, colCompare, colValve1,
        colValve3, colValve4, colValves34, colHighlight, colTrace;
};

enum class Scheme { Full, S, W, F, C, B };

// Values per scheme, in the order Full (Enter), s, w, f, c, b. Scheme b is for colour-blind
// eyes, on the screen and the projector: on black, the colours a page tells apart (the three
// phases, the six valves, voltage, current and power, the compared curve) stay apart under
// protanopia, deuteranopia and tritanopia.
inline constexpr std::array<Colours, 6> kSchemes = {{
    //  Text Bg  Bar Help Form Prmp Key Blnk Axis Volt Curr Pow Puls Cmp V1  V3  V4  V34 Hi  Trc
    {15, 7, 1, 3, 14, 14, 14, 1, 8, 1, 4, 2, 5, 9, 14, 10, 11, 11, 12, 15},
    {8, 63, 63, 63, 63, 8, 8, 15, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 12, 12},
    {15, 0, 0, 0, 0, 15, 15, 8, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 12, 12},
    {15, 0, 0, 0, 0, 14, 14, 9, 15, 9, 4, 2, 13, 9, 14, 10, 11, 11, 12, 12},
    {8, 63, 63, 63, 14, 6, 4, 15, 8, 9, 4, 2, 5, 9, 14, 10, 3, 3, 12, 12},
    {15, 0, 0, 0, 0, 4, 14, 9, 3, 10, 8, 7, 5, 15, 2, 10, 13, 11, 12, 12},
}};

struct GlobalState : Colours {
    // Note frequencies of the melodies (Hz).
    float noteA4 = 440.0f, noteC5 = 523.25f, noteE5 = 659.26f, noteF5 = 698.46f, noteG5 = 783.99f,
          noteC6 = 1046.5f;
    std::string versionStamp;  // code page 437 bytes
    float PI = 3.1415927f;
    float menuChoice = 0;
    std::string keyText;
    std::string schemeKey;

    GlobalState() : Colours(kSchemes[static_cast<int>(Scheme::C)]) {}

    void ApplyScheme(Scheme s) { static_cast<Colours&>(*this) = kSchemes[static_cast<int>(s)]; }
    void ApplySchemeFull() { ApplyScheme(Scheme::Full); }
    void ApplySchemeS() { ApplyScheme(Scheme::S); }
    void ApplySchemeW() { ApplyScheme(Scheme::W); }
    void ApplySchemeF() { ApplyScheme(Scheme::F); }
    void ApplySchemeC() { ApplyScheme(Scheme::C); }
    void ApplySchemeB() { ApplyScheme(Scheme::B); }
};

}  // namespace sr
