// `duv`'s command table: each command's options, help and run.
#include "league/commands.hpp"

#include "common/app.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/league.hpp"
#include "game/batch/win_probability.hpp"
#include "season/season_files.hpp"

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>

namespace duv {

namespace {

using Missing = CommandOptions::Missing;

// The set-up screen chooses a league with one digit: a batch command can name the first nine.
constexpr int setupScreenLeagues = 9;

// Binds each option to a field of sim by reference: CLI11 writes the field while the command line
// is parsed, after this function has returned, so sim must outlive the parse. An option that isn't
// given leaves its field at the default from SimulateOptions, which is why the defaults appear
// here only as words in the help texts.
void addSimulateOptions(CommandOptions& command, SimulateOptions& sim) {
    CLI::App& simulate = command.app;
    command.league(sim.league, Missing::firstLeague);
    // Kept as text with no check at parsing, because which letters and names are good depends on
    // the league, and --league may come later on the same command line.
    simulate
        .add_option("--visitors", sim.visitors,
                    "the visiting team: its letter on the set-up screen or its name (either "
                    "case); without it every team in turn")
        ->type_name("T");
    simulate
        .add_option("--home", sim.home,
                    "the home team, as --visitors; without both, every ordered pairing in turn")
        ->type_name("T");
    // The upper bound of 1000000000 stays below 2147483647, the largest 32-bit signed number, so
    // an accepted count fits an int of that size.
    simulate.add_option("--games", sim.games, "how many games (default 1)")
        ->type_name("N")
        ->check(wholeNumber(1, 1000000000));
    // The seed stays text so that an empty string can mean that none was given; as a number, 0
    // couldn't be told from a typed seed of 0, which the range allows. batchRun settles the final
    // text before the run.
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
                    "game-000001.json, ... in game order (DIR is created when missing); a "
                    "name ending in .jsonl writes them into that one file, a record a line, "
                    "and .jsonl.zst the same compressed by zstd")
        ->type_name("DIR");
    simulate.add_flag("--overtime", sim.overtime,
                      "play a game tied after four quarters on into overtime, as the set-up "
                      "screen's O OVERTIME RULE does (off by default, as on the screen)");
    // A callback and not a plain flag, because the field holds a count of played-out games and not
    // a yes or no. The help spells out 200, so a change of defaultWinProbabilityRollouts has to be
    // made in this text as well.
    simulate.add_flag_callback(
        "--win-probability", [&sim] { sim.winProbability = defaultWinProbabilityRollouts; },
        "give every play of the records the home team's chance to win, from 200 games played "
        "out from its start");
    simulate.add_flag("--check", sim.check,
                      "check every game's box score for impossible figures; violations are "
                      "listed on standard error and make the status 1");
    // The field says the opposite of the option: progress is on by default and a plain flag would
    // set it to true, so the callback clears it. The other commands' --quiet options work the same
    // way.
    simulate.add_flag_callback(
        "--quiet", [&sim] { sim.progress = false; },
        "no progress line on standard error (shown only on a terminal)");
}

// The options of a league with a schedule and of one without are bound side by side, and parsing
// doesn't look at which kind the league is. Of the conflicts, only --continue with --fresh and
// --odds-runs with --no-odds are refused here; whatever depends on the files waits for the run, as
// in checkSeasonStart.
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
    // The returned pointer is kept because excludes below needs the option object, so --continue
    // has to be declared before --fresh.
    CLI::Option* continueSeason = season.add_flag(
        "--continue", sea.continueSeason,
        "when the season files already hold games: add this season's to them; not with --fresh");
    // CLI11 applies an exclusion in both directions, so naming it once is enough to refuse the
    // pair in either order. From the command line, checkSeasonStart therefore gets at most one of
    // the two set.
    season
        .add_flag("--fresh", sea.fresh,
                  "when the season files already hold games: zero them first, as the season "
                  "program's zero does; not with --continue")
        ->excludes(continueSeason);
    // The range starts at 1 because 0 in the field means all weeks. That value comes only from
    // leaving the option out, so a typed 0 is an error and not a request for the whole schedule.
    season
        .add_option("--weeks", sea.weeks,
                    "with a schedule (duv schedule): play at most K weeks of it (default: all)")
        ->type_name("K")
        ->check(wholeNumber(1, 1000000));
    season.add_flag("--round-robin", sea.roundRobin,
                    "without a schedule: every team hosts every other (needed once the league "
                    "has finished seasons, which new-season gives a schedule)");
    season.add_flag_callback(
        "--quiet", [&sea] { sea.progress = false; }, "as for simulate");
    // Zero rollouts is the off value of this field, whose default is
    // defaultWinProbabilityRollouts; simulate works the other way round, its flag turning the line
    // on.
    season.add_flag_callback(
        "--no-win-probability", [&sea] { sea.winProbabilityRollouts = 0; },
        "keep the records without the plays' chances to win (quicker)");
    // The pointer is kept for the exclusion below. The range begins at 1, so the off value 0 can
    // be set only through --no-odds. The 2000 in the help repeats defaultWeekOddsRuns and must
    // change with it.
    CLI::Option* oddsRuns =
        season
            .add_option("--odds-runs", sea.oddsRuns,
                        "with a schedule: after each week, play the rest of the season R times "
                        "for each team's playoff chances, kept in <LEAGUE>.ODD (default 2000)")
            ->type_name("R")
            ->check(wholeNumber(1, 1000000));
    // Both options write sea.oddsRuns. Without the exclusion, a command line with --odds-runs 500
    // and --no-odds would end with 500 or 0 depending on which was handled last.
    season
        .add_flag_callback(
            "--no-odds", [&sea] { sea.oddsRuns = 0; },
            "with a schedule: keep no playoff chances after each week (quicker)")
        ->excludes(oddsRuns);
}

