// The season statistics program.
#include "common/app.hpp"
#include "common/keyboard.hpp"
#include "common/league_dir.hpp"
#include "common/terminal/terminal.hpp"
#include "league/new_season.hpp"
#include "season/boxscore.hpp"
#include "statsprog/commands.hpp"
#include "statsprog/export.hpp"
#include "statsprog/site.hpp"
#include "statsprog/statsprog.hpp"

#include <CLI/CLI.hpp>
#include <climits>
#include <iostream>

namespace {

int run(int argc, char** argv, duv::ProgramMessages& messages) {
    duv::CommandLineParser parser("duvstats",
                                  "DUV season statistics: folds the last saved game into the "
                                  "season files and shows standings and leaders.",
                                  duv::CommandLineParser::Seed::none);
    parser.app().footer("Examples:\n"
                        "  duvstats                        the season program's menu\n"
                        "  duvstats update                 fold STATS.DAT into the season files\n"
                        "  duvstats standings --league 1   the standings as text\n"
                        "  duvstats zero --all             zero every season file of league 1\n"
                        "  duvstats export --format json --out /tmp/league\n"
                        "  duvstats site --out site        the leagues as web pages\n"
                        "Run 'duvstats COMMAND --help' for a command's options.");

    duv::ExportOptions exportOptions;
    std::string outDir = ".";
    // A league number is checked against DUV.DAT's list when the command runs.
    CLI::App& exportCommand = parser.addSubcommand(
        "export", "Writes the season statistics, standings and leaders as CSV or JSON files.");
    exportCommand
        .add_option("--league", exportOptions.league,
                    "the league's number in DUV.DAT (default: every league)")
        ->type_name("N")
        ->check(duv::wholeNumber(0, INT_MAX));
    std::string format = "csv";
    exportCommand.add_option("--format", format, "csv (the default) or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"csv", "json"}, CLI::ignore_case));
    exportCommand
        .add_option("--out", outDir,
                    "the directory to write into (created when missing; "
                    "default: the current directory)")
        ->type_name("DIR");
    exportCommand.add_flag("--career", exportOptions.career,
                           "also each player's statistics summed over the archived seasons "
                           "(HISTORY/) and this one: <LEAGUE>/career.csv");
    bool again = false;
    parser
        .addSubcommand("update", "Folds the last saved game (STATS.DAT) into its teams' season "
                                 "files, as the menu's (1) does, and exits.")
        .add_flag("--again", again, "fold it even when the season statistics already hold it");

    duv::ZeroOptions zero;
    CLI::App& zeroCommand = parser.addSubcommand(
        "zero", "Zeroes the season statistics of a team or of every team of a league, as the "
                "menu's (6) ZERO STATS FILE does.");
    zeroCommand.add_option("--league", zero.league, "the league's number in DUV.DAT (default 1)")
        ->type_name("N")
        ->check(duv::wholeNumber(0, INT_MAX));
    CLI::Option_group* teams = zeroCommand.add_option_group("which teams");
    teams
        ->add_option("--team", zero.team,
                     "the team: its letter in the league (A is the first) or its name")
        ->type_name("T");
    teams->add_flag("--all", zero.all, "every team of the league");
    teams->require_option(1);

    int standingsLeague = 0;
    CLI::App& standingsCommand = parser.addSubcommand(
        "standings", "Prints the standings as the menu's (3) shows them, with column headings.");
    standingsCommand
        .add_option("--league", standingsLeague,
                    "the league's number in DUV.DAT (default: every league)")
        ->type_name("N")
        ->check(duv::wholeNumber(0, INT_MAX));

    int newSeasonLeague = 1;
    parser
        .addSubcommand("new-season",
                       "archive the league's season (season files, schedule, playoffs, game "
                       "records) into HISTORY/<LEAGUE>-<n>/ and zero the season files")
        .add_option("--league", newSeasonLeague, "the league's number in DUV.DAT (default 1)")
        ->type_name("N")
        ->check(duv::wholeNumber(1, 99));

    duv::SiteOptions siteOptions;
    std::string siteOut;
    CLI::App& siteCommand = parser.addSubcommand(
        "site", "Writes the leagues as a static web site: standings, results, box scores, "
                "teams, players, leaders and charts.");
    siteCommand
        .add_option("--league", siteOptions.league,
                    "the league's number in DUV.DAT (default: every league)")
        ->type_name("N")
        ->check(duv::wholeNumber(1, 99));
    siteCommand
        .add_option("--out", siteOut,
                    "the site's directory: made anew, replacing a site written there before")
        ->type_name("OUT")
        ->required();

    std::string boxScoreFile;
    long boxScoreGame = 0;
    CLI::App& boxScoreCommand =
        parser.addSubcommand("boxscore", "Prints the box score of a game record (FILE, or the "
                                         "league's folded game N with --game N).");
    CLI::Option* boxScoreFileOption =
        boxScoreCommand.add_option("FILE", boxScoreFile, "a game record (.json)");
    boxScoreCommand
        .add_option("--game", boxScoreGame,
                    "the folded game N of the league directory (GAMES/game-NNNN.json)")
        ->type_name("N")
        ->check(duv::wholeNumber(1, 99999999))
        ->excludes(boxScoreFileOption);
    const duv::CommandLine cl = parser.parse(argc, argv);
    if (auto status = duv::answerCommandLine(cl, "duvstats", std::cout, std::cerr)) return *status;

    const duv::LeagueDir league =
        duv::findLeagueDir(cl.dir, duv::executableDir(argc > 0 ? argv[0] : nullptr));
    messages.setLeagueDir(league);
    if (cl.subcommand == "export") {
        if (exportCommand.count("--league") > 0)
            if (int status = duv::checkLeagueNumber(league.path, exportOptions.league,
                                                    "duvstats export", std::cerr))
                return status;
        exportOptions.out = outDir;
        exportOptions.format =
            duv::upperText(format) == "JSON" ? duv::ExportFormat::json : duv::ExportFormat::csv;
        return duv::runExport(league.path, exportOptions, std::cout, std::cerr);
    }
    if (cl.subcommand == "new-season")
        return duv::runNewSeason(league.path, newSeasonLeague, std::cout, std::cerr);
    if (cl.subcommand == "site") {
        siteOptions.out = siteOut;
        return duv::runSite(league.path, siteOptions, std::cout, std::cerr);
    }
    if (cl.subcommand == "update")
        return duv::runUpdateCommand(league.path, again, std::cout, std::cerr);
    if (cl.subcommand == "zero") return duv::runZero(league.path, zero, std::cout, std::cerr);
    if (cl.subcommand == "standings") {
        if (standingsCommand.count("--league") > 0)
            if (int status = duv::checkLeagueNumber(league.path, standingsLeague,
                                                    "duvstats standings", std::cerr))
                return status;
        return duv::runStandings(league.path, standingsLeague, std::cout, std::cerr);
    }
    if (cl.subcommand == "boxscore") {
        if (boxScoreFile.empty() && boxScoreGame == 0) {
            std::cerr << "duvstats boxscore: give a record FILE or --game N\n"
                         "Run with --help for more information.\n";
            return 2;
        }
        try {
            const std::filesystem::path path =
                boxScoreFile.empty() ? duv::foldedGameRecordPath(league.path, boxScoreGame)
                                     : std::filesystem::path(boxScoreFile);
            std::cout << duv::boxScoreText(duv::readGameRecord(path), path.string());
            return 0;
        } catch (const std::exception& e) {
            std::cerr << e.what() << '\n';
            return 1;
        }
    }
    duv::enterLeagueDir(league);
    return duv::runTerminalProgram(cl, argc > 0 ? argv[0] : nullptr,
                                   [](duv::Platform& platform) { duv::runStatsProgram(platform); });
}

} // namespace

int main(int argc, char** argv) {
    return duv::guardedMain(
        "duvstats", [&](duv::ProgramMessages& messages) { return run(argc, argv, messages); });
}
