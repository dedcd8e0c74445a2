// The game program.
#include "common/app.hpp"
#include "common/league_dir.hpp"
#include "common/recording.hpp"
#include "common/terminal/terminal.hpp"
#include "game/flow/flow.hpp"
#include "game/record/game_record.hpp"
#include "league/commands.hpp"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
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
        std::ifstream in(replayFile, std::ios::binary);
        if (in) seed = duv::checkRecording(in).seed;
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

int run(int argc, char** argv, duv::ProgramMessages& messages) {
    duv::CommandLineParser parser("duv", "DUV football: plays Canadian football games in the "
                                         "league directory, one at a time on an 80x25 terminal, "
                                         "or many at once without it (simulate, season).");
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
    CLI::Option* headlessFlag =
        app.add_flag("--headless", headless,
                     "with --replay: play back without the terminal and print the last screen")
            ->needs(replay);
    int delayMs = 700;
    app.add_option("--delay", delayMs,
                   "with --replay in the terminal: milliseconds before each play (default 700)")
        ->type_name("MS")
        ->check(duv::wholeNumber(0, 60000))
        ->needs(replay);
    app.add_option("--records", recordsDir,
                   "with --replay --headless: write the replayed game's record into DIR")
        ->type_name("DIR")
        ->needs(headlessFlag);
    app.footer("Examples:\n"
               "  duv                                 play in the league directory\n"
               "  duv --dir ~/leagues/coastal         play in another league directory\n"
               "  duv --record game.rec               play and record the game\n"
               "  duv --replay game.rec --headless    replay it and print the last screen\n"
               "  duv simulate --games 1000 --summary\n"
               "  duv season --seed 7\n"
               "Run 'duv simulate --help' or 'duv season --help' for their options.");
    duv::BatchOptions batch;
    duv::addBatchCommands(parser, batch);
    // Recordings are of games played on the terminal, not of batch runs.
    for (CLI::App* sub : app.get_subcommands({}))
        sub->excludes(record)->excludes(replay)->excludes(headlessFlag);
    const duv::CommandLine cl = parser.parse(argc, argv);
    if (auto status = duv::answerCommandLine(cl, "duv", std::cout, std::cerr)) return *status;

    const duv::LeagueDir league =
        duv::findLeagueDir(cl.dir, duv::executableDir(argc > 0 ? argv[0] : nullptr));
    messages.setLeagueDir(league);
    // `duv next` plays its game on the terminal, in the league directory.
    batch.interactive = [&](const std::function<void(duv::Platform&)>& body) {
        duv::enterLeagueDir(league);
        return duv::runTerminalProgram(cl, argc > 0 ? argv[0] : nullptr, body);
    };
    if (!cl.subcommand.empty())
        return duv::runBatchCommand(cl, batch, league.path, std::cout, std::cerr);

    // The game plays in the league directory; files named on the command line stay where the
    // user meant them.
    if (league.source != duv::LeagueDir::Source::currentDir) {
        if (!recordFile.empty()) recordFile = std::filesystem::absolute(recordFile).string();
        if (!replayFile.empty()) replayFile = std::filesystem::absolute(replayFile).string();
        if (!recordsDir.empty()) recordsDir = std::filesystem::absolute(recordsDir).string();
        duv::enterLeagueDir(league);
    }

    const std::string version = duv::versionText("duv");
    if (!replayFile.empty() && headless && !recordsDir.empty())
        return replayWithRecord(replayFile, version, recordsDir);
    if (!replayFile.empty() && headless)
        return duv::runHeadlessReplay(
            replayFile, version, [](duv::Platform& platform) { playGames(platform, std::nullopt); },
            std::cout, std::cerr);
    duv::RecordingOptions options;
    options.version = version;
    options.record = recordFile;
    options.delayMs = delayMs;
    std::ifstream recording;
    if (!replayFile.empty()) {
        recording = duv::openRecording(replayFile, version);
        options.replay = &recording;
    }
    return duv::runTerminalProgram(
        cl, argc > 0 ? argv[0] : nullptr,
        [&](duv::Platform& platform) { playGames(platform, cl.seed); }, options);
}

} // namespace

int main(int argc, char** argv) {
    return duv::guardedMain(
        "duv", [&](duv::ProgramMessages& messages) { return run(argc, argv, messages); });
}