// Teams and the number of games are taken as typed here; whether they suit the league can be told
// only once its file is read, in the run.
void addScheduleOptions(CommandOptions& command, ScheduleOptions& sch) {
    CLI::App& schedule = command.app;
    command.league(sch.league, Missing::firstLeague);
    // Left out, the field stays 0, which stands for the full double round. In a league of 8 teams
    // that is 2(8-1) = 14 games a team, 7 at home and 7 away. A typed 0 is refused, so it can't be
    // mistaken for the default.
    schedule
        .add_option("--games", sch.games,
                    "games a team (default: 2(n-1), every team hosts every other once)")
        ->type_name("G")
        ->check(wholeNumber(1, 500));
    schedule
        .add_option("--seed", sch.seedText, "draw the schedule from S (default: the time of day)")
        ->type_name("S")
        ->check(wholeNumber(0, UINT64_MAX));
    // The field is a vector, so CLI11 accepts several values after one --human as well as the
    // option repeated, and gathers them all. With no --human the vector stays empty and no team is
    // marked as coached by a human.
    schedule
        .add_option("--human", sch.humans,
                    "a team a human coaches (its letter or name); its games wait for duv next")
        ->type_name("TEAM");
    schedule.add_flag("--force", sch.force, "replace a schedule that holds played games");
}

// There is no option for overtime: the playoffs are played with it on, whatever the regular season
// used.
void addPlayoffsOptions(CommandOptions& command, PlayoffsOptions& playoffs) {
    command.league(playoffs.league, Missing::firstLeague);
    command.app.add_option("--seed", playoffs.seedText, "as for simulate")
        ->type_name("S")
        ->check(wholeNumber(0, UINT64_MAX));
    command.app.add_flag_callback(
        "--no-win-probability", [&playoffs] { playoffs.winProbabilityRollouts = 0; },
        "as for season");
}

// The seed of a run is made from the run and the game's place, not from the thread that plays it;
// this is what lets --jobs change the speed without changing the figures.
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
    app.add_flag_callback(
        "--quiet", [&odds] { odds.progress = false; }, "as for simulate");
}

