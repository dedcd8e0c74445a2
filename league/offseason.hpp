#pragma once
// The offseason of a league between two seasons, as `duvstats new-season` runs it: every player
// develops (league/offseason_development.hpp), some retire, a draft refills every roster to its
// size (league/offseason_draft.hpp), the players left are a year older, and every team's depth
// chart and specialists are made again from the new ratings (league/offseason_depth.hpp). Every
// draw comes from one generator seeded with the offseason's seed, so one seed gives one
// offseason. Nothing here reads or writes a file: new-season gives it what the files hold and
// writes what it gives back.
#include "common/team_file.hpp"
#include "league/offseason_depth.hpp"
#include "league/offseason_development.hpp"
#include "league/offseason_draft.hpp"
#include "season/history.hpp"
#include "season/offseason_file.hpp"
#include "season/players.hpp"
#include "season/season_file.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace duv {

struct OffseasonTeam {
    Roster roster;          // its team file as the season ended
    SeasonStatsFile season; // its season file: the record and each player's statistics
    // Its players' statistics of the seasons archived before, by name (the career lines).
    std::map<std::string, CareerRow> earlier;
};

struct OffseasonLeague {
    std::string leagueFile;
    int season = 1;                   // the season that ended
    int dressed = 0;                  // the league file's dressed players a team
    int importQuota = 0;              // the most imports among them
    SlotCodes slots;                  // GAME.DAT's slot codes
    std::vector<OffseasonTeam> teams; // team t at [t - 1]
    PlayerRegister players;           // as it stands (made from the team files on first use)
    int champion = 0;                 // the finished season's champion (0: none)
    int finalist = 0;                 // the final's loser (0: none)
    // The teams the schedule names as coached by a human, and how each team picks in the
    // draft: the computer's pick for every team, until a draft screen takes the humans' picks.
    std::vector<int> humans;
    DraftChooser chooser = computerPick;
};

struct Offseason {
    OffseasonReport report;
    std::vector<Roster> rosters; // the next season's team files
    PlayerRegister players;      // the next season's register
};

// The chance that a player retires after a season he played at `age` (quarterbacks, kickers
// and punters as if three years younger, but always from 40): 6 % to 25, 8 % to 29, then 12,
// 17, 24, 32, 41, 50, 60, 70, 80 and 90 % from 30 to 39, every one at 40; 10 points more when
// his rating at his first position went down this offseason, 8 more for a reserve, 20 more
// for a player who was not dressed. The table is calibrated with tools/balance: careers of
// about seven seasons on average, a league of mean age about 26.
double retirementChance(int age, bool late, bool declined, Role role);

// The offseason of `league` with the draws of `seed`:
//  1. the team files' players are found in the register (matchRosters);
//  2. each team in league order, each player in roster order, develops (two draws a skill);
//  3. each player in the same order retires or not (one draw);
//  4. the draft order (one draw a team), the class (a prospect for each retired player's
//     position and one more a team), the picks;
//  5. every player left is a year older and in one more season (the remark says so);
//  6. every depth chart and the specialists are made again.
// Throws std::invalid_argument when the register cannot take the league's team files.
Offseason runOffseason(const OffseasonLeague& league, std::uint64_t seed);

// A career line: "3 seasons: 4120 passing yards, 30 passing TD, 12 tackles" (the statistics he
// has, in that order: passing, rushing and receiving yards and touchdowns, receptions, tackles,
// sacks, interceptions, field goals, punts).
std::string careerLine(int seasons, const CareerRow& career);

} // namespace duv
