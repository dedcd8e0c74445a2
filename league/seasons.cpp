// `duv seasons`: a league's seasons one after another, each step the command a user would give,
// called as that command calls it (the same options, the same lock taken and let go by the
// step itself), so a dynasty follows exactly the rules of a season played by hand.
#include "league/seasons.hpp"

#include "season/awards.hpp"

#include "common/app.hpp"
#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/league.hpp"
#include "common/league_lock.hpp"
#include "common/progress.hpp"
#include "common/random.hpp"
#include "game/batch/batch.hpp"
#include "game/batch/stop_signals.hpp"
#include "game/batch/win_probability.hpp"
#include "league/commands.hpp"
#include "league/league_run.hpp"
#include "league/new_season.hpp"
#include "season/history.hpp"
#include "season/offseason_file.hpp"
#include "season/schedule.hpp"
#include "season/season_file.hpp"
#include "season/season_files.hpp"
#include "statsprog/stats_program.hpp"

#include <charconv>
#include <ostream>
#include <sstream>

namespace duv {

namespace {

namespace fs = std::filesystem;

// Thrown anywhere inside the season loop to end the run, and caught in runSeasons, which prints
// the message and returns the status. It doesn't derive from std::exception, so it needs its own
// catch clause there. The status is 1 unless given; an interruption passes 130.
struct Stop {
    std::string message;
    int status = 1;
};

// std::to_chars ignores the locale, so the decimal separator is a point everywhere. It writes no
// terminating null, hence the string built from the two pointers. For example, 65.625 with one
// decimal gives "65.6".
std::string fixed(double value, int decimals) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
}

// The title follows in parentheses only when it adds something: an empty title, or one equal to
// the name, leaves the bare name.
std::string teamTitle(const LeagueTeam& t) {
    return t.name + (t.title.empty() || t.title == t.name ? "" : " (" + t.title + ")");
}

// The league's schedule as it stands, read under the lock (after interrupted writes are
// finished), or nothing when it has none.
std::optional<Schedule> lockedSchedule(const fs::path& dir, const std::string& leagueFileName,
                                       const LeagueFile& league, int& seasonFileGames) {
    // The lock lives only until this function returns. It has to be let go before the caller runs
    // the next step, because that step takes the same lock itself. The schedule returned is
    // therefore a snapshot, and runSeasons reads it again after each step that changes it.
    std::string holder;
    const std::optional<LeagueLock> lock = LeagueLock::tryAcquire(dir, "duv seasons", holder);
    if (!lock) throw Stop{leagueInUseMessage(holder)};
    // Finishing interrupted writes comes before the read, so that the schedule isn't taken from a
    // half-written state. A non-empty return is the message of why that didn't succeed, and stops
    // the run.
    if (std::string left = recoverInterruptedWrites(dir); !left.empty()) throw Stop{left};
    std::optional<Schedule> s = readSchedule(dir, leagueFileName, league);
    // The games in the season files are counted only when there is no schedule; with one, the
    // count is set to 0. The caller uses it to tell a fresh league from one already played without
    // a schedule.
    seasonFileGames = s ? 0 : gamesInSeasonFiles(dir, league, leagueFileName);
    return s;
}

// The first game still to play that a human coaches: "week 3: RAVENHOLT at QUILLMOUTH".
std::string humanGameLeft(const Schedule& s, const LeagueFile& league) {
    // Games that have a result are passed over, so a human's game that has already been played
    // doesn't block the run. Weeks are stored from 0 and shown from 1.
    for (std::size_t w = 0; w < s.weeks.size(); ++w)
        for (const ScheduledGame& g : s.weeks[w].games)
            if (!g.result && (s.isHuman(g.visitors) || s.isHuman(g.home)))
                return "week " + std::to_string(w + 1) + ": " +
                       gameLine(league, g.visitors, g.home, {});
    // Looked at only when no such game is left in the weeks, so the answer names the earliest
    // obstacle.
    for (const PlayoffGame& g : s.playoffs)
        if (!g.result && (s.isHuman(g.visitors) || s.isHuman(g.home)))
            return "the playoffs: " + gameLine(league, g.visitors, g.home, {});
    // An empty string means that nothing is left for a human to coach.
    return "";
}

// One step: the command's run with its output kept out of the blocks and its messages passed
// on (the progress line cleared first). Returns its status; an interrupted step stops the run.
template <class Run> int tryStep(int season, std::ostream& err, Progress& progress, Run run) {
    // Both streams are buffered: the step's normal output is dropped, while its messages are
    // passed on in one piece after the step has returned, on success as well as on failure. A step
    // whose messages should appear as it runs must write to err directly, as the season's games do
    // below.
    std::ostringstream out, messages;
    const int status = run(out, messages);
    if (!messages.str().empty()) {
        progress.clear();
        err << messages.str();
    }
    // Status 130 is singled out before the caller sees it, so an interruption is never taken for a
    // failure that could be tried again.
    if (status == 130) throw Stop{"interrupted in season " + std::to_string(season), 130};
    return status;
}

// The same, a status other than 0 stopping the run.
template <class Run>
void step(const char* command, int season, std::ostream& err, Progress& progress, Run run) {
    // Status 130 has already been thrown by tryStep, so what arrives here is a plain failure,
    // reported with the default status 1.
    if (tryStep(season, err, progress, run) != 0)
        throw Stop{"season " + std::to_string(season) + " stopped: " + command + " failed"};
}

// How often the playoffs are played again after a step that recorded nothing (a game can end
// level after overtime, and duv playoffs records no tie).
constexpr int playoffAttempts = 4;

} // namespace

