#pragma once
// `duv simulate` and `duv season`: the batch commands of the game program.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace duv {

class CommandLineParser;
struct CommandLine;

struct SimulateOptions {
    int league = 1;
    std::string visitors, home; // a team letter or name; empty: every pairing in turn
    int games = 1;
    std::string seedText; // --seed S
    int jobs = 1;
    bool json = false;
    bool summary = false;
    bool save = false;
    bool check = false;
    bool overtime = false;
    std::string records; // --records DIR: one game record per game
};

struct SeasonOptions {
    int rounds = 1;
    std::string seedText;
    int league = 1;
    bool overtime = false;
    bool progress = true; // a progress bar when standard error is a terminal
};

struct BatchOptions {
    SimulateOptions simulate;
    SeasonOptions season;
};

// Adds the subcommands "simulate" and "season" with their options, bound to `options`.
void addBatchCommands(CommandLineParser& parser, BatchOptions& options);

// Runs a batch subcommand chosen on the command line in the league directory `dir`.
// Returns the exit status: 0, 1 for a data file or save failure, 2 for a bad option or team,
// 130 when interrupted.
int runBatchCommand(const CommandLine& cl, BatchOptions& options, const std::filesystem::path& dir,
                    std::ostream& out, std::ostream& err);

int runSimulate(const SimulateOptions& options, const std::filesystem::path& dir, std::ostream& out,
                std::ostream& err);
int runSeason(const SeasonOptions& options, const std::filesystem::path& dir, std::ostream& out,
              std::ostream& err);

} // namespace duv
