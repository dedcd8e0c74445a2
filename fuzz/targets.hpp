#pragma once
// Fuzz targets: one entry point per reader of the two programs. Each takes one input (a
// file's bytes, or several files separated by a NUL byte) and feeds it through the program's
// own code. A clean DataError message is a pass; a crash, a sanitizer report or a broken
// check (FuzzFailure) is a fault. libFuzzer drives them in the fuzz build (tools/fuzz), and
// the test suite replays every corpus through them.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace duv::fuzz {

// A check on the outcome failed: the message says which.
struct FuzzFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Target {
    const char* name;
    const char* what;
    void (*run)(std::string_view input);
};

// Every target, in a fixed order.
const std::vector<Target>& targets();
// The target of that name, or null.
const Target* findTarget(std::string_view name);

} // namespace duv::fuzz
