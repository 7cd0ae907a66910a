// Every input the fuzzers start from or ever found to fail (tests/fuzz/seeds, the scripts of
// examples/, tests/fuzz/regressions) passes the fuzzers' checks in the normal suite too, so
// that a fault found once stays mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_inputs.h"
#include "tests/support/binary_run.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(std::initializer_list<std::string> folders) {
    std::vector<fs::path> files;
    for (const std::string& folder : folders) {
        const fs::path dir = fs::path(STROMRICHTER_SOURCE_DIR) / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().filename().string()[0] != '.')
                files.push_back(e.path());
    }
    return files;
}

void CheckAll(const std::vector<fs::path>& files,
              std::string (*check)(const std::uint8_t*, std::size_t)) {
    ASSERT_FALSE(files.empty());
    for (const fs::path& f : files) {
        const std::string bytes = test::ReadWholeFile(f);
        EXPECT_EQ(check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
            << f;
    }
}

TEST(FuzzInputs, KeyScriptSeedsAndFoundInputsPass) {
    CheckAll(
        Inputs({"tests/fuzz/seeds/key_script", "tests/fuzz/regressions/key_script", "examples"}),
        &fuzz::CheckKeyScript);
}

TEST(FuzzInputs, CommandLineSeedsAndFoundInputsPass) {
    CheckAll(Inputs({"tests/fuzz/seeds/command_line", "tests/fuzz/regressions/command_line"}),
             &fuzz::CheckCommandLine);
}

}  // namespace
}  // namespace sr
