// `duv season`: the league's whole schedule played headless, each game saved by the
// post-game menu and folded into both teams' season files by the season's fold (the season
// program's update uses the same), then the standings as the season program shows them. The
// league's lock is held for the whole run.
#include "common/app.hpp"
#include "common/errors.hpp"
#include "common/progress.hpp"
#include "game/batch/batch.hpp"
#include "game/batch/league_choice.hpp"
#include "game/batch/stop_signals.hpp"
#include "game/batch/win_probability.hpp"
#include "league/commands.hpp"
#include "league/league_run.hpp"
#include "season/fold.hpp"
#include "season/history.hpp"
#include "season/standings.hpp"

#include <algorithm>
#include <csignal>
#include <ostream>
#include <vector>

namespace duv {

namespace {

std::vector<std::string> rowsOf(const Screen& screen, int first, int last) {
    std::vector<std::string> rows;
    for (int r = first; r <= last; ++r) rows.push_back(screen.rowTrimmed(r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

} // namespace

int runSeason(const SeasonOptions& o, const std::filesystem::path& dir, std::ostream& out,
              std::ostream& err) {
    // A league with a schedule (duv schedule) plays it week by week.
    if (hasSchedule(dir, o.league)) return runScheduledSeason(o, dir, out, err);
    if (o.weeks != 0) {
        err << "duv season: --weeks needs a schedule: duv schedule --league " << o.league
            << " draws one\n";
        return 2;
    }
    std::uint64_t seed = 0;
    DataCache cache;
    LeagueChoice league;
    std::optional<LeagueLock> lock;
    if (int status = startBatchRun(
            "season", dir, o.seedText, seed, err,
            [&] { league = chooseLeague(dir, cache, o.league); }, &lock))
        return status;
    if (int status = refuseBetweenSeasons("season", dir, league, err)) return status;
    // After new-season, a league without a schedule was most likely turned with --no-schedule
    // or lost it: the round robin is asked for, not played by surprise.
    if (!o.roundRobin && !archivedSeasons(dir, league.fileName).empty()) {
        err << "duv season: " << league.fileName
            << " has finished seasons (HISTORY/) but no schedule: "
            << nextCommand("schedule", league)
            << " draws one (duv schedule --help), or --round-robin plays every team against every "
               "other as without a schedule\n";
        return 1;
    }
    if (int status = checkSeasonStart(o, dir, league.file, league.fileName, err)) return status;

    // Every team hosts every other team once a round.
    std::vector<QuickGameChoice> schedule;
    for (int round = 1; round <= o.rounds; ++round)
        for (int home = 1; home <= league.file.teamCount; ++home)
            for (int visitors = 1; visitors <= league.file.teamCount; ++visitors)
                if (visitors != home)
                    schedule.push_back(
                        QuickGameChoice{league.number, visitors, home, true, o.overtime});

    std::size_t folded = 0;
    int status = 0;
    {
        StopSignals signals;
        // The run holds the lock throughout: the fold log and season files are read once,
        // and each game is folded straight from its save in memory.
        FoldSession session(dir);
        Progress progress(err, progressOnTerminal(err, o.progress), "games", schedule.size());
        CaughtFiles saved;
        QuickGamePlayer player(dir, cache, &saved);
        player.setWinProbability(o.winProbabilityRollouts, winProbabilityThreads());
        GameToFold last; // the last game played, left in the league directory at the end
        for (std::size_t k = 0; k < schedule.size() && !signals.requested(); ++k) {
            const QuickGameChoice& game = schedule[k];
            QuickGameResult played;
            auto teamName = [&league](int t) {
                return league.file.teams[static_cast<std::size_t>(t - 1)].name;
            };
            const std::string which = "game " + std::to_string(k + 1) + " (" +
                                      teamName(game.visitors) + " at " + teamName(game.home) + ")";
            try {
                played = player.play(game, gameSeed(seed, k));
            } catch (const FatalError& e) {
                progress.clear();
                err << "duv season: " << which << ": " << e.what() << '\n';
                status = 1;
                break;
            }
            // A game just played is new, even when a game of another run had the same bytes.
            FoldRequest request;
            request.game = gameToFold(saved.take("STATS.DAT"), saved.take("STATS.JSON"), true);
            if (played.saved) request.stats = &*played.saved; // what the text holds
            request.again = true;
            request.session = &session;
            const FoldResult result = foldGame(dir, request);
            last = std::move(request.game);
            if (result.status == FoldResult::Status::pending) ++folded; // the next start ends it
            if (result.status != FoldResult::Status::folded) {
                progress.clear();
                err << "duv season: " << which << " not folded: " << result.message << '\n';
                status = 1;
                break;
            }
            ++folded;
            if (!result.skipped.empty()) {
                std::string names;
                for (const std::string& name : result.skipped)
                    names += (names.empty() ? "" : ", ") + name;
                progress.clear();
                err << "duv season: " << which
                    << ": players not in this game, so not updated: " << names << '\n';
            }
            progress.advance();
        }
        progress.clear();
        if (signals.requested() && status == 0) status = 130;
        leaveSavedGame(dir, last, err);
    }

    out << "Folded " << folded << " of " << schedule.size() << " game"
        << (schedule.size() == 1 ? "" : "s") << " into the season files of " << league.fileName
        << (status == 130 ? " (interrupted)" : "") << ".\n";
    if (status != 0) return status;

    // The standings, as the season program's choice (3) draws them.
    std::array<StandingsGroup, 2> groups;
    try {
        groups = computeStandings(dir, league.file, league.fileName);
    } catch (const DataError& e) {
        err << "duv season: " << e.what() << '\n';
        return 1;
    }
    Screen screen;
    drawStandings(screen, groups);
    const std::vector<std::string> table = rowsOf(screen, 1, 23);
    out << '\n';
    for (const std::string& row : table) out << row << '\n';
    out.flush();
    return 0;
}

} // namespace duv
