// The command-line side of the batch commands: their options and help, and the dispatch.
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

// The commands of a league run week by week: schedule, next, playoffs.
void addLeagueCommands(CommandLineParser& parser, BatchOptions& options) {
    ScheduleOptions& sch = options.schedule;
    CLI::App& schedule = parser.addSubcommand(
        "schedule", "Draws the league's schedule (<LEAGUE FILE STEM>.SCH): numbered weeks, every "
                    "team hosting every other once unless --games says otherwise.");
    schedule.add_option("--league", sch.league, "the league, by its number in DUV.DAT (default 1)")
        ->type_name("N")
        ->check(wholeNumber(1, 9));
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

    CLI::App& next = parser.addSubcommand(
        "next", "Starts the next scheduled game of a human-coached team in the terminal, with "
                "both teams and the human side chosen on the set-up screen; its save records "
                "the result.");
    next.add_option("--league", options.next.league,
                    "the league, by its number in DUV.DAT (default 1)")
        ->type_name("N")
        ->check(wholeNumber(1, 9));

    CLI::App& playoffs = parser.addSubcommand(
        "playoffs", "After the last scheduled week: seeds the playoffs from the standings and "
                    "plays them (overtime on), then names the champion.");
    playoffs
        .add_option("--league", options.playoffs.league,
                    "the league, by its number in DUV.DAT (default 1)")
        ->type_name("N")
        ->check(wholeNumber(1, 9));
    playoffs.add_option("--seed", options.playoffs.seedText, "as for simulate")
        ->type_name("S")
        ->check(wholeNumber(0, UINT64_MAX));
}

} // namespace

void addBatchCommands(CommandLineParser& parser, BatchOptions& options) {
    SimulateOptions& sim = options.simulate;
    CLI::App& simulate = parser.addSubcommand(
        "simulate", "Plays quick games without the terminal in the league directory and prints "
                    "one line per game: visitors, score, home team, score.");
    simulate.add_option("--league", sim.league, "the league, by its number in DUV.DAT (default 1)")
        ->type_name("N")
        ->check(wholeNumber(1, 9));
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

    SeasonOptions& sea = options.season;
    CLI::App& season = parser.addSubcommand(
        "season", "Plays the league's schedule without the terminal (every team hosts every "
                  "other team once), folds each game into both teams' season files as the "
                  "season program does, and prints the standings. A league with a schedule file "
                  "(duv schedule) plays its unplayed games week by week instead.");
    season.add_option("--rounds", sea.rounds, "play the schedule N times (default 1)")
        ->type_name("N")
        ->check(wholeNumber(1, 1000));
    season.add_option("--seed", sea.seedText, "as for simulate")
        ->type_name("S")
        ->check(wholeNumber(0, UINT64_MAX));
    season.add_option("--league", sea.league, "the league, by its number in DUV.DAT (default 1)")
        ->type_name("N")
        ->check(wholeNumber(1, 9));
    season.add_flag("--overtime", sea.overtime, "as for simulate");
    CLI::Option* continueSeason =
        season.add_flag("--continue", sea.continueSeason,
                        "when the season files already hold games: add this season's to them");
    season
        .add_flag("--fresh", sea.fresh,
                  "when the season files already hold games: zero them first, as the season "
                  "program's zero does")
        ->excludes(continueSeason);
    season.footer("Examples:\n"
                  "  duv season --seed 7\n"
                  "  duv season --rounds 2 --league 2 --fresh");
    season
        .add_option("--weeks", sea.weeks,
                    "with a schedule (duv schedule): play at most K weeks of it (default: all)")
        ->type_name("K")
        ->check(wholeNumber(1, 1000000));
    addLeagueCommands(parser, options);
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

int runBatchCommand(const CommandLine& cl, BatchOptions& options, const std::filesystem::path& dir,
                    std::ostream& out, std::ostream& err) {
    // `duv --seed S simulate` means the same as `duv simulate --seed S`.
    if (cl.seed) {
        const std::string seed = std::to_string(*cl.seed);
        if (options.simulate.seedText.empty()) options.simulate.seedText = seed;
        if (options.season.seedText.empty()) options.season.seedText = seed;
        if (options.schedule.seedText.empty()) options.schedule.seedText = seed;
        if (options.playoffs.seedText.empty()) options.playoffs.seedText = seed;
    }
    keepFreedMemoryForBatchGames();
    if (cl.subcommand == "simulate") return runSimulate(options.simulate, dir, out, err);
    if (cl.subcommand == "season") return runSeason(options.season, dir, out, err);
    if (cl.subcommand == "schedule") return runSchedule(options.schedule, dir, out, err);
    if (cl.subcommand == "next") return runNext(options.next, dir, out, err, options.interactive);
    if (cl.subcommand == "playoffs") return runPlayoffs(options.playoffs, dir, out, err);
    return usageError("duv", "no such command '" + cl.subcommand + "'", err);
}

} // namespace duv
