// The fixed texts of the supply-side page: its titles by circuit and load, and what its
// values mean for the grid, by circuit and load, in German (code page 437).
#pragma once

#include <span>
#include <string_view>

#include "base/cp437.h"

namespace sr::supply_texts {

// The title bar, by circuit and load kind (resistive, impressed current, machine).
inline constexpr std::string_view kTitles[4][3] = {
    {"Netzseite B2C bei ohmscher Last"_cp, "Netzseite B2C bei eingeprägtem Gleichstrom"_cp,
     "Netzseite B2C bei Gleichstrommaschine"_cp},
    {"Netzseite B2H bei ohmscher Last"_cp, "Netzseite B2H bei eingeprägtem Gleichstrom"_cp,
     "Netzseite B2H bei Gleichstrommaschine"_cp},
    {"Netzseite B6C bei ohmscher Last"_cp, "Netzseite B6C bei eingeprägtem Gleichstrom"_cp,
     "Netzseite B6C bei Gleichstrommaschine"_cp},
    {"Netzseite M3C bei ohmscher Last"_cp, "Netzseite M3C bei eingeprägtem Gleichstrom"_cp,
     "Netzseite M3C bei Gleichstrommaschine"_cp},
};

// What the values mean for the grid, by circuit; below it one line on the load.
inline constexpr std::string_view kGridNoteB2C[] = {
    "Der Netzstrom ist kein Sinus,"_cp,
    "sondern ein Rechteck ±Id, das"_cp,
    "bei jeder Zündung umspringt."_cp,
    "Seine Grundschwingung i1 eilt"_cp,
    "u1 um φ1 = α nach: das Netz"_cp,
    "liefert Blindleistung Q1, auch"_cp,
    "bei voller Aussteuerung."_cp,
    "Alle ungeraden n sind da, auch"_cp,
    "die 3.: sie belasten Netz und"_cp,
    "Transformator. Saugkreise für"_cp,
    "die 3., 5. und 7. filtern sie,"_cp,
    "Kondensatoren decken Q1."_cp,
    "P/S = g∙cos φ1 fällt mit α."_cp,
};
inline constexpr std::string_view kGridNoteB2H[] = {
    "Im Freilauf über V1+V4 bzw."_cp,
    "V3+V2 führt das Netz keinen"_cp,
    "Strom: Blöcke von 180°-α."_cp,
    "i1 eilt u1 nur um φ1 = α/2"_cp,
    "nach: weniger Blindleistung"_cp,
    "als mit B2C, und der Grund,"_cp,
    "warum es die halbgesteuerte"_cp,
    "Brücke gibt. Sie kann dafür"_cp,
    "nicht wechselrichten."_cp,
    "Die ungeraden n bleiben; die"_cp,
    "3. wächst mit α: Saugkreise"_cp,
    "für 3., 5. und 7. filtern sie."_cp,
    "P/S = g∙cos φ1 fällt mit α."_cp,
};
inline constexpr std::string_view kGridNoteB6C[] = {
    "Der Netzstrom ist kein Sinus:"_cp,
    "+Id, solange das obere Ventil"_cp,
    "der Phase leitet, -Id beim"_cp,
    "unteren, Blöcke von 120°."_cp,
    "i1 eilt u1 um φ1 = α nach:"_cp,
    "das Netz liefert Blindleistung"_cp,
    "Q1, schon bei α = 0 fließt"_cp,
    "Verzerrungsleistung D."_cp,
    "Nur n = 6k±1 kommen vor:"_cp,
    "5, 7, 11, 13 ... belasten Netz"_cp,
    "und Transformator. Saugkreise"_cp,
    "für die 5. und 7. filtern sie,"_cp,
    "Kondensatoren decken Q1."_cp,
    "P/S = g∙cos φ1 fällt mit α."_cp,
};
// With the resistor the current follows the voltage from the firing on; B2H has no
// free-wheeling then and draws what B2C draws.
inline constexpr std::string_view kGridNoteB2Resistive[] = {
    "Mit dem Widerstand folgt iL1"_cp,
    "der Spannung u1, aber erst ab"_cp,
    "der Zündung. Die Grundschwin-"_cp,
    "gung i1 eilt u1 darum nach:"_cp,
    "das Netz liefert Blindleistung"_cp,
    "Q1, obwohl der Widerstand"_cp,
    "keine braucht."_cp,
    "Die angeschnittene Welle hat"_cp,
    "alle ungeraden n, auch die 3."_cp,
    "P/S fällt mit α."_cp,
};
// B2H on the resistor, below that.
inline constexpr std::string_view kB2HResistiveNote[] = {
    "B2H läuft hier nicht frei und"_cp,
    "zieht denselben Strom wie B2C."_cp,
};
inline constexpr std::string_view kGridNoteB6Resistive[] = {
    "Mit dem Widerstand führt L1"_cp,
    "ud/R, solange ein Ventil der"_cp,
    "Phase leitet: ab α = 60° mit"_cp,
    "Lücken. Die Grundschwingung i1"_cp,
    "eilt u1 nach: das Netz liefert"_cp,
    "Blindleistung Q1, obwohl der"_cp,
    "Widerstand keine braucht."_cp,
    "Nur n = 6k±1 kommen vor:"_cp,
    "5, 7, 11, 13 ... belasten Netz"_cp,
    "und Transformator."_cp,
    "P/S fällt mit α."_cp,
};
// M3C: the winding of L1 carries the current while V1 conducts, one way only.
inline constexpr std::string_view kGridNoteM3C[] = {
    "Die Wicklung L1 führt Id nur,"_cp,
    "solange V1 leitet: Blöcke von"_cp,
    "120°, immer in einer Richtung."_cp,
    "Ihr Gleichanteil I0 = Id/3"_cp,
    "magnetisiert den Kern vor;"_cp,
    "darum speist man M3 über"_cp,
    "Dreieck/Zickzack-Wicklungen."_cp,
    "i1 eilt u1 um φ1 = α nach:"_cp,
    "Blindleistung Q1. Alle n außer"_cp,
    "den Vielfachen von 3 kommen"_cp,
    "vor, auch gerade: 2, 4, 5, 7 ..."_cp,
    "P/S = g∙cos φ1 fällt mit α."_cp,
};
inline constexpr std::string_view kGridNoteM3Resistive[] = {
    "Mit dem Widerstand führt die"_cp,
    "Wicklung L1 u1/R, solange V1"_cp,
    "leitet: ab α = 30° mit Lücken."_cp,
    "Ihr Gleichanteil I0"_cp,
    "magnetisiert den Kern vor."_cp,
    "i1 eilt u1 nach: das Netz"_cp,
    "liefert Blindleistung Q1,"_cp,
    "obwohl der Widerstand keine"_cp,
    "braucht. Gerade n sind da."_cp,
    "P/S fällt mit α."_cp,
};
// By circuit: with the resistor, with a current-carrying load.
inline constexpr std::span<const std::string_view> kGridNotes[][2] = {
    {kGridNoteB2Resistive, kGridNoteB2C},
    {kGridNoteB2Resistive, kGridNoteB2H},
    {kGridNoteB6Resistive, kGridNoteB6C},
    {kGridNoteM3Resistive, kGridNoteM3C},
};
// The load line below the grid note, by load kind.
inline constexpr std::string_view kLoadLines[] = {
    "Ohmsche Last: iL1 folgt u1."_cp,
    "Id eingeprägt (Ld unendlich)."_cp,
    "Maschine: Id = (Udiα - E)/Ra."_cp,
};
// The powers relative to U1·Id.
inline constexpr std::string_view kPerUnit = "∙U1∙Id"_cp;
inline constexpr std::string_view kNoCurrentLine = "Id = 0: kein Netzstrom."_cp;
// The power values per phase on the three-phase bridge.
inline constexpr std::string_view kPerPhaseLine = "P, Q1, D je Phase."_cp;

}  // namespace sr::supply_texts
