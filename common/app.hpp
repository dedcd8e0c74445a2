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
class Option;
class Validator;
} // namespace CLI

namespace duv {

struct Platform;
struct Program;
struct CommandContext;

struct CommandLine {
    enum class Action { run, help, version, usageError };
    Action action = Action::run;
    std::optional<std::uint64_t> seed; // --seed N: replay the same draws
    std::string dir;                   // --dir DIR: the league directory (empty: not given)
    std::string subcommand;            // the subcommand chosen ("simulate"), empty for none
    std::string error;                 // what was wrong, for usageError (the subcommand,
                                       // when kept, is named before it)
    std::string helpText;              // the generated help of the command asked about
};

// One program's command line, on CLI11: the program's own options (--dir DIR, --seed N when
// the program draws, --help, --version) and its commands, each with its own options and
// generated help wrapped to 80 columns. A program's command table (Program) gives all of it;
// a parser built from a name can have subcommands and options added through app().
class CommandLineParser {
  public:
    enum class Seed { offered, none };
    CommandLineParser(std::string program, std::string description, Seed seed = Seed::offered);
    // The command line of `program`: its commands in the table's order, then its own options,
    // its examples under its help. The table's functions are copied; what they are bound to
    // must outlive the parser.
    explicit CommandLineParser(const Program& program);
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

    // Runs what `cl` (parsed by this parser of a Program) chose: the command, else the program
    // itself. A --league given is checked against DUV.DAT first (checkLeagueNumber).
    int run(const CommandLine& cl, const CommandContext& run) const;

  private:
    struct Entry;
    std::string program_;
    std::unique_ptr<CLI::App> app_;
    std::string seedText_;
    std::string dirText_;
    std::vector<Entry> entries_; // the program itself, then its commands
    int leagueLimit_ = 0;
};

// A run recorded into a file, or a recording played back in the terminal.
struct RecordingOptions {
    std::filesystem::path record;   // --record FILE: write the run into FILE
    std::istream* replay = nullptr; // a recording opened by openRecording, to watch
    int delayMs = 700;              // --delay MS: the pause before each play of a replay
    std::string version;            // the program's version, written into a recording
};

using ProgramBody = std::function<void(Platform&)>;
// The terminal, which only the programs' main files link: runTerminalProgram
// (common/terminal), or a stand-in in tests.
using TerminalRunner = std::function<int(const CommandLine& cl, const char* argv0,
                                         const ProgramBody& body, const RecordingOptions& rec)>;

// What a command's run function gets.
struct CommandContext {
    const CommandLine& line;
    const LeagueDir& league; // found from --dir, DUV_HOME, ...
    const char* argv0;       // the program's argv[0]; may be null
    std::ostream& out;
    std::ostream& err;
    TerminalRunner terminal;

    const std::filesystem::path& dir() const { return league.path; }
    // The command's own --seed S when given, else the program's --seed N ("duv --seed 4
    // season" is "duv season --seed 4"), else empty.
    std::string seedText(const std::string& own) const;
    // Runs `body` on the terminal in the league directory.
    int onTerminal(const ProgramBody& body, const RecordingOptions& rec = {}) const;
};

// What a command's option function gets: its CLI11 subcommand (the program's own app for the
// program itself) and --league, which every command that takes it declares through league().
struct CommandOptions {
    enum class Missing { firstLeague, everyLeague };
    CLI::App& app;
    // --league N into `target`, which keeps its value when the option is not given (league 1
    // or every league, as `missing` says, for the help). The command line takes any whole
    // number; whether it is one of DUV.DAT's leagues is checked before the command runs.
    void league(int& target, Missing missing);

    CLI::Option* leagueOption = nullptr;
    const int* leagueValue = nullptr;
};

// A command line shown under "Examples:" in --help and in the manual page.
struct Example {
    std::string command; // "duv simulate --games 1000 --summary"
    std::string what;    // what it does, in a few words
};

// The section of the manual the programs' pages are in: "See duv(6)."
inline constexpr int manualSection = 6;

// One entry of a program's command table.
struct Command {
    std::string name;  // "simulate"
    std::string group; // the task the program's --help lists it under ("Run a league")
    // What it does: a first sentence (the program's --help lists only that), then more.
    std::string help;
    std::vector<Example> examples;                   // two or three, of this command only
    std::function<void(CommandOptions&)> addOptions; // its options
    std::function<int(const CommandContext&)> run;   // the exit status
};

// A program: itself (its name and description, its own options and examples, what it does
// without a command) and its table of commands. Its --help, each command's --help and its
// manual page (tools/manpage) are made from the table.
struct Program {
    Command main;
    CommandLineParser::Seed seed = CommandLineParser::Seed::offered;
    int leagueLimit = 0; // a --league names one of the first leagueLimit leagues of DUV.DAT
    std::vector<Command> commands;
};

// A program's main: with its messages on standard error (guardedMain), parses the command
// line, answers --help, --version and a bad command line, finds the league directory and runs
// what was chosen.
int programMain(const Program& program, int argc, char** argv, const TerminalRunner& terminal);

// "--league must be 1..N (DUV.DAT lists M leagues)": N of the M leagues can be chosen.
std::string leagueRangeMessage(std::size_t choosable, std::size_t listed);
// A league number chosen on the command line against DUV.DAT in `dir`: 0 when it is one of
// its first `limit` leagues (or DUV.DAT cannot be read: the command then reports that), else
// status 2 after "<program>: " and leagueRangeMessage on `err`, with the usage hint.
int checkLeagueNumber(const std::filesystem::path& dir, int league, int limit,
                      std::string_view program, std::ostream& err);

// An option that names a file, a directory or a team (its type name, or a positional's name
// when it has none, is DIR, FILE, OUT, T or TEAM). Every such option of a parser refuses an
// empty value: the command line is then a usage error naming the option.
bool takesPathOrName(const CLI::Option& option);

// A whole number for an option: decimal digits only, within the type's range.
bool parseWholeNumber(std::string_view text, std::uint64_t& value);

// The check of a whole-number option: decimal digits only ("--games: abc is not a whole
// number"), within lo..hi ("--games must be 1..1000000000").
CLI::Validator wholeNumber(std::uint64_t lo, std::uint64_t hi);

// Help text wrapped to `width` columns: a longer line breaks at a space, and its continuation
// lines are indented as far as the text after the line's option names (or its own indent).
std::string wrapHelp(const std::string& text, std::size_t width = 80);

// The first sentence of a command's help: up to the first full stop followed by a space.
std::string firstSentence(const std::string& text);

// "duv(6)": the program's manual page.
std::string manualPageName(std::string_view program);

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
