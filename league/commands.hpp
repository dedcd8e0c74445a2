#pragma once
// The game program's command table: `duv` itself (a game on the terminal, its recording and
// replay), `duv simulate` (game/batch) and the league's commands (schedule, season, next,
// playoffs, seasons), with their options.
#include "common/app.hpp"
#include "game/batch/simulate.hpp"
#include "game/batch/win_probability.hpp"
#include "league/odds.hpp"
#include "league/seasons.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace duv {

struct LeagueFile;

inline constexpr int defaultWeekOddsRuns = 2000;

struct SeasonOptions {
    int rounds = 1;
    int weeks = 0; // with a schedule: play at most this many weeks (0: all)
    std::string seedText;
    int league = 1;
    bool overtime = false;
    bool progress = true; // a progress bar when standard error is a terminal
    // Season files that already hold games: add to them (continueSeason) or zero them first
    // (fresh); with neither the season does not start.
    bool continueSeason = false;
    bool fresh = false;
    // Without a schedule: every team hosts every other. A league with finished seasons
    // (HISTORY/) and no schedule needs it said (--round-robin).
    bool roundRobin = false;
    // The records' win-probability line: games played out from each play's state (0: none,
    // --no-win-probability).
    int winProbabilityRollouts = defaultWinProbabilityRollouts;
    // With a schedule: the runs of the playoff chances worked out after each week played and
    // kept in the odds file (0: none, --no-odds).
    int oddsRuns = defaultWeekOddsRuns;
};

struct ScheduleOptions {
    int league = 1;
    int games = 0; // games a team; 0: every team hosts every other once
    std::string seedText;
    std::vector<std::string> humans; // teams a human coaches (letters or names)
    bool force = false;              // replace a schedule that holds played games
};

struct NextOptions {
    int league = 1;
    int winProbabilityRollouts = defaultWinProbabilityRollouts; // as for SeasonOptions
};

struct PlayoffsOptions {
    int league = 1;
    std::string seedText;
    int winProbabilityRollouts = defaultWinProbabilityRollouts; // as for SeasonOptions
};

// `duv` without a command: a game on the terminal, recorded or replayed.
struct PlayOptions {
    std::string record;  // --record FILE
    std::string replay;  // --replay FILE
    std::string records; // --records DIR: with --replay --headless, the replayed game's record
    bool headless = false;
    int delayMs = 700;
};

// The options of every command of `duv`.
struct BatchOptions {
    PlayOptions play;
    SimulateOptions simulate;
    SeasonOptions season;
    ScheduleOptions schedule;
    NextOptions next;
    PlayoffsOptions playoffs;
    OddsOptions odds;
    SeasonsOptions seasons;
};

// `duv`'s command table, its options bound to `options`. A command's run returns the exit
// status: 0, 1 for a data file or save failure, 2 for a bad option or team, 130 when
// interrupted.
Program duvProgram(BatchOptions& options);

// `duv` itself: its options, and the game it plays on the terminal (or replays without it).
void addPlayOptions(CommandOptions& command, PlayOptions& options);
int runPlay(const PlayOptions& options, const CommandContext& run);

struct Platform;
// Runs a program body on the terminal (or, in tests, on a headless platform); returns the
// exit status. `duv next` plays its game through it.
using InteractiveRunner = std::function<int(const std::function<void(Platform&)>& body)>;

// The start of `duv season` in league file `leagueFileName` of `dir`: when the season files
// already hold games and the league has no schedule file, the season goes on only with
// --continue, or with --fresh after zeroing them (the caller holds the league's lock). Returns 0 to
// go on, else the exit status after the message on `err` (2: neither option, 1: a season file that
// cannot be read or zeroed).
int checkSeasonStart(const SeasonOptions& options, const std::filesystem::path& dir,
                     const LeagueFile& league, const std::string& leagueFileName,
                     std::ostream& err);

int runSeason(const SeasonOptions& options, const std::filesystem::path& dir, std::ostream& out,
              std::ostream& err);
// `duv schedule`: draws the league's schedule file.
int runSchedule(const ScheduleOptions& options, const std::filesystem::path& dir, std::ostream& out,
                std::ostream& err);
// `duv season` in a league with a schedule: its unplayed games week by week.
int runScheduledSeason(const SeasonOptions& options, const std::filesystem::path& dir,
                       std::ostream& out, std::ostream& err);
// `duv next`: the next human-coached game of the schedule, played through `run`.
int runNext(const NextOptions& options, const std::filesystem::path& dir, std::ostream& out,
            std::ostream& err, const InteractiveRunner& run);
// For the tests of `duv next`: called once the game is saved, before it is folded. Null by
// default.
using NextSavedHook = void (*)();
void setNextSavedHookForTests(NextSavedHook hook);
// For the tests of `duv season`: called with the week's number (1 first) once its games are
// played, before the league's lock is taken to write them. Null by default.
using SeasonWeekPlayedHook = void (*)(int week);
void setSeasonWeekPlayedHookForTests(SeasonWeekPlayedHook hook);
// `duv playoffs`: seeds and plays the playoffs after the regular season.
int runPlayoffs(const PlayoffsOptions& options, const std::filesystem::path& dir, std::ostream& out,
                std::ostream& err);

} // namespace duv
