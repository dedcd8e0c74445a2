// The programs' own command lines: duvstats export and duv --replay --headless, run as a user
// runs them, in a league directory.
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>

using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs a program of the build in `dir` with `args`; stdin is empty.
ProgramRun run(const TempDir& dir, const std::string& program, const std::string& args) {
    const fs::path exe = fs::path(DUV_BIN_DIR) / program;
    const std::string command = "cd \"" + dir.path.string() + "\" && \"" + exe.string() + "\" " +
                                args + " </dev/null >run.out 2>run.err";
    ProgramRun r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = dir.read("run.out");
    r.err = dir.read("run.err");
    return r;
}

bool built(const std::string& program) {
    return fs::exists(fs::path(DUV_BIN_DIR) / program);
}

void copyShippedData(const TempDir& dir) {
    for (const auto& e : fs::directory_iterator(DUV_DATA_DIR))
        if (e.is_regular_file()) fs::copy_file(e.path(), dir.path / e.path().filename());
}

const fs::path quickGame = fs::path(DUV_TESTS_DIR) / "catalogue" / "games" / "quick-game";

} // namespace

TEST(DuvstatsExport, WritesTheChosenLeagueInTheChosenFormat) {
    if (!built("duvstats")) GTEST_SKIP() << "duvstats is not built";
    TempDir dir("export-cli");
    copyShippedData(dir);
    ProgramRun r = run(dir, "duvstats", "export --league 2 --format json --out exported/new");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Wrote 19 files to exported/new\n");
    EXPECT_TRUE(fs::exists(dir.path / "exported/new/COASTAL/standings.json"));
    EXPECT_FALSE(fs::exists(dir.path / "exported/new/MAPLE"));

    r = run(dir, "duvstats", "export");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string header = readFile(dir.path / "MAPLE" / "team-BRAMBLEF.csv").substr(0, 40);
    EXPECT_EQ(header, "team,player,passAttempts,passCompletions");
}

TEST(DuvstatsExport, RefusesBadOptionsAndNamesAMissingSeasonFile) {
    if (!built("duvstats")) GTEST_SKIP() << "duvstats is not built";
    TempDir dir("export-cli");
    copyShippedData(dir);
    EXPECT_EQ(run(dir, "duvstats", "export --format xml").status, 2);
    EXPECT_EQ(run(dir, "duvstats", "export --league 0").status, 2);
    ProgramRun r = run(dir, "duvstats", "export --league 3");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "No league 3: DUV.DAT lists 2 leagues\n");
    fs::remove(dir.path / "TALLSPRC.SEA");
    r = run(dir, "duvstats", "export --out out");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "File not found TALLSPRC.SEA\n");
    EXPECT_FALSE(fs::exists(dir.path / "out"));
}

TEST(DuvReplay, HeadlessReplayPrintsTheLastScreenAndWritesTheSameStatsDat) {
    if (!built("duv")) GTEST_SKIP() << "duv is not built";
    TempDir dir("replay-cli");
    copyShippedData(dir);
    fs::copy_file(quickGame / "game.rec", dir.path / "game.rec");
    ProgramRun r = run(dir, "duv", "--replay game.rec --headless");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, readFile(quickGame / "screen.txt"));
    EXPECT_TRUE(dir.read("STATS.DAT") == readFile(quickGame / "STATS.DAT"));
}

TEST(DuvReplay, ATamperedOrForeignRecordingIsRefused) {
    if (!built("duv")) GTEST_SKIP() << "duv is not built";
    TempDir dir("replay-cli");
    copyShippedData(dir);
    const std::string text = readFile(quickGame / "game.rec");
    dir.write("tampered.rec",
              std::regex_replace(text, std::regex("check 10 [0-9a-f]{8}"), "check 10 0badf00d"));
    ProgramRun r = run(dir, "duv", "--replay tampered.rec --headless");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "replay out of step at down 10\n");
    EXPECT_FALSE(fs::exists(dir.path / "STATS.DAT"));

    dir.write("old.rec",
              std::regex_replace(text, std::regex("version duv [0-9.]+"), "version duv 0.9"));
    r = run(dir, "duv", "--replay old.rec --headless");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "old.rec was recorded by duv 0.9, this is duv " DUV_VERSION
                     ": it cannot be replayed\n");

    EXPECT_EQ(run(dir, "duv", "--headless").status, 2);
    EXPECT_EQ(run(dir, "duv", "--replay old.rec --seed 4").status, 2);
}

TEST(DuvReplay, AMalformedRecordingGetsTheReasonAndTheLineNeverAnAbort) {
    if (!built("duv")) GTEST_SKIP() << "duv is not built";
    TempDir dir("replay-cli");
    copyShippedData(dir);
    const std::string text = readFile(quickGame / "game.rec");
    struct Case {
        std::string text, err;
    } cases[] = {
        {std::regex_replace(text, std::regex("version duv [0-9.]+"), "version"),
         "Not a usable recording: no version line (line 2)\n"},
        {text.substr(0, text.find("end ")),
         "Not a usable recording: no end line: the recording stops early (line "},
        {"DUV RECORDING\nversion duv " DUV_VERSION "\nseed 1\nkey 0 x\n",
         "Not a usable recording: the key code is not a number 0..255 (line 4)\n"},
    };
    for (const Case& c : cases) {
        dir.write("bad.rec", c.text);
        for (const char* how : {" --headless", ""}) {
            ProgramRun r = run(dir, "duv", std::string("--replay bad.rec") + how);
            EXPECT_EQ(r.status, 1) << how;
            EXPECT_TRUE(r.err.starts_with(c.err)) << how << ": " << r.err;
            EXPECT_FALSE(fs::exists(dir.path / "STATS.DAT"));
        }
    }
    ProgramRun r = run(dir, "duv", "--replay missing.rec --headless");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot read the recording missing.rec: No such file or directory\n");
}

TEST(DuvReplay, DelayIsAWholeNumberOfMillisecondsForAReplay) {
    if (!built("duv")) GTEST_SKIP() << "duv is not built";
    TempDir dir("replay-cli");
    copyShippedData(dir);
    fs::copy_file(quickGame / "game.rec", dir.path / "game.rec");
    EXPECT_EQ(run(dir, "duv", "--delay 100").status, 2); // needs --replay
    for (const char* bad : {"x", "-1", "0x10", "60001", "1.5"}) {
        ProgramRun r = run(dir, "duv", std::string("--replay game.rec --delay ") + bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(r.err.starts_with("duv: --delay must be 0..60000 (milliseconds), not '" +
                                      std::string(bad) + "'\n"))
            << r.err;
    }
    // Headless replays stay instant.
    EXPECT_EQ(run(dir, "duv", "--replay game.rec --delay 60000 --headless").status, 0);
}

TEST(DuvRecord, ARecordingThatCannotBeWrittenStopsBeforeTheGame) {
    if (!built("duv")) GTEST_SKIP() << "duv is not built";
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir("record-cli");
    copyShippedData(dir);
    ProgramRun r = run(dir, "duv", "--record /dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot write the recording /dev/full: No space left on device\n");
}
