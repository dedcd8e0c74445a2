// The win-probability line of a game record: it leaves the game and the rest of its record as
// they are, it is the same for any number of threads, and a settled game reads as settled.
#include "common/keyboard.hpp"
#include "common/platform.hpp"
#include "common/random.hpp"
#include "common/screen.hpp"
#include "game/batch/batch.hpp"
#include "game/batch/simulate.hpp"
#include "game/batch/win_probability.hpp"
#include "game/flow/flow.hpp"
#include "season/game_record.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace duv;

namespace {

// The record without its win-probability line.
GameRecord withoutLine(GameRecord r) {
    r.winProbability.reset();
    for (GameRecord::Play& p : r.plays) p.winProbability.reset();
    return r;
}

constexpr int fewRollouts = 6; // enough to exercise every path; the figures are not judged

TEST(WinProbability, TheRecordIsTheSameBesideItsLineAndTheLineTheSameForAnyThreads) {
    DataCache cache;
    QuickGamePlayer plain(DUV_DATA_DIR, cache), lined(DUV_DATA_DIR, cache),
        threaded(DUV_DATA_DIR, cache);
    lined.setWinProbability(fewRollouts, 1);
    threaded.setWinProbability(fewRollouts, 3);
    struct Case {
        QuickGameChoice choice;
        std::uint64_t seed;
    } cases[] = {{{1, 1, 2, false, false}, 7}, {{1, 3, 5, false, true}, 11}, {{2, 2, 1}, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        const QuickGameResult a = plain.play(c.choice, c.seed, true, true);
        const QuickGameResult b = lined.play(c.choice, c.seed, true, true);
        const QuickGameResult t = threaded.play(c.choice, c.seed, true, true);
        EXPECT_TRUE(b.violations.empty()) << b.violations.front();
        const GameRecord ra = readGameRecord(a.record, "plain");
        const GameRecord rb = readGameRecord(b.record, "lined");
        EXPECT_FALSE(ra.winProbability);
        ASSERT_TRUE(rb.winProbability);
        EXPECT_EQ(rb.winProbability->rollouts, fewRollouts);
        // The rest of the record, its text too, is the game's own.
        EXPECT_EQ(withoutLine(rb), ra);
        EXPECT_EQ(gameRecordText(withoutLine(rb)), a.record);
        EXPECT_EQ(b.visitors.score, a.visitors.score);
        EXPECT_EQ(b.home.score, a.home.score);
        // Every play has its chance; the pre-game one is the opening kick-off's, and the
        // excitement adds up the swings.
        for (const GameRecord::Play& p : rb.plays) {
            ASSERT_TRUE(p.winProbability);
            EXPECT_GE(*p.winProbability, 0.0);
            EXPECT_LE(*p.winProbability, 1.0);
        }
        EXPECT_EQ(rb.winProbability->preGame, *rb.plays.front().winProbability);
        EXPECT_EQ(rb.winProbability->excitement, winProbabilityExcitement(rb));
        // The line is written and read back as it stands.
        EXPECT_EQ(readGameRecord(gameRecordText(rb), "again"), rb);
        // Threads share out the plays: the same figures.
        EXPECT_EQ(t.record, b.record);
    }
}

// A game of the default league played to its end, its play states kept; `check` is given the
// finished game before the post-game menu.
void playKeepingStates(const std::function<void(Game&)>& check) {
    DataCache cache;
    Screen screen;
    ScriptedKeyboard keys(quickGameKeys({1, 4, 6, false, false}));
    SeededRandom random(21);
    SilentSpeaker speaker;
    NoPrinter printer;
    struct : Launcher {
        bool launch(const std::string&, std::string&) override { return true; }
    } launcher;
    Game g(Platform{screen, keys, random, speaker, printer, launcher, DUV_DATA_DIR, &cache, nullptr,
                    nullptr});
    g.endByReturn = true;
    g.keepPlayStates = true;
    bool checked = false;
    g.atGameOver = [&](Game& game) {
        checked = true;
        check(game);
    };
    runProgram(g);
    EXPECT_TRUE(checked);
}

TEST(WinProbability, ASettledGameGivesTheResult) {
    playKeepingStates([](Game& g) {
        ASSERT_EQ(g.playStates.size(), g.log.plays.size());
        // The last down of the game, and the score it was played at.
        std::size_t last = g.log.plays.size();
        while (last > 0 && g.log.plays[last - 1].down == 0) --last;
        ASSERT_GT(last, 0u);
        const GameState atLast = g.playStates[last - 1];
        // More than the most that can be scored in the seconds left (a touchdown, its convert
        // and a kick-off returned for another, twice over): settled either way.
        struct Case {
            float visitors, home;
            double chance;
        } cases[] = {{0, 40, 1.0}, {40, 0, 0.0}, {17, 60, 1.0}};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.visitors) + "-" + std::to_string(c.home));
            GameState s = atLast;
            s.quarter = 4;
            s.quarterElapsed = 880;
            s.visitorScore = c.visitors;
            s.homeScore = c.home;
            EXPECT_EQ(winProbability(g, s, true, last - 1, 20, 5), c.chance);
        }
        // The game's own last down, when its margin is past catching.
        const float margin = atLast.homeScore - atLast.visitorScore;
        if (atLast.quarter == 4 && atLast.quarterElapsed >= 870 && std::abs(margin) > 32) {
            EXPECT_EQ(winProbability(g, atLast, true, last - 1, 20, 5), margin > 0 ? 1.0 : 0.0);
        }
        // A kick-off and a convert are played out from their own states too.
        for (std::size_t i = 0; i < g.log.plays.size(); ++i) {
            if (g.log.plays[i].down != 0) continue;
            GameState s = g.playStates[i];
            s.quarter = 4;
            s.quarterElapsed = 880;
            s.visitorScore = 0;
            s.homeScore = 50;
            EXPECT_EQ(winProbability(g, s, false, 0, 4, 5), 1.0) << "play " << i;
        }
    });
}

