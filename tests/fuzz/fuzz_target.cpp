// The libFuzzer entry of one fuzz target (tests/fuzz/run.sh): the build names the check it
// runs (SR_FUZZ_CHECK, one of fuzz_inputs.h). A broken check ends the run, and libFuzzer keeps
// the input.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_inputs.h"

#ifndef SR_FUZZ_CHECK
#error "SR_FUZZ_CHECK names the check of the target"
#endif

#define SR_STRING2(x) #x
#define SR_STRING(x) SR_STRING2(x)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = sr::fuzz::SR_FUZZ_CHECK(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s: %s\n", SR_STRING(SR_FUZZ_CHECK), fault.c_str());
        std::abort();
    }
    return 0;
}
