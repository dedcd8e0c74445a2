#pragma once
// What both programs' main() share: the command line, running the program with the terminal
// restored on every way out, and starting the other program afterwards. No curses here.
#include "common/errors.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

struct CommandLine {
    enum class Action { run, help, version, usageError };
    Action action = Action::run;
    std::optional<std::uint64_t> seed; // --seed N: replay the same draws
    std::string error;                 // what was wrong, for usageError
};

// Options: --seed N (or --seed=N), --help, --version. `args` excludes the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// "Usage: duv [--seed N] [--help] [--version]" and what the options do.
std::string usageText(std::string_view program);
// "duv 1.10"
std::string versionText(std::string_view program);

// How a program run ended.
struct RunResult {
    int status = 0;
    std::optional<LaunchRequest> launch; // start this program next
};

// Runs `body`, turning the ways out of the program into an exit status: a normal return or
// the end of input is 0, ProgramExit its status, FatalError and any other error 1 with the
// message on `err`, LaunchRequest a launch. `restore` (giving the terminal back) runs exactly
// once, before any message is written.
RunResult runGuarded(const std::function<void()>& body, const std::function<void()>& restore,
                     std::ostream& err);

// Replaces this process with the requested program (no arguments). Returns only on failure,
// after writing the reason on `err`; the result is the exit status to use (1).
int execLaunch(const LaunchRequest& request, std::ostream& err);

// The directory of the running executable (from /proc/self/exe, else argv[0]); empty when
// it cannot be told.
std::filesystem::path executableDir(const char* argv0);

} // namespace duv
