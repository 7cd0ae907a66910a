// The steps of a page's pass, in drawing order, as a table of member functions.
#pragma once

#include <cstddef>

namespace sr {

template <class Chapter, std::size_t N>
void RunSteps(Chapter& chapter, void (Chapter::*const (&steps)[N])()) {
    for (auto step : steps) (chapter.*step)();
}

}  // namespace sr
