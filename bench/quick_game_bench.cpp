// How fast a whole computer-against-computer game runs on the default league, headless.
#include "common/errors.hpp"
#include "game/flow/flow.hpp"

#include <benchmark/benchmark.h>

namespace {

void quickGame(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        duv::HeadlessPlatform hp;
        hp.useSeeded = true;
        hp.seeded = duv::SeededRandom(seed++);
        hp.dir = DUV_DATA_DIR;
        hp.keyboard.type("xVAHBPQQ5"); // title, set-up, both line-up screens, exit
        duv::Game g(hp.platform());
        try {
            duv::runProgram(g);
        } catch (const duv::ProgramExit&) {
        }
        benchmark::DoNotOptimize(g.visitorScore + g.homeScore);
    }
}
BENCHMARK(quickGame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
