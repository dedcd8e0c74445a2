/*
 * Runs two season program operations from the command line and turns their outcome into an exit
 * status. Both commands list the leagues of DUV.DAT, check the league number against that list,
 * and read the chosen league file with the statistics reader. Zeroing resolves its teams first,
 * then holds the league's lock while it writes. Standings holds a reading lock while it ranks each
 * league, and hands the groups to the text formatter. A thrown exception ends in one line on the
 * error stream and status 1.
 */
#include "statsprog/commands.hpp"

#include "common/app.hpp"
#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/league_lock.hpp"
#include "common/picture.hpp"
#include "season/new_season_mark.hpp"
#include "statsprog/league_data.hpp"
#include "statsprog/stats_program.hpp"

#include <optional>
#include <ostream>

namespace duv {

// Works in two passes: the first finds the widest team name over both groups, the second writes
// the rows, so the columns of the two divisions line up with each other.
std::string standingsText(const std::array<StandingsGroup, 2>& groups) {
    // Starts at the length of "Team", so the heading fits even when every name is shorter.
    std::size_t nameWidth = 4;
    for (const StandingsGroup& g : groups)
        for (const StandingsRow& r : g.rows) nameWidth = std::max(nameWidth, r.name.size());
    auto padded = [](const std::string& text, std::size_t width) {
        return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
    };
    std::string text;
    for (const StandingsGroup& g : groups) {
        // Only a group with neither a name nor teams is passed over; a named division without
        // teams still gets its two heading lines.
        if (g.rows.empty() && g.divisionName.empty()) continue;
        if (!text.empty()) text += '\n';
        text += g.divisionName + '\n';
        text += padded("Team", nameWidth) + "     W     L     T    PF    PA   Pts\n";
        for (const StandingsRow& r : g.rows) {
            std::string line = padded(r.name, nameWidth);
            // Each figure takes the six places of its picture, the same width as each heading
            // after the name ("     W", "    PF"). Change one and the other must follow.
            for (float v : {r.wins, r.losses, r.ties, r.pointsFor, r.pointsAgainst, r.points})
                line += usingNumber("######", v);
            text += line + '\n';
        }
    }
    return text;
}

namespace {

// League `number` of DUV.DAT, as the season program reads it.
struct ChosenLeague {
    std::string fileName;
    LeagueFile file;
};

std::vector<std::string> leagueNames(const std::filesystem::path& dir) {
    std::vector<std::string> names = readLeagueDirectory(dir);
    // Cut before any number is checked, so a league past the limit is refused like one that is not
    // in DUV.DAT.
    if (names.size() > static_cast<std::size_t>(maxStatsLeagues))
        names.resize(static_cast<std::size_t>(maxStatsLeagues));
    return names;
}

ChosenLeague readChosenLeague(const std::filesystem::path& dir, const std::string& fileName) {
    return {fileName, readLeagueFile(dir, fileName, maxStatsTeams, LeagueReader::statistics)};
}

std::string leagueRange(std::size_t count) {
    return leagueRangeMessage(count, count);
}

} // namespace

int runZero(const std::filesystem::path& dir, const ZeroOptions& options, std::ostream& out,
            std::ostream& err) {
    const char* program = "duvstats zero";
    try {
        const std::vector<std::string> names = leagueNames(dir);
        // The test for less than 1 comes first, so a negative number never reaches the conversion
        // to an unsigned type, where it would turn huge.
        if (options.league < 1 || static_cast<std::size_t>(options.league) > names.size())
            return usageError(program, leagueRange(names.size()), err);
        const ChosenLeague league =
            readChosenLeague(dir, names[static_cast<std::size_t>(options.league - 1)]);
        std::vector<int> teams;
        if (options.all) {
            for (int t = 1; t <= league.file.teamCount; ++t) teams.push_back(t);
        } else if (int t = findTeam(league.file, options.team)) {
            teams.push_back(t);
        } else {
            return usageError(program,
                              "--team \"" + options.team + "\": no such team in league " +
                                  std::to_string(options.league) + " (" + league.fileName +
                                  "); its teams are " + teamList(league.file),
                              err);
        }
        // The whole read-modify-write under the league's lock, after finishing an interrupted
        // group write.
        std::string holder;
        // A wrong league or team has already returned by now, so a usage error neither takes the
        // lock nor finishes another program's write.
        std::optional<LeagueLock> lock = LeagueLock::tryAcquire(dir, program, holder);
        if (!lock) {
            err << program << ": " << leagueInUseMessage(holder) << '\n';
            return 1;
        }
        if (std::string problem = recoverInterruptedWrites(dir); !problem.empty()) {
            err << program << ": " << problem << '\n';
            return 1;
        }
        // A league whose new season was left unfinished is not zeroed; the message goes out and
        // the files stay as they are.
        if (std::string problem = unfinishedNewSeason(dir, league.fileName, options.league);
            !problem.empty()) {
            err << program << ": " << problem << '\n';
            return 1;
        }
        zeroSeasonFiles(dir, league.file, league.fileName, teams);
        // Reported only once the zeroing call has returned, so a failure there prints no team as
        // zeroed.
        for (int t : teams) {
            const LeagueTeam& team = league.file.teams[static_cast<std::size_t>(t - 1)];
            out << "Zeroed " << team.statsFileName << " (" << team.name << ")\n";
        }
        return 0;
    } catch (const std::exception& e) {
        err << program << ": " << e.what() << '\n';
        return 1;
    }
}

int runStandings(const std::filesystem::path& dir, int league, std::ostream& out, std::ostream& err,
                 int lockWaitSeconds) {
    const char* program = "duvstats standings";
    try {
        const std::vector<std::string> names = leagueNames(dir);
        if (league < 0 || static_cast<std::size_t>(league) > names.size())
            return usageError(program, leagueRange(names.size()), err);
        // No half-finished fold is read: one team with the game and its opponent without.
        const std::optional<LeagueLock> lock =
            lockLeagueForReading(dir, program, lockWaitSeconds, err);
        // Gathered whole before anything is printed: if the third league has a bad file, the
        // output stays empty instead of ending after the second.
        std::string text;
        for (std::size_t n = 1; n <= names.size(); ++n) {
            if (league != 0 && n != static_cast<std::size_t>(league)) continue;
            const ChosenLeague chosen = readChosenLeague(dir, names[n - 1]);
            if (!text.empty()) text += '\n';
            text += chosen.file.name + " (" + chosen.fileName + ")\n\n";
            text += standingsText(computeRankedStandings(dir, chosen.file, chosen.fileName));
        }
        out << text;
        out.flush();
        return 0;
    } catch (const std::exception& e) {
        err << program << ": " << e.what() << '\n';
        return 1;
    }
}

} // namespace duv
