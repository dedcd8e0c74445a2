// Monkey runs: both programs driven headless by long streams of pseudo-random keys on a copy of
// the shipped league directory. A run may end only by the user leaving, by the keys running out
// or by starting the other program; afterwards every data file must still load.
#include "common/errors.hpp"
#include "common/league.hpp"
#include "common/platform.hpp"
#include "game/data/data_files.hpp"
#include "game/flow/flow.hpp"
#include "statsprog/season_file.hpp"
#include "statsprog/statsprog.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

using namespace duv;
using duv::testing::TempDir;

namespace {

// Raised when the program keeps drawing without ever asking for a key: a loop that cannot end.
struct NoKeyAskedFor {};

// The keys the monkey presses: the ones the menus and entries use, plus a few strays.
const std::string monkeyKeys = "0123456789"
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                               "abcdefghijklmnopqrstuvwxyz"
                               "\r\r\r\r\b\b    .-+,?/*"
                               "\x1b";

// A fixed generator for the keys, independent of the program's own draws.
struct KeyStream {
    explicit KeyStream(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    int next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<unsigned char>(monkeyKeys[state % monkeyKeys.size()]);
    }
    std::uint64_t state;
};

// Counts keys taken, so the draw guard can tell a waiting program from a spinning one.
class CountingKeyboard final : public Keyboard {
  public:
    explicit CountingKeyboard(ScriptedKeyboard& inner) : inner_(inner) {}
    int getKey() override {
        ++keys;
        return inner_.getKey();
    }
    long keys = 0;

  private:
    ScriptedKeyboard& inner_;
};

// Seeded draws that fail once far too many are taken without a key in between. A whole
// computer-against-computer game takes a few thousand.
class GuardedRandom final : public Random {
  public:
    GuardedRandom(Random& inner, const CountingKeyboard& kb) : inner_(inner), kb_(kb) {}
    float draw() override {
        if (kb_.keys != lastKeys_) {
            lastKeys_ = kb_.keys;
            sinceKey_ = 0;
        }
        if (++sinceKey_ > 2'000'000) throw NoKeyAskedFor{};
        return inner_.draw();
    }

  private:
    Random& inner_;
    const CountingKeyboard& kb_;
    long lastKeys_ = -1;
    long sinceKey_ = 0;
};

void copyShippedData(const TempDir& dir) {
    for (const auto& e : std::filesystem::directory_iterator(DUV_DATA_DIR))
        if (e.is_regular_file())
            std::filesystem::copy_file(e.path(), dir.path / e.path().filename());
}

// One headless program run.
struct MonkeyRun {
    HeadlessPlatform hp;
    CountingKeyboard kb{hp.keyboard};
    GuardedRandom random{hp.seeded, kb};
    Platform io{hp.screen, kb, random, hp.speaker, hp.printer, hp.launcher, {}};

    MonkeyRun(const TempDir& dir, std::uint64_t seed) {
        hp.useSeeded = true;
        hp.seeded = SeededRandom(seed);
        io.dir = dir.path;
    }
    void monkeyKeysFrom(std::uint64_t seed, int count) {
        KeyStream ks(seed);
        for (int i = 0; i < count; ++i) hp.keyboard.typeKey(ks.next());
    }
};

// Runs `body`; returns how it ended, or an empty text when it ended in an allowed way.
template <class Body> std::string unexpectedEnd(Body body) {
    try {
        body();
        return "returned";
    } catch (const ProgramExit&) {
    } catch (const EndOfInput&) {
    } catch (const RecordingLauncher::LaunchRequestForTest&) {
    } catch (const NoKeyAskedFor&) {
        return "kept drawing without asking for a key (a loop that never ends)";
    } catch (const ScriptExhausted&) {
        return "ScriptExhausted";
    } catch (const std::exception& e) {
        return std::string("exception: ") + e.what();
    } catch (...) {
        return "unknown exception";
    }
    return "";
}

std::string runGame(const TempDir& dir, std::uint64_t seed, const std::string& prefix,
                    int monkeyCount) {
    MonkeyRun run(dir, seed);
    run.hp.keyboard.type(prefix);
    run.monkeyKeysFrom(seed, monkeyCount);
    Game g(run.io);
    return unexpectedEnd([&] { runProgram(g); });
}

std::string runStats(const TempDir& dir, std::uint64_t seed, int monkeyCount) {
    MonkeyRun run(dir, seed);
    run.monkeyKeysFrom(seed, monkeyCount);
    return unexpectedEnd([&] { runStatsProgram(run.io); });
}

// Every league, team and season file named by the league directory reads back whole.
void expectDataLoads(const TempDir& dir, const std::string& what) {
    try {
        readPlayTables(dir.path / "GAME.DAT");
        for (const std::string& name : readLeagueDirectory(dir.path)) {
            LeagueFile lf = readLeagueFile(dir.path, name, 40);
            for (const LeagueTeam& t : lf.teams) {
                TeamSide side;
                readTeamFile(dir.path / t.fileName, side);
                DataReader in(dir.path / t.statsFileName, t.statsFileName);
                SeasonStatsFile season = readSeasonStats(in);
                EXPECT_FALSE(season.seasonTeamName.empty()) << what << ": " << t.statsFileName;
            }
        }
        if (std::filesystem::exists(dir.path / "STATS.DAT")) {
            DataReader in(dir.path / "STATS.DAT", "STATS.DAT");
            readGameStats(in);
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": data no longer loads: " << e.what();
    }
}

constexpr int gameKeys = 2500;
constexpr int statsKeys = 2500;

} // namespace

TEST(Monkey, GameSurvivesRandomKeysWithHumansCoaching) {
    struct Role {
        const char* name;
        const char* roleKeys; // from the default (computer plays both) to the wanted role
    } roles[] = {
        {"human home", "C"},
        {"human visitors", "CC"},
        {"humans both", "CCC"},
    };
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        for (const Role& r : roles) {
            TempDir dir("monkey-game");
            copyShippedData(dir);
            // Title, the role, the first two teams of the league, play.
            const std::string prefix = std::string("x") + r.roleKeys + "VAHBP";
            const std::string what = std::string(r.name) + " seed " + std::to_string(seed);
            EXPECT_EQ(runGame(dir, seed * 7919 + 11, prefix, gameKeys), "") << what;
            expectDataLoads(dir, what);
        }
    }
}

TEST(Monkey, GameSurvivesRandomKeysFromTheTitleOn) {
    for (std::uint64_t seed : {4u, 5u, 6u}) {
        TempDir dir("monkey-title");
        copyShippedData(dir);
        const std::string what = "seed " + std::to_string(seed);
        EXPECT_EQ(runGame(dir, seed, "", gameKeys), "") << what;
        expectDataLoads(dir, what);
    }
}

TEST(Monkey, StatisticsProgramSurvivesRandomKeys) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        TempDir dir("monkey-stats");
        copyShippedData(dir);
        const std::string what = "seed " + std::to_string(seed);
        // A quick game between the first two teams; the post-game menu saves STATS.DAT and
        // starts the statistics program.
        ASSERT_EQ(runGame(dir, seed, "xVAHBP3", 0), "") << what;
        ASSERT_TRUE(std::filesystem::exists(dir.path / "STATS.DAT")) << what;
        EXPECT_EQ(runStats(dir, seed * 31 + 5, statsKeys), "") << what;
        expectDataLoads(dir, what);
    }
}
