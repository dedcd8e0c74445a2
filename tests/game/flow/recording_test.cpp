// Recorded games played back: the replay reproduces STATS.DAT and the screen, a changed
// recording stops with "replay out of step at down N", a malformed one with "Not a usable
// recording", another version's recording is refused; a replay that does not reach the end in
// step leaves STATS.DAT as it was. Replays watched at a pace: pause, step and stop.
#include "common/app.hpp"
#include "common/recording.hpp"
#include "game/flow/flow.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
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
        std::istringstream in(recording);
        replayRecording(in, s, speaker, nullptr, dir.path, playGame);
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
    Recording rec = parseRecording(r.text());
    ASSERT_EQ(rec.keys.size(), 9u);
    EXPECT_GT(rec.keys.back().down, 100); // the save key, read after the last down
    EXPECT_EQ(rec.keys.back().key, '3');
    EXPECT_EQ(rec.checks.size(), static_cast<std::size_t>(rec.keys.back().down / 5));
    ASSERT_EQ(rec.launches.size(), 1u);
    EXPECT_EQ(rec.launches[0].text, "duvstats");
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
    Recording rec = parseRecording(r.text());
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
    Recording rec = parseRecording(replace(r.text(), "version duv [0-9.]+", "version duv 0.99"));
    try {
        requireVersion(rec.version, versionText("duv"), "game.rec");
        FAIL() << "accepted";
    } catch (const FatalError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "game.rec was recorded by duv 0.99, this is duv " DUV_VERSION
                  ": it cannot be replayed");
    }
}

TEST(Recording, ARecordingCutShortStopsWithoutWritingStatsDat) {
    // A run that crashed leaves no end line: the replay follows it as far as it goes, then
    // says so; nothing is written.
    RecordedGame r;
    r.recordQuickGame(7);
    std::string text = r.text();
    std::size_t cut = text.find("check 50 ");
    ASSERT_NE(cut, std::string::npos);
    try {
        r.replay(text.substr(0, cut));
        FAIL() << "the replay went through";
    } catch (const RecordingError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with(
            "Not a usable recording: no end line: the recording stops early (line "))
            << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(r.dir.path / "STATS.DAT"));
}

