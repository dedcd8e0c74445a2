#pragma once
// What both programs' main() share: the command line, running the program with the terminal
// restored on every way out, and starting the other program afterwards. No curses here.
#include "common/errors.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace duv {

struct CommandLine {
    enum class Action { run, help, version, usageError };
    Action action = Action::run;
    std::optional<std::uint64_t> seed; // --seed N: replay the same draws
    std::string subcommand;            // the subcommand chosen ("simulate"), empty for none
    std::string error;                 // what was wrong, for usageError
    std::string helpText;              // the generated help of the command asked about
};

// One program's command line, on CLI11: the program's own options (--seed N, --help,
// --version) and its subcommands, each with its own options and generated help. A program
// adds its subcommands (and any further options) through app() before parse().
class CommandLineParser {
  public:
    CommandLineParser(std::string program, std::string description);
    ~CommandLineParser();
    CommandLineParser(const CommandLineParser&) = delete;
    CommandLineParser& operator=(const CommandLineParser&) = delete;

    CLI::App& app() { return *app_; }
    // A subcommand with its own --help; its options are added to the result.
    CLI::App& addSubcommand(const std::string& name, const std::string& description);

    // `args` excludes the program name. Options bound to variables are set as a side effect.
    CommandLine parse(const std::vector<std::string>& args);
    // The generated help of the program (all options and subcommands).
    std::string help() const;

  private:
    std::string program_;
    std::unique_ptr<CLI::App> app_;
    std::string seedText_;
};

// A whole number for an option: digits only, within the type's range.
bool parseWholeNumber(std::string_view text, std::uint64_t& value);

// The command line of a program without subcommands: --seed N (or --seed=N), --help,
// --version. `args` excludes the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// "Usage: duv [OPTIONS]" and what the options do, for a program without subcommands.
std::string usageText(std::string_view program);
// "duv 1.10"
std::string versionText(std::string_view program);

// Answers --help, --version and a bad command line: prints the help or version on `out`, or
// the error and the usage on `err`, and returns the exit status (0, 0, 2). Returns nothing
// when the program is to run.
std::optional<int> answerCommandLine(const CommandLine& cl, std::string_view program,
                                     std::ostream& out, std::ostream& err);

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
