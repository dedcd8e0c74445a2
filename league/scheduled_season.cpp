// A league run week by week from its schedule: `duv season` plays the computer's games of
// the next weeks, `duv next` the next game of a human-coached team in the terminal, and
// `duv playoffs` the playoffs. Every regular-season game is saved by the post-game menu and
// folded with its result written into the schedule in the fold's own transaction, so the
// schedule, the fold log, the records and the season files always tell the same story.
// Playoff games are played in a private copy of the league's data files, so their STATS.DAT
// never stands in the league directory to be folded into the regular season by mistake.
#include "common/app.hpp"
#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/league_lock.hpp"
#include "common/progress.hpp"
#include "game/batch/batch.hpp"
#include "game/batch/league_choice.hpp"
#include "game/batch/stop_signals.hpp"
#include "game/batch/win_probability.hpp"
#include "game/flow/flow.hpp"
#include "league/commands.hpp"
#include "league/league_run.hpp"
#include "league/odds.hpp"
#include "season/fold.hpp"
#include "season/fold_log.hpp"
#include "season/game_in_play.hpp"
#include "season/history.hpp"
#include "season/new_season_mark.hpp"
#include "season/odds_file.hpp"
#include "season/playoffs.hpp"
#include "season/season_file.hpp"
#include "season/standings.hpp"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <ostream>
#include <unistd.h>

