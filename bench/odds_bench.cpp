// How long `duv odds` takes on the default league with its schedule drawn and nothing played
// (72 regular-season games and the playoffs a run), on two threads (Release builds):
//  - odds_weekZero/1000 and odds_weekZero/10000: `duv odds --runs R --jobs 2`, its output
//    made in memory; one iteration each, the wall time (a run of 10,000 takes seconds).
#include "league/commands.hpp"
#include "league/odds.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A copy of the default league under the temporary directory with `duv schedule --seed 3`
// drawn, removed at the end.
struct ScheduledLeague {
    fs::path dir = fs::temp_directory_path() / ("duv-bench-odds-" + std::to_string(getpid()));
    std::string error;
    ScheduledLeague() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(DUV_DATA_DIR))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename());
        duv::ScheduleOptions o;
        o.seedText = "3";
        std::ostringstream out, err;
        if (duv::runSchedule(o, dir, out, err) != 0) error = err.str();
    }
    ~ScheduledLeague() { fs::remove_all(dir); }
};

void oddsWeekZero(benchmark::State& state) {
    duv::keepFreedMemoryForBatchGames(); // as the command does
    ScheduledLeague league;
    if (!league.error.empty()) {
        state.SkipWithError(league.error.c_str());
        return;
    }
    duv::OddsOptions o;
    o.runs = static_cast<int>(state.range(0));
    o.jobs = 2;
    o.seedText = "1";
    for (auto _ : state) {
        std::ostringstream out, err;
        if (duv::runOdds(o, league.dir, out, err) != 0) state.SkipWithError(err.str().c_str());
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(oddsWeekZero)
    ->Name("odds_weekZero")
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