// Takes one seed for the whole chain of seasons. Schedule, games, playoffs and offseason each get
// their own seed from it and the season's number, so the options of the single commands, such as
// --rounds or --weeks, have no counterpart here.
void addSeasonsOptions(CommandOptions& command, SeasonsOptions& seasons) {
    CLI::App& app = command.app;
    app.add_option("--count", seasons.count, "how many seasons (default 1)")
        ->type_name("K")
        ->check(wholeNumber(1, 10000));
    command.league(seasons.league, Missing::firstLeague);
    app.add_option("--seed", seasons.seedText,
                   "each step of season n (schedule, games, playoffs, offseason) takes a seed "
                   "made from S, n and the step; default: the time of day")
        ->type_name("S")
        ->check(wholeNumber(0, UINT64_MAX));
    // A plain yes or no, off unless asked for, while season and playoffs start with the line on
    // and offer an option to drop it.
    app.add_flag("--win-probability", seasons.winProbability,
                 "keep the records' win-probability line, as duv season does by default (slow)");
    app.add_flag_callback(
        "--quiet", [&seasons] { seasons.progress = false; }, "as for simulate");
}

// The shape shared by the batch commands' run functions: options, league directory, normal output
// and error output in, exit status out. Because batchRun takes Options from both its arguments,
// pairing a command's options with another command's run doesn't compile.
template <class Options>
using BatchRun = int (*)(const Options&, const std::filesystem::path&, std::ostream&,
                         std::ostream&);

// A batch command's run: the program's --seed stands in for the command's own, and the games
// keep the memory they free.
template <class Options>
std::function<int(const CommandContext&)> batchRun(Options& options, BatchRun<Options> run) {
    // The options are captured by reference because the table is built before the command line is
    // parsed; a copy made here would hold only the defaults. The function pointer is copied, as it
    // doesn't change.
    return [&options, run](const CommandContext& r) {
        // Written back into the options before run sees them, so the run function needs to look in
        // one place only. This makes a seedText field a requirement for each options type passed
        // to batchRun.
        options.seedText = r.seedText(options.seedText);
        keepFreedMemoryForBatchGames();
        return run(options, r.dir(), r.out, r.err);
    };
}

// `duv next`: its game on the terminal, in the league directory.
int runNextOnTerminal(const NextOptions& options, const CommandContext& r) {
    // Done here because this command doesn't go through batchRun: NextOptions has no seedText and
    // runNext takes a fifth argument.
    keepFreedMemoryForBatchGames();
    // The lambda hands the terminal to runNext as an InteractiveRunner, so runNext decides when
    // the terminal is opened and can do its file work before and after. It holds r by reference,
    // which is sound only while this call lasts; runNext must not keep it.
    return runNext(options, r.dir(), r.out, r.err,
                   [&r](const std::function<void(Platform&)>& body) { return r.onTerminal(body); });
}

} // namespace