// Each season owns four consecutive game numbers, which keeps the steps' seeds apart as long as
// the values of SeasonStep stay within 0 to 3: season 3 with step value 2 gives 4 * 3 + 2 = 14.
// The season's own number counts, not its position in the run, so a later run given the same seed
// continues with the draws one long run would have used.
std::uint64_t seasonStepSeed(std::uint64_t seed, int season, SeasonStep step) {
    return gameSeed(seed,
                    4 * static_cast<std::uint64_t>(season) + static_cast<std::uint64_t>(step));
}

// A tie counts as half a win: 10-5-1 gives 10.5 / 16 = 0.65625. The result is a fraction, not a
// percentage; printSeasonBlock multiplies it by 100. A team without games gets 0 instead of a
// division by zero.
double SeasonSummary::Record::percent() const {
    const int games = wins + losses + ties;
    return games == 0 ? 0 : (wins + 0.5 * ties) / games;
}

// Builds the summary from the files in the season's archive folder, not from the live season
// files. The names of the teams and of their files come from the league file passed in. Totals are
// gathered over all teams first and turned into averages afterwards. The caller holds the league's
// lock during the read.
SeasonSummary archivedSeasonSummary(const fs::path& dir, const LeagueFile& league,
                                    const std::string& leagueFileName, int number) {
    SeasonSummary sum;
    sum.number = number;
    sum.leagueFile = leagueFileName;
    const std::string folderName = leagueStem(leagueFileName) + "-" + std::to_string(number);
    const fs::path folder = dir / historyFolderName / folderName;
    // When there are no awards to read, the list stays empty and the block simply shows no award
    // lines.
    if (const std::optional<SeasonAwards> awards =
            readSeasonAwards(folder, (fs::path(historyFolderName) / folderName).string(),
                             leagueFileName, number, league.teamCount))
        for (const AwardWinner& w : awards->winners) {
            // The all-league selections are left out, so the block lists just the individual
            // awards.
            if (w.award == Award::allLeague) continue;
            // Teams are numbered from 1 in the files and stored from 0.
            const std::string& team = league.teams[static_cast<std::size_t>(w.team - 1)].name;
            sum.awards.push_back(awardName(w.award) + ": " + w.name + " (" + team + ", " +
                                 w.position + ")");
        }
    // Columns are numbered from 1, so the array has one extra slot and index 0 stays unused.
    std::array<double, statColumnCount + 1> columns{};
    bool first = true;
    for (int t = 1; t <= league.teamCount; ++t) {
        const LeagueTeam& team = league.teams[static_cast<std::size_t>(t - 1)];
        DataReader in = DataReader::fromText(
            readWholeFile(folder / team.statsFileName, team.statsFileName), team.statsFileName);
        const SeasonStatsFile s = readSeasonStats(in);
        SeasonSummary::Record r{team.name, static_cast<int>(s.seasonWins),
                                static_cast<int>(s.seasonLosses), static_cast<int>(s.seasonTies)};
        // A game counts once for each of its two teams. Dividing by this sum gives averages per
        // team and game: 8 teams with 14 games each make 112, though only 56 games were played.
        sum.teamGames += r.wins + r.losses + r.ties;
        sum.points += s.seasonPointsFor;
        for (int p = 1; p <= s.playerCount(); ++p)
            for (std::size_t c = 1; c <= statColumnCount; ++c)
                columns[c] += s.seasonStats[static_cast<std::size_t>(p)][c];
        // The first team of the league file among equals.
        if (first || r.percent() > sum.best.percent()) sum.best = r;
        // The first team seeds both best and worst. The strict comparisons then keep the earlier
        // team when records are equal, so if all teams are level, both name the first one.
        if (first || r.percent() < sum.worst.percent()) sum.worst = r;
        first = false;
    }
    auto col = [&columns](int c) { return columns[static_cast<std::size_t>(c)]; };
    // Without games the divisions are skipped, and the averages below keep their initial values.
    // Up to here, points holds the season's sum.
    if (sum.teamGames > 0) {
        const double g = sum.teamGames;
        sum.points /= g;
        sum.touchdowns = sumOfColumns(stat::touchdownColumns, col) / g;
        sum.passingYards = col(stat::passYards) / g;
        sum.rushingYards = col(stat::rushYards) / g;
        sum.interceptions = col(stat::passIntercepted) / g;
        sum.sacks = col(stat::sacks) / g;
    }
    // Completions and attempts are summed over the whole league before dividing, so a player with
    // many attempts weighs more than one with few. It has its own guard because a season can have
    // games but no pass attempts.
    if (col(stat::passAttempts) > 0)
        sum.completionPct = 100 * col(stat::passCompletions) / col(stat::passAttempts);

    const std::string scheduleName = scheduleFileName(leagueFileName);
    std::error_code ec;
    // symlink_status doesn't follow links, so a dangling link counts as present and goes on to the
    // read instead of passing for a season without a schedule. The error code overload keeps the
    // check itself from throwing.
    if (fs::exists(fs::symlink_status(folder / scheduleName, ec))) {
        const Schedule s =
            parseSchedule(readWholeFile(folder / scheduleName, scheduleName), scheduleName);
        // The range check protects the index in the next line; 0 stands for a season without a
        // champion.
        if (s.champion >= 1 && s.champion <= league.teamCount) {
            sum.champion = teamTitle(league.teams[static_cast<std::size_t>(s.champion - 1)]);
            // The last playoff game in the list is taken as the final. Without a result there, the
            // champion is still named but the score is left out.
            if (!s.playoffs.empty() && s.playoffs.back().result) {
                const PlayoffGame& g = s.playoffs.back();
                // Decides the order of the two sides, so that the winner comes first: visitors 17
                // and home 24 give the home team's name and 24, then the visitors' name and 17.
                const bool home = g.result->homeScore > g.result->visitorsScore;
                auto side = [&](int team, int score) {
                    return teamName(league, team) + " " + std::to_string(score);
                };
                const std::string v = side(g.visitors, g.result->visitorsScore);
                const std::string h = side(g.home, g.result->homeScore);
                sum.final = home ? h + ", " + v : v + ", " + h;
            }
        }
    }
    // The presence of this file is what tells a season with an offseason from one whose rosters
    // were kept; printSeasonBlock chooses its last line by the flag.
    if (fs::exists(fs::symlink_status(folder / offseasonFileName, ec))) {
        const OffseasonReport report = parseOffseason(
            readWholeFile(folder / offseasonFileName, offseasonFileName), offseasonFileName);
        sum.offseason = true;
        sum.retirements = static_cast<int>(report.retirements.size());
        sum.rookies = static_cast<int>(report.draft.size());
    }
    return sum;
}

