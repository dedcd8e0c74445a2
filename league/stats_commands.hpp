#pragma once
// The season statistics program's command table: `duvstats` itself (the menu on the terminal)
// and its commands for scripts (export, update, zero, standings, new-season, site, boxscore,
// awards).
#include "common/app.hpp"
#include "statsprog/commands.hpp"
#include "statsprog/export.hpp"
#include "statsprog/player_card.hpp"
#include "statsprog/records_command.hpp"
#include "statsprog/site.hpp"

#include <string>

namespace duv {

// The options of every command of `duvstats`.
struct StatsOptions {
    ExportOptions exportOptions;
    std::string exportFormat = "csv"; // csv or json, in either case
    std::string exportOut = ".";
    bool updateAgain = false;
    bool updateUnscheduled = false;
    ZeroOptions zero;
    int standingsLeague = 0; // 0: every league
    int newSeasonLeague = 1;
    std::string newSeasonSeed;   // the offseason's seed, a whole number ("": drawn)
    bool keepRosters = false;    // no offseason
    bool newSeasonForce = false; // archive a season without a game too
    bool noSchedule = false;     // new-season draws no schedule for the next season
    bool autoDraft = false;      // new-season and draft: the computer picks for every team
    int draftLeague = 1;
    SiteOptions site;
    std::string siteOut;
    std::string boxScoreFile; // a game record, or
    long boxScoreGame = 0;    // the league's folded game N
    int boxScoreLeague = 1;   // with boxScoreSeason: the league whose archive holds it
    int boxScoreSeason = 0;   // an archived season's game N (0: the season under way)
    PlayerCardOptions player; // duvstats player
    int awardsLeague = 1;
    int awardsSeason = 0; // 0: the latest archived season
    RecordsOptions records;
};

// `duvstats`'s command table, its options bound to `options`. A command's run returns the
// exit status: 0, 1 for a data file that cannot be read or written, 2 for a bad command line
// or a league or team that is not there.
Program duvstatsProgram(StatsOptions& options);

} // namespace duv
