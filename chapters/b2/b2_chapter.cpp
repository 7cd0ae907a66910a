#include "chapters/b2/b2_chapter.h"

namespace sr {

// Placeholder until the chapter lands: the page ends at once, back to the menu.
void B2Chapter::Run() {}

}  // namespace sr