// Writes only to the stream it is given and leaves the progress line to the caller, which has to
// make room for the block first.
void printSeasonBlock(std::ostream& out, const SeasonSummary& s) {
    out << "Season " << s.number << " of " << s.leagueFile << '\n';
    if (s.champion.empty())
        out << "  No champion\n";
    else
        out << "  Champion: " << s.champion << (s.final.empty() ? "" : "; the final " + s.final)
            << '\n';
    // Gives, for 10 wins, 5 losses and 1 tie, the team's name followed by "10-5-1 (65.6 %)".
    auto record = [](const SeasonSummary::Record& r) {
        return r.team + " " + std::to_string(r.wins) + "-" + std::to_string(r.losses) + "-" +
               std::to_string(r.ties) + " (" + fixed(100 * r.percent(), 1) + " %)";
    };
    out << "  Best record: " << record(s.best) << "; worst: " << record(s.worst) << '\n';
    out << "  A team and game: " << fixed(s.points, 1) << " points, " << fixed(s.touchdowns, 2)
        << " touchdowns, " << fixed(s.passingYards, 1) << " passing and "
        << fixed(s.rushingYards, 1) << " rushing yards,\n    " << fixed(s.completionPct, 1)
        << " % completed, " << fixed(s.interceptions, 2) << " interceptions, " << fixed(s.sacks, 2)
        << " sacks\n";
    for (const std::string& award : s.awards) out << "  " << award << '\n';
    if (s.offseason)
        out << "  The offseason: " << s.retirements << " retired, " << s.rookies << " drafted\n";
    else
        out << "  The rosters were kept\n";
}

