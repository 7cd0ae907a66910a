#pragma once
#include "shell/program.h"
namespace sr {
// The program's chapter table: key, title and entry of each chapter, for the menu and the
// chapter frame.
void RegisterChapters(Program& p);
}  // namespace sr
