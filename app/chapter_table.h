#pragma once
#include "shell/program.h"
namespace sr {
// Gives the menu its chapter entries (menu keys 1..6).
void RegisterChapters(Program& p);
}  // namespace sr