// The table's functions hold a reference to o and no copy: addOptions binds the options to it,
// parsing fills it and run reads it. The caller must therefore keep o alive, and in the same
// place, for as long as the returned Program is in use.
Program duvProgram(BatchOptions& o) {
    // Named once so that the commands of a group carry exactly the same text.
    const std::string playGames = "Play games", runLeague = "Run a league";
    Program program;
    // C++ requires designated initializers in the order the members are declared, here and in the
    // entries below, so a new member has to be put in at its declared place.
    program.main = {
        .name = "duv",
        .group = {},
        .help = "Plays Canadian football in the league directory: a game at a time on an 80x25 "
                "terminal, quick games without it, or a league's whole season.",
        .examples = {{"duv", "play in the league directory"},
                     {"duv --dir ~/leagues/coastal", "play in another league directory"},
                     {"duv --record game.rec", "play and record the game"},
                     {"duv --replay game.rec", "watch the recorded game"},
                     {"duv --replay game.rec --headless", "replay it, print the last screen"},
                     {"duv simulate --games 1000 --summary", "averages of 1000 quick games"},
                     {"duv season --seed 7", "a season played by the computer"}},
        .addOptions = [&o](CommandOptions& c) { addPlayOptions(c, o.play); },
        .run = [&o](const CommandContext& r) { return runPlay(o.play, r); }};
    program.leagueLimit = setupScreenLeagues;
    // Each entry pairs one member of BatchOptions with the function that binds it and the function
    // that runs it. A new command needs all three to name the same member; the run would otherwise
    // read defaults while the parse filled something else.
    program.commands = {
        {.name = "simulate",
         .group = playGames,
         .help = "Plays quick games without the terminal and prints one line per game: "
                 "visitors, score, home team, score. The computer coaches both teams, as in "
                 "the set-up screen's quick game; a seed replays the same games.",
         .examples = {{"duv simulate --games 1000 --summary", "per-team averages of 1000 games"},
                      {"duv simulate --seed 42 --visitors A --home E --save",
                       "replays `duv --seed 42`, saves its STATS.DAT"},
                      {"duv simulate --league 2 --games 9 --json > games.jsonl",
                       "nine games of league 2 as JSON Lines"}},
         .addOptions = [&o](CommandOptions& c) { addSimulateOptions(c, o.simulate); },
         .run = batchRun(o.simulate, runSimulate)},
        {.name = "season",
         .group = runLeague,
         .help = "Plays the league's season without the terminal and prints the standings. "
                 "Each game is folded into both teams' season files as the season program "
                 "does. A league with a schedule (duv schedule) plays its unplayed games week "
                 "by week, stopping after a week with a human-coached game; without one, every "
                 "team hosts every other team once (--round-robin once the league has "
                 "finished seasons).",
         .examples = {{"duv season --seed 7", "the whole season, folded, then the standings"},
                      {"duv season --league 1 --weeks 1", "the next week of the schedule"},
                      {"duv season --rounds 2 --league 2 --fresh",
                       "twice round, the season files zeroed first"}},
         .addOptions = [&o](CommandOptions& c) { addSeasonOptions(c, o.season); },
         .run = batchRun(o.season, runSeason)},
        {.name = "schedule",
         .group = runLeague,
         .help = "Draws the league's schedule of numbered weeks into its schedule file "
                 "(MAPLE.SCH for MAPLE.LGE). Every "
                 "team hosts every other once unless --games says otherwise; a team a human "
                 "coaches (--human) waits for duv next.",
         .examples = {{"duv schedule --league 2", "every team hosts every other once"},
                      {"duv schedule --human RAVENHOLT --seed 7", "you coach Ravenholt"},
                      {"duv schedule --games 10 --force", "a shorter season, drawn anew"}},
         .addOptions = [&o](CommandOptions& c) { addScheduleOptions(c, o.schedule); },
         .run = batchRun(o.schedule, runSchedule)},
        {.name = "next",
         .group = runLeague,
         .help = "Plays the next scheduled game of a human-coached team on the terminal. The "
                 "set-up screen opens with both teams and the human side chosen; the game's "
                 "save (3 SAVE STATS) records its result in the schedule.",
         .examples = {{"duv next", "your next game in league 1"},
                      {"duv next --league 2", "... in league 2"}},
         .addOptions =
             [&o](CommandOptions& c) {
                 // The two options are bound in place instead of in a function of their own. There
                 // is no seed among them, unlike the batch commands.
                 c.league(o.next.league, Missing::firstLeague);
                 // The inner lambda runs during parsing, after the outer one has returned. That
                 // works because it captures o, which refers to the caller's BatchOptions, and not
                 // the parameter c, whose lifetime is not its own.
                 c.app.add_flag_callback(
                     "--no-win-probability", [&o] { o.next.winProbabilityRollouts = 0; },
                     "as for season");
             },
         .run = [&o](const CommandContext& r) { return runNextOnTerminal(o.next, r); }},
        {.name = "playoffs",
         .group = runLeague,
         .help = "Plays the playoffs after the last scheduled week and names the champion. The "
                 "playoffs are seeded from the standings and played with overtime on; a "
                 "human-coached playoff game waits for duv next.",
         .examples = {{"duv playoffs", "the playoffs of league 1"},
                      {"duv playoffs --league 2 --seed 5", "league 2's, drawn from seed 5"}},
         .addOptions = [&o](CommandOptions& c) { addPlayoffsOptions(c, o.playoffs); },
         .run = batchRun(o.playoffs, runPlayoffs)},
        {.name = "odds",
         .group = runLeague,
         .help = "Prints each team's chances for the rest of a scheduled season: expected wins, "
                 "the playoffs, first place, the championship game and the title, and the home "
                 "team's chance in each game of the next week. The rest of the season and the "
                 "playoffs are played many times over in memory, the computer coaching every "
                 "team; nothing is written.",
         .examples = {{"duv odds", "league 1's chances from 10,000 runs"},
                      {"duv odds --runs 1000 --jobs 4", "a quicker look on four threads"},
                      {"duv odds --league 2 --json > odds.json", "league 2's chances as JSON"}},
         .addOptions = [&o](CommandOptions& c) { addOddsOptions(c, o.odds); },
         .run = batchRun(o.odds, runOdds)},
        {.name = "seasons",
         .group = runLeague,
         .help = "Plays K whole seasons of the league one after another, the computer coaching "
                 "every team: a schedule when the league has none (duv schedule), the season "
                 "(duv season), the playoffs (duv playoffs) and the next season with its "
                 "offseason (duvstats new-season), then one block a season: the champion, the "
                 "best and worst records, the league's figures a team and game, retirements "
                 "and rookies. A seed gives the same seasons.",
         .examples = {{"duv seasons --count 10 --league 1 --seed 7", "ten seasons of league 1"},
                      {"duv seasons --count 3 --win-probability",
                       "three, with the records' chances to win"}},
         .addOptions = [&o](CommandOptions& c) { addSeasonsOptions(c, o.seasons); },
         .run = batchRun(o.seasons, runSeasons)},
    };
    return program;
}

