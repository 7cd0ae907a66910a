// Files the program writes (screenshots, the trace): checked before the run, written whole.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace sr {

// True when a file can be created or replaced at `path`: its folder exists and may be
// written, and the path is no folder. Otherwise false with the cause in *why.
bool CanWriteFile(const std::string& path, std::string* why);

// Writes a file whole or not at all: `write` fills a temporary file in the same folder, which
// then takes the name `path`. On any failure the temporary file is removed, `path` is left
// as it was, and *why holds the cause. A path that is there and is no plain file (a device
// such as /dev/null or /dev/stdout, a pipe) is written in place: it holds no file to spoil,
// and renaming over it would replace it.
bool WriteWholeFile(const std::string& path,
                    const std::function<bool(std::FILE*, std::string*)>& write, std::string* why);

}  // namespace sr
