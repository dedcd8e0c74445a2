// Every fuzz corpus replayed through its target: the seed inputs and every input that once
// found a fault stay a fast regression test in the normal builds.
#include "fuzz/targets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using duv::fuzz::Target;

namespace duv::fuzz {
// A target prints as its name in ctest's list and in a failure's header.
void PrintTo(const Target& target, std::ostream* os) {
    *os << target.name;
}
} // namespace duv::fuzz

namespace {

class CorpusReplay : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryInputPasses) {
    const Target& target = GetParam();
    fs::path dir = fs::path(DUV_FUZZ_DIR) / "corpus" / target.name;
    ASSERT_TRUE(fs::is_directory(dir)) << dir << " is missing";
    std::vector<fs::path> inputs;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename() != "README.md") inputs.push_back(e.path());
    std::sort(inputs.begin(), inputs.end());
    EXPECT_FALSE(inputs.empty()) << "no seed input for " << target.name;
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        try {
            target.run(bytes);
        } catch (const std::exception& e) {
            ADD_FAILURE() << input.filename().string() << ": " << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, ::testing::ValuesIn(duv::fuzz::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