// Each pass of the loop finds out from the files how far the season has got and runs only the
// steps still missing: schedule, games, playoffs, new season. A run that stopped partway can thus
// be continued by starting it again. Returns 0 when all seasons were played, 2 for a bad option,
// 130 after an interruption and 1 for other failures.
int runSeasons(const SeasonsOptions& o, const fs::path& dir, std::ostream& out, std::ostream& err) {
    const char* me = "duv seasons: ";
    std::uint64_t seed = 0;
    if (!o.seedText.empty()) {
        if (!parseWholeNumber(o.seedText, seed)) {
            err << me << "--seed needs a whole number, not '" << o.seedText << "'\n";
            return 2;
        }
    } else {
        // The seed chosen here is printed with the first and last lines of the output, so a run
        // started without --seed can be repeated.
        seed = timeOfDaySeed();
    }
    std::string leagueFileName;
    LeagueFile league;
    try {
        std::vector<std::string> leagues = readLeagueDirectory(dir);
        // The list is cut before the range check, so that --league accepts no number beyond the
        // limit and the message shows the range really in force.
        if (leagues.size() > static_cast<std::size_t>(maxStatsLeagues))
            leagues.resize(static_cast<std::size_t>(maxStatsLeagues));
        if (o.league < 1 || o.league > static_cast<int>(leagues.size())) {
            err << me << "--league must be 1.." << leagues.size() << '\n';
            return 2;
        }
        leagueFileName = leagues[static_cast<std::size_t>(o.league - 1)];
        league = readLeagueFile(dir, leagueFileName, maxStatsTeams);
    } catch (const std::exception& e) {
        err << me << e.what() << '\n';
        return 1;
    }
    const int rollouts = o.winProbability ? defaultWinProbabilityRollouts : 0;
    int first = 0, played = 0;
    Progress progress(err, progressOnTerminal(err, o.progress), "seasons",
                      static_cast<std::uint64_t>(o.count));
    progress.output(out);
    StopSignals signals;
    try {
        for (int k = 0; k < o.count; ++k) {
            // A season whose archive an earlier run left unfinished is finished first: only its
            // new-season step is left.
            const std::vector<ArchivedSeason> history = archivedSeasons(dir, leagueFileName);
            // Only the newest archived season is looked at for an unfinished state.
            const bool unfinished = !history.empty() && !history.back().complete;
            // With no history the season is 1. If the newest archive is season 4, a complete one
            // gives 5 and an unfinished one gives 4 again.
            const int n = history.empty() ? 1 : history.back().number + (unfinished ? 0 : 1);
            if (k == 0) {
                first = n;
                progress.beforeOutput();
                out << "Seasons of " << leagueFileName << " from season " << n << " (seed " << seed
                    << "), the computer coaching every team\n";
                out.flush();
            }
            // The options of the schedule, season and playoffs steps carry the seed as text, as
            // typed on a command line, so the number is converted here.
            auto stepSeed = [&](SeasonStep s) {
                return std::to_string(seasonStepSeed(seed, n, s));
            };
            // Called between steps, where the work done so far is already on disk. Throwing here
            // starts no further step and leaves the season to be taken up by a later run.
            auto interrupted = [&] {
                if (signals.requested())
                    throw Stop{"interrupted before season " + std::to_string(n) + " ended", 130};
            };
            int heldGames = 0;
            std::optional<Schedule> s;
            if (!unfinished) {
                // A schedule that is already there is used as it stands, with whatever results it
                // holds; a new one is drawn only when there is none.
                s = lockedSchedule(dir, leagueFileName, league, heldGames);
                if (!s) {
                    // Games folded without a schedule would be counted into this season.
                    if (heldGames > 0)
                        throw Stop{
                            "the season files of " + leagueFileName + " already hold " +
                            std::to_string(heldGames) +
                            " games played without a schedule: duvstats new-season --league " +
                            std::to_string(o.league) + " archives them first"};
                    ScheduleOptions sch;
                    sch.league = o.league;
                    sch.seedText = stepSeed(SeasonStep::schedule);
                    step("duv schedule", n, err, progress, [&](std::ostream& so, std::ostream& se) {
                        return runSchedule(sch, dir, so, se);
                    });
                    // The step wrote the schedule to disk, not into s, so it has to be read back
                    // before anything below can use it.
                    s = lockedSchedule(dir, leagueFileName, league, heldGames);
                    if (!s) throw Stop{"duv schedule wrote no schedule"};
                }
                // Checked before any game is played in this run, so the user learns of a human's
                // game at once and not after weeks have been simulated.
                if (std::string human = humanGameLeft(*s, league); !human.empty())
                    throw Stop{"season " + std::to_string(n) + ", " + human +
                               ", is coached by a human (" + scheduleFileName(leagueFileName) +
                               " names the team): duv seasons plays only the computer's games; " +
                               nextCommand("next", LeagueChoice{o.league, leagueFileName, league}) +
                               " plays it, or duv schedule --force draws a schedule without it"};
                interrupted();
                // Skipped when an earlier run has already finished the regular season and only the
                // playoffs or the archive are left.
                if (!s->regularSeasonOver()) {
                    SeasonOptions sea;
                    sea.league = o.league;
                    sea.seedText = stepSeed(SeasonStep::games);
                    sea.progress = o.progress;
                    sea.winProbabilityRollouts = rollouts;
                    // No weekly odds: a dynasty of many seasons has no use for them.
                    sea.oddsRuns = 0;
                    // Its own progress line (the games of the season) and messages go straight to
                    // standard error.
                    progress.clear();
                    // The second stream stays unused because runSeason gets err itself. The step's
                    // buffer of messages is then empty, and just its normal output, the standings
                    // included, is dropped.
                    step("duv season", n, err, progress, [&](std::ostream& so, std::ostream&) {
                        return runSeason(sea, dir, so, err);
                    });
                    interrupted();
                    // The copy in s dates from before the games. A status of 0 isn't taken as
                    // proof that they were all played: the schedule read back has to say so.
                    s = lockedSchedule(dir, leagueFileName, league, heldGames);
                    if (!s || !s->regularSeasonOver())
                        throw Stop{
                            "season " + std::to_string(n) +
                            " stopped: duv season left games of the regular season unplayed"};
                }
                // Champion 0 means the title is still open. If an earlier run already decided it,
                // the playoffs are not started again.
                if (s->champion == 0) {
                    PlayoffsOptions po;
                    po.league = o.league;
                    po.winProbabilityRollouts = rollouts;
                    const std::uint64_t playoffSeed = seasonStepSeed(seed, n, SeasonStep::playoffs);
                    // The first attempt uses the playoffs seed itself; attempts 1 to 3 use seeds
                    // derived from it by their number. Repeating the same seed would repeat the
                    // same draws, and with them the same level game. The sequence is fixed, so a
                    // run with the same seed retries in the same way.
                    for (int attempt = 0;; ++attempt) {
                        // Each attempt other draws; the games already recorded stay as they are.
                        po.seedText = std::to_string(
                            attempt == 0
                                ? playoffSeed
                                : gameSeed(playoffSeed, static_cast<std::uint64_t>(attempt)));
                        // tryStep and not step, because a failure here is expected now and then
                        // and leads to another attempt. An interruption still leaves the loop by
                        // its exception.
                        const int status =
                            tryStep(n, err, progress, [&](std::ostream& so, std::ostream& se) {
                                return runPlayoffs(po, dir, so, se);
                            });
                        if (status == 0) break;
                        // With four attempts in all, this is true at attempt 3, before another
                        // round is announced.
                        if (attempt + 1 == playoffAttempts)
                            throw Stop{"season " + std::to_string(n) +
                                       " stopped: duv playoffs failed " +
                                       std::to_string(playoffAttempts) + " times"};
                        // The seed shown is the one the next pass will compute, hence attempt + 1.
                        err << me << "season " << n
                            << ": the playoffs go on with other draws (seed "
                            << gameSeed(playoffSeed, static_cast<std::uint64_t>(attempt + 1))
                            << ")\n";
                        interrupted();
                    }
                    s = lockedSchedule(dir, leagueFileName, league, heldGames);
                    if (!s || s->champion == 0)
                        throw Stop{"season " + std::to_string(n) +
                                   " stopped: duv playoffs named no " + "champion"};
                    interrupted();
                }
            }
            // Also reached directly for a season whose archive was left unfinished; n is then that
            // season's number, so the offseason gets the same seed as in the first try if the
            // run's seed is the same.
            NewSeasonOptions ns;
            ns.league = o.league;
            ns.seed = seasonStepSeed(seed, n, SeasonStep::offseason);
            step("duvstats new-season", n, err, progress,
                 [&](std::ostream& so, std::ostream& se) { return runNewSeason(dir, ns, so, se); });
            SeasonSummary summary;
            {
                // The new-season step has let go of its lock, so it is taken again for reading the
                // archive. The enclosing block releases it before the next season, whose steps
                // need it themselves.
                std::string holder;
                const std::optional<LeagueLock> lock =
                    LeagueLock::tryAcquire(dir, "duv seasons", holder);
                if (!lock) throw Stop{leagueInUseMessage(holder)};
                if (std::string left = recoverInterruptedWrites(dir); !left.empty())
                    throw Stop{left};
                summary = archivedSeasonSummary(dir, league, leagueFileName, n);
            }
            // Counted only once the archive has been read back, so the closing messages speak of
            // seasons that are complete.
            ++played;
            progress.beforeOutput();
            out << '\n';
            printSeasonBlock(out, summary);
            out.flush();
            progress.advance();
            interrupted();
        }
    } catch (const Stop& stop) {
        // Since played counts consecutive seasons starting at first, the last complete one is
        // first + played - 1: a start at season 5 with 3 played reports 5 to 7. When nothing was
        // completed, only the reason is shown.
        progress.clear();
        err << me << stop.message << '\n';
        if (played == 1)
            err << me << "season " << first << " is complete in " << historyFolderName << "/\n";
        else if (played > 1)
            err << me << "seasons " << first << " to " << first + played - 1 << " are complete in "
                << historyFolderName << "/\n";
        return stop.status;
    } catch (const RunFailure& f) {
        // RunFailure carries its text in a message member, as Stop does, but has no status of its
        // own here, so it ends the run with 1.
        progress.clear();
        err << me << f.message << '\n';
        return 1;
    } catch (const std::exception& e) {
        progress.clear();
        err << me << e.what() << '\n';
        return 1;
    }
    progress.clear();
    out << "\nPlayed " << played << " season" << (played == 1 ? "" : "s") << " of "
        << leagueFileName << " (seed " << seed << ").\n";
    return 0;
}

} // namespace duv