namespace duv {

namespace {

// The two teams and scores of a saved game.
struct SavedGame {
    GameToFold game;
    GameStatsFile stats;
    int visitorsScore = 0, homeScore = 0;
};

// `stats`: what reading game.statsText gives, when the caller has it.
SavedGame savedGame(GameToFold game, std::optional<GameStatsFile> stats = std::nullopt) {
    SavedGame s;
    s.game = std::move(game);
    if (stats) {
        s.stats = std::move(*stats);
    } else {
        DataReader in = DataReader::fromText(s.game.statsText, "STATS.DAT");
        s.stats = readGameStats(in);
    }
    s.visitorsScore = roundInt(s.stats.visitor.ownPoints);
    s.homeScore = roundInt(s.stats.home.ownPoints);
    return s;
}

SavedGame readSaved(const std::filesystem::path& dir) {
    return savedGame(readGameToFold(dir));
}

// The game a batch run's save wrote into `files`, with its contents as the game saved them
// (the text need not be read back).
SavedGame caughtGame(CaughtFiles& files, QuickGameResult& played) {
    return savedGame(gameToFold(files.take("STATS.DAT"), files.take("STATS.JSON"), true),
                     std::move(played.saved));
}

// Refuses a saved game that is not the scheduled one.
void requireScheduledTeams(const SavedGame& saved, const LeagueChoice& league, int visitors,
                           int home) {
    auto same = [](const std::string& a, const std::string& b) {
        return upperText(a) == upperText(b);
    };
    const LeagueTeam& v = league.file.teams[static_cast<std::size_t>(visitors - 1)];
    const LeagueTeam& h = league.file.teams[static_cast<std::size_t>(home - 1)];
    if (!same(saved.stats.visitor.teamStatsFileName, v.statsFileName) ||
        !same(saved.stats.home.teamStatsFileName, h.statsFileName))
        throw RunFailure{"The saved game is " + saved.stats.visitor.teamStatsFileName + " at " +
                         saved.stats.home.teamStatsFileName + ", not the scheduled " +
                         gameLine(league.file, visitors, home, {}) + ": nothing was recorded"};
}

// Folds the saved regular-season game of week `w` (0-based), game `k`, writing its result
// into the schedule in the fold's transaction. The caller holds the lock.
// `again`: a game just played by the batch run is new even when an earlier run left a game of
// the same bytes in the log. `session`: the batch run's, kept across its folds (or none).
// `stage`: the fold is staged in `session` (which must be given), for commitStagedFolds.
void foldScheduledGame(const std::filesystem::path& dir, const LeagueChoice& league,
                       Schedule& schedule, std::size_t w, std::size_t k, SavedGame& saved,
                       bool again, FoldSession* session, bool stage = false) {
    std::optional<FoldSession> own;
    if (!session) session = &own.emplace(dir);
    const long number = session->nextGameNumber(dir);
    Schedule next = schedule;
    ScheduledGame& game = next.weeks[w].games[k];
    game.result = GameOutcome{saved.visitorsScore, saved.homeScore,
                              saved.game.recordText.empty() ? "" : gameRecordName(number)};
    FoldRequest request;
    request.game = std::move(saved.game);
    request.stats = &saved.stats;
    request.session = session;
    request.again = again;
    request.stage = stage && session;
    request.extraWrites.push_back({schedulePath(dir, league), scheduleText(next)});
    const FoldResult result = foldGame(dir, request);
    saved.game = std::move(request.game); // the caller leaves it in the league directory
    if (result.status == FoldResult::Status::pending) {
        // Committed: the next start finishes the renames.
        schedule = next;
        throw RunFailure{"The game was folded but a file could not be replaced yet: " +
                         result.message};
    }
    if (result.status == FoldResult::Status::alreadyFolded)
        throw RunFailure{gameLine(league.file, game.visitors, game.home, {}) +
                         " not recorded: this game is already in the season statistics (fold " +
                         std::to_string(result.foldNumber) + ")"};
    if (result.status != FoldResult::Status::folded)
        throw RunFailure{gameLine(league.file, game.visitors, game.home, {}) +
                         " not folded: " + result.message};
    if (result.gameNumber != number && game.result && !game.result->record.empty()) {
        // The fold numbered the record otherwise than foreseen: name the record it kept.
        game.result->record = gameRecordName(result.gameNumber);
        std::string error;
        if (request.stage)
            session->stage({schedulePath(dir, league), scheduleText(next)});
        else if (!writeFileAtomically(schedulePath(dir, league), scheduleText(next), error))
            throw RunFailure{error};
    }
    schedule = std::move(next);
}

// The games of week `w` (0-based) a long run played while it did not hold the league's lock
// must still stand unplayed, with the same teams, in the schedule read under the lock.
struct PlayedGame {
    std::size_t k = 0; // its place in the week
    SavedGame saved;
};
void requireStillUnplayed(const Schedule& now, const Schedule& before, std::size_t w,
                          const std::vector<PlayedGame>& played, const LeagueChoice& league) {
    for (const PlayedGame& p : played) {
        const ScheduledGame& was = before.weeks[w].games[p.k];
        const bool same = w < now.weeks.size() && p.k < now.weeks[w].games.size() &&
                          now.weeks[w].games[p.k].visitors == was.visitors &&
                          now.weeks[w].games[p.k].home == was.home;
        if (!same || now.weeks[w].games[p.k].result)
            throw RunFailure{"week " + std::to_string(w + 1) + " was played but not recorded: " +
                             gameLine(league.file, was.visitors, was.home, {}) +
                             (same ? " was recorded" : " is no longer in the schedule") +
                             " by another program meanwhile"};
    }
}

// The ranking inputs of the playoffs: the standings now, the schedule's results and draws.
RankingInputs rankingInputs(const std::filesystem::path& dir, const LeagueChoice& league,
                            const Schedule& schedule) {
    return rankingInputsOf(
        rowsByTeam(computeStandings(dir, league.file, league.fileName), league.file.teamCount),
        &schedule);
}

// Records playoff game k (0-based) with its result and record; the games the result decides
// and the champion are written with it. The caller holds the lock.
void recordPlayoffGame(const std::filesystem::path& dir, const LeagueChoice& league,
                       Schedule& schedule, std::size_t k, const SavedGame& saved) {
    if (saved.visitorsScore == saved.homeScore)
        throw RunFailure{"A playoff game cannot end tied: it was not recorded"};
    Schedule next = schedule;
    const std::string record = playoffRecordName(league.fileName, static_cast<int>(k + 1));
    next.playoffs[k].result = GameOutcome{saved.visitorsScore, saved.homeScore,
                                          saved.game.recordText.empty() ? "" : record};
    advancePlayoffs(next, rankingInputs(dir, league, next));
    std::vector<FileReplacement> files{{schedulePath(dir, league), scheduleText(next)}};
    if (!saved.game.recordText.empty()) {
        std::error_code ec;
        std::filesystem::create_directory(dir / "GAMES", ec);
        files.push_back({dir / "GAMES" / record, saved.game.recordText});
    }
    std::string error;
    const GroupWrite written = writeFilesTogether(dir, files, error);
    if (written == GroupWrite::unchanged) throw RunFailure{error};
    schedule = std::move(next);
    if (written == GroupWrite::pending)
        throw RunFailure{"The playoff game was recorded but a file could not be replaced yet: " +
                         error};
}

// A private copy of what the game reads (DUV.DAT, the league files, GAME.DAT and the teams of
// the league) for playoff games, in the league directory (ScratchDirectory), removed afterwards.
class ScratchLeague {
  public:
    ScratchLeague(const std::filesystem::path& dir, const LeagueChoice& league) {
        if (std::string why; !scratch_.create(dir, "playoff", why))
            throw RunFailure{"Cannot make a directory for the playoff game in " + dir.string() +
                             ": " + why};
        path_ = scratch_.path();
        copy(dir, "DUV.DAT");
        copy(dir, "GAME.DAT");
        for (const std::string& name : readLeagueDirectory(dir)) copy(dir, name);
        for (const LeagueTeam& t : league.file.teams) copy(dir, t.fileName);
    }
    ScratchLeague(const ScratchLeague&) = delete;
    ScratchLeague& operator=(const ScratchLeague&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    void copy(const std::filesystem::path& dir, const std::string& name) {
        if (!isPlainFileName(name)) return; // the game refuses it with its own message
        std::error_code ec;
        std::filesystem::copy_file(resolveDataFile(dir, name), path_ / name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        // A missing file stays missing: the game then says which.
    }
    ScratchDirectory scratch_;
    std::filesystem::path path_;
};

// How many times `duv playoffs` plays a playoff game that ended level before it gives up.
constexpr int maxPlayoffReplays = 10;

void printSeeds(std::ostream& out, const LeagueChoice& league, const Schedule& s) {
    for (const PlayoffBracket& b : s.brackets) {
        out << "Seeds" << (b.name.empty() ? "" : " " + b.name) << ':';
        for (std::size_t i = 0; i < b.seeds.size(); ++i)
            out << (i == 0 ? " " : ", ") << i + 1 << ". " << teamName(league.file, b.seeds[i]);
        out << '\n';
    }
}

std::string playoffLine(const LeagueChoice& league, const Schedule& s, std::size_t k) {
    const PlayoffGame& g = s.playoffs[k];
    return playoffRoundName(s, static_cast<int>(k + 1)) + ": " +
           gameLine(league.file, g.visitors, g.home, g.result);
}

void printChampion(std::ostream& out, const LeagueChoice& league, const Schedule& s) {
    const LeagueTeam& t = league.file.teams[static_cast<std::size_t>(s.champion - 1)];
    out << "Champion: " << t.name
        << (t.title.empty() || t.title == t.name ? "" : " (" + t.title + ")") << '\n';
}

// Keys typed first, then the real keyboard: the set-up screen opens with the scheduled game
// chosen, and the coach goes on from there.
class PresetKeyboard final : public Keyboard {
  public:
    PresetKeyboard(std::string_view keys, Keyboard& then) : then_(then) {
        for (char c : keys) keys_.push_back(static_cast<unsigned char>(c));
    }
    int getKey() override {
        if (keys_.empty()) return then_.getKey();
        const int k = keys_.front();
        keys_.pop_front();
        return k;
    }
    void showCursor(bool visible) override { then_.showCursor(visible); }

  private:
    std::deque<int> keys_;
    Keyboard& then_;
};

// The save of the post-game menu would start the season program; here it ends the game, and
// the lock the save took is kept for the fold.
struct GameSaved {};
class SaveCatcher final : public Launcher {
  public:
    bool launch(const std::string&, std::string&) override { throw GameSaved{}; }
    void keepSaveLock(std::optional<LeagueLock>& lock) override {
        kept = std::move(lock);
        lock.reset();
    }
    std::optional<LeagueLock> kept;
};

NextSavedHook nextSavedHook = nullptr;
SeasonWeekPlayedHook seasonWeekPlayedHook = nullptr;

// The set-up screen's keys for a game: the league's digit, the teams' letters, the computer's
// role (C steps from the quick game to the computer coaching the visitors, the home team, or
// neither), and overtime for a playoff game.
std::string setUpKeys(const LeagueChoice& league, const Schedule& s, int visitors, int home,
                      bool overtime) {
    std::string keys = " ";
    if (league.number != 1) keys += static_cast<char>('0' + league.number);
    keys += 'V';
    keys += static_cast<char>('A' + visitors - 1);
    keys += 'H';
    keys += static_cast<char>('A' + home - 1);
    const bool humanVisitors = s.isHuman(visitors), humanHome = s.isHuman(home);
    const int presses = humanVisitors && humanHome ? 3 : humanVisitors ? 2 : humanHome ? 1 : 0;
    keys += std::string(static_cast<std::size_t>(presses), 'C');
    if (overtime) keys += 'O';
    return keys;
}

bool humanGame(const Schedule& s, int visitors, int home) {
    return s.isHuman(visitors) || s.isHuman(home);
}

// The first week (0-based) with an unplayed game, or the number of weeks.
std::size_t currentWeek(const Schedule& s) {
    for (std::size_t w = 0; w < s.weeks.size(); ++w)
        for (const ScheduledGame& g : s.weeks[w].games)
            if (!g.result) return w;
    return s.weeks.size();
}

// The games `duv season` plays from week `first` (0-based) on: the computer's unplayed games
// of at most `weeks` weeks (0: all), up to the first week with a human-coached game left.
std::uint64_t gamesToPlay(const Schedule& s, std::size_t first, int weeks) {
    std::uint64_t games = 0;
    int counted = 0;
    for (std::size_t w = first; w < s.weeks.size(); ++w) {
        if (weeks != 0 && counted == weeks) break;
        bool waits = false;
        for (const ScheduledGame& g : s.weeks[w].games) {
            if (g.result) continue;
            if (humanGame(s, g.visitors, g.home))
                waits = true;
            else
                ++games;
        }
        ++counted;
        if (waits) break;
    }
    return games;
}

void printWeek(std::ostream& out, const LeagueChoice& league, const Schedule& s, std::size_t w) {
    out << "Week " << w + 1 << '\n';
    for (const ScheduledGame& g : s.weeks[w].games)
        out << "  " << gameLine(league.file, g.visitors, g.home, g.result)
            << (g.result ? "" : "   (not played yet)") << '\n';
    const std::vector<int> byes = byesOf(s, static_cast<int>(w + 1));
    for (std::size_t i = 0; i < byes.size(); ++i)
        out << (i == 0 ? "  Bye: " : ", ") << teamName(league.file, byes[i]);
    if (!byes.empty()) out << '\n';
}

// Whether every game of week `w` (0-based) has its result.
bool weekComplete(const Schedule& s, std::size_t w) {
    const auto& games = s.weeks[w].games;
    return std::all_of(games.begin(), games.end(),
                       [](const ScheduledGame& g) { return g.result.has_value(); });
}

// The playoff chances after week `w` (0-based), which the schedule holds complete, worked out
// from the league as it stands now and put into the odds file in place of that week's and every
// later week's lines. The caller holds the lock (`lock`): it is let go while the runs are
// played, once the league is read, and taken again to write the file.
void keepWeekOdds(const std::filesystem::path& dir, DataCache& cache, const LeagueChoice& league,
                  std::size_t w, std::uint64_t seed, int runs, std::optional<LeagueLock>& lock) {
    const int week = static_cast<int>(w + 1);
    const std::vector<TeamOdds> odds =
        leagueOdds(dir, cache, league, weekOddsSeed(seed, week), static_cast<std::uint64_t>(runs),
                   winProbabilityThreads(), &lock);
    lock = lockForWrites(dir, "duv season", "the odds after week " + std::to_string(week));
    OddsHistory history = readOddsFile(dir, league.fileName).value_or(OddsHistory{});
    std::vector<WeekOdds> lines;
    for (std::size_t t = 0; t < odds.size(); ++t) {
        const TeamOdds& o = odds[t];
        lines.push_back(WeekOdds{week, static_cast<int>(t + 1), runs, o.expectedWins, o.playoffs,
                                 o.firstPlace, o.championshipGame, o.champion});
    }
    history.replaceFrom(week, std::move(lines));
    std::string error;
    // The file is the season's own: a link planted at its name is replaced, never followed.
    if (!replaceFileName(dir / oddsFileName(league.fileName), oddsText(history), error))
        throw RunFailure{error};
}

// Week `w` (0-based) is the last one played when it is complete and nothing of the next week
// (nor of the playoffs) has been played yet: the standings are still those at its end.
bool lastPlayedWeek(const Schedule& s, std::size_t w) {
    if (w >= s.weeks.size() || !weekComplete(s, w) || !s.brackets.empty()) return false;
    if (w + 1 == s.weeks.size()) return true;
    const auto& next = s.weeks[w + 1].games;
    return std::none_of(next.begin(), next.end(),
                        [](const ScheduledGame& g) { return g.result.has_value(); });
}

} // namespace

int runScheduledSeason(const SeasonOptions& o, const std::filesystem::path& dir, std::ostream& out,
                       std::ostream& err) {
    if (o.rounds != 1) {
        err << "duv season: --rounds does not apply to a league with a schedule (--weeks K plays "
               "K of its weeks)\n";
        return 2;
    }
    std::uint64_t seed = 0;
    DataCache cache;
    LeagueChoice league;
    // The run's own lock for the whole run, the league's only while a week is written: the
    // programs that read the league wait for a week, never for the season.
    std::optional<LeagueLock> runLock;
    try {
        runLock = takeLongRunLock(dir, "duv season");
    } catch (const RunFailure& f) {
        err << "duv season: " << f.message << '\n';
        return 1;
    }
    std::optional<LeagueLock> lock;
    if (int status = startBatchRun(
            "season", dir, o.seedText, seed, err,
            [&] { league = chooseLeague(dir, cache, o.league); }, &lock))
        return status;
    if (int status = refuseBetweenSeasons("season", dir, league, err)) return status;
    int status = 0;
    try {
        Schedule s = requireSchedule(dir, league);
        StopSignals signals;
        CaughtFiles caught; // each game's save, folded straight from memory
        QuickGamePlayer player(dir, cache, &caught);
        player.setWinProbability(o.winProbabilityRollouts, winProbabilityThreads());
        // The games played so far, on a terminal; cleared before each week is printed (when
        // that may reach the screen) and before a message.
        Progress progress(err, progressOnTerminal(err, o.progress), "games",
                          gamesToPlay(s, currentWeek(s), o.weeks));
        progress.output(out);
        if (o.oddsRuns > 0) {
            // A bad odds file stops the run before a game is played. The chances after the
            // last week played are made up when an earlier run (or duv next, which keeps none)
            // left that week without them.
            const std::optional<OddsHistory> kept = readOddsFile(dir, league.fileName);
            const std::size_t now = currentWeek(s);
            if (now > 0 && lastPlayedWeek(s, now - 1) &&
                (!kept || kept->lastWeek() != static_cast<int>(now)))
                keepWeekOdds(dir, cache, league, now - 1, seed, o.oddsRuns, lock);
        }
        lock.reset();
        int weeksPlayed = 0;
        bool waiting = false;
        for (std::size_t w = currentWeek(s); w < s.weeks.size() && !waiting; ++w) {
            if (o.weeks != 0 && weeksPlayed == o.weeks) break;
            if (signals.requested()) break;
            std::vector<std::string> humanGames;
            std::vector<PlayedGame> played;
            std::optional<RunFailure> failure;
            // The week's games are played first, without the league's lock.
            for (std::size_t k = 0; k < s.weeks[w].games.size(); ++k) {
                const ScheduledGame& g = s.weeks[w].games[k];
                if (g.result) continue;
                if (humanGame(s, g.visitors, g.home)) {
                    humanGames.push_back(gameLine(league.file, g.visitors, g.home, {}));
                    continue;
                }
                if (signals.requested()) break;
                // The game's seed follows from its place in the schedule, so a run stopped and
                // started again with the same seed plays the same games.
                QuickGameResult result;
                std::uint64_t index = 0;
                for (std::size_t v = 0; v < w; ++v) index += s.weeks[v].games.size();
                index += k;
                try {
                    result = player.play(
                        QuickGameChoice{league.number, g.visitors, g.home, true, o.overtime},
                        gameSeed(seed, index));
                } catch (const FatalError& e) {
                    failure = RunFailure{"week " + std::to_string(w + 1) + " (" +
                                         gameLine(league.file, g.visitors, g.home, {}) +
                                         "): " + e.what()};
                    break;
                }
                played.push_back({k, caughtGame(caught, result)});
                progress.advance();
            }
            // Then written as one transaction under the lock: its folds, its records, the
            // schedule's results, and its last game left in the league directory.
            if (seasonWeekPlayedHook) seasonWeekPlayedHook(static_cast<int>(w + 1));
            lock = lockForWrites(dir, "duv season", "week " + std::to_string(w + 1));
            Schedule now = requireSchedule(dir, league);
            requireStillUnplayed(now, s, w, played, league);
            s = std::move(now);
            FoldSession session(dir);
            for (PlayedGame& p : played)
                foldScheduledGame(dir, league, s, w, p.k, p.saved, true, &session, true);
            std::string error;
            const GroupWrite written = commitStagedFolds(dir, session, error);
            if (written == GroupWrite::unchanged)
                throw RunFailure{"week " + std::to_string(w + 1) + " not folded: " + error};
            if (written == GroupWrite::pending)
                throw RunFailure{"Week " + std::to_string(w + 1) +
                                 " was folded but a file could not be replaced yet: " + error};
            if (!played.empty()) leaveSavedGame(dir, played.back().saved.game, err);
            if (failure) throw *failure;
            ++weeksPlayed;
            progress.beforeOutput();
            printWeek(out, league, s, w);
            printStandings(out, dir, league, s, &session);
            out << '\n';
            if (o.oddsRuns > 0 && weekComplete(s, w) && !signals.requested())
                keepWeekOdds(dir, cache, league, w, seed, o.oddsRuns, lock);
            lock.reset();
            if (!humanGames.empty()) {
                waiting = true;
                for (const std::string& game : humanGames)
                    out << "Week " << w + 1 << ": " << game
                        << " is coached by a human: " << nextCommand("next", league)
                        << " plays it in the terminal.\n";
            }
        }
        progress.clear();
        if (signals.requested()) {
            out << "Stopped (interrupted); every game shown is folded and recorded.\n";
            status = 130;
        } else if (s.regularSeasonOver()) {
            out << "The regular season is over: " << nextCommand("playoffs", league)
                << " plays the playoffs.\n";
        }
    } catch (const RunFailure& f) {
        err << "duv season: " << f.message << '\n';
        status = 1;
    } catch (const FatalError& e) {
        err << "duv season: " << e.what() << '\n';
        status = 1;
    }
    out.flush();
    return status;
}

int runPlayoffs(const PlayoffsOptions& o, const std::filesystem::path& dir, std::ostream& out,
                std::ostream& err) {
    std::uint64_t seed = 0;
    DataCache cache;
    LeagueChoice league;
    // As `duv season`: the run's own lock throughout, the league's while a game is written.
    std::optional<LeagueLock> runLock;
    try {
        runLock = takeLongRunLock(dir, "duv playoffs");
    } catch (const RunFailure& f) {
        err << "duv playoffs: " << f.message << '\n';
        return 1;
    }
    std::optional<LeagueLock> lock;
    if (int status = startBatchRun(
            "playoffs", dir, o.seedText, seed, err,
            [&] { league = chooseLeague(dir, cache, o.league); }, &lock))
        return status;
    if (int status = refuseBetweenSeasons("playoffs", dir, league, err)) return status;
    try {
        Schedule s = requireSchedule(dir, league);
        if (!s.regularSeasonOver()) {
            const int left = s.regularGames() - s.playedRegularGames();
            throw RunFailure{std::to_string(left) + " game" + (left == 1 ? "" : "s") +
                             " of the regular season " + (left == 1 ? "is" : "are") +
                             " unplayed: " + nextCommand("season", league) + " plays them"};
        }
        if (s.brackets.empty()) {
            Schedule next = s;
            const RankingInputs in = rankingInputs(dir, league, next);
            next.brackets = seedPlayoffs(league.file, in);
            advancePlayoffs(next, in);
            std::string error;
            if (!writeFileAtomically(schedulePath(dir, league), scheduleText(next), error))
                throw RunFailure{error};
            s = std::move(next);
        }
        printSeeds(out, league, s);
        lock.reset();
        StopSignals signals;
        for (std::size_t k = 0; k < s.playoffs.size() && s.champion == 0; ++k) {
            if (s.playoffs[k].result) {
                out << playoffLine(league, s, k) << '\n';
                continue;
            }
            const PlayoffGame g = s.playoffs[k];
            if (humanGame(s, g.visitors, g.home)) {
                out << playoffLine(league, s, k)
                    << " is coached by a human: " << nextCommand("next", league)
                    << " plays it in the terminal.\n";
                return 0;
            }
            if (signals.requested()) {
                out << "Stopped (interrupted); every game shown is recorded.\n";
                return 130;
            }
            ScratchLeague scratch(dir, league);
            DataCache scratchCache;
            // A game with overtime on can still end level: when the play that runs out the
            // fourth quarter leaves the scores apart, the game is over, and the convert kicked
            // after it can then tie it. A playoff game needs a winner, so such a game is
            // played again, each time from the next seed of its own stream (the same seed and
            // schedule always give the same games).
            SavedGame saved;
            std::uint64_t gameSeedNow = gameSeed(seed, k);
            for (int attempt = 0;; ++attempt) {
                try {
                    playQuickGame(scratch.path(), scratchCache,
                                  QuickGameChoice{league.number, g.visitors, g.home, true, true},
                                  gameSeedNow, false, false, nullptr, o.winProbabilityRollouts,
                                  winProbabilityThreads());
                } catch (const FatalError& e) {
                    throw RunFailure{playoffLine(league, s, k) + ": " + e.what()};
                }
                saved = readSaved(scratch.path());
                if (saved.visitorsScore != saved.homeScore || attempt + 1 == maxPlayoffReplays)
                    break;
                gameSeedNow = gameSeed(gameSeed(seed, k), static_cast<std::uint64_t>(attempt + 1));
                out << playoffLine(league, s, k) << " ended level at " << saved.visitorsScore
                    << " (the convert after the last play tied it once the clock had ended the "
                       "game): played again (seed "
                    << gameSeedNow << ")\n";
            }
            lock = lockForWrites(dir, "duv playoffs", playoffLine(league, s, k));
            Schedule now = requireSchedule(dir, league);
            if (k >= now.playoffs.size() || now.playoffs[k].result ||
                now.playoffs[k].visitors != g.visitors || now.playoffs[k].home != g.home)
                throw RunFailure{playoffLine(league, s, k) +
                                 " was played but not recorded: another program changed the "
                                 "playoffs meanwhile"};
            s = std::move(now);
            recordPlayoffGame(dir, league, s, k, saved);
            lock.reset();
            out << playoffLine(league, s, k) << '\n';
        }
        if (s.champion != 0) printChampion(out, league, s);
    } catch (const RunFailure& f) {
        err << "duv playoffs: " << f.message << '\n';
        return 1;
    } catch (const FatalError& e) {
        err << "duv playoffs: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

void setNextSavedHookForTests(NextSavedHook hook) {
    nextSavedHook = hook;
}

void setSeasonWeekPlayedHookForTests(SeasonWeekPlayedHook hook) {
    seasonWeekPlayedHook = hook;
}

int runNext(const NextOptions& o, const std::filesystem::path& dir, std::ostream& out,
            std::ostream& err, const InteractiveRunner& run) {
    std::uint64_t seed = 0;
    DataCache cache;
    LeagueChoice league;
    // Under the lock at first: interrupted writes are finished before the schedule is read.
    std::optional<LeagueLock> lock;
    if (int status = startBatchRun(
            "next", dir, "", seed, err, [&] { league = chooseLeague(dir, cache, o.league); },
            &lock))
        return status;
    if (int status = refuseBetweenSeasons("next", dir, league, err)) return status;
    // The seasons archived when the game begins: a game whose season is archived while it is
    // played belongs to no season the league still plays.
    const std::size_t archivedBefore = archivedSeasons(dir, league.fileName).size();
    // Which game: the first human-coached game of the first unfinished week, or of the
    // playoffs once the regular season is over.
    std::size_t week = 0, slot = 0;
    bool playoff = false;
    int visitors = 0, home = 0;
    try {
        Schedule s = requireSchedule(dir, league);
        week = currentWeek(s);
        if (week < s.weeks.size()) {
            bool found = false;
            for (std::size_t k = 0; k < s.weeks[week].games.size() && !found; ++k) {
                const ScheduledGame& g = s.weeks[week].games[k];
                if (!g.result && humanGame(s, g.visitors, g.home)) {
                    found = true;
                    slot = k;
                    visitors = g.visitors;
                    home = g.home;
                }
            }
            if (!found)
                throw RunFailure{"no game of week " + std::to_string(week + 1) +
                                 " is coached by a human: " + nextCommand("season", league) +
                                 " plays the computer's games"};
            out << "Week " << week + 1 << ": " << gameLine(league.file, visitors, home, {}) << '\n';
        } else {
            playoff = true;
            if (s.champion != 0) {
                printChampion(out, league, s);
                throw RunFailure{"the season is over"};
            }
            if (s.brackets.empty())
                throw RunFailure{"the regular season is over: " + nextCommand("playoffs", league) +
                                 " seeds the playoffs"};
            slot = 0;
            while (slot < s.playoffs.size() && s.playoffs[slot].result) ++slot;
            if (slot == s.playoffs.size() ||
                !humanGame(s, s.playoffs[slot].visitors, s.playoffs[slot].home))
                throw RunFailure{"the next playoff game is the computer's: " +
                                 nextCommand("playoffs", league) + " plays it"};
            visitors = s.playoffs[slot].visitors;
            home = s.playoffs[slot].home;
            out << playoffLine(league, s, slot) << " (overtime on)\n";
        }
        // Made under the lock: a program that must not change the season meanwhile finds it.
        const std::string shown = playoff ? playoffLine(league, s, slot)
                                          : "Week " + std::to_string(week + 1) + ": " +
                                                gameLine(league.file, visitors, home, {});
        std::string markerError;
        std::optional<GameInPlay> playing;
        const std::optional<GameInPlayMarker> marker =
            GameInPlayMarker::begin(dir, league.fileName, shown, markerError, playing);
        if (!marker)
            throw RunFailure{playing ? markerError + ": finish that game first" : markerError};
        out << "The set-up screen shows the game chosen; P plays it, and 3 SAVE STATS at the "
               "end records its result.\n";
        out.flush();
        // The game's save takes the lock itself.
        lock.reset();
        const std::string keys = setUpKeys(league, s, visitors, home, playoff);
        std::optional<ScratchLeague> scratch;
        if (playoff) scratch.emplace(dir, league);
        const std::filesystem::path gameDir = playoff ? scratch->path() : dir;
        bool saved = false;
        SaveCatcher launcher;
        const int status = run([&](Platform& p) {
            PresetKeyboard keyboard(keys, p.keyboard);
            Game g(Platform{p.screen, keyboard, p.random, p.speaker, p.printer, launcher, gameDir,
                            p.cache, p.monitor});
            // The record the save keeps gets its line at the end of the game.
            if (o.winProbabilityRollouts > 0)
                useWinProbability(g, o.winProbabilityRollouts, winProbabilityThreads());
            try {
                runProgram(g);
            } catch (const GameSaved&) {
                saved = true;
            }
        });
        if (!saved) {
            out << "The game was not saved: nothing was recorded, and "
                << nextCommand("next", league) << " starts it again.\n";
            return status;
        }
        // A regular-season game was saved in the league directory under its lock, which is
        // held on to the fold: no other program can replace STATS.DAT in between. A playoff
        // game was saved in its private copy: the league's lock is taken now.
        if (!playoff) lock = std::move(launcher.kept);
        launcher.kept.reset();
        if (nextSavedHook) nextSavedHook();
        if (!lock) {
            bool told = false;
            lock = LeagueLock::acquire(dir, "duv next", [&](const std::string& holder) {
                if (!told) err << "duv next: " << leagueInUseMessage(holder) << "; waiting\n";
                told = true;
                return true;
            });
        }
        if (!lock)
            throw RunFailure{"the game was saved but the league directory cannot be locked: "
                             "nothing was recorded"};
        if (std::string problem = recoverInterruptedWrites(dir); !problem.empty())
            throw RunFailure{problem + ": the game was saved but not recorded"};
        if (const std::string problem = unfinishedNewSeason(dir, league.fileName, league.number);
            !problem.empty() || archivedSeasons(dir, league.fileName).size() != archivedBefore) {
            // The saved files are kept under names no update folds: the game belongs to no
            // season the league still plays.
            std::string kept;
            if (!playoff)
                for (const char* name : {"STATS.DAT", "STATS.JSON"}) {
                    std::error_code ec;
                    const std::filesystem::path from = dir / name;
                    if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec)))
                        continue;
                    std::filesystem::rename(from, dir / (std::string(name) + ".unrecorded"), ec);
                    if (!ec)
                        kept += (kept.empty() ? "" : " and ") + std::string(name) + ".unrecorded";
                }
            throw RunFailure{
                "the season of this game was turned (duvstats new-season) while "
                "it was played: the game was not recorded, and it is not folded "
                "into the next season" +
                (kept.empty() ? std::string() : "; its saved files are kept as " + kept) +
                (problem.empty() ? std::string() : " (" + problem + ")")};
        }
        // Read again under the lock: nothing else may have recorded this game meanwhile.
        s = requireSchedule(dir, league);
        SavedGame game = readSaved(gameDir);
        requireScheduledTeams(game, league, visitors, home);
        if (playoff) {
            if (slot >= s.playoffs.size() || s.playoffs[slot].result ||
                s.playoffs[slot].visitors != visitors || s.playoffs[slot].home != home)
                throw RunFailure{"the schedule changed while the game was played: nothing was "
                                 "recorded"};
            recordPlayoffGame(dir, league, s, slot, game);
            out << playoffLine(league, s, slot) << '\n';
            if (s.champion != 0) printChampion(out, league, s);
        } else {
            const ScheduledGame& g = s.weeks[week].games[slot];
            if (g.result || g.visitors != visitors || g.home != home)
                throw RunFailure{"the schedule changed while the game was played: nothing was "
                                 "recorded"};
            foldScheduledGame(dir, league, s, week, slot, game, false, nullptr);
            printWeek(out, league, s, week);
            printStandings(out, dir, league, s);
        }
    } catch (const RunFailure& f) {
        err << "duv next: " << f.message << '\n';
        return 1;
    } catch (const FatalError& e) {
        err << "duv next: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace duv
