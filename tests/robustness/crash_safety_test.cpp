// Crash safety of the season update: the statistics program is killed (SIGKILL, nothing runs
// after it) at every step of writing the two season files and at many moments in between;
// after the next start both files are the old pair or the new pair, whole, and no temporary
// file or journal is left.
#include "common/errors.hpp"
#include "common/files.hpp"
#include "game/flow/flow.hpp"
#include "statsprog/statsprog.hpp"
#include "tests/statsprog/stats_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace duv;
using namespace duv::testing;
namespace fs = std::filesystem;

namespace {

BlockSpec gameBlock(const std::string& file, const std::string& result, int own, int opp,
                    const std::string& prefix) {
    BlockSpec b{file, result, own, opp, {}};
    for (int p = 1; p <= 40; ++p)
        b.players.push_back({prefix + std::to_string(p), {{1, p}, {8, p % 7}, {32, 2}}});
    return b;
}

// The directory's files, the fold log without its times (the reference run folded earlier).
Files leagueFiles(const fs::path& dir) {
    Files files = snapshot(dir);
    if (auto log = files.find("FOLDS.LOG"); log != files.end()) {
        std::string& text = log->second;
        for (std::size_t end = text.find('\n'); end != std::string::npos;
             end = text.find('\n', end + 1)) {
            std::size_t tab = text.rfind('\t', end);
            if (tab != std::string::npos) {
                text.erase(tab + 1, end - tab - 1);
                end = tab + 1;
            }
        }
    }
    return files;
}

// The statistics program from its start: title, (1) update, (8) exit. Run in a child process
// that the test kills; returns only if nothing killed it.
void runUpdate(const fs::path& dir) {
    HeadlessPlatform hp;
    hp.dir = dir;
    hp.keyboard.type("x18");
    Platform io = hp.platform();
    try {
        runStatsProgram(io);
    } catch (const ProgramExit&) {
    }
}

// Starts the update in a child; `prepare` runs in the child first. Returns the child's id.
template <class Prepare> pid_t startChild(const fs::path& dir, Prepare prepare) {
    pid_t pid = ::fork();
    if (pid == 0) {
        prepare();
        runUpdate(dir);
        ::_exit(0);
    }
    return pid;
}

// How a child ended: true when a SIGKILL ended it.
bool waitChild(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void killAtStep(int step) {
    static int at = 0;
    at = step;
    setWriteStepHookForTests([](int s) {
        if (s == at) ::raise(SIGKILL);
    });
}

struct CrashSafety : ::testing::Test {
    TempDir dir{"crash"};
    Files before, after; // the directory before and after an uninterrupted update

    void SetUp() override {
        writeFixtureLeague(dir);
        dir.write("STATS.DAT", statsDatText(gameBlock("AV.SEA", "W", 24, 17, "Ava"),
                                            gameBlock("BT.SEA", "L", 17, 24, "Bob")));
        before = leagueFiles(dir.path);
        TempDir reference{"crash-reference"};
        for (const auto& [name, text] : before) reference.write(name, text);
        runUpdate(reference.path);
        after = leagueFiles(reference.path);
        ASSERT_NE(after.at("AV.SEA"), before.at("AV.SEA"));
        ASSERT_NE(after.at("BT.SEA"), before.at("BT.SEA"));
    }
    void reset() const {
        for (const auto& e : fs::directory_iterator(dir.path)) fs::remove(e.path());
        for (const auto& [name, text] : before) dir.write(name, text);
    }
    // The next start of the statistics program finishes or undoes what the kill left; then
    // the directory must hold the old pair or the new pair and nothing else. Returns true for
    // the new pair.
    bool checkAfterRestart(const std::string& moment) const {
        SCOPED_TRACE(moment);
        HeadlessPlatform hp;
        hp.dir = dir.path;
        hp.keyboard.type("x8"); // title, exit: a report of an unfinished journal would take the 8
        Platform io = hp.platform();
        EXPECT_THROW(runStatsProgram(io), ProgramExit);
        Files now = leagueFiles(dir.path);
        bool isNew = now == after;
        EXPECT_TRUE(now == before || isNew)
            << "AV.SEA is " << (now["AV.SEA"] == after.at("AV.SEA") ? "new" : "not new")
            << ", BT.SEA is " << (now["BT.SEA"] == after.at("BT.SEA") ? "new" : "not new") << ", "
            << now.size() << " files (" << before.size() << " expected)";
        return isNew;
    }
};

TEST_F(CrashSafety, AKillAtAnyStepOfTheWritesLeavesTheOldOrTheNewPair) {
    // Steps: the two new season files and the fold log written, the journal, the three
    // renames, the journal removed.
    int newPairs = 0;
    for (int step = 1; step <= 8; ++step) {
        reset();
        pid_t pid = startChild(dir.path, [step] { killAtStep(step); });
        ASSERT_TRUE(waitChild(pid)) << "step " << step << " was not reached";
        newPairs += checkAfterRestart("killed after step " + std::to_string(step));
    }
    EXPECT_EQ(newPairs, 5) << "killed once the journal is in place, the update is finished";
}

// The child tells the parent through a pipe when the writes start.
int writesStartFd = -1;
void announceWrites() {
    setWriteStepHookForTests([](int s) {
        if (s == 0) (void)!::write(writesStartFd, "w", 1);
    });
}

TEST_F(CrashSafety, AKillAtAnyMomentLeavesTheOldOrTheNewPair) {
    // A pipe per child: it reports the start of the writes, or closes when the child ends
    // without reaching them.
    auto startAndWaitForWrites = [&] {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        writesStartFd = fds[1];
        pid_t pid = startChild(dir.path, [] { announceWrites(); });
        ::close(fds[1]);
        char c;
        EXPECT_EQ(::read(fds[0], &c, 1), 1) << "the update never started writing";
        ::close(fds[0]);
        return pid;
    };
    // How long the writes take here, so the kills spread over all of them.
    reset();
    pid_t pid = startAndWaitForWrites();
    auto start = std::chrono::steady_clock::now();
    ASSERT_FALSE(waitChild(pid));
    auto writes = std::chrono::steady_clock::now() - start;
    checkAfterRestart("not killed");
    const int moments = 40;
    int killed = 0, newPairs = 0;
    for (int i = 0; i < moments; ++i) {
        reset();
        pid = startAndWaitForWrites();
        std::this_thread::sleep_for(writes * i / moments);
        ::kill(pid, SIGKILL);
        killed += waitChild(pid);
        newPairs += checkAfterRestart("killed at moment " + std::to_string(i) + " of " +
                                      std::to_string(moments));
    }
    // Which outcomes the moments hit depends on the machine; the figures are for the log.
    std::cout << "[          ] " << killed << " of " << moments << " updates killed while writing, "
              << newPairs << " ended with the new pair\n";
}

TEST_F(CrashSafety, AJournalThatCannotBeFinishedIsReportedAtStart) {
    // The game's start finishes a journal too.
    reset();
    pid_t pid = startChild(dir.path, [] { killAtStep(4); }); // the journal written
    ASSERT_TRUE(waitChild(pid));
    {
        HeadlessPlatform hp;
        hp.dir = dir.path;
        hp.keyboard.type("x"); // the title; then the set-up screen runs out of keys
        Game g(hp.platform());
        EXPECT_THROW(runProgram(g), EndOfInput);
    }
    EXPECT_TRUE(leagueFiles(dir.path) == after) << "the game's start finished the update";

    // A journal that is not whole: the statistics program says so and changes nothing.
    dir.write("DUV.JNL", "DUV JOURNAL 1\n");
    // Keys: the title, the report's key pause (the screen is kept then), exit.
    struct Keys final : Keyboard {
        const Screen* screen = nullptr;
        std::string shownAtPause;
        int taken = 0;
        int getKey() override {
            if (++taken == 2) shownAtPause = screen->rowTrimmed(22);
            return "xx8"[std::min(taken - 1, 2)];
        }
    } keys;
    HeadlessPlatform hp;
    hp.dir = dir.path;
    keys.screen = &hp.screen;
    Platform io{hp.screen, keys, hp.seeded, hp.speaker, hp.printer, hp.launcher, dir.path};
    EXPECT_THROW(runStatsProgram(io), ProgramExit);
    EXPECT_EQ(keys.shownAtPause, "DUV.JNL is damaged - remove it by hand");
    Files now = leagueFiles(dir.path);
    EXPECT_EQ(now.count("DUV.JNL"), 1u);
    now.erase("DUV.JNL");
    EXPECT_TRUE(now == after);
}

} // namespace
