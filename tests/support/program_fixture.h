// Test support: a fresh program context to call a chapter's or the toolkit's steps on
// directly.
#pragma once

#include <memory>

#include "shell/program.h"

namespace sr::test {

// Fonts loaded, the cell font set and the canvas open, no platform: the steps draw at once,
// and a pending key trap is served at the next drawing statement.
std::unique_ptr<Program> FreshProgram(float menuChoice = 0);

}  // namespace sr::test
