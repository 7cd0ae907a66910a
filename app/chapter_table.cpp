#include "app/chapter_table.h"

#include <memory>

#include "chapters/b2/b2_chapter.h"
#include "chapters/b6/b6_chapter.h"
#include "chapters/m1/m1_chapter.h"
#include "chapters/m3/m3_chapter.h"
#include "base/cp437.h"

namespace sr {

namespace {

// One object per chapter for the whole run: a key handler may capture its chapter, since the
// chapter outlives every handler it registers (the table is the program's own).
struct Chapters {
    explicit Chapters(Program& p) : m1(p), b2(p), m3(p), b6(p) {}
    M1Chapter m1;
    B2Chapter b2;
    M3Chapter m3;
    B6Chapter b6;   // both B6 pages
};

}  // namespace

void RegisterChapters(Program& p) {
    auto c = std::make_shared<Chapters>(p);
    // Key, title column and title (the inner runs of blanks and the closing blank belong to
    // it), entry, and on the pages with F5 the titles of the impressed current and of the DC
    // machine, each centred over the page as the resistive one is (the blanks around the
    // name shortened, and arrows left out where the name needs their room).
    p.chapters = {
        {"1", 40, ">>>>>          Einweggleichrichterschaltung  M1 bei ohmscher Last            <<<<< "_cp,
         [c] { c->m1.Run(); }},
        {"2", 50, ">>>>>      Zweiweg-Brückengleichrichterschaltung B2 bei ohmscher Last        <<<<< "_cp,
         [c] { c->b2.Run(); },
         {{{44, ">>>>> Zweiweg-Brückengleichrichterschaltung B2 bei eingeprägtem Gleichstrom <<<<< "_cp},
           {48, ">>>>>   Zweiweg-Brückengleichrichterschaltung B2 bei Gleichstrommaschine    <<<<< "_cp}}}},
        {"3", 40, ">>>>>   Dreipuls-Mittelpunktschaltung - ungesteuert - M3U , bei ohmscher Last    <<<<< "_cp,
         [c] { c->m3.RunM3U(); }},
        {"4", 40, ">>>>>    Dreipuls-Mittelpunktschaltung - gesteuert - M3C , bei ohmscher Last    <<<<< "_cp,
         [c] { c->m3.RunM3C(); },
         {{{40, ">> Dreipuls-Mittelpunktschaltung - gesteuert - M3C , bei eingeprägtem Gleichstrom << "_cp},
           {40, ">>>> Dreipuls-Mittelpunktschaltung - gesteuert - M3C , bei Gleichstrommaschine  <<<< "_cp}}}},
        {"5", 40, ">>>>>    Sechspuls-Brückenschaltung - ungesteuert - B6U , bei ohmscher Last    <<<<< "_cp,
         [c] { c->b6.RunB6U(); }},
        {"6", 40, ">>>>>     Sechspuls-Brückenschaltung - gesteuert - B6C , bei ohmscher Last     <<<<< "_cp,
         [c] { c->b6.RunB6C(); },
         {{{38, ">>> Sechspuls-Brückenschaltung - gesteuert - B6C , bei eingeprägtem Gleichstrom <<< "_cp},
           {38, ">>>>> Sechspuls-Brückenschaltung - gesteuert - B6C , bei Gleichstrommaschine  <<<<< "_cp}}}},
    };
}

}  // namespace sr
