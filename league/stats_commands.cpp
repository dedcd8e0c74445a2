// `duvstats`'s command table: each command's options, help and run.
#include "league/stats_commands.hpp"

#include "common/keyboard.hpp"
#include "common/league.hpp"
#include "league/draft_screen.hpp"
#include "league/new_season.hpp"
#include "season/boxscore.hpp"
#include "season/fold_log.hpp"
#include "season/record_lines.hpp"
#include "statsprog/awards.hpp"
#include "statsprog/stats_program.hpp"
#include "statsprog/statsprog.hpp"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <ostream>
#include <sstream>

namespace duv {

namespace {

using Missing = CommandOptions::Missing;

// CLI11 keeps references to the fields bound here and fills them when the command line is parsed,
// so `o` has to outlive the parser. The league and career settings go straight into
// `exportOptions`, while the format and directory wait in fields of their own until
// runExportCommand moves them over.
void addExportOptions(CommandOptions& command, StatsOptions& o) {
    CLI::App& app = command.app;
    command.league(o.exportOptions.league, Missing::everyLeague);
    // `check` tests the value without rewriting it, so with `ignore_case` a typed "Json" is
    // accepted and stored as "Json". That is why runExportCommand folds the case again before
    // comparing.
    app.add_option("--format", o.exportFormat, "csv (the default) or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"csv", "json"}, CLI::ignore_case));
    app.add_option("--out", o.exportOut,
                   "the directory to write into (created when missing; default: the current "
                   "directory)")
        ->type_name("DIR");
    app.add_flag("--career", o.exportOptions.career,
                 "also each player's statistics summed over the archived seasons (HISTORY/) and "
                 "this one: <LEAGUE>/career.csv");
}

// Completes `exportOptions` from the parsed values before handing it to runExport, which is why
// `o` is not const here.
int runExportCommand(StatsOptions& o, const CommandContext& r) {
    o.exportOptions.out = o.exportOut;
    // "json", "Json" and "JSON" all become "JSON" and choose the JSON format. Whatever else the
    // field holds, even an empty string, means csv, so the default needs no branch of its own.
    o.exportOptions.format =
        upperText(o.exportFormat) == "JSON" ? ExportFormat::json : ExportFormat::csv;
    return runExport(r.dir(), o.exportOptions, r.out, r.err);
}

// The league stands outside the option group, so giving --league does not count as saying which
// teams to zero.
void addZeroOptions(CommandOptions& command, ZeroOptions& zero) {
    command.league(zero.league, Missing::firstLeague);
    CLI::Option_group* teams = command.app.add_option_group("Which teams");
    teams
        ->add_option("--team", zero.team,
                     "the team: its letter in the league (A is the first) or its name")
        ->type_name("T");
    teams->add_flag("--all", zero.all, "every team of the league");
    // Exactly one of the group's options must be given. With neither --team nor --all, or with
    // both, parsing fails and runZero is not reached, so a bare `duvstats zero` cannot zero
    // anything by default.
    teams->require_option(1);
}

// The output directory is parsed into `siteOut` and copied into `site.out` only when the command
// runs. It is required, so there is no default directory for the site to replace.
void addSiteOptions(CommandOptions& command, StatsOptions& o) {
    command.league(o.site.league, Missing::everyLeague);
    command.app
        .add_option("--out", o.siteOut,
                    "the site's directory: made anew, replacing a site written there before")
        ->type_name("OUT")
        ->required();
    // The field says the opposite of the flag, so a callback clears it when --quiet is given, and
    // without the flag `progress` keeps its initial value. The lambda holds `o` by reference and
    // runs during parsing.
    command.app.add_flag_callback(
        "--quiet", [&o] { o.site.progress = false; },
        "no progress line on standard error (shown only on a terminal)");
}

// Declares the ways to name a game: a FILE alone, a FILE of many records with --game, --game
// alone, or --game with --season. The parser enforces only part of this. The remaining bad
// combinations, such as a single-record FILE with --game, are refused in runBoxScore and
// boxScoreOfRecordFile.
void addBoxScoreOptions(CommandOptions& command, StatsOptions& o) {
    command.app
        .add_option("FILE", o.boxScoreFile,
                    "a game record (.json), or the records of a run in one file (.jsonl "
                    "or .jsonl.zst, with --game N)")
        ->type_name("");
    // The pointer is kept so that --season can be tied to this option below. The range starts at
    // 1, which leaves 0 free for the run functions to read as "no --game given".
    CLI::Option* game =
        command.app
            .add_option("--game", o.boxScoreGame,
                        "the folded game N of the league directory (GAMES/game-NNNN.json), or "
                        "game N of a FILE.jsonl or FILE.jsonl.zst")
            ->type_name("N")
            ->check(wholeNumber(1, maxFoldNumber));
    command.league(o.boxScoreLeague, Missing::firstLeague);
    // `needs(game)` makes the parser refuse --season without --game, so the archived-season branch
    // of runBoxScore can count on a game number. As with --game, 0 cannot be typed and stands for
    // "not given".
    command.app
        .add_option("--season", o.boxScoreSeason,
                    "game N of the league's archived season S (HISTORY/<STEM>-S/GAMES/)")
        ->type_name("S")
        ->check(wholeNumber(1, 999999))
        ->needs(game);
}

// `duvstats boxscore FILE.jsonl[.zst] --game N`: game N of a run's records in one file.
int boxScoreOfRecordFile(const StatsOptions& o, const CommandContext& r) {
    // The parser lets --season through beside a FILE as long as --game is there, so the
    // combination has to be refused here. Otherwise the season would be silently ignored.
    if (o.boxScoreSeason > 0)
        return usageError("duvstats boxscore",
                          "--season names an archived season of the league, "
                          "not of a records file",
                          r.err);
    const std::filesystem::path path = o.boxScoreFile;
    // Without a game number there is nothing to print yet, so the file is read for its count alone
    // and the user is told what to choose from: "holds 1 game record" for one, "holds 12 game
    // records" for twelve. The status is 2, since the command line was incomplete and the file
    // itself was readable.
    if (o.boxScoreGame == 0) {
        const RecordFileRead all = readRecordFile(path, 0);
        r.err << path.string() << " holds " << all.count << " game record"
              << (all.count == 1 ? "" : "s") << ": name one with --game N\n";
        return 2;
    }
    // A failure to read the file or to parse the record is not caught here. This function is
    // called inside runBoxScore's try block, which prints the exception's message and returns 1.
    const RecordFileRead read = readRecordFile(path, o.boxScoreGame);
    // One file holds many games, so the path alone would not tell which is meant. "run.jsonl game
    // 3" is passed both to the record reader and to the box score text.
    const std::string name = path.string() + " game " + std::to_string(o.boxScoreGame);
    r.out << boxScoreText(readGameRecord(read.record, name), name);
    return 0;
}

// Settles which record is meant, then reads and prints it at one common place at the end. A file
// of many records is the exception and leaves early through boxScoreOfRecordFile. The order of the
// tests matters, since later branches rely on what earlier ones have ruled out.
int runBoxScore(const StatsOptions& o, const CommandContext& r) {
    if (o.boxScoreFile.empty() && o.boxScoreGame == 0)
        return usageError("duvstats boxscore", "give a record FILE or --game N", r.err);
    try {
        std::filesystem::path path = o.boxScoreFile;
        // This must come before the next test, which refuses any FILE combined with --game and
        // would otherwise turn away `FILE.jsonl --game 3`. A FILE whose form is `directory` falls
        // through and is read below as a single record.
        if (!o.boxScoreFile.empty() && recordFileForm(o.boxScoreFile) != RecordFileForm::directory)
            return boxScoreOfRecordFile(o, r);
        if (!o.boxScoreFile.empty() && o.boxScoreGame > 0)
            return usageError("duvstats boxscore",
                              "--game N names a game of the league directory or of a .jsonl or "
                              ".jsonl.zst file, not of " +
                                  o.boxScoreFile,
                              r.err);
        // A parsed --season implies --game, and a FILE with --game has been dealt with above, so
        // what arrives here is a season and game of the league directory.
        if (o.boxScoreFile.empty() && o.boxScoreSeason > 0) {
            const std::vector<std::string> leagues = readLeagueDirectory(r.dir());
            // League numbers count from 1 and the vector from 0, so league 2 is element 1. The
            // range has to be tested before the subtraction and the cast: league 0 would become a
            // huge index.
            if (o.boxScoreLeague < 1 || o.boxScoreLeague > static_cast<int>(leagues.size()))
                return usageError("duvstats boxscore",
                                  "no league " + std::to_string(o.boxScoreLeague) + " in DUV.DAT",
                                  r.err);
            path = archivedGameRecordPath(r.dir(),
                                          leagues[static_cast<std::size_t>(o.boxScoreLeague - 1)],
                                          o.boxScoreSeason, o.boxScoreGame);
        } else if (o.boxScoreFile.empty()) {
            // The game number alone picks the record of the season under way. `boxScoreLeague` is
            // read only in the archived-season branch above.
            path = foldedGameRecordPath(r.dir(), o.boxScoreGame);
            // With the error code overload a failed lookup does not throw. `symlink_status` looks
            // at the link itself, so a dangling link counts as present and goes on to
            // readGameRecord instead of being reported as a game the season lacks.
            std::error_code ec;
            if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
                // Each season numbers its games from 1: an archived season may hold game N.
                std::vector<std::string> leagues;
                // The archive search only serves to give a more helpful message. If the league
                // directory cannot be read, the exception is dropped and `leagues` stays empty, so
                // that this second problem does not hide the missing game record the user asked
                // about.
                try {
                    leagues = readLeagueDirectory(r.dir());
                } catch (const std::exception&) {
                }
                // When the search finds nothing, control falls through to readGameRecord with the
                // path of the season under way, and the failure is reported from there.
                const std::vector<std::string> archived =
                    archivedGameRecords(r.dir(), leagues, o.boxScoreGame);
                // An archived game is only pointed out and not printed in place of the one asked
                // for, because the same number means a different game in each season. The user has
                // to choose the season, and the status is 1.
                if (!archived.empty()) {
                    r.err << "The season under way has no game " << o.boxScoreGame << " ("
                          << path.string() << "); the archive holds it of";
                    // The first entry follows a space and later ones a comma, so two finds read
                    // "holds it of X, Y".
                    for (std::size_t i = 0; i < archived.size(); ++i)
                        r.err << (i == 0 ? " " : ", ") << archived[i];
                    r.err << '\n';
                    return 1;
                }
            }
        }
        // Three routes meet here: a single-record FILE, an archived game and a game of the season
        // under way. The path doubles as the name passed to the box score text.
        r.out << boxScoreText(readGameRecord(path), path.string());
        return 0;
    } catch (const std::exception& e) {
        // Bad or missing data ends with the exception's message and status 1, for
        // boxScoreOfRecordFile as well.
        r.err << e.what() << '\n';
        return 1;
    }
}

void addNewSeasonOptions(CommandOptions& command, StatsOptions& o) {
    command.league(o.newSeasonLeague, Missing::firstLeague);
    // The seed is kept as text so that an empty string can mean "not given". Zero is a valid seed
    // and could not serve as that mark. The check admits the full range of a 64-bit unsigned
    // number.
    CLI::Option* seed =
        command.app
            .add_option("--seed", o.newSeasonSeed,
                        "draw the offseason from S (default: the time of day); kept with the "
                        "season, so a run stopped half way finishes the same")
            ->type_name("S")
            ->check(wholeNumber(0, UINT64_MAX));
    // Keeping the rosters means no offseason is drawn, so a seed would have nothing to act on. The
    // parser refuses the pair instead of ignoring one of them.
    command.app
        .add_flag("--keep-rosters", o.keepRosters,
                  "no offseason: the team files stay as they are and only the season files are "
                  "zeroed")
        ->excludes(seed);
    command.app.add_flag("--force", o.newSeasonForce,
                         "archive the season even when it has no game");
    command.app.add_flag("--no-schedule", o.noSchedule,
                         "draw no schedule for the next season (duv schedule draws one later)");
    // The draft command's --auto is bound to this same field, so a change to its meaning or type
    // touches both commands.
    command.app.add_flag("--auto", o.autoDraft,
                         "the computer picks for the human-coached teams in the draft too");
}

// The draft on the terminal, its messages printed once the terminal is given back.
int runDraftCommand(const StatsOptions& o, const CommandContext& r) {
    // Only the league and the automatic choice are set for a draft, and the other options keep
    // their defaults.
    NewSeasonOptions options;
    options.league = o.draftLeague;
    options.autoDraft = o.autoDraft;
    // When the computer picks for everyone no turn has to be shown, so the draft gets no callback
    // and writes directly to the caller's streams without taking over the terminal.
    if (o.autoDraft) return runDraft(r.dir(), options, nullptr, r.out, r.err);
    // While the draft screen is up, text written to the real streams would land in the middle of
    // it. The messages collect in these buffers and are copied out after onTerminal has returned.
    std::ostringstream out, err;
    int status = 0;
    // Two results come back: `shown` from the terminal session and `status` from the draft itself.
    // The inner lambda passes each turn that runDraft hands over to the draft screen, using the
    // platform that is valid during this call.
    const int shown = r.onTerminal([&](Platform& p) {
        status = runDraft(
            p.dir, options, [&p](const DraftTurn& turn) { return showDraftTurn(p, turn); }, out,
            err);
    });
    r.out << out.str();
    r.err << err.str();
    // The terminal's result has to be looked at first. `status` starts at 0, so if the session
    // failed before the draft ran, returning it alone would report success. With `shown` 0 and
    // `status` 1 the command returns 1.
    return shown != 0 ? shown : status;
}

// Translates the parsed flags into NewSeasonOptions. --no-schedule is negative on the command line
// and positive in the options, hence the negation.
int runNewSeasonCommand(const StatsOptions& o, const CommandContext& r) {
    NewSeasonOptions options;
    options.league = o.newSeasonLeague;
    options.keepRosters = o.keepRosters;
    options.force = o.newSeasonForce;
    options.schedule = !o.noSchedule;
    options.autoDraft = o.autoDraft;
    // `options.seed` is assigned only when --seed was given, so runNewSeason can tell a chosen
    // seed, even 0, from none.
    if (!o.newSeasonSeed.empty()) {
        std::uint64_t seed = 0;
        // The text has already passed the option's `wholeNumber` check during parsing, so no
        // conversion failure is handled here. A caller that fills `newSeasonSeed` by another route
        // has to keep to the same range.
        parseWholeNumber(o.newSeasonSeed, seed);
        options.seed = seed;
    }
    return runNewSeason(r.dir(), options, r.out, r.err);
}

} // namespace

// Builds the table and runs nothing itself. The lambdas capture `o` by reference: `addOptions`
// ties its fields to the parser and `run` reads them after parsing. The returned Program therefore
// must not outlive `o`.
Program duvstatsProgram(StatsOptions& o) {
    // The group headings are shared strings, so that commands meant to stand together carry
    // exactly the same text.
    const std::string results = "Look at results", runLeague = "Run a league";
    Program program;
    program.main = {
        .name = "duvstats",
        .group = {},
        .help = "DUV season statistics: folds the last saved game into the season files and "
                "shows standings and leaders, on the terminal or as text, files and web pages.",
        .examples = {{"duvstats", "the season program's menu"},
                     {"duvstats update", "fold STATS.DAT into the season files"},
                     {"duvstats standings --league 1", "the standings as text"},
                     {"duvstats zero --all", "zero every season file of league 1"},
                     {"duvstats export --format json --out /tmp/league", "the season as JSON"},
                     {"duvstats site --out site", "the leagues as web pages"}},
        .addOptions = nullptr,
        .run = [](const CommandContext& r) {
            // Plain `duvstats` has no options of its own, so this lambda captures nothing. The
            // exit status is whatever the terminal session returns.
            return r.onTerminal([](Platform& platform) { runStatsProgram(platform); });
        }};
    // new-season registers a --seed of its own, with its own help and its exclusion of
    // --keep-rosters.
    program.seed = CommandLineParser::Seed::none;
    program.leagueLimit = maxStatsLeagues;
    // Designated initializers must follow the order in which the members are declared, so a new
    // entry has to keep name, group, help, examples, addOptions, run. The last entry comes
    // ready-made from recordsCommand, which takes its options and group heading as arguments.
    program.commands = {
        {.name = "export",
         .group = results,
         .help = "Writes the season statistics, standings and leaders as CSV or JSON files, one "
                 "directory per league. With a schedule the games and champions too, and with "
                 "--career each player's career.",
         .examples = {{"duvstats export", "every league, CSV, into the current directory"},
                      {"duvstats export --league 1 --format json --out /tmp/league",
                       "league 1 as JSON files in /tmp/league/MAPLE"},
                      {"duvstats export --career --out stats",
                       "with the careers over the archived seasons"}},
         .addOptions = [&o](CommandOptions& c) { addExportOptions(c, o); },
         .run = [&o](const CommandContext& r) { return runExportCommand(o, r); }},
        {.name = "update",
         .group = runLeague,
         .help = "Folds the last saved game (STATS.DAT) into its teams' season files and exits, "
                 "as the menu's (1) does. A game the season files already hold is refused, and "
                 "so is a game of a league with a schedule that is not one of its unplayed "
                 "games.",
         .examples = {{"duvstats update", "fold the game the post-game menu saved"},
                      {"duvstats update --again", "even when it is folded already"},
                      {"duvstats update --unscheduled", "even when the schedule lacks it"}},
         .addOptions =
             [&o](CommandOptions& c) {
                 // The two flags are separate permissions and reach runUpdateCommand separately,
                 // so lifting one refusal does not lift the other.
                 c.app.add_flag("--again", o.updateAgain,
                                "fold it even when the season statistics already hold it");
                 c.app.add_flag("--unscheduled", o.updateUnscheduled,
                                "fold it even when its league has a schedule and the game is "
                                "not one of the schedule's unplayed games");
             },
         .run =
             [&o](const CommandContext& r) {
                 // The two flags are passed by position, first `updateAgain`, then
                 // `updateUnscheduled`. Swapping them would still compile and would override the
                 // wrong refusal.
                 return runUpdateCommand(r.dir(), o.updateAgain, o.updateUnscheduled, r.out, r.err);
             }},
        {.name = "zero",
         .group = runLeague,
         .help = "Zeroes the season statistics of a team or of every team of a league, as the "
                 "menu's (6) ZERO STATS FILE does.",
         .examples = {{"duvstats zero --team A", "the first team of league 1"},
                      {"duvstats zero --league 2 --all", "every team of league 2"}},
         .addOptions = [&o](CommandOptions& c) { addZeroOptions(c, o.zero); },
         .run = [&o](const CommandContext& r) { return runZero(r.dir(), o.zero, r.out, r.err); }},
        {.name = "standings",
         .group = results,
         .help = "Prints the standings as text with column headings, each division ranked as "
                 "the playoffs seed it (the menu's (3) keeps its own order).",
         .examples = {{"duvstats standings", "every league's"},
                      {"duvstats standings --league 2", "league 2's"}},
         .addOptions =
             [&o](CommandOptions& c) { c.league(o.standingsLeague, Missing::everyLeague); },
         .run =
             [&o](const CommandContext& r) {
                 return runStandings(r.dir(), o.standingsLeague, r.out, r.err);
             }},
        {.name = "new-season",
         .group = runLeague,
         .help = "Archives the league's season and turns the league to the next one. The "
                 "season files, the team files, the schedule (with the playoffs and the "
                 "champion) and the game records go into HISTORY/<LEAGUE>-<n>/ with the "
                 "season's awards (AWARDS.TXT); then the "
                 "offseason ages and develops the players, retires some, drafts rookies and "
                 "rebuilds each depth chart, the season files are zeroed and the next season's "
                 "schedule is drawn (as long as the last, the same teams coached by a human). "
                 "When a human-coached team is to pick, it stops for duvstats draft; until the "
                 "run is finished the league's other programs refuse to change its season.",
         .examples = {{"duvstats new-season", "after league 1's playoffs"},
                      {"duvstats new-season --league 2 --seed 5",
                       "league 2's, its offseason drawn from seed 5"},
                      {"duvstats new-season --keep-rosters", "the same players next season"}},
         .addOptions = [&o](CommandOptions& c) { addNewSeasonOptions(c, o); },
         .run = [&o](const CommandContext& r) { return runNewSeasonCommand(o, r); }},
        {.name = "draft",
         .group = runLeague,
         .help = "The draft of a new-season that stopped at a human-coached team's pick: the "
                 "draft screen shows the class left (by rating or by position), a pick is "
                 "confirmed before it counts, the computer picks for the other teams, and after "
                 "the last pick new-season finishes.",
         .examples = {{"duvstats draft", "league 1's picks on the draft screen"},
                      {"duvstats draft --league 2 --auto", "the computer picks for everyone"}},
         .addOptions =
             [&o](CommandOptions& c) {
                 c.league(o.draftLeague, Missing::firstLeague);
                 // Bound to the field that new-season's --auto also uses. runDraftCommand reads it
                 // to decide whether the terminal is needed at all.
                 c.app.add_flag("--auto", o.autoDraft,
                                "the computer picks for the human-coached teams too");
             },
         .run = [&o](const CommandContext& r) { return runDraftCommand(o, r); }},
        {.name = "site",
         .group = results,
         .help = "Writes the leagues as a static web site: standings, results, box scores, "
                 "teams, players, leaders and charts. Open OUT/index.html.",
         .examples = {{"duvstats site --out site", "every league, into ./site"},
                      {"duvstats site --league 1 --out /tmp/maple", "league 1 only"}},
         .addOptions = [&o](CommandOptions& c) { addSiteOptions(c, o); },
         .run =
             [&o](const CommandContext& r) {
                 // The copy belongs in `run`: when `addOptions` is called the command line has not
                 // been parsed yet, and `siteOut` would not hold the user's directory.
                 o.site.out = o.siteOut;
                 return runSite(r.dir(), o.site, r.out, r.err);
             }},
        {.name = "player",
         .group = results,
         .help = "Prints a player's career card: who he is and how he joined, his ratings season "
                 "by season with each offseason's changes and their reasons, his statistics and "
                 "his career. NAME in any case; a name several players share lists their numbers.",
         .examples = {{"duvstats player \"C. VANBURN\"", "his card, league 1"},
                      {"duvstats player 13 --league 2", "player number 13 of league 2"}},
         .addOptions =
             [&o](CommandOptions& c) {
                 // A name and a number share one positional argument, which is handed to
                 // runPlayerCard as typed. A name with a space has to be quoted in the shell, or
                 // its second word would arrive as an extra argument.
                 c.app.add_option("WHO", o.player.who, "his name or his number")
                     ->type_name("")
                     ->required();
                 c.league(o.player.league, Missing::firstLeague);
             },
         .run =
             [&o](const CommandContext& r) {
                 return runPlayerCard(r.dir(), o.player, r.out, r.err);
             }},
        {.name = "boxscore",
         .group = results,
         .help = "Prints the box score of a game record: FILE, or the league's folded game N "
                 "with --game N.",
         .examples = {{"duvstats boxscore records/game-000001.json", "a record duv wrote"},
                      {"duvstats boxscore --game 3", "the league's GAMES/game-0003.json"}},
         .addOptions = [&o](CommandOptions& c) { addBoxScoreOptions(c, o); },
         .run = [&o](const CommandContext& r) { return runBoxScore(o, r); }},
        {.name = "awards",
         .group = results,
         .help = "Prints the awards of an archived season: the most outstanding player, "
                 "defensive player, rookie, national player and special-teams player, the "
                 "championship game's most valuable player and the all-league team.",
         .examples = {{"duvstats awards", "league 1's latest archived season"},
                      {"duvstats awards --league 2 --season 3", "league 2's season 3"}},
         .addOptions =
             [&o](CommandOptions& c) {
                 c.league(o.awardsLeague, Missing::firstLeague);
                 // Without the option `awardsSeason` keeps its initial value, which goes to
                 // runAwards unchanged. The check starts at 1, so 0 cannot be typed as a season.
                 c.app
                     .add_option("--season", o.awardsSeason,
                                 "the archived season S (HISTORY/<STEM>-S; default: the latest)")
                     ->type_name("S")
                     ->check(wholeNumber(1, 999999));
             },
         .run =
             [&o](const CommandContext& r) {
                 return runAwards(r.dir(), o.awardsLeague, o.awardsSeason, r.out, r.err);
             }},
        recordsCommand(o.records, results),
    };
    return program;
}

} // namespace duv
