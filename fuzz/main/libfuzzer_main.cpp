// libFuzzer entry for one target; the fuzz build compiles this once per target with
// DUV_FUZZ_TARGET set to the target's name.
#include "fuzz/targets.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const duv::fuzz::Target* target = duv::fuzz::findTarget(DUV_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target %s\n", DUV_FUZZ_TARGET);
        std::abort();
    }
    try {
        target->run(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz target %s: %s\n", DUV_FUZZ_TARGET, e.what());
        std::abort();
    }
    return 0;
}
