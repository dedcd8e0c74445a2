/*
 * Gathers a league's files into one OffseasonLeague. For each team it reads the roster and the
 * finished season's statistics, then adds up that team's rows from earlier archived seasons by
 * player name. The schedule and the player register are optional: without a schedule its fields
 * keep their defaults, and without a register one is built from the rosters just read.
 */
#include "league/offseason_input.hpp"

#include "common/datareader.hpp"
#include "common/files.hpp"
#include "common/rounding.hpp"
#include "game/data/data_files.hpp"
#include "season/history.hpp"
#include "season/playoffs.hpp"
#include "season/schedule.hpp"

namespace duv {

namespace {

namespace fs = std::filesystem;

SeasonStatsFile readSeasonFile(const fs::path& path, const std::string& name) {
    DataReader in = DataReader::fromText(readWholeFile(path, name), name);
    return readSeasonStats(in);
}

} // namespace

OffseasonLeague readOffseasonLeague(const fs::path& leagueDir, const fs::path& filesDir,
                                    const std::string& leagueFileName, const LeagueFile& league,
                                    int season) {
    OffseasonLeague o;
    o.leagueFile = leagueFileName;
    o.season = season;
    // As the game rounds them.
    o.dressed = std::max(0, roundInt(league.lineupCount));
    o.importQuota = std::max(0, roundInt(league.importQuota));
    o.slots = readPlayTables(resolveDataFile(leagueDir, "GAME.DAT")).slotPositions;

    const std::vector<ArchivedSeason> history = archivedSeasons(leagueDir, leagueFileName);
    std::vector<Roster> rosters;
    for (const LeagueTeam& team : league.teams) {
        OffseasonTeam t;
        t.roster = readRoster(resolveDataFile(filesDir, team.fileName, leagueFileName));
        t.season = readSeasonFile(resolveDataFile(filesDir, team.statsFileName, leagueFileName),
                                  team.statsFileName);
        for (const ArchivedSeason& a : history) {
            // The finished season is already in t.season, so counting its own archive folder here
            // would double it; later and incomplete seasons are left out too.
            if (!a.complete || a.number >= season) continue;
            std::error_code ec;
            const fs::path path = a.dir / team.statsFileName;
            // An earlier season without a file of this name is skipped, not treated as an error;
            // the error code keeps the check itself from throwing.
            if (!fs::is_regular_file(path, ec)) continue;
            const SeasonStatsFile s = readSeasonFile(path, team.statsFileName);
            for (int p = 1; p <= s.playerCount(); ++p)
                addSeasonRow(t.earlier[s.seasonPlayerName[static_cast<std::size_t>(p)]],
                             s.seasonStats[static_cast<std::size_t>(p)]);
        }
        // Copied before t is moved away on the next line, as the register may have to be built
        // from these rosters.
        rosters.push_back(t.roster);
        o.teams.push_back(std::move(t));
    }
    if (std::optional<Schedule> schedule = readSchedule(filesDir, leagueFileName, league)) {
        o.humans = schedule->humans;
        o.champion = schedule->champion;
        if (o.champion != 0 && !schedule->playoffs.empty()) {
            // The last playoff game is taken as the final, and the finalist is whichever side is
            // not the champion: with champion 3 visiting team 7, it is 7.
            const PlayoffGame& final = schedule->playoffs.back();
            o.finalist = final.visitors == o.champion ? final.home : final.visitors;
        }
    }
    if (std::optional<PlayerRegister> players = readPlayers(filesDir, leagueFileName, league))
        o.players = std::move(*players);
    else
        o.players = registerFromRosters(leagueFileName, season, rosters);
    return o;
}

} // namespace duv
