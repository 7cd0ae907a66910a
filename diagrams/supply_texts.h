// The texts of the supply-side page, by their catalogue keys: its titles by circuit and load,
// and what its values mean for the grid, by circuit and load. A grid note is one text of
// lines, drawn one under the other, so that each language breaks its lines where it needs.
#pragma once

#include <string_view>

#include "base/cp437.h"
#include "shell/catalogue.h"

namespace sr::supply_texts {

// The title bar, by circuit and load kind (resistive, impressed current, machine).
inline constexpr TextKey kTitles[4][3] = {
    {TextKey::supply_title_b2c_resistive, TextKey::supply_title_b2c_impressed,
     TextKey::supply_title_b2c_machine},
    {TextKey::supply_title_b2h_resistive, TextKey::supply_title_b2h_impressed,
     TextKey::supply_title_b2h_machine},
    {TextKey::supply_title_b6c_resistive, TextKey::supply_title_b6c_impressed,
     TextKey::supply_title_b6c_machine},
    {TextKey::supply_title_m3c_resistive, TextKey::supply_title_m3c_impressed,
     TextKey::supply_title_m3c_machine},
};

// What the values mean for the grid, by circuit: with the resistor, with a current-carrying
// load. With the resistor the current follows the voltage from the firing on; B2H has no
// free-wheeling then and draws what B2C draws, which a line below says.
inline constexpr TextKey kGridNotes[][2] = {
    {TextKey::supply_note_b2_resistive, TextKey::supply_note_b2c},
    {TextKey::supply_note_b2_resistive, TextKey::supply_note_b2h},
    {TextKey::supply_note_b6_resistive, TextKey::supply_note_b6c},
    {TextKey::supply_note_m3_resistive, TextKey::supply_note_m3c},
};
inline constexpr TextKey kB2HResistiveNote = TextKey::supply_note_b2h_resistive;
// The load line below the grid note, by load kind.
inline constexpr TextKey kLoadLines[] = {
    TextKey::supply_load_resistive,
    TextKey::supply_load_impressed,
    TextKey::supply_load_machine,
};
// The powers relative to U1·Id.
inline constexpr std::string_view kPerUnit = "∙U1∙Id"_cp;
inline constexpr TextKey kNoCurrentLine = TextKey::supply_no_current;
// The power values per phase on the three-phase bridge.
inline constexpr TextKey kPerPhaseLine = TextKey::supply_per_phase;

}  // namespace sr::supply_texts
