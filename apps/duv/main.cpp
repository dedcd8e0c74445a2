// The game program.
#include "common/app.hpp"
#include "common/files.hpp"
#include "common/recording.hpp"
#include "common/terminal/terminal.hpp"
#include "game/batch/commands.hpp"
#include "game/flow/flow.hpp"
#include "game/record/game_record.hpp"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {
void playGames(duv::Platform& platform, std::optional<std::uint64_t> seed) {
    duv::Game g(platform);
    g.log.seed = seed;
    duv::runProgram(g);
}

// `duv --replay FILE --headless --records DIR`: the replay, then the record of the game it
// finished as DIR/game-000001.json.
int replayWithRecord(const std::string& replayFile, const std::string& version,
                     const std::filesystem::path& recordsDir) {
    std::optional<std::uint64_t> seed;
    try {
        seed = duv::readRecording(replayFile).seed;
    } catch (const std::exception&) {
        // runHeadlessReplay reports the bad recording.
    }
    std::optional<duv::Game> kept;
    const int status = duv::runHeadlessReplay(
        replayFile, version,
        [&](duv::Platform& platform) {
            kept.emplace(platform);
            kept->log.seed = seed;
            duv::runProgram(*kept);
        },
        std::cout, std::cerr);
    if (status != 0) return status;
    if (!kept || kept->gameOverFlag != 1) {
        std::cerr << "The replay ends before the end of a game: no record written\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(recordsDir, ec);
    std::string error;
    if (ec)
        error = "Cannot create the records directory " + recordsDir.string() + ": " + ec.message();
    else if (duv::writeFileAtomically(recordsDir / "game-000001.json", duv::gameRecordText(*kept),
                                      error))
        return 0;
    std::cerr << error << '\n';
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    duv::CommandLineParser parser(
        "duv", "DUV football: plays games in the league directory (the current directory).");
    std::string recordFile, replayFile, recordsDir;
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
    app.add_option("--records", recordsDir,
                   "with --replay --headless: write the replayed game's record into DIR")
        ->type_name("DIR")
        ->needs("--headless");
    duv::BatchOptions batch;
    duv::addBatchCommands(parser, batch);
    const duv::CommandLine cl = parser.parse(std::vector<std::string>(argv + 1, argv + argc));
    if (auto status = duv::answerCommandLine(cl, "duv", std::cout, std::cerr)) return *status;
    if (!cl.subcommand.empty()) return duv::runBatchCommand(cl, batch, ".", std::cout, std::cerr);

    const std::string version = duv::versionText("duv");
    if (!replayFile.empty() && headless && !recordsDir.empty())
        return replayWithRecord(replayFile, version, recordsDir);
    if (!replayFile.empty() && headless)
        return duv::runHeadlessReplay(
            replayFile, version,
            [&](duv::Platform& platform) { playGames(platform, std::nullopt); }, std::cout,
            std::cerr);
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
    return duv::runTerminalProgram(
        cl, argc > 0 ? argv[0] : nullptr,
        [&](duv::Platform& platform) { playGames(platform, cl.seed); }, options);
}
