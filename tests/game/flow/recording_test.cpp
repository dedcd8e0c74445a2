// Recorded games played back: the replay reproduces STATS.DAT and the screen, a changed
// recording stops with "replay out of step at down N", another version's recording is refused.
#include "common/app.hpp"
#include "common/recording.hpp"
#include "game/flow/flow.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

using namespace duv;
using duv::testing::TempDir;

namespace {

void playGame(Platform& io) {
    Game g(io);
    runProgram(g);
}

// A human coach who answers the menus from a fixed list of keys, in turn.
class SimpleCoach final : public Keyboard {
  public:
    explicit SimpleCoach(const Screen& s) : screen_(s) {}
    int getKey() override {
        if (!script_.empty()) {
            int k = static_cast<unsigned char>(script_.front());
            script_.erase(0, 1);
            return k;
        }
        if (++taken_ > 20000) throw EndOfInput{};
        const std::string line = screen_.rowTrimmed(24);
        if (line.starts_with("1 PRINT STATS")) return '3';
        if (line.starts_with("1 RUN  2 SHORT PASS")) return cycle("1234");
        if (line.starts_with("DEFENSE:")) return cycle("123");
        if (line.starts_with("RECEIVER")) return cycle("234");
        if (line.starts_with("1 DECLINE")) return cycle("12");
        // A line-up screen: leave it as it is.
        if (screen_.rowTrimmed(23).starts_with("(Q)UIT")) return 'Q';
        return cycle("12345678 ");
    }
    std::string script_;

  private:
    int cycle(std::string_view keys) { return keys[static_cast<std::size_t>(n_++) % keys.size()]; }
    const Screen& screen_;
    long n_ = 0, taken_ = 0;
};

// One league directory; games are recorded into it and replayed from it.
struct RecordedGame {
    TempDir dir{"record"};
    std::filesystem::path file = dir.path / "game.rec";
    std::string statsDat, screen;

    RecordedGame() { duv::testing::writeFixtureLeague(dir); }

    // Records a run with `keys`; ends when the game saves its statistics and starts the
    // season program.
    void record(std::uint64_t seed, Keyboard& keys, HeadlessPlatform& hp) {
        try {
            recordRun(file, versionText("duv"), seed, hp.screen, keys, hp.speaker, hp.printer,
                      hp.launcher, dir.path, playGame);
            FAIL() << "the game returned";
        } catch (const RecordingLauncher::LaunchRequestForTest& l) {
            EXPECT_EQ(l.program, "duvstats");
        }
        statsDat = dir.read("STATS.DAT");
        screen = screenText(hp.screen);
        std::filesystem::remove(dir.path / "STATS.DAT");
    }
    void recordQuickGame(std::uint64_t seed) {
        HeadlessPlatform hp;
        hp.keyboard.type("xVAHBPQQ3"); // both line-up screens as loaded
        record(seed, hp.keyboard, hp);
    }
    void recordHumanGame(std::uint64_t seed) {
        HeadlessPlatform hp;
        SimpleCoach coach(hp.screen);
        coach.script_ = "xVAHBCCP"; // humans on both sides
        record(seed, coach, hp);
    }
    // Replays into a fresh screen; returns the screen's text.
    std::string replay(const std::string& recording) {
        Screen s;
        RecordingSpeaker speaker;
        replayRecording(parseRecording(recording, "game.rec"), s, speaker, nullptr, dir.path,
                        playGame);
        return screenText(s);
    }
    std::string text() const { return dir.read("game.rec"); }
};

std::string replace(const std::string& text, const std::string& pattern, const std::string& with) {
    std::string out = std::regex_replace(text, std::regex(pattern), with,
                                         std::regex_constants::format_first_only);
    EXPECT_NE(out, text) << "pattern " << pattern << " not found";
    return out;
}

} // namespace

