#include "chapters/m1/m1_chapter.h"

namespace sr {

// Placeholder until the chapter lands: the page ends at once, back to the menu.
void M1Chapter::Run() {}

}  // namespace sr
