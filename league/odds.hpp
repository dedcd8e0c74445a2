#pragma once
// `duv odds`: the rest of a scheduled season played many times over by the game itself, the
// computer coaching both sides (a human-coached team's games too), then the playoffs of each
// run seeded and played as `duv playoffs` plays them. What the runs add up to: each team's
// expected wins and its chances to make the playoffs, finish first in its division, play in
// the championship game and win it, and the home team's chance in each game of the next week.
// It only reads the league: the runs' games and playoffs are played in memory.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace duv {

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
int runOdds(const OddsOptions& options, const std::filesystem::path& dir, std::ostream& out,
            std::ostream& err);

} // namespace duv
