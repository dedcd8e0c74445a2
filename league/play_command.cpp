// `duv` without a command: a game on the terminal, recorded as it is played or replayed from
// a recording (in the terminal, or without it printing the last screen).
#include "common/app.hpp"
#include "common/files.hpp"
#include "common/league_dir.hpp"
#include "common/recording.hpp"
#include "game/flow/flow.hpp"
#include "game/record/game_record.hpp"
#include "league/commands.hpp"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

namespace duv {

namespace {

void playGames(Platform& platform, std::optional<std::uint64_t> seed) {
    Game g(platform);
    g.log.seed = seed;
    runProgram(g);
}

// `duv --replay FILE --headless --records DIR`: the replay, then the record of the game it
// finished as DIR/game-000001.json.
int replayWithRecord(const std::string& replayFile, const std::string& version,
                     const std::filesystem::path& recordsDir, std::ostream& out,
                     std::ostream& err) {
    std::optional<std::uint64_t> seed;
    try {
        std::ifstream in(replayFile, std::ios::binary);
        if (in) seed = checkRecording(in).seed;
    } catch (const std::exception&) {
        // runHeadlessReplay reports the bad recording.
    }
    std::optional<Game> kept;
    const int status = runHeadlessReplay(
        replayFile, version,
        [&](Platform& platform) {
            kept.emplace(platform);
            kept->log.seed = seed;
            runProgram(*kept);
        },
        out, err);
    if (status != 0) return status;
    if (!kept || kept->gameOverFlag != 1) {
        err << "The replay ends before the end of a game: no record written\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(recordsDir, ec);
    std::string error;
    if (ec) {
        error = "Cannot create the records directory " + recordsDir.string() + ": " + ec.message();
    } else {
        // As simulate's records: the name replaced, never written through; a killed replay's
        // temporary removed first.
        const HeldWriteDirectory held(
            recordsDir, [](std::string_view name) { return name == "game-000001.json"; });
        if (replaceFileName(recordsDir / "game-000001.json", gameRecordText(*kept), error))
            return 0;
    }
    err << error << '\n';
    return 1;
}

} // namespace

void addPlayOptions(CommandOptions& command, PlayOptions& o) {
    CLI::App& app = command.app;
    CLI::Option* record =
        app.add_option("--record", o.record,
                       "write the game into FILE as it is played: the seed, every key and "
                       "check values of the game state; not with --replay or a command")
            ->type_name("FILE");
    CLI::Option* replay = app.add_option("--replay", o.replay,
                                         "play the recording FILE back, key for key, and stop "
                                         "at its end; not with --seed, --record or a command")
                              ->type_name("FILE")
                              ->excludes(record)
                              ->excludes("--seed");
    CLI::Option* seed = app.get_option("--seed");
    seed->description(seed->get_description() + "; not with --replay");
    CLI::Option* headless =
        app.add_flag("--headless", o.headless,
                     "with --replay: play back without the terminal and print the last screen")
            ->needs(replay);
    app.add_option("--delay", o.delayMs,
                   "with --replay in the terminal: milliseconds before each play (default 700)")
        ->type_name("MS")
        ->check(wholeNumber(0, 60000))
        ->needs(replay);
    app.add_option("--records", o.records,
                   "with --replay --headless: write the replayed game's record into DIR")
        ->type_name("DIR")
        ->needs(headless);
    // Recordings are of games played on the terminal, not of batch runs.
    for (CLI::App* sub : app.get_subcommands({}))
        sub->excludes(record)->excludes(replay)->excludes(headless);
}

int runPlay(const PlayOptions& options, const CommandContext& run) {
    PlayOptions o = options;
    // The game plays in the league directory; files named on the command line stay where the
    // user meant them.
    if (run.league.source != LeagueDir::Source::currentDir) {
        if (!o.record.empty()) o.record = std::filesystem::absolute(o.record).string();
        if (!o.replay.empty()) o.replay = std::filesystem::absolute(o.replay).string();
        if (!o.records.empty()) o.records = std::filesystem::absolute(o.records).string();
        enterLeagueDir(run.league);
    }

    const std::string version = versionText("duv");
    if (!o.replay.empty() && o.headless && !o.records.empty())
        return replayWithRecord(o.replay, version, o.records, run.out, run.err);
    if (!o.replay.empty() && o.headless)
        return runHeadlessReplay(
            o.replay, version, [](Platform& platform) { playGames(platform, std::nullopt); },
            run.out, run.err);
    RecordingOptions rec;
    rec.version = version;
    rec.record = o.record;
    rec.delayMs = o.delayMs;
    std::ifstream recording;
    if (!o.replay.empty()) {
        recording = openRecording(o.replay, version);
        rec.replay = &recording;
    }
    return run.terminal(
        run.line, run.argv0, [&](Platform& platform) { playGames(platform, run.line.seed); }, rec);
}

} // namespace duv
