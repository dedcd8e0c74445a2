#pragma once
// What both programs' main() share: the command line, running the program with the terminal
// restored on every way out, and starting the other program afterwards. No curses here.
#include "common/errors.hpp"
#include "common/league_dir.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Validator;
} // namespace CLI

namespace duv {

struct CommandLine {
    enum class Action { run, help, version, usageError };
    Action action = Action::run;
    std::optional<std::uint64_t> seed; // --seed N: replay the same draws
    std::string dir;                   // --dir DIR: the league directory (empty: not given)
    std::string subcommand;            // the subcommand chosen ("simulate"), empty for none
    std::string error;                 // what was wrong, for usageError
    std::string helpText;              // the generated help of the command asked about
};

// One program's command line, on CLI11: the program's own options (--dir DIR, --seed N when
// the program draws, --help, --version) and its subcommands, each with its own options and
// generated help wrapped to 80 columns. A program adds its subcommands (and any further
// options) through app() before parse().
class CommandLineParser {
  public:
    enum class Seed { offered, none };
    CommandLineParser(std::string program, std::string description, Seed seed = Seed::offered);
    ~CommandLineParser();
    CommandLineParser(const CommandLineParser&) = delete;
    CommandLineParser& operator=(const CommandLineParser&) = delete;

    CLI::App& app() { return *app_; }
    // A subcommand with its own --help and --dir; its options are added to the result.
    CLI::App& addSubcommand(const std::string& name, const std::string& description);

    // Options bound to variables are set as a side effect.
    CommandLine parse(int argc, const char* const* argv);
    // The same for `args` without the program name (tests).
    CommandLine parse(const std::vector<std::string>& args);
    // The generated help of the program (all options and subcommands).
    std::string help() const;

  private:
    std::string program_;
    std::unique_ptr<CLI::App> app_;
    std::string seedText_;
    std::string dirText_;
};

// A whole number for an option: decimal digits only, within the type's range.
bool parseWholeNumber(std::string_view text, std::uint64_t& value);

// The check of a whole-number option: decimal digits only ("--games: abc is not a whole
// number"), within lo..hi ("--games must be 1..1000000000").
CLI::Validator wholeNumber(std::uint64_t lo, std::uint64_t hi);

// Help text wrapped to `width` columns: a longer line breaks at a space, and its continuation
// lines are indented as far as the text after the line's option names (or its own indent).
std::string wrapHelp(const std::string& text, std::size_t width = 80);

// The command line of a program without subcommands: --seed N (or --seed=N), --help,
// --version. `args` excludes the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// "Usage: duv [OPTIONS]" and what the options do, for a program without subcommands.
std::string usageText(std::string_view program);
// "duv 1.10"
std::string versionText(std::string_view program);

// Answers --help, --version and a bad command line: prints the help or version on `out`, or
// the error in one line and "Run with --help for more information." on `err`, and returns the
// exit status (0, 0, 2). Returns nothing when the program is to run.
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

// Replaces this process with the requested program, which gets the league directory (the
// request's working directory) as --dir. Returns only on failure,
// after writing the reason on `err`; the result is the exit status to use (1).
int execLaunch(const LaunchRequest& request, std::ostream& err);

// A usage error found after parsing (e.g. a league number beyond DUV.DAT's list): one line
// naming the program and the hint, status 2.
inline constexpr const char* usageHint = "Run with --help for more information.";
int usageError(std::string_view program, const std::string& message, std::ostream& err);

// What a program writes on standard error, one line a message: each line gets the program's
// name in front unless it starts with it already ("duv: ..."), and a message naming a missing
// file says in which league directory it was looked for. A line that starts with a carriage
// return (a progress bar) passes as it is. Installed on std::cerr for the program's life.
class ProgramMessages final : public std::streambuf {
  public:
    explicit ProgramMessages(std::string program, std::ostream& target = std::cerr);
    ~ProgramMessages() override;
    ProgramMessages(const ProgramMessages&) = delete;
    ProgramMessages& operator=(const ProgramMessages&) = delete;
    void setLeagueDir(const LeagueDir& dir) { dir_ = dir; }

  protected:
    int overflow(int c) override;
    int sync() override;

  private:
    void emit(bool newline);
    std::string program_;
    std::ostream& target_;
    std::streambuf* saved_ = nullptr; // the target's own buffer, written to directly
    std::string line_;
    std::optional<LeagueDir> dir_;
};

// A program's main: runs `run` with the program's messages installed on standard error; any
// exception that reaches it is one line naming the program, status 1.
int guardedMain(const std::string& program,
                const std::function<int(ProgramMessages& messages)>& run);

// The directory of the running executable (from /proc/self/exe, else argv[0]); empty when
// it cannot be told.
std::filesystem::path executableDir(const char* argv0);

} // namespace duv
