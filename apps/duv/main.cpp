// The game program.
#include "common/app.hpp"
#include "common/recording.hpp"
#include "common/terminal/terminal.hpp"
#include "game/batch/commands.hpp"
#include "game/flow/flow.hpp"

#include <CLI/CLI.hpp>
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
    app.add_flag("--headless", headless,
                 "with --replay: play back without the terminal and print the last screen")
        ->needs(replay);
    duv::BatchOptions batch;
    duv::addBatchCommands(parser, batch);
    const duv::CommandLine cl = parser.parse(std::vector<std::string>(argv + 1, argv + argc));
    if (auto status = duv::answerCommandLine(cl, "duv", std::cout, std::cerr)) return *status;
    // `duv next` plays its game on the terminal.
    batch.interactive = [&cl, argv](const std::function<void(duv::Platform&)>& body) {
        return duv::runTerminalProgram(cl, argv[0], body);
    };
    if (!cl.subcommand.empty()) return duv::runBatchCommand(cl, batch, ".", std::cout, std::cerr);

    const std::string version = duv::versionText("duv");
    if (!replayFile.empty() && headless)
        return duv::runHeadlessReplay(replayFile, version, playGames, std::cout, std::cerr);
    duv::RecordingOptions options;
    options.version = version;
    options.record = recordFile;
    duv::Recording recording;
    if (!replayFile.empty()) {
        try {
            recording = duv::readRecording(replayFile);
            duv::requireVersion(recording, version, replayFile);
        } catch (const duv::FatalError& e) {
            std::cerr << e.what() << '\n';
            return 1;
        }
        options.replay = &recording;
    }
    return duv::runTerminalProgram(cl, argc > 0 ? argv[0] : nullptr, playGames, options);
}
