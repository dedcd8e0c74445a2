// `duvstats`'s command table: each command's options, help and run.
#include "league/stats_commands.hpp"

#include "common/keyboard.hpp"
#include "league/new_season.hpp"
#include "season/boxscore.hpp"
#include "season/fold_log.hpp"
#include "statsprog/stats_program.hpp"
#include "statsprog/statsprog.hpp"

#include <CLI/CLI.hpp>

#include <ostream>

namespace duv {

namespace {

using Missing = CommandOptions::Missing;

void addExportOptions(CommandOptions& command, StatsOptions& o) {
    CLI::App& app = command.app;
    command.league(o.exportOptions.league, Missing::everyLeague);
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

int runExportCommand(StatsOptions& o, const CommandContext& r) {
    o.exportOptions.out = o.exportOut;
    o.exportOptions.format =
        upperText(o.exportFormat) == "JSON" ? ExportFormat::json : ExportFormat::csv;
    return runExport(r.dir(), o.exportOptions, r.out, r.err);
}

void addZeroOptions(CommandOptions& command, ZeroOptions& zero) {
    command.league(zero.league, Missing::firstLeague);
    CLI::Option_group* teams = command.app.add_option_group("which teams");
    teams
        ->add_option("--team", zero.team,
                     "the team: its letter in the league (A is the first) or its name")
        ->type_name("T");
    teams->add_flag("--all", zero.all, "every team of the league");
    teams->require_option(1);
}

void addSiteOptions(CommandOptions& command, StatsOptions& o) {
    command.league(o.site.league, Missing::everyLeague);
    command.app
        .add_option("--out", o.siteOut,
                    "the site's directory: made anew, replacing a site written there before")
        ->type_name("OUT")
        ->required();
    command.app.add_flag_callback(
        "--quiet", [&o] { o.site.progress = false; },
        "no progress line on standard error (shown only on a terminal)");
}

void addBoxScoreOptions(CommandOptions& command, StatsOptions& o) {
    CLI::Option* file = command.app.add_option("FILE", o.boxScoreFile, "a game record (.json)");
    command.app
        .add_option("--game", o.boxScoreGame,
                    "the folded game N of the league directory (GAMES/game-NNNN.json)")
        ->type_name("N")
        ->check(wholeNumber(1, maxFoldNumber))
        ->excludes(file);
}

int runBoxScore(const StatsOptions& o, const CommandContext& r) {
    if (o.boxScoreFile.empty() && o.boxScoreGame == 0)
        return usageError("duvstats boxscore", "give a record FILE or --game N", r.err);
    try {
        const std::filesystem::path path = o.boxScoreFile.empty()
                                               ? foldedGameRecordPath(r.dir(), o.boxScoreGame)
                                               : std::filesystem::path(o.boxScoreFile);
        r.out << boxScoreText(readGameRecord(path), path.string());
        return 0;
    } catch (const std::exception& e) {
        r.err << e.what() << '\n';
        return 1;
    }
}

} // namespace

Program duvstatsProgram(StatsOptions& o) {
    Program program;
    program.main = {"duvstats",
                    "DUV season statistics: folds the last saved game into the season files and "
                    "shows standings and leaders.",
                    nullptr, [](const CommandContext& r) {
                        return r.onTerminal([](Platform& platform) { runStatsProgram(platform); });
                    }};
    program.examples = "Examples:\n"
                       "  duvstats                        the season program's menu\n"
                       "  duvstats update                 fold STATS.DAT into the season files\n"
                       "  duvstats standings --league 1   the standings as text\n"
                       "  duvstats zero --all             zero every season file of league 1\n"
                       "  duvstats export --format json --out /tmp/league\n"
                       "  duvstats site --out site        the leagues as web pages\n"
                       "Run 'duvstats COMMAND --help' for a command's options.";
    program.seed = CommandLineParser::Seed::none;
    program.leagueLimit = maxStatsLeagues;
    program.commands = {
        {"export", "Writes the season statistics, standings and leaders as CSV or JSON files.",
         [&o](CommandOptions& c) { addExportOptions(c, o); },
         [&o](const CommandContext& r) { return runExportCommand(o, r); }},
        {"update",
         "Folds the last saved game (STATS.DAT) into its teams' season files, as the menu's (1) "
         "does, and exits.",
         [&o](CommandOptions& c) {
             c.app.add_flag("--again", o.updateAgain,
                            "fold it even when the season statistics already hold it");
         },
         [&o](const CommandContext& r) {
             return runUpdateCommand(r.dir(), o.updateAgain, r.out, r.err);
         }},
        {"zero",
         "Zeroes the season statistics of a team or of every team of a league, as the menu's "
         "(6) ZERO STATS FILE does.",
         [&o](CommandOptions& c) { addZeroOptions(c, o.zero); },
         [&o](const CommandContext& r) { return runZero(r.dir(), o.zero, r.out, r.err); }},
        {"standings", "Prints the standings, ranked as the playoffs seed, with column headings.",
         [&o](CommandOptions& c) { c.league(o.standingsLeague, Missing::everyLeague); },
         [&o](const CommandContext& r) {
             return runStandings(r.dir(), o.standingsLeague, r.out, r.err);
         }},
        {"new-season",
         "Archives the league's season (season files, schedule, playoffs, game records) into "
         "HISTORY/<LEAGUE>-<n>/ and zeroes the season files.",
         [&o](CommandOptions& c) { c.league(o.newSeasonLeague, Missing::firstLeague); },
         [&o](const CommandContext& r) {
             return runNewSeason(r.dir(), o.newSeasonLeague, r.out, r.err);
         }},
        {"site",
         "Writes the leagues as a static web site: standings, results, box scores, teams, "
         "players, leaders and charts.",
         [&o](CommandOptions& c) { addSiteOptions(c, o); },
         [&o](const CommandContext& r) {
             o.site.out = o.siteOut;
             return runSite(r.dir(), o.site, r.out, r.err);
         }},
        {"boxscore",
         "Prints the box score of a game record (FILE, or the league's folded game N with "
         "--game N).",
         [&o](CommandOptions& c) { addBoxScoreOptions(c, o); },
         [&o](const CommandContext& r) { return runBoxScore(o, r); }},
    };
    return program;
}

} // namespace duv
