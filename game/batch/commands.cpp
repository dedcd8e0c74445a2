// The command-line side of the batch commands: their options and help, and the dispatch.
#include "game/batch/commands.hpp"

#include "common/app.hpp"

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>

namespace duv {

namespace {

// The commands of a league run week by week: schedule, next, playoffs.
void addLeagueCommands(CommandLineParser& parser, BatchOptions& options) {
    // The options are bound by reference: CLI11 writes each parsed value straight into `options`,
    // so that object must outlive the parse. An option the user does not type leaves its member as
    // it was.
    ScheduleOptions& sch = options.schedule;
    CLI::App& schedule = parser.addSubcommand(
        "schedule", "Draws the league's schedule (<LEAGUE FILE STEM>.SCH): numbered weeks, every "
                    "team hosting every other once unless --games says otherwise.");
    schedule.add_option("--league", sch.league, "the league, by its number in DUV.DAT")
        ->type_name("N")
        ->check(CLI::Range(1, 9));
    // In a league of 8 teams the default comes to 2 * (8 - 1) = 14 games a team, 7 at home and 7
    // away. The range is checked only on a value that is typed.
    schedule
        .add_option("--games", sch.games,
                    "games a team (default: 2(n-1), every team hosts every other once)")
        ->type_name("G")
        ->check(CLI::Range(1, 500));
    schedule
        .add_option("--seed", sch.seedText, "draw the schedule from S (default: the time of day)")
        ->type_name("S");
    schedule
        .add_option("--human", sch.humans,
                    "a team a human coaches (its letter or name); its games wait for duv next")
        ->type_name("TEAM");
    schedule.add_flag("--force", sch.force, "replace a schedule that holds played games");
}

} // namespace

// Only registers options and reads no league data, so the checks here are plain number ranges.
// Whatever depends on the league's files, such as whether a team exists, has to wait until the
// command runs.
void addBatchCommands(CommandLineParser& parser, BatchOptions& options) {
    SimulateOptions& sim = options.simulate;
    CLI::App& simulate = parser.addSubcommand(
        "simulate", "Plays quick games without the terminal in the league directory and prints "
                    "one line per game: visitors, score, home team, score.");
    simulate.add_option("--league", sim.league, "the league, by its number in DUV.DAT")
        ->type_name("N")
        ->check(CLI::Range(1, 9));
    // Taken as free text because letters and names mean something only once the league is loaded.
    // In a league of 4 teams, one fixed side gives 3 pairings and neither side gives 4 * 3 = 12.
    simulate
        .add_option("--visitors", sim.visitors,
                    "the visiting team: its letter on the set-up screen or its name (either "
                    "case); without it every team in turn")
        ->type_name("T");
    simulate
        .add_option("--home", sim.home,
                    "the home team, as --visitors; without both, every ordered pairing in turn")
        ->type_name("T");
    // The upper bound still fits the `int` it is stored in, whose 32-bit maximum is 2147483647.
    simulate.add_option("--games", sim.games, "how many games (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000000000));
    // Kept as text so that an empty string can mean "not given", which runBatchCommand relies on.
    // No check is attached, so a malformed seed gets past the parser.
    simulate
        .add_option("--seed", sim.seedText,
                    "the first game uses S itself (it replays `duv --seed S`), game i a seed "
                    "made from S and i; default: the time of day")
        ->type_name("S");
    simulate.add_option("--jobs", sim.jobs, "play on N threads; the output is the same for any N")
        ->type_name("N")
        ->check(CLI::Range(1, 256));
    simulate.add_flag("--json", sim.json,
                      "one JSON object per game and line: teams, scores and every player's 60 "
                      "statistics by column name");
    simulate.add_flag("--summary", sim.summary,
                      "after the games, a table of per-team-per-game averages");
    simulate.add_flag("--save", sim.save,
                      "save the last game's STATS.DAT as the post-game menu's 3 SAVE STATS does");
    simulate.add_flag("--overtime", sim.overtime,
                      "play a game tied after four quarters on into overtime, as the set-up "
                      "screen's O OVERTIME RULE does (off by default, as on the screen)");
    simulate.add_flag("--check", sim.check,
                      "check every game's box score for impossible figures; violations are "
                      "listed on standard error and make the status 1");

    SeasonOptions& sea = options.season;
    CLI::App& season = parser.addSubcommand(
        "season", "Plays the league's schedule without the terminal (every team hosts every "
                  "other team once), folds each game into both teams' season files as the "
                  "season program does, and prints the standings.");
    // One round of n teams is n * (n - 1) games, so 8 teams over 2 rounds make 112. runSeason
    // builds the whole list in memory before the first game.
    season.add_option("--rounds", sea.rounds, "play the schedule N times (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000));
    // Game k takes gameSeed(seed, k), with k running on across rounds, so a repeated pairing in a
    // later round is given its own index.
    season.add_option("--seed", sea.seedText, "as for simulate")->type_name("S");
    season.add_option("--league", sea.league, "the league, by its number in DUV.DAT")
        ->type_name("N")
        ->check(CLI::Range(1, 9));
    season.add_flag("--overtime", sea.overtime, "as for simulate");
    addLeagueCommands(parser, options);
}

// `options` is not const because a seed given before the subcommand is filled in here, ahead of
// the dispatch.
int runBatchCommand(const CommandLine& cl, BatchOptions& options, const std::filesystem::path& dir,
                    std::ostream& out, std::ostream& err) {
    // `duv --seed S simulate` means the same as `duv simulate --seed S`.
    if (cl.seed) {
        // Turned back into text so that it reaches the command in the same form as the command's
        // own --seed.
        const std::string seed = std::to_string(*cl.seed);
        // The subcommand's own seed wins: `duv --seed 5 simulate --seed 7` plays from 7. Filling
        // in the commands that were not chosen does no harm, since just one of them runs.
        if (options.simulate.seedText.empty()) options.simulate.seedText = seed;
        if (options.season.seedText.empty()) options.season.seedText = seed;
        if (options.schedule.seedText.empty()) options.schedule.seedText = seed;
    }
    // These names must match the ones given to addSubcommand, and the command's status is passed
    // on unchanged.
    if (cl.subcommand == "simulate") return runSimulate(options.simulate, dir, out, err);
    if (cl.subcommand == "season") return runSeason(options.season, dir, out, err);
    if (cl.subcommand == "schedule") return runSchedule(options.schedule, dir, out, err);

    // Reached when a name matches no comparison above, as a newly registered subcommand would
    // until it gets its own line there.
    err << "duv: no such command '" << cl.subcommand << "'\n";
    return 2;
}

} // namespace duv
