#include "game/batch/win_probability.hpp"

#include "common/errors.hpp"
#include "common/keyboard.hpp"
#include "common/random.hpp"
#include "game/flow/flow.hpp"

#include <cmath>
#include <cstddef>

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

std::vector<double> winProbabilities(const Game& g, int rollouts, std::uint64_t seed) {
    std::vector<double> chances;
    if (rollouts <= 0) return chances;
    Rollouts r(g);
    std::vector<std::uint64_t> seeds(static_cast<std::size_t>(rollouts));
    for (int k = 0; k < rollouts; ++k) seeds[static_cast<std::size_t>(k)] = rolloutSeed(seed, k);
    chances.reserve(g.playStates.size());
    for (std::size_t i = 0; i < g.playStates.size(); ++i) {
        const bool atDown = i < g.log.plays.size() && g.log.plays[i].down > 0;
        long halves = 0;
        for (std::uint64_t s : seeds) halves += r.playOut(g.playStates[i], atDown, s);
        const double chance = static_cast<double>(halves) / (2.0 * rollouts);
        chances.push_back(std::round(chance * 10000.0) / 10000.0);
    }
    return chances;
}

void useWinProbability(Game& g, int rollouts) {
    g.keepPlayStates = rollouts > 0;
    g.winProbabilityRollouts = rollouts;
    if (rollouts <= 0) {
        g.atGameOver = nullptr;
        return;
    }
    g.atGameOver = [rollouts](Game& game) {
        game.winProbabilities = winProbabilities(game, rollouts, game.log.seed.value_or(0));
    };
}

} // namespace duv