TEST(Recording, MalformedFilesAreRefusedWithTheReasonAndTheLine) {
    const std::string head = "DUV RECORDING\nversion duv 1\nseed 1\n";
    const std::string end = "end 0 0\n";
    struct Case {
        std::string text, message;
    } cases[] = {
        {"", "the file is empty (line 1)"},
        {"hello\n", "the first line is not \"DUV RECORDING\" (line 1)"},
        {"DUV RECORDING\n", "no version line (line 2)"},
        {"DUV RECORDING\nversion\nseed 1\n" + end, "no version line (line 2)"},
        {"DUV RECORDING\nversion \nseed 1\n" + end, "the version line names no version (line 2)"},
        {"DUV RECORDING\nseed 1\nversion duv 1\n" + end, "no version line (line 2)"},
        {"DUV RECORDING\nversion duv 1\n", "no seed line (line 3)"},
        {"DUV RECORDING\nversion duv 1\nseed -1\n" + end, "the seed is not a number (line 3)"},
        {"DUV RECORDING\nversion duv 1\nseed 0x10\n" + end, "the seed is not a number (line 3)"},
        {head + "version duv 1\n" + end, "a second version line (line 4)"},
        {head + "key 0 x\n" + end, "the key code is not a number 0..255 (line 4)"},
        {head + "key 0 256\n" + end, "the key code is not a number 0..255 (line 4)"},
        {head + "key 0 1 2\n" + end, "the key code is not a number 0..255 (line 4)"},
        {head + "key\n" + end, "a key line needs a down and a value (line 4)"},
        {head + "key -1 13\n" + end, "a key line needs a down and a value (line 4)"},
        {head + "jump 0 1\n" + end, "unknown line \"jump\" (line 4)"},
        {head + "\x1b[2J 0 1\n" + end, "unknown line \"\\x1B[2J\" (line 4)"},
        {head + "key 7 13\nkey 6 13\n" + end, "down 6 after down 7 (line 5)"},
        {head + "check 5 0000000g\n" + end, "the check value is not 8 hex digits (line 4)"},
        {head + "check 7 00000000\n" + end, "a check value at down 7, which has none (line 4)"},
        {head + "check 5 00000000\ncheck 5 00000000\n" + end,
         "a second check value for down 5 (line 5)"},
        {head + "print 0 maybe\n" + end, "a print line ends in ok or failed (line 4)"},
        {head + "launch 0 ok\n" + end, "a launch line names no program (line 4)"},
        {head + "launch 0 ok \n" + end, "a launch line names no program (line 4)"},
        {head + "end 0 5 later\n", "an end line holds the draws and may say interrupted (line 4)"},
        {head + "end 0 5\nkey 0 13\n", "text after the end line (line 5)"},
        {head + "key 0 13\n", "no end line: the recording stops early (line 4)"},
        {head + "key 0 13\n" + std::string(5000, '1') + "\n" + end,
         "a line longer than 1024 characters (line 5)"},
        {head + std::string(3000, '\0'), "a line longer than 1024 characters (line 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        const std::string want = "Not a usable recording: " + c.message;
        try {
            parseRecording(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const RecordingError& e) {
            EXPECT_EQ(std::string(e.what()), want);
        }
        // The replay's own check of the file, before anything is played, says the same.
        std::istringstream in(c.text);
        try {
            checkRecording(in);
            ADD_FAILURE() << "accepted by checkRecording";
        } catch (const RecordingError& e) {
            EXPECT_EQ(std::string(e.what()), want);
        }
    }
    // Blank lines, CR LF line ends and a last line without its line feed are fine.
    Recording rec = parseRecording("DUV RECORDING\r\n\r\nversion duv 1\r\nseed 3\r\n\r\nkey 0 "
                                   "13\r\nlaunch 0 failed \r\nend 0 0 interrupted");
    EXPECT_EQ(rec.seed, 3u);
    ASSERT_EQ(rec.keys.size(), 1u);
    ASSERT_EQ(rec.launches.size(), 1u);
    EXPECT_FALSE(rec.launches[0].ok);
    EXPECT_TRUE(rec.interrupted);
}

TEST(Recording, AnEditedRecordingStopsWithAMessageAndLeavesStatsDatAsItWas) {
    RecordedGame r;
    r.recordQuickGame(7);
    const std::string text = r.text();
    // Every line but the checks and the end line.
    std::string stripped;
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (!line.starts_with("check ") && !line.starts_with("end ")) stripped += line + "\n";
    }
    const std::size_t endAt = text.find("end ");
    ASSERT_NE(endAt, std::string::npos);
    const std::string endDown = std::to_string(parseRecording(text).endDown);
    const std::string leftOver = text.substr(0, endAt) + "key " + endDown + " 49\nkey " + endDown +
                                 " 50\nkey " + endDown + " 51\n" + text.substr(endAt);
    struct Case {
        const char* what;
        std::string text;
        std::string message; // the start of the message
    } cases[] = {
        {"stripped of its checks and end line", stripped,
         "Not a usable recording: no end line: the recording stops early (line "},
        {"stripped of its checks", stripped + text.substr(endAt),
         "Not a usable recording: no check value for down 5 (line "},
        {"with keys left over", leftOver,
         "replay out of step at down " + endDown +
             ": the game stopped before the recording's end, with 3 of its keys left (line "},
        {"with other draws at the end", replace(text, "end ([0-9]+) ([0-9]+)", "end $1 1"),
         "replay out of step at down "},
        {"with a later end", replace(text, "end ([0-9]+) ", "end 9999 "),
         "replay out of step at down "},
        {"with a launch that starts another program", replace(text, "ok duvstats", "ok duv"),
         "replay out of step at down "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.dir.write("STATS.DAT", "the last saved game\n");
        try {
            // As the program does it: the whole file checked, then replayed.
            std::istringstream in(c.text);
            checkRecording(in);
            Screen s;
            RecordingSpeaker speaker;
            replayRecording(in, s, speaker, nullptr, r.dir.path, playGame);
            ADD_FAILURE() << "the replay went through";
        } catch (const FatalError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
        }
        // The replayed game reached its save, but nothing of it is kept.
        EXPECT_EQ(r.dir.read("STATS.DAT"), "the last saved game\n");
        for (const auto& e : std::filesystem::directory_iterator(r.dir.path))
            EXPECT_FALSE(isTemporaryFileName(e.path().filename().string())) << e.path();
    }
    // The same recording unedited replaces it.
    r.replay(text);
    EXPECT_EQ(r.dir.read("STATS.DAT"), r.statsDat);
}

TEST(Recording, ARunWhoseRecordingCannotBeWrittenSaysSoAtOnceAndGoesOn) {
    // The heading cannot be written: no run starts.
    {
        HeadlessPlatform hp;
        hp.keyboard.type("xVAHBPQQ3");
        try {
            recordRun("/dev/full", versionText("duv"), 7, hp.screen, hp.keyboard, hp.speaker,
                      hp.printer, hp.launcher, ".", playGame);
            FAIL() << "the run was recorded";
        } catch (const FatalError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot write the recording /dev/full: No space left on device");
        }
        EXPECT_EQ(hp.keyboard.taken(), 0u);
    }
    // The device fills up during the game: the message is on the bottom line at once, the
    // game plays on to its end, and the error is known at the end.
    RecordedGame r;
    HeadlessPlatform hp;
    hp.dir = r.dir.path;
    hp.keyboard.type("xVAHBPQQ3");
    // A stream that takes 300 bytes, then reports the device full.
    static long room;
    room = 300;
    cookie_io_functions_t cookie{};
    cookie.write = [](void*, const char*, std::size_t size) -> ssize_t {
        if (room < static_cast<long>(size)) {
            errno = ENOSPC;
            return -1;
        }
        room -= static_cast<long>(size);
        return static_cast<ssize_t>(size);
    };
    std::FILE* small = fopencookie(nullptr, "w", cookie);
    ASSERT_NE(small, nullptr);
    SeededRandom seeded(7);
    CountingRandom random(seeded);
    Recorder recorder(small, "game.rec", versionText("duv"), 7, hp.keyboard, hp.printer,
                      hp.launcher, random);
    std::vector<std::string> shown;
    long failedAt = -1;
    recorder.onWriteError = [&](const std::string& text) {
        showRecordingProblem(hp.screen, text);
        shown.push_back(hp.screen.rowTrimmed(25));
        failedAt = recorder.down();
    };
    Platform io{hp.screen,          recorder.keyboard(), random, hp.speaker,
                recorder.printer(), recorder.launcher(), hp.dir, nullptr,
                &recorder};
    EXPECT_THROW(playGame(io), RecordingLauncher::LaunchRequestForTest);
    recorder.finish(false);
    ASSERT_EQ(shown.size(), 1u); // told once
    EXPECT_EQ(shown[0], "Cannot write the recording game.rec: No space left on device");
    EXPECT_GT(failedAt, 0);
    EXPECT_LT(failedAt, recorder.down()); // long before the end of the game
    EXPECT_EQ(recorder.writeError(),
              "Cannot write the recording game.rec: No space left on device");
    EXPECT_TRUE(std::filesystem::exists(r.dir.path / "STATS.DAT")); // the game itself went on
}

namespace {

// A clock that stands still unless told to move.
struct FakeClock {
    std::int64_t now = 0, step = 0;
    std::function<std::int64_t()> fn() {
        return [this] { return now += step; };
    }
};

} // namespace

TEST(WatchedReplay, WaitsBeforeEveryPlayThenKeepsTheLastScreenUntilAKey) {
    RecordedGame r;
    r.recordQuickGame(7);
    const long downs = parseRecording(r.text()).endDown;
    ScriptedKeyboard watcher; // nobody touches a key: every wait runs out
    Screen screen;
    RecordingSpeaker speaker;
    FakeClock clock;
    std::istringstream in(r.text());
    EXPECT_TRUE(watchReplay(in, screen, speaker, watcher, r.dir.path, playGame, 700, clock.fn()));
    std::vector<int> want(static_cast<std::size_t>(downs), 700);
    want.push_back(-1); // the last screen waits for a key as long as it takes
    EXPECT_EQ(watcher.waits, want);
    EXPECT_NE(screen.rowText(25).find("End of replay: press any key"), std::string::npos);
    EXPECT_EQ(r.dir.read("STATS.DAT"), r.statsDat);
}

TEST(WatchedReplay, SpacePausesEnterAndTheRightArrowStepOneSpaceResumes) {
    RecordedGame r;
    r.recordQuickGame(7);
    ScriptedKeyboard watcher;
    watcher.typeTimeout();       // play 1 after the delay
    watcher.typeKey(' ');        // play 2: paused ...
    watcher.typeKey(key::enter); // ... Enter plays it
    watcher.typeTimeout();       // still paused: a spurious wake changes nothing
    watcher.typeKey('x');        // nor does another key
    watcher.typeKey(key::right); // play 3, by the right arrow
    watcher.typeKey(' ');        // play 4: resumed
    watcher.typeKey('x');        // play 5: another key, then the rest of the wait
    Screen screen;
    RecordingSpeaker speaker;
    FakeClock clock;
    std::istringstream in(r.text());
    EXPECT_TRUE(watchReplay(in, screen, speaker, watcher, r.dir.path, playGame, 700, [&] {
        // Time passes only while the replay runs unpaused: 100 ms between two looks.
        return clock.now += 100;
    }));
    ASSERT_GT(watcher.waits.size(), 8u);
    const std::vector<int> first(watcher.waits.begin(), watcher.waits.begin() + 8);
    EXPECT_EQ(first, (std::vector<int>{600, 600, -1, -1, -1, -1, -1, 600}));
    EXPECT_EQ(watcher.waits[8], 500); // the rest of play 5's wait after the stray key
    // The pause's note went with the pause.
    EXPECT_EQ(screen.rowText(25).find("PAUSED"), std::string::npos);
    EXPECT_EQ(r.dir.read("STATS.DAT"), r.statsDat);
}

TEST(WatchedReplay, QStopsItWhereItIsAndWritesNothing) {
    RecordedGame r;
    r.recordQuickGame(7);
    for (int stopKey : {'q', 'Q'}) {
        for (bool paused : {false, true}) {
            SCOPED_TRACE(std::string(1, static_cast<char>(stopKey)) + (paused ? " paused" : ""));
            ScriptedKeyboard watcher;
            watcher.typeTimeout();
            watcher.typeTimeout();
            if (paused) watcher.typeKey(' ');
            watcher.typeKey(stopKey);
            Screen screen;
            RecordingSpeaker speaker;
            FakeClock clock;
            std::istringstream in(r.text());
            EXPECT_FALSE(
                watchReplay(in, screen, speaker, watcher, r.dir.path, playGame, 700, clock.fn()));
            EXPECT_EQ(watcher.waits.size(), paused ? 4u : 3u); // stopped at play 3
            EXPECT_EQ(
                screen.rowTrimmed(25).ends_with(" PAUSED: space resumes, Enter steps, q stops"),
                paused);
            EXPECT_FALSE(std::filesystem::exists(r.dir.path / "STATS.DAT"));
        }
    }
    // The watcher's keyboard ends while the replay is paused: it stops too.
    ScriptedKeyboard watcher;
    watcher.typeKey(' ');
    Screen screen;
    RecordingSpeaker speaker;
    std::istringstream in(r.text());
    EXPECT_FALSE(watchReplay(in, screen, speaker, watcher, r.dir.path, playGame, 700));
}
