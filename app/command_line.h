// The command line of the program.
#pragma once

#include <string>
#include <vector>

namespace sr {

struct CommandLine {
    bool help = false, version = false;
    bool headless = false, fullscreen = false, mute = false;
    int scale = 0;
    bool haveKeys = false;      // --keys or --script given
    std::string keys;           // the script's tokens
    std::string trace;          // --trace FILE
};

// Parses argv; on a bad argument returns false with one line naming it in *error.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string* error);

extern const char* const kUsage;

}  // namespace sr
