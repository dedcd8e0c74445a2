#pragma once
// `duv seasons`: whole seasons of a league one after another with the computer coaching every
// team, each by the commands a user would give (duv schedule when the league has no schedule,
// duv season, duv playoffs, duvstats new-season with its offseason), then one block a season
// read back from the season's history folder.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace duv {

struct LeagueFile;

struct SeasonsOptions {
    int count = 1;  // seasons to play
    int league = 1; // its number in DUV.DAT
    std::string seedText;
    bool progress = true;        // the progress line when standard error is a terminal
    bool winProbability = false; // the records' win-probability line (slow)
};

// The seed of one step of season `season` (the league's own season number) of a run seeded
// with `seed`: a mix of the three (game/batch's gameSeed of index 4 * season + step).
enum class SeasonStep { schedule = 0, games = 1, playoffs = 2, offseason = 3 };
std::uint64_t seasonStepSeed(std::uint64_t seed, int season, SeasonStep step);

// What a season's block shows, read from its history folder.
struct SeasonSummary {
    int number = 0;
    std::string leagueFile;
    std::string champion; // "FROSTVALE (Frostvale Wolves)", "" when the season had none
    std::string final;    // "FROSTVALE 17, GLIMMERTON 16" (the winner first)
    struct Record {
        std::string team;
        int wins = 0, losses = 0, ties = 0;
        double percent() const; // wins and half the ties over the games, 0..1
    };
    Record best, worst;
    // A team and game over the regular season.
    double teamGames = 0;
    double points = 0, touchdowns = 0, passingYards = 0, rushingYards = 0, completionPct = 0,
           interceptions = 0, sacks = 0;
    int retirements = 0, rookies = 0;
    bool offseason = false; // the folder holds what the offseason did
    // The award winners of the folder's AWARDS.TXT: "Most outstanding player: R. LANGATE
    // (FROSTVALE, QB)", in the awards' order (the all-league team left out); none without it.
    std::vector<std::string> awards;
};

// Season `number` of league file `leagueFileName` (read as `league`) from its folder
// HISTORY/<STEM>-<number> of `dir`. The caller holds the league's lock. Throws DataError naming
// a missing or bad file.
SeasonSummary archivedSeasonSummary(const std::filesystem::path& dir, const LeagueFile& league,
                                    const std::string& leagueFileName, int number);

// The season's block, a few lines within 80 columns.
void printSeasonBlock(std::ostream& out, const SeasonSummary& season);

// Plays `options.count` seasons in `dir`. Returns 0, 1 after a step failed (its message and
// which season stopped on `err`), 2 for a bad option, 130 when interrupted.
int runSeasons(const SeasonsOptions& options, const std::filesystem::path& dir, std::ostream& out,
               std::ostream& err);

} // namespace duv
