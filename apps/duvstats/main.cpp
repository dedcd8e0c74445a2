// The season statistics program.
#include "common/app.hpp"
#include "common/keyboard.hpp"
#include "common/terminal/terminal.hpp"
#include "season/boxscore.hpp"
#include "statsprog/export.hpp"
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
    std::string boxScoreFile;
    long boxScoreGame = 0;
    CLI::App& boxScoreCommand =
        parser.addSubcommand("boxscore", "print the box score of a game record (FILE, or the "
                                         "league's folded game N with --game N)");
    CLI::Option* boxScoreFileOption =
        boxScoreCommand.add_option("FILE", boxScoreFile, "a game record (.json)");
    boxScoreCommand
        .add_option("--game", boxScoreGame,
                    "the folded game N of the league directory (GAMES/game-NNNN.json)")
        ->type_name("N")
        ->check(CLI::PositiveNumber)
        ->excludes(boxScoreFileOption);
    const duv::CommandLine cl = parser.parse(std::vector<std::string>(argv + 1, argv + argc));
    if (auto status = duv::answerCommandLine(cl, "duvstats", std::cout, std::cerr)) return *status;
    if (cl.subcommand == "export") {
        exportOptions.out = outDir;
        exportOptions.format =
            duv::upperText(format) == "JSON" ? duv::ExportFormat::json : duv::ExportFormat::csv;
        return duv::runExport(".", exportOptions, std::cout, std::cerr);
    }
    if (cl.subcommand == "boxscore") {
        if (boxScoreFile.empty() && boxScoreGame == 0) {
            std::cerr << "duvstats boxscore: give a record FILE or --game N\n";
            return 2;
        }
        try {
            const std::filesystem::path path = boxScoreFile.empty()
                                                   ? duv::foldedGameRecordPath({}, boxScoreGame)
                                                   : std::filesystem::path(boxScoreFile);
            std::cout << duv::boxScoreText(duv::readGameRecord(path), path.string());
            return 0;
        } catch (const std::exception& e) {
            std::cerr << e.what() << '\n';
            return 1;
        }
    }
    return duv::runTerminalProgram(cl, argc > 0 ? argv[0] : nullptr,
                                   [](duv::Platform& platform) { duv::runStatsProgram(platform); });
}
