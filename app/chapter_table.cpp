#include "app/chapter_table.h"

#include <memory>

#include "chapters/b2/b2_chapter.h"
#include "chapters/m1/m1_chapter.h"
#include "chapters/m3/m3_chapter.h"

namespace sr {

namespace {

// One object per chapter for the whole run: a key handler may capture its chapter, since the
// chapter outlives every handler it registers (the table is the program's own).
struct Chapters {
    explicit Chapters(Program& p) : m1(p), b2(p), m3(p) {}
    M1Chapter m1;
    B2Chapter b2;
    M3Chapter m3;
};

}  // namespace

void RegisterChapters(Program& p) {
    auto chapters = std::make_shared<Chapters>(p);
    p.chapters[1] = [chapters] { chapters->m1.Run(); };
    p.chapters[2] = [chapters] { chapters->b2.Run(); };
    p.chapters[3] = [chapters] { chapters->m3.RunM3U(); };
    p.chapters[4] = [chapters] { chapters->m3.RunM3C(); };
}

}  // namespace sr
