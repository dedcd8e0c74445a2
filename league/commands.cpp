// `duv`'s command table: each command's options, help and run.
#include "league/commands.hpp"

#include "common/app.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/league.hpp"
#include "season/season_files.hpp"

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>

namespace duv {

namespace {

using Missing = CommandOptions::Missing;

// The set-up screen chooses a league with one digit: a batch command can name the first nine.
constexpr int setupScreenLeagues = 9;

void addSimulateOptions(CommandOptions& command, SimulateOptions& sim) {
    CLI::App& simulate = command.app;
    command.league(sim.league, Missing::firstLeague);
    simulate
        .add_option("--visitors", sim.visitors,
                    "the visiting team: its letter on the set-up screen or its name (either "
                    "case); without it every team in turn")
        ->type_name("T");
    simulate
        .add_option("--home", sim.home,
                    "the home team, as --visitors; without both, every ordered pairing in turn")
        ->type_name("T");
    simulate.add_option("--games", sim.games, "how many games (default 1)")
        ->type_name("N")
        ->check(wholeNumber(1, 1000000000));
    simulate
        .add_option("--seed", sim.seedText,
                    "the first game uses S itself (it replays `duv --seed S`), game i a seed "
                    "made from S and i; default: the time of day")
        ->type_name("S")
        ->check(wholeNumber(0, UINT64_MAX));
    simulate.add_option("--jobs", sim.jobs, "play on N threads; the output is the same for any N")
        ->type_name("N")
        ->check(wholeNumber(1, 256));
    simulate.add_flag("--json", sim.json,
                      "JSON Lines: one object per game (teams, scores, every player's 60 "
                      "statistics by column name), the summary as the last line");
    simulate.add_flag("--summary", sim.summary,
                      "print a table of per-team-per-game averages instead of the games");
    simulate.add_flag("--list", sim.list, "with --summary: the games too, before the table");
    simulate.add_flag("--save", sim.save,
                      "save the last game's STATS.DAT as the post-game menu's 3 SAVE STATS does");
    simulate
        .add_option("--records", sim.records,
                    "write each game's record (box score, scoring, plays) into DIR as "
                    "game-000001.json, ... in game order (DIR is created when missing)")
        ->type_name("DIR");
    simulate.add_flag("--overtime", sim.overtime,
                      "play a game tied after four quarters on into overtime, as the set-up "
                      "screen's O OVERTIME RULE does (off by default, as on the screen)");
    simulate.add_flag("--check", sim.check,
                      "check every game's box score for impossible figures; violations are "
                      "listed on standard error and make the status 1");
    simulate.footer("Examples:\n"
                    "  duv simulate --games 1000 --summary\n"
                    "  duv simulate --seed 42 --visitors A --home E --save\n"
                    "  duv simulate --league 2 --games 9 --json > games.jsonl");
}

void addSeasonOptions(CommandOptions& command, SeasonOptions& sea) {
    CLI::App& season = command.app;
    season.add_option("--rounds", sea.rounds, "play the schedule N times (default 1)")
        ->type_name("N")
        ->check(wholeNumber(1, 1000));
    season.add_option("--seed", sea.seedText, "as for simulate")
        ->type_name("S")
        ->check(wholeNumber(0, UINT64_MAX));
    command.league(sea.league, Missing::firstLeague);
    season.add_flag("--overtime", sea.overtime, "as for simulate");
    CLI::Option* continueSeason =
        season.add_flag("--continue", sea.continueSeason,
                        "when the season files already hold games: add this season's to them");
    season
        .add_flag("--fresh", sea.fresh,
                  "when the season files already hold games: zero them first, as the season "
                  "program's zero does")
        ->excludes(continueSeason);
    season
        .add_option("--weeks", sea.weeks,
                    "with a schedule (duv schedule): play at most K weeks of it (default: all)")
        ->type_name("K")
        ->check(wholeNumber(1, 1000000));
    season.footer("Examples:\n"
                  "  duv season --seed 7\n"
                  "  duv season --rounds 2 --league 2 --fresh");
}

void addScheduleOptions(CommandOptions& command, ScheduleOptions& sch) {
    CLI::App& schedule = command.app;
    command.league(sch.league, Missing::firstLeague);
    schedule
        .add_option("--games", sch.games,
                    "games a team (default: 2(n-1), every team hosts every other once)")
        ->type_name("G")
        ->check(wholeNumber(1, 500));
    schedule
        .add_option("--seed", sch.seedText, "draw the schedule from S (default: the time of day)")
        ->type_name("S")
        ->check(wholeNumber(0, UINT64_MAX));
    schedule
        .add_option("--human", sch.humans,
                    "a team a human coaches (its letter or name); its games wait for duv next")
        ->type_name("TEAM");
    schedule.add_flag("--force", sch.force, "replace a schedule that holds played games");
}

void addPlayoffsOptions(CommandOptions& command, PlayoffsOptions& playoffs) {
    command.league(playoffs.league, Missing::firstLeague);
    command.app.add_option("--seed", playoffs.seedText, "as for simulate")
        ->type_name("S")
        ->check(wholeNumber(0, UINT64_MAX));
}

void addOddsOptions(CommandOptions& command, OddsOptions& odds) {
    CLI::App& app = command.app;
    command.league(odds.league, Missing::firstLeague);
    app.add_option("--runs", odds.runs, "play the rest of the season R times (default 10000)")
        ->type_name("R")
        ->check(wholeNumber(1, 10000000));
    app.add_option("--seed", odds.seedText,
                   "run r's games take seeds made from S, r and the game's place in the schedule; "
                   "default: the time of day")
        ->type_name("S")
        ->check(wholeNumber(0, UINT64_MAX));
    app.add_option("--jobs", odds.jobs, "play on N threads; the output is the same for any N")
        ->type_name("N")
        ->check(wholeNumber(1, 256));
    app.add_flag("--json", odds.json,
                 "one JSON object: every team's expected wins and chances, and the next week's "
                 "games");
    app.footer("Examples:\n"
               "  duv odds --runs 2000\n"
               "  duv odds --league 2 --seed 7 --jobs 4 --json");
}

template <class Options>
using BatchRun = int (*)(const Options&, const std::filesystem::path&, std::ostream&,
                         std::ostream&);

// A batch command's run: the program's --seed stands in for the command's own, and the games
// keep the memory they free.
template <class Options>
std::function<int(const CommandContext&)> batchRun(Options& options, BatchRun<Options> run) {
    return [&options, run](const CommandContext& r) {
        options.seedText = r.seedText(options.seedText);
        keepFreedMemoryForBatchGames();
        return run(options, r.dir(), r.out, r.err);
    };
}

// `duv next`: its game on the terminal, in the league directory.
int runNextOnTerminal(const NextOptions& options, const CommandContext& r) {
    keepFreedMemoryForBatchGames();
    return runNext(options, r.dir(), r.out, r.err,
                   [&r](const std::function<void(Platform&)>& body) { return r.onTerminal(body); });
}

} // namespace

Program duvProgram(BatchOptions& o) {
    Program program;
    program.main = {
        "duv",
        "DUV football: plays Canadian football games in the league directory, one at a time on "
        "an 80x25 terminal, or many at once without it (simulate, season).",
        [&o](CommandOptions& c) { addPlayOptions(c, o.play); },
        [&o](const CommandContext& r) { return runPlay(o.play, r); }};
    program.examples = "Examples:\n"
                       "  duv                                 play in the league directory\n"
                       "  duv --dir ~/leagues/coastal         play in another league directory\n"
                       "  duv --record game.rec               play and record the game\n"
                       "  duv --replay game.rec --headless    replay it and print the last screen\n"
                       "  duv simulate --games 1000 --summary\n"
                       "  duv season --seed 7\n"
                       "Run 'duv COMMAND --help' for a command's options.";
    program.leagueLimit = setupScreenLeagues;
    program.commands = {
        {"simulate",
         "Plays quick games without the terminal in the league directory and prints one line "
         "per game: visitors, score, home team, score.",
         [&o](CommandOptions& c) { addSimulateOptions(c, o.simulate); },
         batchRun(o.simulate, runSimulate)},
        {"season",
         "Plays the league's schedule without the terminal (every team hosts every other team "
         "once), folds each game into both teams' season files as the season program does, and "
         "prints the standings. A league with a schedule file (duv schedule) plays its "
         "unplayed games week by week instead.",
         [&o](CommandOptions& c) { addSeasonOptions(c, o.season); }, batchRun(o.season, runSeason)},
        {"schedule",
         "Draws the league's schedule (<LEAGUE FILE STEM>.SCH): numbered weeks, every team "
         "hosting every other once unless --games says otherwise.",
         [&o](CommandOptions& c) { addScheduleOptions(c, o.schedule); },
         batchRun(o.schedule, runSchedule)},
        {"next",
         "Starts the next scheduled game of a human-coached team in the terminal, with both "
         "teams and the human side chosen on the set-up screen; its save records the result.",
         [&o](CommandOptions& c) { c.league(o.next.league, Missing::firstLeague); },
         [&o](const CommandContext& r) { return runNextOnTerminal(o.next, r); }},
        {"playoffs",
         "After the last scheduled week: seeds the playoffs from the standings and plays them "
         "(overtime on), then names the champion.",
         [&o](CommandOptions& c) { addPlayoffsOptions(c, o.playoffs); },
         batchRun(o.playoffs, runPlayoffs)},
        {"odds",
         "Plays the rest of a scheduled season and its playoffs many times over in memory, the "
         "computer coaching every team, and prints each team's expected wins and its chances to "
         "make the playoffs, finish first in its division, play in the championship game and "
         "win it, with the home team's chance in each game of the next week. It writes nothing.",
         [&o](CommandOptions& c) { addOddsOptions(c, o.odds); }, batchRun(o.odds, runOdds)},
    };
    return program;
}

int checkSeasonStart(const SeasonOptions& options, const std::filesystem::path& dir,
                     const LeagueFile& league, const std::string& leagueFileName,
                     std::ostream& err) {
    try {
        // A league with a schedule keeps its own count of the games played.
        const std::string stem = std::filesystem::path(leagueFileName).stem().string();
        std::error_code ec;
        if (std::filesystem::exists(resolveDataFile(dir, stem + ".SCH"), ec)) return 0;
        int held = 0;
        try {
            held = gamesInSeasonFiles(dir, league, leagueFileName);
        } catch (const DataError&) {
            // A season file that cannot be read stops the season at its first game, with the
            // season program's message.
            if (!options.fresh) return 0;
            throw;
        }
        if (held == 0 || options.continueSeason) return 0;
        if (!options.fresh) {
            err << "duv season: the season files of " << leagueFileName << " already hold " << held
                << (held == 1 ? " game" : " games")
                << "; add --continue to add this season's games to them or --fresh to zero "
                   "them first\n";
            return 2;
        }
        std::vector<int> teams;
        for (int t = 1; t <= league.teamCount; ++t) teams.push_back(t);
        zeroSeasonFiles(dir, league, leagueFileName, teams);
        return 0;
    } catch (const std::exception& e) {
        err << "duv season: " << e.what() << '\n';
        return 1;
    }
}

} // namespace duv
