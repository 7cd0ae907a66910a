#include "app/chapter_table.h"

#include <memory>

#include "chapters/b2/b2_chapter.h"
#include "chapters/b6/b6_chapter.h"
#include "chapters/m1/m1_chapter.h"
#include "chapters/m3/m3_chapter.h"

namespace sr {

void RegisterChapters(Program& p) {
    p.chapters[1] = [&p] { M1Chapter(p).Run(); };
    p.chapters[2] = [&p] { B2Chapter(p).Run(); };
    // One M3 object for the run: its handlers stay valid after a page is left (they are in
    // force until the next trap reset), and each entry starts its globals afresh.
    auto m3 = std::make_shared<M3Chapter>(p);
    p.chapters[3] = [m3] { m3->RunM3U(); };
    p.chapters[4] = [m3] { m3->RunM3C(); };
    // The same for B6, one object for both of its pages.
    auto b6 = std::make_shared<B6Chapter>(p);
    p.chapters[5] = [b6] { b6->RunB6U(); };
    p.chapters[6] = [b6] { b6->RunB6C(); };
}

}  // namespace sr
