#pragma once
// `duv odds`: the rest of a scheduled season played many times over by the game itself, the
// computer coaching both sides (a human-coached team's games too), then the playoffs of each
// run seeded and played as `duv playoffs` plays them. What the runs add up to: each team's
// expected wins and its chances to make the playoffs, finish first in its division, play in
// the championship game and win it, and the home team's chance in each game of the next week.
// It only reads the league: the runs' games and playoffs are played in memory.
#include "common/league_lock.hpp"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace duv {

class DataCache;
struct LeagueChoice;

struct OddsOptions {
    int league = 1;
    int runs = 10000;
    std::string seedText; // --seed S; default: the time of day
    int jobs = 1;
    bool json = false;
    bool progress = true; // a progress line when standard error is a terminal (--quiet: none)
};

// The version of the JSON object `duv odds --json` writes.
inline constexpr int oddsSchemaVersion = 1;

// Returns 0, 1 for a league without a schedule, a data file the game refused or a league in
// use, 2 for a bad option.
// What the runs give one team: its expected wins and its chances (0..1) to make the playoffs,
// finish first in its division, play in the championship game and win it.
struct TeamOdds {
    double expectedWins = 0;
    double playoffs = 0, firstPlace = 0, championshipGame = 0, champion = 0;
};

// The chances of every team of `league` (team t at [t - 1]) from its schedule and season files
// in `dir` as they stand, the rest of the season and the playoffs played `runs` times on `jobs`
// threads, run r's games seeded from `seed` as `duv odds --seed` seeds them. The caller holds
// the league's lock with interrupted writes finished; given `releaseAfterReading`, the lock
// there is let go once the league is read, before the runs. Throws RunFailure for a game the
// runs cannot play, DataError for a file that cannot be read.
std::vector<TeamOdds> leagueOdds(const std::filesystem::path& dir, DataCache& cache,
                                 const LeagueChoice& league, std::uint64_t seed, std::uint64_t runs,
                                 unsigned jobs,
                                 std::optional<LeagueLock>* releaseAfterReading = nullptr);

// The seed of the odds `duv season` works out after week `week` (1-based) of a run seeded with
// `seasonSeed`: a stream of its own, apart from the seeds of the season's games.
std::uint64_t weekOddsSeed(std::uint64_t seasonSeed, int week);

int runOdds(const OddsOptions& options, const std::filesystem::path& dir, std::ostream& out,
            std::ostream& err);

} // namespace duv
