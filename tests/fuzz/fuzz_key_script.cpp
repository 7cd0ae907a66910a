// libFuzzer target: the key-script reader (tests/fuzz/run.sh key_script SECONDS).
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = sr::fuzz::CheckKeyScript(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "key script: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
