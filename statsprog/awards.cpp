/*
 * Prints the awards of one archived season. runAwards turns the league's number into a file name,
 * takes the lock, reads the league file and the list of archived seasons, picks the season and
 * passes its awards to awardsListing. The listing is laid out in code page 437, where a byte is a
 * column, and each line becomes UTF-8 only after it is cut and padded. Requests for a league or
 * season that is not there end in usageError, while a season without awards is an ordinary answer.
 */
#include "statsprog/awards.hpp"

#include "common/app.hpp"
#include "common/cp437.hpp"
#include "common/league_lock.hpp"
#include "season/history.hpp"
#include "statsprog/league_data.hpp"
#include "statsprog/stats_program.hpp"

#include <ostream>

namespace duv {

namespace {

// The columns: award, player, team, position, figure (79 columns with the blanks between).
constexpr std::size_t awardWidth = 20, playerWidth = 20, teamWidth = 12, positionWidth = 4,
                      figureWidth = 19;

// `text` cut or padded to `width` columns (code page 437: a byte a column).
std::string column(const std::string& text, std::size_t width) {
    // The cut comes first, so width - s.size() cannot fall below zero and wrap around.
    std::string s = text.substr(0, width);
    return s + std::string(width - s.size(), ' ');
}

// Labels for the first column; one longer than awardWidth would be cut by column().
std::string shortName(Award award) {
    switch (award) {
    case Award::outstandingPlayer: return "Most outstanding";
    case Award::defensivePlayer: return "Defensive player";
    case Award::rookie: return "Rookie";
    case Award::nationalPlayer: return "National player";
    case Award::specialTeamsPlayer: return "Special teams";
    case Award::championshipGame: return "Championship game";
    case Award::allLeague: return "All-league";
    }
    return "";
}

// A number outside the league file is shown as such, for example "team 12", instead of indexing
// past the teams.
std::string teamName(const LeagueFile& league, int team) {
    if (team >= 1 && team <= static_cast<int>(league.teams.size()))
        return league.teams[static_cast<std::size_t>(team - 1)].name;
    return "team " + std::to_string(team);
}

// Makes one row. With no winner, `nobody` follows the award column unchanged, which also lets the
// heading pass in its own column titles.
std::string line(const std::string& award, const AwardWinner* w, const LeagueFile& league,
                 const std::string& nobody) {
    std::string s = column(award, awardWidth) + ' ';
    if (!w) {
        s += nobody;
    } else {
        s += column(w->name, playerWidth) + ' ' + column(teamName(league, w->team), teamWidth) +
             ' ' + column(w->position, positionWidth) + ' ' +
             figureText(w->figure, w->unit).substr(0, figureWidth);
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    // Converted last, because a character can take several bytes in UTF-8 and cutting or padding
    // by bytes would then go wrong.
    return cp437ToUtf8(s) + '\n';
}

} // namespace

std::string awardsListing(const SeasonAwards& a, const LeagueFile& league,
                          const std::string& leagueFileName) {
    std::string text = cp437ToUtf8(("Awards of season " + std::to_string(a.season) + ", " +
                                    league.name + " (" + leagueFileName + ")")
                                       .substr(0, 80)) +
                       "\n\n";
    // The null winner sends the titles through the same path as the rows, so both start their
    // columns at the same places.
    text += line("AWARD", nullptr, league,
                 column("PLAYER", playerWidth) + ' ' + column("TEAM", teamWidth) + ' ' +
                     column("POS", positionWidth) + " FIGURE");
    for (Award award : {Award::outstandingPlayer, Award::defensivePlayer, Award::rookie,
                        Award::nationalPlayer, Award::specialTeamsPlayer})
        text += line(shortName(award), a.winner(award), league,
                     "nobody (no player with a figure above 0)");
    text += line(shortName(Award::championshipGame), a.winner(Award::championshipGame), league,
                 "nobody (no final played, or its record not kept)");
    const std::vector<const AwardWinner*> team = a.allLeague();
    text += "\nAll-league team\n";
    if (team.empty()) text += "  nobody (no player with a figure above 0)\n";
    // The position stands in the award column, indented by two, and again under POS. Each pointer
    // is followed here, so the list must hold no nulls.
    for (const AwardWinner* w : team) text += line("  " + w->position, w, league, "");
    return text;
}

int runAwards(const std::filesystem::path& dir, int league, int season, std::ostream& out,
              std::ostream& err, int lockWaitSeconds) {
    const char* program = "duvstats awards";
    try {
        std::vector<std::string> names = readLeagueDirectory(dir);
        // The list is cut to the limit before the range check, so a league beyond it is refused
        // like one that is not listed.
        if (names.size() > static_cast<std::size_t>(maxStatsLeagues))
            names.resize(static_cast<std::size_t>(maxStatsLeagues));
        if (league < 1 || static_cast<std::size_t>(league) > names.size())
            return usageError(program, leagueRangeMessage(names.size(), names.size()), err);
        const std::string& fileName = names[static_cast<std::size_t>(league - 1)];
        // What new-season writes is read whole: never a folder halfway through its archive.
        const std::optional<LeagueLock> lock =
            lockLeagueForReading(dir, program, lockWaitSeconds, err);
        const LeagueFile file =
            readLeagueFile(dir, fileName, maxStatsTeams, LeagueReader::statistics);
        const std::vector<ArchivedSeason> history = archivedSeasons(dir, fileName);
        // The season under way follows the last archived one: with 1 to 3 archived it is 4, and
        // without an archive it is 1.
        const int current = history.empty() ? 1 : history.back().number + 1;
        if (history.empty()) {
            // Season 2 or later cannot exist yet and is a usage error; 0 and 1 get the plain
            // notice below and return 0.
            if (season > 1)
                return usageError(program,
                                  "--season " + std::to_string(season) + ": " + fileName +
                                      " has no archived season yet",
                                  err);
            out << fileName << " has no finished season yet: a season's awards are given when "
                << "duvstats new-season archives it.\n";
            return 0;
        }
        const int wanted = season == 0 ? history.back().number : season;
        // Points into history, which therefore must not change while found is in use.
        const ArchivedSeason* found = nullptr;
        for (const ArchivedSeason& a : history)
            if (a.number == wanted) found = &a;
        if (!found) {
            // With seasons 1 to 3 archived, asking for 4 says it is under way, and asking for 5
            // says it is not archived.
            const std::string why = wanted == current
                                        ? " is under way: its awards are given when duvstats "
                                          "new-season archives it"
                                        : " is not archived (the archived seasons are 1.." +
                                              std::to_string(history.back().number) + ")";
            return usageError(program,
                              "--season " + std::to_string(wanted) + ": season " +
                                  std::to_string(wanted) + " of " + fileName + why,
                              err);
        }
        const std::string shown =
            (std::filesystem::path(historyFolderName) / found->dir.filename()).string();
        // Checked before the awards are read, since a folder without its completion mark may still
        // lack files.
        if (!found->complete) {
            err << program << ": season " << wanted << " of " << fileName
                << " is still being archived (" << shown
                << " has no COMPLETE.TXT): run duvstats new-season to finish it\n";
            return 1;
        }
        const std::optional<SeasonAwards> awards =
            readSeasonAwards(found->dir, shown, fileName, wanted, file.teamCount);
        // No awards file is not a failure, so this returns 0, unlike the unfinished archive above.
        if (!awards) {
            out << "Season " << wanted << " of " << fileName << " has no awards: it was archived "
                << "before awards were kept (" << shown << " has no " << awardsFileName << ").\n";
            return 0;
        }
        out << awardsListing(*awards, file, fileName);
        out.flush();
        return 0;
    } catch (const std::exception& e) {
        // Errors thrown by the readers above end here as one message and the result 1.
        err << program << ": " << e.what() << '\n';
        return 1;
    }
}

} // namespace duv
