// What the fuzz targets check for one input, shared by the fuzzers (clang's libFuzzer) and by
// the test that runs every kept input in the normal suite. Each returns what went wrong: an
// empty text when all held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sr::fuzz {

// The input as a key script file's text and as a --keys argument: a script that is refused
// says why in one clean line; one that is taken presses what it names, no more presses than
// allowed, and its feed gives every token once, in order. Quoted tokens and paths stay one
// clean line of UTF-8.
std::string CheckKeyScript(const std::uint8_t* data, std::size_t size);
// The input as a command line, split at zero bytes: refused with one clean line, or taken
// with options that fit together (a headless run has its key script, --scale 1 to 16 and
// not with --fullscreen, a trace and a script file named).
std::string CheckCommandLine(const std::uint8_t* data, std::size_t size);

}  // namespace sr::fuzz
