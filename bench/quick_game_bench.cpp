// How fast quick games and seasons run headless on the default league (Release builds):
//  - quickGame_dataLoaded: one quick game, title to post-game menu, with the data files already
//    read, by a player that has played the game before (as `duv simulate` plays every game
//    after its first);
//  - quickGame_withRecord: the same keeping the game's log and building its record's text, as
//    `duv simulate --records` does for every game (the file's write left out);
//    quickGame_withRecordFile the same writing each record to a file of its own;
//  - quickGame_fromTitle: the same with every data file read and parsed again;
//  - winProbability_oneGame145Plays: the win-probability line of one 145-play game;
//    season_withWinProbability the season below with the line in every record;
//  - season_withFolds: the default league's schedule with each game saved and folded into the
//    season files, as `duv season` does (on a fresh copy of the league each time), in
//    memory-backed storage; season_withFolds_onDisk the same on disk, where the flushes of
//    every write to the device add the disk's own time.
#include "common/files.hpp"
#include "game/batch/batch.hpp"
#include "game/batch/win_probability.hpp"
#include "league/commands.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

// The memory set-up of `duv simulate` and `duv season`, made once before any benchmark.
[[maybe_unused]] const bool memoryKept = [] {
    duv::keepFreedMemoryForBatchGames();
    return true;
}();

// Game `seed` of a run: a quick game in league 1 between two teams that change with the seed.
duv::QuickGameChoice pairing(std::uint64_t seed) {
    return {1, 1 + int(seed % 9), 1 + int((seed + 4) % 9), false};
}
duv::QuickGameResult playGame(duv::DataCache& cache, std::uint64_t seed) {
    return duv::playQuickGame(DUV_DATA_DIR, cache, pairing(seed), seed);
}

void quickGameDataLoaded(benchmark::State& state) {
    duv::DataCache cache;
    std::uint64_t seed = 1;
    duv::QuickGamePlayer player(DUV_DATA_DIR, cache); // one thread's player, as in a run
    player.play({1, 1, 2, false}, seed);              // reads the files
    for (auto _ : state) {
        duv::QuickGameResult r = player.play(pairing(seed), seed);
        ++seed;
        benchmark::DoNotOptimize(r.visitors.score + r.home.score);
    }
}
BENCHMARK(quickGameDataLoaded)->Name("quickGame_dataLoaded")->Unit(benchmark::kMicrosecond);

void quickGameWithRecord(benchmark::State& state) {
    duv::DataCache cache;
    std::uint64_t seed = 1;
    duv::QuickGamePlayer player(DUV_DATA_DIR, cache); // as quickGame_dataLoaded
    player.play({1, 1, 2, false}, seed, false, true); // reads the files
    for (auto _ : state) {
        duv::QuickGameResult r = player.play(pairing(seed), seed, false, true);
        ++seed;
        benchmark::DoNotOptimize(r.record.size());
    }
}
BENCHMARK(quickGameWithRecord)->Name("quickGame_withRecord")->Unit(benchmark::kMicrosecond);

// Memory-backed storage where there is one (/dev/shm), else the temporary directory.
std::filesystem::path memoryBacked() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
}

// The same with each record written to a file of its own as `duv simulate --records` writes
// it, in memory-backed storage: the system's making of the file beside the program's work.
void quickGameWithRecordFile(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = memoryBacked() / ("duv-bench-records-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    duv::DataCache cache;
    std::uint64_t seed = 1;
    duv::QuickGamePlayer player(DUV_DATA_DIR, cache);
    player.play({1, 1, 2, false}, seed, false, true);
    for (auto _ : state) {
        duv::QuickGameResult r = player.play(pairing(seed), seed, false, true);
        std::string error;
        if (!duv::writeFileAtomically(dir / ("game-" + std::to_string(seed) + ".json"), r.record,
                                      error, duv::Durability::replaceable))
            state.SkipWithError(error.c_str());
        ++seed;
    }
    fs::remove_all(dir);
}
BENCHMARK(quickGameWithRecordFile)->Name("quickGame_withRecordFile")->Unit(benchmark::kMicrosecond);

// The win-probability line of one game of 145 plays (Ravenholt at Glimmerton, the seed
// below): 200 rollouts from each play's state on one thread, as `duv simulate
// --win-probability` makes it, the game itself (some 40 microseconds) included.
void winProbabilityOneGame(benchmark::State& state) {
    duv::DataCache cache;
    duv::QuickGamePlayer player(DUV_DATA_DIR, cache);
    player.setWinProbability(duv::defaultWinProbabilityRollouts, 1);
    const duv::QuickGameChoice choice{1, 1, 8, false};
    const std::uint64_t seed = 14072917602864530048ull;
    player.play(choice, seed, false, true); // reads the files
    for (auto _ : state) {
        duv::QuickGameResult r = player.play(choice, seed, false, true);
        benchmark::DoNotOptimize(r.record.size());
    }
}
BENCHMARK(winProbabilityOneGame)
    ->Name("winProbability_oneGame145Plays")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void quickGameFromTitle(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        duv::DataCache cache; // nothing read yet
        duv::QuickGameResult r = playGame(cache, seed);
        ++seed;
        benchmark::DoNotOptimize(r.visitors.score + r.home.score);
    }
}
BENCHMARK(quickGameFromTitle)->Name("quickGame_fromTitle")->Unit(benchmark::kMicrosecond);

// A whole season in a copy of the default league made under `base`, its records without the
// win-probability line unless `winProbability`.
void seasonIn(benchmark::State& state, const std::filesystem::path& base,
              bool winProbability = false) {
    namespace fs = std::filesystem;
    const fs::path dir = base / ("duv-bench-season-" + std::to_string(getpid()));
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(DUV_DATA_DIR))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename());
        duv::SeasonOptions o;
        o.seedText = std::to_string(seed++);
        o.progress = false;
        o.winProbabilityRollouts = winProbability ? duv::defaultWinProbabilityRollouts : 0;
        std::ostringstream out, err;
        state.ResumeTiming();
        int status = duv::runSeason(o, dir, out, err);
        if (status != 0) state.SkipWithError(err.str().c_str());
    }
    fs::remove_all(dir);
}

// The program's own work: the league in memory-backed storage (/dev/shm where there is one),
// where flushing a file to its device costs nothing.
void seasonWithFolds(benchmark::State& state) {
    seasonIn(state, memoryBacked());
}
BENCHMARK(seasonWithFolds)->Name("season_withFolds")->Unit(benchmark::kMillisecond);

// The same on the temporary directory's disk, every write flushed to the device (9 flushes a
// game: the fold's five files, its journal and the directories).
void seasonWithFoldsOnDisk(benchmark::State& state) {
    seasonIn(state, std::filesystem::temp_directory_path());
}
BENCHMARK(seasonWithFoldsOnDisk)->Name("season_withFolds_onDisk")->Unit(benchmark::kMillisecond);

// The season as `duv season` plays it by default: each record with its win-probability line,
// the rollouts on the machine's cores. One run; the wall time.
void seasonWithWinProbability(benchmark::State& state) {
    seasonIn(state, memoryBacked(), true);
}
BENCHMARK(seasonWithWinProbability)
    ->Name("season_withWinProbability")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
