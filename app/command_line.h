// The command line of the program.
#pragma once

#include <string>
#include <vector>

namespace sr {

struct CommandLine {
    bool help = false, version = false;
    bool headless = false, fullscreen = false, mute = false;
    int scale = 0;
    int shotScale = 1;       // --shot-scale N: PNG shots N times enlarged
    bool haveKeys = false;   // --keys or --script given
    std::string keys;        // --keys: the script's tokens
    std::string scriptFile;  // --script FILE: where the tokens are read from (by the caller)
    std::string trace;       // --trace FILE
    std::string language;    // --lang CODE: a language the program offers; empty: not given
};

// Parses argv; on a bad argument returns false with one line naming it in *error. Reads no
// file: a --script FILE is read by the caller.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string* error);

extern const char* const kUsage;

}  // namespace sr