TEST(WinProbability, TheSameStreamsGiveTheSameFigures) {
    playKeepingStates([](Game& g) {
        const std::vector<double> once = winProbabilities(g, 2, 9, 1);
        ASSERT_EQ(once.size(), g.log.plays.size());
        EXPECT_EQ(winProbabilities(g, 2, 9, 4), once);
        // The chance of a play is the rounded figure of its state and the downs before it.
        std::uint64_t downs = 0;
        for (std::size_t i = 0; i < 5; ++i) downs += g.log.plays[i].down > 0 ? 1 : 0;
        EXPECT_NEAR(once[5],
                    winProbability(g, g.playStates[5], g.log.plays[5].down > 0, downs, 2, 9),
                    0.00005);
    });
}

} // namespace

namespace {

// duv simulate's records with the line: the same files for any number of jobs, and the same
// games as without it.
TEST(WinProbability, SimulateRecordsAreTheSameForAnyJobs) {
    duv::testing::TempDir dir("winprob-jobs");
    for (const auto& entry : std::filesystem::directory_iterator(DUV_DATA_DIR))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), dir.path / entry.path().filename());
    auto records = [&](int jobs, int rollouts, const std::string& into) {
        SimulateOptions o;
        o.seedText = "13";
        o.games = 3;
        o.jobs = jobs;
        o.progress = false;
        o.winProbability = rollouts;
        o.records = (dir.path / into).string();
        std::ostringstream out, err;
        EXPECT_EQ(runSimulate(o, dir.path, out, err), 0) << err.str();
        std::vector<std::string> texts;
        for (int i = 1; i <= o.games; ++i)
            texts.push_back(dir.read(into + "/game-00000" + std::to_string(i) + ".json"));
        return texts;
    };
    const auto one = records(1, fewRollouts, "one"), three = records(3, fewRollouts, "three");
    const auto plain = records(2, 0, "plain");
    EXPECT_EQ(one, three);
    for (std::size_t i = 0; i < one.size(); ++i) {
        const GameRecord r = readGameRecord(one[i], "one");
        ASSERT_TRUE(r.winProbability);
        EXPECT_EQ(gameRecordText(withoutLine(r)), plain[i]);
    }
}

} // namespace
