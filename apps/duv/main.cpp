// The game program.
#include "common/app.hpp"
#include "common/recording.hpp"
#include "common/terminal/terminal.hpp"
#include "game/batch/commands.hpp"
#include "game/flow/flow.hpp"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

namespace {
void playGames(duv::Platform& platform) {
    duv::Game g(platform);
    duv::runProgram(g);
}
} // namespace

int main(int argc, char** argv) {
    duv::CommandLineParser parser(
        "duv", "DUV football: plays games in the league directory (the current directory).");
    std::string recordFile, replayFile;
    bool headless = false;
    CLI::App& app = parser.app();
    CLI::Option* record =
        app.add_option("--record", recordFile,
                       "write the game into FILE as it is played: the seed, every key and "
                       "check values of the game state")
            ->type_name("FILE");
    CLI::Option* replay = app.add_option("--replay", replayFile,
                                         "play the recording FILE back, key for key, and stop "
                                         "at its end")
                              ->type_name("FILE")
                              ->excludes(record)
                              ->excludes("--seed");
    std::string delayText;
    app.add_option("--delay", delayText,
                   "with --replay in the terminal: milliseconds before each play (default 700)")
        ->type_name("MS")
        ->needs(replay);
    app.add_flag("--headless", headless,
                 "with --replay: play back without the terminal and print the last screen")
        ->needs(replay);
    duv::BatchOptions batch;
    duv::addBatchCommands(parser, batch);
    const duv::CommandLine cl = parser.parse(std::vector<std::string>(argv + 1, argv + argc));
    if (auto status = duv::answerCommandLine(cl, "duv", std::cout, std::cerr)) return *status;
    if (!cl.subcommand.empty()) return duv::runBatchCommand(cl, batch, ".", std::cout, std::cerr);

    const std::string version = duv::versionText("duv");
    if (!replayFile.empty() && headless)
        return duv::runHeadlessReplay(replayFile, version, playGames, std::cout, std::cerr);
    duv::RecordingOptions options;
    options.version = version;
    options.record = recordFile;
    if (std::uint64_t ms = 0; !delayText.empty()) {
        if (!duv::parseWholeNumber(delayText, ms) || ms > 60000) {
            std::cerr << "duv: --delay must be 0..60000 (milliseconds), not '" << delayText << "'\n"
                      << parser.help();
            return 2;
        }
        options.delayMs = static_cast<int>(ms);
    }
    std::ifstream recording;
    if (!replayFile.empty()) {
        try {
            recording = duv::openRecording(replayFile, version);
        } catch (const duv::FatalError& e) {
            std::cerr << e.what() << '\n';
            return 1;
        }
        options.replay = &recording;
    }
    return duv::runTerminalProgram(cl, argc > 0 ? argv[0] : nullptr, playGames, options);
}
