#pragma once
// `duv simulate` and `duv season`: the batch commands of the game program.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace duv {

class CommandLineParser;
struct LeagueFile;
struct CommandLine;

struct SimulateOptions {
    int league = 1;
    std::string visitors, home; // a team letter or name; empty: every pairing in turn
    int games = 1;
    std::string seedText; // --seed S
    int jobs = 1;
    bool json = false;
    bool summary = false;
    bool list = false; // with summary: the games' lines too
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
    // Season files that already hold games: add to them (continueSeason) or zero them first
    // (fresh); with neither the season does not start.
    bool continueSeason = false;
    bool fresh = false;
};

struct BatchOptions {
    SimulateOptions simulate;
    SeasonOptions season;
};

// Adds the subcommands "simulate" and "season" with their options, bound to `options`.
void addBatchCommands(CommandLineParser& parser, BatchOptions& options);

// The version of the JSON objects `duv simulate --json` writes.
inline constexpr int simulateSchemaVersion = 1;

// Runs a batch subcommand chosen on the command line in the league directory `dir`.
// Returns the exit status: 0, 1 for a data file or save failure, 2 for a bad option or team,
// 130 when interrupted.
int runBatchCommand(const CommandLine& cl, BatchOptions& options, const std::filesystem::path& dir,
                    std::ostream& out, std::ostream& err);

// The start of `duv season` in league file `leagueFileName` of `dir`: when the season files
// already hold games and the league has no schedule file, the season goes on only with
// --continue, or with --fresh after zeroing them (the caller holds the league's lock). Returns 0 to
// go on, else the exit status after the message on `err` (2: neither option, 1: a season file that
// cannot be read or zeroed).
int checkSeasonStart(const SeasonOptions& options, const std::filesystem::path& dir,
                     const LeagueFile& league, const std::string& leagueFileName,
                     std::ostream& err);

int runSimulate(const SimulateOptions& options, const std::filesystem::path& dir, std::ostream& out,
                std::ostream& err);
int runSeason(const SeasonOptions& options, const std::filesystem::path& dir, std::ostream& out,
              std::ostream& err);

} // namespace duv