TEST(Recording, HoldsVersionSeedKeysWithTheirDownsChecksAndTheEnd) {
    RecordedGame r;
    r.recordQuickGame(7);
    std::istringstream in(r.text());
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "DUV RECORDING");
    EXPECT_EQ(lines[1], "version duv " DUV_VERSION);
    EXPECT_EQ(lines[2], "seed 7");
    EXPECT_EQ(lines[3], "key 0 120"); // the title screen's key
    Recording rec = parseRecording(r.text(), "game.rec");
    ASSERT_EQ(rec.keys.size(), 9u);
    EXPECT_GT(rec.keys.back().down, 100); // the save key, read after the last down
    EXPECT_EQ(rec.keys.back().key, '3');
    EXPECT_EQ(rec.checks.size(), static_cast<std::size_t>(rec.keys.back().down / 5));
    ASSERT_EQ(rec.launches.size(), 1u);
    EXPECT_EQ(rec.launches[0].text, "duvstats");
    EXPECT_TRUE(rec.ended);
    EXPECT_FALSE(rec.interrupted);
    EXPECT_EQ(rec.endDown, rec.keys.back().down);
    EXPECT_GT(rec.endDraws, 1000u);
}

TEST(Recording, ReplayedHeadlessItReproducesStatsDatAndTheScreen) {
    RecordedGame r;
    r.recordQuickGame(7);
    ASSERT_FALSE(r.statsDat.empty());
    EXPECT_EQ(r.replay(r.text()), r.screen);
    EXPECT_EQ(r.dir.read("STATS.DAT"), r.statsDat);
}

TEST(Recording, AHumanCoachsGameReplaysKeyForKey) {
    RecordedGame r;
    r.recordHumanGame(11);
    Recording rec = parseRecording(r.text(), "game.rec");
    EXPECT_GT(rec.keys.size(), 200u);
    EXPECT_EQ(r.replay(r.text()), r.screen);
    EXPECT_EQ(r.dir.read("STATS.DAT"), r.statsDat);
}

TEST(Recording, AChangedRecordingStopsOutOfStep) {
    RecordedGame r;
    r.recordHumanGame(11);
    struct Case {
        const char* what;
        std::string pattern, with;
        const char* message;
    } cases[] = {
        {"a check value", "check 10 [0-9a-f]{8}", "check 10 00000000",
         "replay out of step at down 10"},
        {"the seed", "seed 11", "seed 12", "replay out of step at down "},
        {"a play key", "key 1 49", "key 1 52", "replay out of step at down "},
        {"a key moved to another down", "key 30 ", "key 31 ", "replay out of step at down 30"},
        {"the draws at the end", "end ([0-9]+) ([0-9]+)", "end $1 1",
         "replay out of step at down "},
    };
    for (const Case& c : cases) {
        try {
            r.replay(replace(r.text(), c.pattern, c.with));
            ADD_FAILURE() << c.what << ": the replay went through";
        } catch (const ReplayOutOfStep& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << c.what << ": " << e.what();
        }
    }
}

TEST(Recording, AnotherVersionsRecordingIsRefusedNamingBothVersions) {
    RecordedGame r;
    r.recordQuickGame(7);
    Recording rec =
        parseRecording(replace(r.text(), "version duv [0-9.]+", "version duv 0.99"), "game.rec");
    try {
        requireVersion(rec, versionText("duv"), "game.rec");
        FAIL() << "accepted";
    } catch (const FatalError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "game.rec was recorded by duv 0.99, this is duv " DUV_VERSION
                  ": it cannot be replayed");
    }
}

TEST(Recording, ARecordingCutShortReplaysUpToItsEnd) {
    // A run that crashed leaves no end line: the replay follows it as far as it goes.
    RecordedGame r;
    r.recordQuickGame(7);
    std::string text = r.text();
    std::size_t cut = text.find("check 50 ");
    ASSERT_NE(cut, std::string::npos);
    r.replay(text.substr(0, cut));
    EXPECT_FALSE(std::filesystem::exists(r.dir.path / "STATS.DAT"));
}

TEST(Recording, BrokenFilesAreRefusedNamingTheFile) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Not a recording: x.rec is empty"},
        {"hello\n", "Not a recording: x.rec"},
        {"DUV RECORDING\nversion duv 1\n",
         "Not a usable recording: x.rec has no version or no seed"},
        {"DUV RECORDING\nversion duv 1\nseed 1\nkey 0 x\n",
         "Not a usable recording: x.rec line 4: key code"},
        {"DUV RECORDING\nversion duv 1\nseed 1\njump 0 1\n",
         "Not a usable recording: x.rec line 4: unknown line \"jump\""},
    };
    for (const Case& c : cases) {
        try {
            parseRecording(c.text, "x.rec");
            ADD_FAILURE() << c.text;
        } catch (const FatalError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}
