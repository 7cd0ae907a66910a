// The files of a run, checked before it starts: the key script file it reads, and the trace
// and the screenshots it writes.
#pragma once

#include <string>

#include "platform/key_script.h"

namespace sr {

// True when no output of the run would overwrite an input or another output (the script
// file, the trace and every shot of the script are different files) and every shot can be
// written where it names. Otherwise false with one line in *error naming both files, or the
// shot and the reason.
bool CheckRunFiles(const std::string& scriptFile, const std::string& trace, const KeyScript& script,
                   std::string* error);

}  // namespace sr
