// Monkey runs: both programs driven headless by long streams of pseudo-random keys on a copy of
// the shipped league directory. A run may end only by the user leaving, by the keys running out
// or by starting the other program; afterwards every data file must still load.
#include "common/errors.hpp"
#include "common/league.hpp"
#include "common/platform.hpp"
#include "game/data/data_files.hpp"
#include "game/flow/flow.hpp"
#include "season/season_file.hpp"
#include "statsprog/statsprog.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

using namespace duv;
using duv::testing::TempDir;

namespace {

// Raised when the program keeps drawing without ever asking for a key: a loop that cannot end.
struct NoKeyAskedFor {};

// The keys the monkey presses: the ones the menus and entries use, plus a few strays. Enter
// and digits come often enough that number entries get finished and the game moves on.
struct KeyStream {
    explicit KeyStream(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t bits() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state >> 11;
    }
    int from(std::string_view keys) {
        return static_cast<unsigned char>(keys[bits() % keys.size()]);
    }
    int next() {
        if (!pending.empty()) {
            const int k = static_cast<unsigned char>(pending.front());
            pending.erase(0, 1);
            return k;
        }
        const std::uint64_t kind = bits() % 100;
        if (kind < 4) {
            // A whole entry at the edges of what number entries and 16-bit values hold.
            static const char* const entries[] = {
                "0",     "-1",  "-32768", "32767", "32768", "65536", "99999999999", "1e9",
                "-1e9",  "0.5", "2.5",    "-0",    "1E+30", ".",     "-",           "+7",
                "1e999", "46",  "47",     "255",   "256",   "9.99"};
            pending = std::string(entries[bits() % std::size(entries)]) + "\r";
            return next();
        }
        if (kind < 20) return key::enter;
        if (kind < 55) return from("0123456789");
        if (kind < 80) return from("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        if (kind < 90) return from("abcdefghijklmnopqrstuvwxyz");
        if (kind < 96) return from(" \b");
        return from(".-+,?/*\x1b\t");
    }
    std::uint64_t state;
    std::string pending; // the rest of an entry being typed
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

// How a program run ended.
enum class End { left, inputEnded, launchedGame, launchedStats, fault };

struct Outcome {
    End end = End::fault;
    std::string fault; // what went wrong when end is End::fault
};

// Runs `body` and sorts out how it ended.
template <class Body> Outcome runOnce(Body body) {
    try {
        body();
        return {End::fault, "returned"};
    } catch (const ProgramExit&) {
        return {End::left, ""};
    } catch (const EndOfInput&) {
        return {End::inputEnded, ""};
    } catch (const RecordingLauncher::LaunchRequestForTest& l) {
        if (l.program == "duv") return {End::launchedGame, ""};
        if (l.program == "duvstats") return {End::launchedStats, ""};
        return {End::fault, "launched " + l.program};
    } catch (const NoKeyAskedFor&) {
        return {End::fault, "kept drawing without asking for a key (a loop that never ends)"};
    } catch (const ScriptExhausted&) {
        return {End::fault, "ScriptExhausted"};
    } catch (const std::exception& e) {
        return {End::fault, std::string("exception: ") + e.what()};
    } catch (...) {
        return {End::fault, "unknown exception"};
    }
}

// A user at the keyboard for a while: the programs run one after another on the same league
// directory and keys, each program starting the other or being started again after the user
// left it, until the keys run out.
struct MonkeySession {
    HeadlessPlatform hp;
    CountingKeyboard kb{hp.keyboard};
    GuardedRandom random{hp.seeded, kb};
    Platform io{hp.screen, kb, random, hp.speaker, hp.printer, hp.launcher, {}};
    int gameRuns = 0, statsRuns = 0;

    MonkeySession(const TempDir& dir, std::uint64_t seed) {
        hp.useSeeded = true;
        hp.seeded = SeededRandom(seed);
        io.dir = dir.path;
    }
    void type(std::string_view keys) { hp.keyboard.type(keys); }
    void monkeyKeys(std::uint64_t seed, int count) {
        KeyStream ks(seed);
        for (int i = 0; i < count; ++i) hp.keyboard.typeKey(ks.next());
    }
    Outcome runGame() {
        ++gameRuns;
        Game g(io);
        return runOnce([&] { runProgram(g); });
    }
    Outcome runStats() {
        ++statsRuns;
        return runOnce([&] { runStatsProgram(io); });
    }
    // Runs programs, starting with the game or the statistics program, until the keys run
    // out; returns the first fault, or an empty text.
    std::string run(bool statsFirst) {
        bool stats = statsFirst;
        for (int runs = 0; runs < 1000; ++runs) {
            const Outcome o = stats ? runStats() : runGame();
            const std::string where = std::string(stats ? "duvstats" : "duv") + " run " +
                                      std::to_string(runs + 1) + " after " +
                                      std::to_string(kb.keys) + " keys: ";
            switch (o.end) {
            case End::fault: return where + o.fault;
            case End::inputEnded: return "";
            case End::left:
                // Left with keys still queued: the user starts the same program again.
                break;
            case End::launchedGame: stats = false; break;
            case End::launchedStats: stats = true; break;
            }
            if (hp.keyboard.remaining() == 0) return "";
        }
        return "too many program runs";
    }
};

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

constexpr int sessionKeys = 3000;

} // namespace

TEST(Monkey, GameWithHumansCoachingSurvivesRandomKeys) {
    struct Role {
        const char* name;
        const char* roleKeys; // from the default (computer plays both) to the wanted role
    } roles[] = {
        {"human home", "C"},
        {"human visitors", "CC"},
        {"humans both", "CCC"},
    };
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        for (const Role& r : roles) {
            TempDir dir("monkey-game");
            copyShippedData(dir);
            const std::string what = std::string(r.name) + " seed " + std::to_string(seed);
            MonkeySession m(dir, seed * 7919 + std::strlen(r.roleKeys));
            // Title, the role, the first two teams of the league, play, leave both line-up
            // screens.
            m.type(std::string("x") + r.roleKeys + "VAHBPQQ");
            m.monkeyKeys(seed * 3 + std::strlen(r.roleKeys), sessionKeys);
            EXPECT_EQ(m.run(false), "") << what;
            expectDataLoads(dir, what);
        }
    }
}

TEST(Monkey, BothProgramsSurviveRandomKeysFromTheStart) {
    for (std::uint64_t seed : {5u, 6u, 7u, 8u}) {
        for (bool statsFirst : {false, true}) {
            TempDir dir("monkey-start");
            copyShippedData(dir);
            const std::string what = std::string(statsFirst ? "duvstats" : "duv") +
                                     " first, seed " + std::to_string(seed);
            MonkeySession m(dir, seed);
            m.monkeyKeys(seed * 101 + statsFirst, sessionKeys);
            EXPECT_EQ(m.run(statsFirst), "") << what;
            expectDataLoads(dir, what);
        }
    }
}

TEST(Monkey, StatisticsProgramSurvivesRandomKeysAfterAGame) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        TempDir dir("monkey-stats");
        copyShippedData(dir);
        const std::string what = "seed " + std::to_string(seed);
        MonkeySession m(dir, seed);
        // A quick game between the first two teams (both line-up screens left at once); the
        // post-game menu saves STATS.DAT and starts the statistics program.
        m.type("xVAHBPQQ3");
        ASSERT_EQ(m.runGame().end, End::launchedStats) << what;
        ASSERT_TRUE(std::filesystem::exists(dir.path / "STATS.DAT")) << what;
        m.monkeyKeys(seed * 31 + 5, sessionKeys);
        EXPECT_EQ(m.run(true), "") << what;
        EXPECT_GE(m.statsRuns, 1) << what;
        expectDataLoads(dir, what);
    }
}
