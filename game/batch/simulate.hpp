#pragma once
// `duv simulate`: quick games played without the terminal, on one or more threads, printed as
// lines, JSON or a summary, with their records when asked.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace duv {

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
    std::string records;    // --records DIR: one game record per game
    int winProbability = 0; // --win-probability: the records' line, rollouts a play (0: none)
    bool progress = true;   // a progress line when standard error is a terminal (--quiet: none)
};

// The version of the JSON objects `duv simulate --json` writes.
inline constexpr int simulateSchemaVersion = 1;

// Batch games keep the memory they free for the next game (the allocator's trim and mmap
// thresholds raised); a batch command does it before any game.
void keepFreedMemoryForBatchGames();

int runSimulate(const SimulateOptions& options, const std::filesystem::path& dir, std::ostream& out,
                std::ostream& err);

} // namespace duv
