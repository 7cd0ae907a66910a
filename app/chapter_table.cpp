#include "app/chapter_table.h"

#include "chapters/b2/b2_chapter.h"
#include "chapters/b6/b6_chapter.h"
#include "chapters/m1/m1_chapter.h"

namespace sr {

void RegisterChapters(Program& p) {
    p.chapters[1] = [&p] { M1Chapter(p).Run(); };
    p.chapters[2] = [&p] { B2Chapter(p).Run(); };
    p.chapters[5] = [&p] { B6Chapter(p).RunB6U(); };
    p.chapters[6] = [&p] { B6Chapter(p).RunB6C(); };
}

}  // namespace sr
