#include "game/batch/win_probability.hpp"

#include "common/errors.hpp"
#include "common/keyboard.hpp"
#include "common/random.hpp"
#include "game/flow/flow.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <thread>

namespace duv {

namespace {

// A rollout never asks for a key: the computer coaches both sides.
class NoKeys final : public Keyboard {
  public:
    int getKey() override { throw EndOfInput{}; }
};

class NoLaunch final : public Launcher {
  public:
    bool launch(const std::string&, std::string&) override { return true; }
};

// The seed of rollout k of a game seeded with `seed`.
std::uint64_t rolloutSeed(std::uint64_t seed, int k) {
    std::uint64_t x =
        (seed ^ 0x57494E50524F4253ull) + static_cast<std::uint64_t>(k + 1) * 0x9E3779B97F4A7C15ull;
    return splitmix(x);
}

// The headless game the rollouts are played in, made once.
struct Rollouts {
    Rollouts(const Game& g)
        : game(Platform{screen, keys, random, speaker, printer, launcher, g.io.dir, g.io.cache,
                        nullptr, nullptr}) {
        game.tables = g.tables;
        game.log.on = false;
        game.endByReturn = true;
        game.stopAtGameOver = true;
    }
    Screen screen;
    NoKeys keys;
    SeededRandom random{0};
    SilentSpeaker speaker;
    NoPrinter printer;
    NoLaunch launcher;
    Game game;

    // 2 a home win, 1 a tie, 0 a loss, of the game played out from `state` with stream `seed`.
    int playOut(const GameState& state, bool atDown, std::uint64_t seed) {
        Game& r = game;
        static_cast<GameState&>(r) = state;
        r.scoreboardShown = ScoreboardShown{};
        r.formationShown = FormationShown{};
        r.programEnd = Game::ProgramEnd::none;
        screen = Screen();
        screen.setUnwatched();
        random = SeededRandom(seed);
        playRestOfGame(r, atDown);
        if (r.homeScore > r.visitorScore) return 2;
        return r.homeScore == r.visitorScore ? 1 : 0;
    }
};

} // namespace

double winProbability(const Game& g, const GameState& state, bool atDown, int rollouts,
                      std::uint64_t seed) {
    rollouts = std::max(1, rollouts);
    Rollouts r(g);
    long halves = 0;
    for (int k = 0; k < rollouts; ++k) halves += r.playOut(state, atDown, rolloutSeed(seed, k));
    return static_cast<double>(halves) / (2.0 * rollouts);
}

std::vector<double> winProbabilities(const Game& g, int rollouts, std::uint64_t seed,
                                     unsigned threads) {
    const std::size_t states = g.playStates.size();
    std::vector<double> chances(states);
    if (rollouts <= 0 || states == 0) return {};
    std::vector<std::uint64_t> seeds(static_cast<std::size_t>(rollouts));
    for (int k = 0; k < rollouts; ++k) seeds[static_cast<std::size_t>(k)] = rolloutSeed(seed, k);
    // Each state's chance depends only on the state and the streams: the states are shared
    // out among the threads as they come free, and the line is the same for any number.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        Rollouts r(g);
        for (std::size_t i = next.fetch_add(1); i < states; i = next.fetch_add(1)) {
            const bool atDown = i < g.log.plays.size() && g.log.plays[i].down > 0;
            long halves = 0;
            for (std::uint64_t s : seeds) halves += r.playOut(g.playStates[i], atDown, s);
            const double chance = static_cast<double>(halves) / (2.0 * rollouts);
            chances[i] = std::round(chance * 10000.0) / 10000.0;
        }
    };
    const unsigned helpers = std::min<std::size_t>(std::max(1u, threads), states) - 1;
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (unsigned t = 0; t < helpers; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return chances;
}

void useWinProbability(Game& g, int rollouts, unsigned threads) {
    g.keepPlayStates = rollouts > 0;
    g.winProbabilityRollouts = rollouts;
    if (rollouts <= 0) {
        g.atGameOver = nullptr;
        return;
    }
    g.atGameOver = [rollouts, threads](Game& game) {
        game.winProbabilities =
            winProbabilities(game, rollouts, game.log.seed.value_or(0), threads);
    };
}

unsigned winProbabilityThreads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace duv
