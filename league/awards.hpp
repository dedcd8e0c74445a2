#pragma once
// The awards of a finished season (docs/awards.md), computed from its season files (each
// player's statistics), its team files (each player's position), the player register (who is a
// rookie, who an import) and the championship game's record. Pure: the same season gives the
// same awards, every tie broken by a fixed order, nothing drawn.
//
// Award points, in hundredths of a point, from a row of statistics (the columns of
// common/statcolumns.hpp):
//   offence  = 4 a passing yard + 400 a passing touchdown - 200 an interception thrown
//            + 10 a rushing yard + 600 a rushing touchdown
//            + 10 a receiving yard + 600 a receiving touchdown - 200 a fumble
//   defence  = 100 a tackle + 300 a sack + 500 an interception + 300 a fumble recovered
//            + 10 a yard of interception and fumble returns + 600 a touchdown of them
//   special  = 300 a field goal - 100 a field goal missed + 100 a convert - 100 a convert
//              missed + 100 a single (kick-off, punt, field goal)
//            + 10 a yard of punting beyond 40 yards a punt (below it, less)
//            + 4 a yard of kick-off and punt returns + 600 a touchdown of them
//   overall  = offence + defence + special
// The awards, each among the players of the season files with a figure above 0:
//   most outstanding player           the highest overall
//   most outstanding defensive player the highest defence
//   most outstanding rookie           the highest overall among players in their first season
//                                     in the league: the register's seasons 1, and a name no
//                                     season file of an earlier archived season holds
//   most outstanding national player  the highest overall among non-imports (the register)
//   most outstanding special-teams    the highest special
//   championship game's MVP           the highest overall of the championship game's record
//                                     (none when no final was played or its record is not
//                                     kept); level figures: the champion's player first, then
//                                     the record's order
//   all-league team                   places by the game's slot table (GAME.DAT): the
//                                     offence's 12 slots, the defence's 12 of the 4-3-5, a
//                                     kicker (K) and a punter (P); a code of n places goes to
//                                     the n best players whose first position it is: the line
//                                     (offence slots 8..12) by their offence's yards a game,
//                                     only players who held a starting slot (1..12) in their
//                                     team file, each place of a code from another team; the
//                                     other offence codes by offence, the
//                                     defence's by defence, K and P by special
// Level figures: the lower register number first (players the register does not know after
// those it knows), then the team's place in the league file, then the player's place in his
// season file.
#include "common/league.hpp"
#include "common/team_file.hpp"
#include "league/offseason_depth.hpp"
#include "season/awards.hpp"
#include "season/game_record.hpp"
#include "season/players.hpp"
#include "season/season_file.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace duv {

// A player's statistics of a season or a game: [1] .. [statColumnCount] ([0] unused).
using AwardStats = std::array<long, statColumnCount + 1>;

// Award points in hundredths, by the formulas above.
long offencePoints(const AwardStats& s);
long defencePoints(const AwardStats& s);
long specialTeamsPoints(const AwardStats& s);
inline long overallPoints(const AwardStats& s) {
    return offencePoints(s) + defencePoints(s) + specialTeamsPoints(s);
}

struct AwardsTeam {
    std::string statsFile;  // its season file's name, as the league file and game records give it
    Roster roster;          // its team file as the season ended (positions, depth chart)
    SeasonStatsFile season; // its season file: the record and each player's statistics
};

struct AwardsSeason {
    std::string leagueFile;
    int season = 1;                // the season that ended
    SlotCodes slots;               // GAME.DAT's slot codes
    std::vector<AwardsTeam> teams; // team t at [t - 1]
    PlayerRegister players;        // as it stood in the season (from the team files if none)
    // The names in the season files of the seasons archived before this one (a rookie is
    // none of them).
    std::set<std::string> earlierNames;
    int champion = 0;                // 0: no championship decided
    std::optional<GameRecord> final; // the championship game's record, when kept
};

// The season's awards by the formulas above, in the file's order.
SeasonAwards computeAwards(const AwardsSeason& season);

// The line new-season prints: "Most outstanding player of season 3: K. GARBURN (Ravenhill, QB,
// 312.44 points)", or that nobody won it.
std::string awardsSummary(const SeasonAwards& awards, const LeagueFile& league);

// Season `season` of league `leagueFileName` (read as `league`) as it ended: its team files,
// season files, schedule, player register and GAMES/ record of the championship game read from
// `filesDir` (the league directory before new-season changes anything), GAME.DAT and the
// complete history folders of the seasons before `season` from `leagueDir`. A league without a
// register gets one from its team files. Throws DataError naming a missing or bad file (a
// championship record named by the schedule but missing is no error: the award then goes to
// nobody).
AwardsSeason readAwardsSeason(const std::filesystem::path& leagueDir,
                              const std::filesystem::path& filesDir,
                              const std::string& leagueFileName, const LeagueFile& league,
                              int season);

} // namespace duv
