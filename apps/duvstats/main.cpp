// The season statistics program.
#include "common/app.hpp"
#include "common/keyboard.hpp"
#include "common/terminal/terminal.hpp"
#include "statsprog/export.hpp"
#include "statsprog/new_season.hpp"
#include "statsprog/statsprog.hpp"

#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
    duv::CommandLineParser parser("duvstats",
                                  "DUV season statistics: folds the last saved game into the "
                                  "season files and shows standings and leaders.");
    duv::ExportOptions exportOptions;
    std::string outDir = ".";
    CLI::App& exportCommand = parser.addSubcommand(
        "export", "write the season statistics, standings and leaders as CSV or JSON files");
    exportCommand
        .add_option("--league", exportOptions.league,
                    "the league's number in DUV.DAT (default: every league)")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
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
    int newSeasonLeague = 1;
    parser
        .addSubcommand("new-season",
                       "archive the league's season (season files, schedule, playoffs, game "
                       "records) into HISTORY/<LEAGUE>-<n>/ and zero the season files")
        .add_option("--league", newSeasonLeague, "the league's number in DUV.DAT (default 1)")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    const duv::CommandLine cl = parser.parse(std::vector<std::string>(argv + 1, argv + argc));
    if (auto status = duv::answerCommandLine(cl, "duvstats", std::cout, std::cerr)) return *status;
    if (cl.subcommand == "export") {
        exportOptions.out = outDir;
        exportOptions.format =
            duv::upperText(format) == "JSON" ? duv::ExportFormat::json : duv::ExportFormat::csv;
        return duv::runExport(".", exportOptions, std::cout, std::cerr);
    }
    if (cl.subcommand == "new-season")
        return duv::runNewSeason(".", newSeasonLeague, std::cout, std::cerr);
    return duv::runTerminalProgram(cl, argc > 0 ? argv[0] : nullptr,
                                   [](duv::Platform& platform) { duv::runStatsProgram(platform); });
}
