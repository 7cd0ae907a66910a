// libFuzzer target: the command-line parser (tests/fuzz/run.sh command_line SECONDS).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = sr::fuzz::CheckCommandLine(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "command line: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
