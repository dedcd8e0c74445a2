// `duv schedule`: draws a league's schedule and writes it into the league directory.
#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "game/batch/league_choice.hpp"
#include "league/commands.hpp"
#include "league/league_run.hpp"

#include <algorithm>
#include <ostream>

namespace duv {

// Everything that can refuse the command comes first: the league and team choice, the
// between-seasons check, the games-per-team check and the look at the old schedule. Only then is a
// Schedule filled in, written in one step and listed from the same object. The lock filled by
// startBatchRun lives until the function returns, so the check of the old schedule and its
// replacement happen under one hold. The result is 0 once written, 2 for an impossible number of
// games, 1 for a kept old schedule or a failed write, or the status of a refused start.
int runSchedule(const ScheduleOptions& o, const std::filesystem::path& dir, std::ostream& out,
                std::ostream& err) {
    std::uint64_t seed = 0;
    DataCache cache;
    LeagueChoice league;
    std::vector<int> humans;
    std::optional<LeagueLock> lock; // held while the old schedule is checked and replaced
    if (int status = startBatchRun(
            "schedule", dir, o.seedText, seed, err,
            [&] {
                league = chooseLeague(dir, cache, o.league);
                for (const std::string& text : o.humans) {
                    // Needs the league chosen just before. A team named twice is kept once, so the
                    // list has no duplicates.
                    const int t = league.team(text, "--human");
                    if (std::find(humans.begin(), humans.end(), t) == humans.end())
                        humans.push_back(t);
                }
            },
            &lock))
        return status;
    if (int status = refuseBetweenSeasons("schedule", dir, league, err)) return status;
    // The order of the --human options thus has no effect on the file or the closing line.
    std::sort(humans.begin(), humans.end());
    const int n = league.file.teamCount;
    // 0 means no number was asked for; the default then depends on the team count.
    const int games = o.games != 0 ? o.games : defaultGamesPerTeam(n);
    if (std::string problem = gamesPerTeamProblem(n, games); !problem.empty()) {
        err << "duv schedule: " << league.fileName << ": " << problem << '\n';
        return 2;
    }
    const std::string fileName = scheduleFileName(league.fileName);
    try {
        // Without --force only played games block the replacement: a schedule with no results yet
        // is drawn anew.
        if (auto old = readSchedule(dir, league.fileName, league.file);
            old && old->anyPlayed() && !o.force) {
            err << "duv schedule: " << fileName << " holds " << old->playedRegularGames()
                << " played game" << (old->playedRegularGames() == 1 ? "" : "s")
                << "; --force replaces it (the season files keep those games: duvstats "
                   "new-season starts a season afresh)\n";
            return 1;
        }
    } catch (const DataError& e) {
        // An old schedule that cannot be read also needs --force, since its results cannot be
        // counted.
        if (!o.force) {
            err << "duv schedule: " << e.what() << "; --force replaces it\n";
            return 1;
        }
    }

    Schedule s;
    s.leagueFile = league.fileName;
    // Kept in league file order, so team number t is at index t - 1.
    for (const LeagueTeam& t : league.file.teams) s.teams.push_back(t.name);
    s.seed = seed;
    s.gamesPerTeam = games;
    s.humans = humans;
    SeededRandom rng(seed);
    // The draw is given only the team count, the games per team and the seeded generator; names
    // and human coaches do not enter it.
    s.weeks = generateWeeks(n, games, rng);

    std::string error;
    if (!writeFileAtomically(schedulePath(dir, league), scheduleText(s), error)) {
        err << "duv schedule: " << error << '\n';
        return 1;
    }
    out << "Wrote " << fileName << ": " << s.weeks.size() << " weeks, " << games << " games a team"
        << " (seed " << seed << ").\n";
    // Weeks count from 1 here and in byesOf, so week 1 is s.weeks[0].
    for (int w = 1; w <= static_cast<int>(s.weeks.size()); ++w) {
        out << "Week " << w << ':';
        const ScheduleWeek& week = s.weeks[static_cast<std::size_t>(w - 1)];
        for (std::size_t k = 0; k < week.games.size(); ++k)
            out << (k == 0 ? " " : ", ")
                << gameLine(league.file, week.games[k].visitors, week.games[k].home, {});
        const std::vector<int> byes = byesOf(s, w);
        for (std::size_t k = 0; k < byes.size(); ++k)
            out << (k == 0 ? "; bye: " : ", ") << teamName(league.file, byes[k]);
        out << '\n';
    }
    if (!humans.empty()) {
        out << "Coached by a human (duv next plays their games):";
        for (std::size_t k = 0; k < humans.size(); ++k)
            out << (k == 0 ? " " : ", ") << teamName(league.file, humans[k]);
        out << '\n';
    }
    return 0;
}

} // namespace duv
