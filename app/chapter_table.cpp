#include "app/chapter_table.h"

#include <memory>

#include "chapters/b2/b2_chapter.h"
#include "chapters/b6/b6_chapter.h"
#include "chapters/m1/m1_chapter.h"
#include "chapters/m3/m3_chapter.h"

namespace sr {

namespace {

// One object per chapter for the whole run: a key handler may capture its chapter, since the
// chapter outlives every handler it registers (the table is the program's own).
struct Chapters {
    explicit Chapters(Program& p) : m1(p), b2(p), m3(p), b6(p) {}
    M1Chapter m1;
    B2Chapter b2;
    M3Chapter m3;
    B6Chapter b6;  // both B6 pages
};

}  // namespace

void RegisterChapters(Program& p) {
    auto c = std::make_shared<Chapters>(p);
    // Key, title column and title (the inner runs of blanks and the closing blank belong to
    // it), entry, and on the pages with F5 the titles of the impressed current and of the DC
    // machine, each centred over the page as the resistive one is (the blanks around the
    // name shortened, and arrows left out where the name needs their room). Every language
    // pads its titles to the German ones' widths, so that one column centres them all.
    p.chapters = {
        {"1", 40, TextKey::title_m1, [c] { c->m1.Run(); }},
        {"2",
         50,
         TextKey::title_b2,
         [c] { c->b2.Run(); },
         {{{44, TextKey::title_b2_impressed}, {48, TextKey::title_b2_machine}}}},
        {"3", 40, TextKey::title_m3u, [c] { c->m3.RunM3U(); }},
        {"4",
         40,
         TextKey::title_m3c,
         [c] { c->m3.RunM3C(); },
         {{{40, TextKey::title_m3c_impressed}, {40, TextKey::title_m3c_machine}}}},
        {"5", 40, TextKey::title_b6u, [c] { c->b6.RunB6U(); }},
        {"6",
         40,
         TextKey::title_b6c,
         [c] { c->b6.RunB6C(); },
         {{{38, TextKey::title_b6c_impressed}, {38, TextKey::title_b6c_machine}}}},
    };
}

}  // namespace sr
