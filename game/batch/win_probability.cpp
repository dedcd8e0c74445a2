#include "game/batch/win_probability.hpp"

#include "common/errors.hpp"
#include "common/keyboard.hpp"
#include "common/random.hpp"
#include "common/recording.hpp"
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

// The stream of rollout stream `seed` for the game's down number `down` (counted from the
// game's first down), and for what is played before a rollout's first down.
std::uint64_t downSeed(std::uint64_t seed, std::uint64_t down) {
    std::uint64_t x = seed + (down + 1) * 0xD1B54A32D192ED03ull;
    return splitmix(x);
}
std::uint64_t kickSeed(std::uint64_t seed, std::uint64_t down) {
    return downSeed(seed, down) ^ 0x4B49434B4B49434Bull;
}

// Each down of a rollout draws from a stream of its own, chosen by the rollout's stream and
// the down's number in the game: rollouts from neighbouring plays draw the same numbers for
// the same down of the game, however many draws the plays before it took, so their results
// go together and the line moves with the game rather than with the draws.
class DownStreams final : public DownMonitor {
  public:
    explicit DownStreams(SeededRandom& random) : random_(random) {}
    void start(std::uint64_t seed, std::uint64_t down) {
        seed_ = seed;
        down_ = down;
        random_ = SeededRandom(kickSeed(seed, down));
    }
    void downStarted(const DownState&) override {
        random_ = SeededRandom(downSeed(seed_, down_++));
    }

  private:
    SeededRandom& random_;
    std::uint64_t seed_ = 0, down_ = 0;
};

// The headless game the rollouts are played in, made once.
struct Rollouts {
    Rollouts(const Game& g)
        : game(Platform{screen, keys, random, speaker, printer, launcher, g.io.dir, g.io.cache,
                        &streams, nullptr}) {
        game.tables = g.tables;
        game.log.on = false;
        game.endByReturn = true;
        game.stopAtGameOver = true;
    }
    Screen screen;
    NoKeys keys;
    SeededRandom random{0};
    DownStreams streams{random};
    SilentSpeaker speaker;
    NoPrinter printer;
    NoLaunch launcher;
    Game game;

    // 2 a home win, 1 a tie, 0 a loss, of the game played out from `state`, after the game's
    // first `downsBefore` downs, with stream `seed`.
    int playOut(const GameState& state, bool atDown, std::uint64_t downsBefore,
                std::uint64_t seed) {
        Game& r = game;
        static_cast<GameState&>(r) = state;
        r.scoreboardShown = ScoreboardShown{};
        r.formationShown = FormationShown{};
        r.programEnd = Game::ProgramEnd::none;
        screen = Screen();
        screen.setUnwatched();
        streams.start(seed, downsBefore);
        playRestOfGame(r, atDown);
        if (r.homeScore > r.visitorScore) return 2;
        return r.homeScore == r.visitorScore ? 1 : 0;
    }
};

} // namespace

double winProbability(const Game& g, const GameState& state, bool atDown, std::uint64_t downsBefore,
                      int rollouts, std::uint64_t seed) {
    rollouts = std::max(1, rollouts);
    Rollouts r(g);
    long halves = 0;
    for (int k = 0; k < rollouts; ++k)
        halves += r.playOut(state, atDown, downsBefore, rolloutSeed(seed, k));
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
    // The downs the game played before each state.
    std::vector<std::uint64_t> downsBefore(states);
    for (std::size_t i = 1; i < states; ++i)
        downsBefore[i] = downsBefore[i - 1] +
                         (i - 1 < g.log.plays.size() && g.log.plays[i - 1].down > 0 ? 1 : 0);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        Rollouts r(g);
        for (std::size_t i = next.fetch_add(1); i < states; i = next.fetch_add(1)) {
            const bool atDown = i < g.log.plays.size() && g.log.plays[i].down > 0;
            long halves = 0;
            for (std::uint64_t s : seeds)
                halves += r.playOut(g.playStates[i], atDown, downsBefore[i], s);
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