// Decides in a fixed order, stopping at the first case that fits: a schedule file, unreadable
// season files, no games held, --continue, neither option, --fresh. With 12 games held, --continue
// returns 0 and leaves the files alone, neither option returns 2, and --fresh zeroes them and
// returns 0.
int checkSeasonStart(const SeasonOptions& options, const std::filesystem::path& dir,
                     const LeagueFile& league, const std::string& leagueFileName,
                     std::ostream& err) {
    // The outer try covers the whole decision, so a failure while counting or zeroing becomes a
    // message and a status instead of an exception in the caller.
    try {
        // A league with a schedule keeps its own count of the games played.
        const std::string stem = std::filesystem::path(leagueFileName).stem().string();
        // With the error code, exists reports a failed look-up as false instead of throwing; the
        // season files are then counted as in a league without a schedule.
        std::error_code ec;
        // For MAPLE.LGE the stem is MAPLE and the file looked for is MAPLE.SCH. This return comes
        // before the options are looked at, so in a league with a schedule this function zeroes
        // nothing, even with --fresh.
        if (std::filesystem::exists(resolveDataFile(dir, stem + ".SCH"), ec)) return 0;
        int held = 0;
        // A separate inner try, because a failed count has two outcomes, depending on --fresh,
        // while other failures have one.
        try {
            held = gamesInSeasonFiles(dir, league, leagueFileName);
        } catch (const DataError&) {
            // A season file that cannot be read stops the season at its first game, with the
            // season program's message.
            if (!options.fresh) return 0;
            // With --fresh the error must not be passed over, as going on would mean zeroing files
            // whose contents couldn't be counted. The rethrow leaves the inner try and lands in
            // the outer handler, which returns 1 before anything is zeroed.
            throw;
        }
        // Empty season files need neither option, and --fresh has nothing to do on them.
        // --continue is tested before --fresh, so a caller that sets both in code gets its files
        // kept.
        if (held == 0 || options.continueSeason) return 0;
        if (!options.fresh) {
            err << "duv season: the season files of " << leagueFileName << " already hold " << held
                << (held == 1 ? " game" : " games")
                << "; add --continue to add this season's games to them or --fresh to zero "
                   "them first\n";
            // Status 2 marks a choice the user has to make on the command line, as opposed to 1
            // for a file that failed. Nothing has been written at this point.
            return 2;
        }
        // Team numbers start at 1, so the loop runs up to and including teamCount: a league of 8
        // gives 1 to 8. Listing them all matters, since a team left out would carry its old games
        // into the new season.
        std::vector<int> teams;
        for (int t = 1; t <= league.teamCount; ++t) teams.push_back(t);
        // Reached only with --fresh and at least one game held. The caller must already hold the
        // league's lock, as this function takes none itself before writing.
        zeroSeasonFiles(dir, league, leagueFileName, teams);
        return 0;
    } catch (const std::exception& e) {
        // Also receives the DataError rethrown above. If zeroing fails partway, the status is 1
        // and the season doesn't start; nothing here puts back files that were already zeroed.
        err << "duv season: " << e.what() << '\n';
        return 1;
    }
}

} // namespace duv
