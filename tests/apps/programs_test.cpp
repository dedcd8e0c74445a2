// The programs' own command lines: duvstats export and duv --replay --headless, run as a user
// runs them, in a league directory.
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>

using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, since callers compare whole files. A file that cannot
// be opened gives an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// status stays -1 unless the command ended in a normal exit, so a check for 0, 1 or 2 also fails
// when it did not.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs a program of the build in `dir` with `args`; stdin is empty.
ProgramRun run(const TempDir& dir, const std::string& program, const std::string& args) {
    const fs::path exe = fs::path(DUV_BIN_DIR) / program;
    // The paths are quoted for the shell, but args is not, so the shell splits it into words.
    // Output goes to run.out and run.err inside the league directory, where each run overwrites
    // the last one's.
    const std::string command = "cd \"" + dir.path.string() + "\" && \"" + exe.string() + "\" " +
                                args + " </dev/null >run.out 2>run.err";
    ProgramRun r;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS turns it back into 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = dir.read("run.out");
    r.err = dir.read("run.err");
    return r;
}

// Lets a test skip itself when the build directory does not hold the program, instead of failing
// on the shell's error.
bool built(const std::string& program) {
    return fs::exists(fs::path(DUV_BIN_DIR) / program);
}

void copyShippedData(const TempDir& dir) {
    // Takes only the files at the top level. copy_file throws when the target exists, so the
    // directory must not hold any of these names yet.
    for (const auto& e : fs::directory_iterator(DUV_DATA_DIR))
        if (e.is_regular_file()) fs::copy_file(e.path(), dir.path / e.path().filename());
}

// Holds a recording, game.rec, together with the screen.txt and STATS.DAT that replaying it has to
// reproduce.
const fs::path quickGame = fs::path(DUV_TESTS_DIR) / "catalogue" / "games" / "quick-game";

} // namespace

TEST(DuvstatsExport, WritesTheChosenLeagueInTheChosenFormat) {
    if (!built("duvstats")) GTEST_SKIP() << "duvstats is not built";
    TempDir dir("export-cli");
    copyShippedData(dir);
    // Neither exported nor exported/new exists yet, so the export has to make both levels. League
    // 2 is COASTAL, which is why a MAPLE folder must not appear below.
    ProgramRun r = run(dir, "duvstats", "export --league 2 --format json --out exported/new");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Wrote 20 files to exported/new\n");
    EXPECT_TRUE(fs::exists(dir.path / "exported/new/COASTAL/standings.json"));
    EXPECT_TRUE(fs::exists(dir.path / "exported/new/COASTAL/players.json"));
    EXPECT_FALSE(fs::exists(dir.path / "exported/new/MAPLE"));

    // Without options the files land as CSV in a MAPLE folder directly under the current
    // directory.
    r = run(dir, "duvstats", "export");
    ASSERT_EQ(r.status, 0) << r.err;
    // 40 is the exact length of the four column names below with their commas, so columns added
    // after them do not break the check.
    const std::string header = readFile(dir.path / "MAPLE" / "team-BRAMBLEF.csv").substr(0, 40);
    EXPECT_EQ(header, "team,player,passAttempts,passCompletions");
}

TEST(DuvstatsExport, RefusesBadOptionsAndNamesAMissingSeasonFile) {
    if (!built("duvstats")) GTEST_SKIP() << "duvstats is not built";
    TempDir dir("export-cli");
    copyShippedData(dir);
    // Status 2 stands for a command line that is refused, status 1 for a run that fails on its
    // data, as with the removed season file further down.
    EXPECT_EQ(run(dir, "duvstats", "export --format xml").status, 2);
    EXPECT_EQ(run(dir, "duvstats", "export --league 0").status, 2);
    ProgramRun r = run(dir, "duvstats", "export --league 3");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "duvstats export: --league must be 1..2 (DUV.DAT lists 2 leagues)\n"
                     "Run with --help for more information.\n");
    fs::remove(dir.path / "TALLSPRC.SEA");
    r = run(dir, "duvstats", "export --out out");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "duvstats: File not found TALLSPRC.SEA in " + dir.path.string() +
                         " (the current directory); choose another league directory with --dir "
                         "DIR or DUV_HOME\n");
    // The missing season file has to stop the export before it makes its output directory, so no
    // partial export is left.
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
    // Compared inside EXPECT_TRUE, not with EXPECT_EQ, so a mismatch does not dump two binary
    // files into the test's output.
    EXPECT_TRUE(dir.read("STATS.DAT") == readFile(quickGame / "STATS.DAT"));
}

TEST(DuvReplay, ATamperedOrForeignRecordingIsRefused) {
    if (!built("duv")) GTEST_SKIP() << "duv is not built";
    TempDir dir("replay-cli");
    copyShippedData(dir);
    const std::string text = readFile(quickGame / "game.rec");
    // The new value keeps the form of eight hex digits, so the line still parses and it is the
    // comparison at down 10 that fails. The replay stops there, and no STATS.DAT may be left
    // behind.
    dir.write("tampered.rec",
              std::regex_replace(text, std::regex("check 10 [0-9a-f]{8}"), "check 10 0badf00d"));
    ProgramRun r = run(dir, "duv", "--replay tampered.rec --headless");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "duv: replay out of step at down 10\n");
    EXPECT_FALSE(fs::exists(dir.path / "STATS.DAT"));

    // Only the version line differs from the good recording, so the refusal can come from nothing
    // else. DUV_VERSION is joined into the expected text, which keeps the test valid when the
    // version changes.
    dir.write("old.rec",
              std::regex_replace(text, std::regex("version duv [0-9.]+"), "version duv 0.9"));
    r = run(dir, "duv", "--replay old.rec --headless");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "duv: old.rec was recorded by duv 0.9, this is duv " DUV_VERSION
                     ": it cannot be replayed\n");

    // Option errors give 2. old.rec alone gave 1 above, so the 2 with --seed shows that the
    // options are refused before the recording's version is judged.
    EXPECT_EQ(run(dir, "duv", "--headless").status, 2);
    EXPECT_EQ(run(dir, "duv", "--replay old.rec --seed 4").status, 2);
}

namespace {

// Runs `program args` from `cwd` with only HOME (and the variables in `env`) telling where the
// league is.
ProgramRun runWithHome(const fs::path& cwd, const fs::path& home, const std::string& env,
                       const std::string& program, const std::string& args) {
    const fs::path exe = fs::path(DUV_BIN_DIR) / program;
    // Both variables are unset first so that the tester's own settings cannot decide where the
    // league is; env comes after that and can set DUV_HOME again. The output goes to home by
    // absolute path, which leaves cwd without extra files.
    const std::string command =
        "cd \"" + cwd.string() + "\" && env -u DUV_HOME -u XDG_DATA_HOME HOME=\"" + home.string() +
        "\" " + env + " \"" + exe.string() + "\" " + args + " </dev/null >\"" + home.string() +
        "/run.out\" 2>\"" + home.string() + "/run.err\"";
    ProgramRun r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(home / "run.out");
    r.err = readFile(home / "run.err");
    return r;
}

// Counts newlines, so a last line without one is not counted: "a\nb" gives 1.
int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(Programs, UsageErrorsAreOneLineWithTheHintAndStatus2) {
    if (!built("duv") || !built("duvstats")) GTEST_SKIP() << "the programs are not built";
    TempDir dir("usage");
    copyShippedData(dir);
    // message is only the start of the expected error text, because some messages go on with
    // details, such as the list of teams after "its teams are". The league numbers lie on both
    // sides of the valid 1..2.
    struct Case {
        const char* program;
        const char* args;
        const char* message;
    } cases[] = {
        {"duv", "simulate --games abc", "duv: --games: abc is not a whole number"},
        {"duv", "simulate --games 0x10", "duv: --games: 0x10 is not a whole number"},
        {"duv", "simulate one two three",
         "duv: The following arguments were not expected: one two three"},
        {"duv", "--record game.rec simulate", "duv: simulate excludes --record"},
        {"duv", "--replay game.rec season", "duv: season excludes --replay"},
        {"duv", "simulate --league 3",
         "duv simulate: --league must be 1..2 (DUV.DAT lists 2 leagues)"},
        {"duv", "playoffs --league 12",
         "duv playoffs: --league must be 1..2 (DUV.DAT lists 2 leagues)"},
        {"duvstats", "site --league 3 --out site",
         "duvstats site: --league must be 1..2 (DUV.DAT lists 2 leagues)"},
        {"duvstats", "new-season --league 0",
         "duvstats new-season: --league must be 1..2 (DUV.DAT lists 2 leagues)"},
        {"duvstats", "--seed 3", "duvstats: The following arguments were not expected: --seed 3"},
        {"duvstats", "export --league 0",
         "duvstats export: --league must be 1..2 (DUV.DAT lists 2 leagues)"},
        {"duvstats", "export --league 0x1", "duvstats: --league: 0x1 is not a whole number"},
        {"duvstats", "standings --league 0",
         "duvstats standings: --league must be 1..2 (DUV.DAT lists 2 leagues)"},
        {"duvstats", "export --league 5",
         "duvstats export: --league must be 1..2 (DUV.DAT lists 2 leagues)"},
        {"duvstats", "standings --league 3",
         "duvstats standings: --league must be 1..2 (DUV.DAT lists 2 leagues)"},
        {"duvstats", "zero --team Q",
         "duvstats zero: --team \"Q\": no such team in league 1 (MAPLE.LGE); its teams are"},
        {"duvstats", "zero", "duvstats: Exactly 1 option from [--team,--all] is required"},
    };
    for (const Case& c : cases) {
        ProgramRun r = run(dir, c.program, c.args);
        EXPECT_EQ(r.status, 2) << c.args << ": " << r.err;
        // rfind with position 0 can match only at the start, so the result is 0 exactly when the
        // error begins with the message.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_TRUE(r.err.ends_with("\nRun with --help for more information.\n")) << r.err;
        // Two newlines: one ends the message and one ends the hint, so a message that wrapped or a
        // second error would fail here.
        EXPECT_EQ(lineCount(r.err), 2) << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    // Help fits 80 columns.
    for (const char* program : {"duv", "duvstats"}) {
        ProgramRun r = run(dir, program, "--help");
        EXPECT_EQ(r.status, 0);
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST(Programs, FindTheLeagueFromAnyDirectory) {
    if (!built("duv") || !built("duvstats")) GTEST_SKIP() << "the programs are not built";
    // home begins without a league and gets one from the first run, elsewhere must stay without
    // one, and league is the directory the later runs are pointed to.
    TempDir home("home"), elsewhere("elsewhere"), league("league");
    copyShippedData(league);
    // No league anywhere: the user's league directory is filled from the source's data/.
    ProgramRun r = runWithHome(elsewhere.path, home.path, "", "duv", "simulate --games 2 --seed 1");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lineCount(r.out), 2);
    // With XDG_DATA_HOME unset, the data directory falls back to .local/share under HOME. The
    // duvstats run below must then find the league that duv put there.
    EXPECT_TRUE(fs::exists(home.path / ".local/share/duv/DUV.DAT"));
    r = runWithHome(elsewhere.path, home.path, "", "duvstats", "standings --league 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Team"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(elsewhere.path / "DUV.DAT"));

    // DUV_HOME, --dir and the current directory, each with a league of its own.
    fs::remove(league.path / "TALLSPRC.SEA");
    // The league under home is complete by now, so a run that used it would succeed. The missing
    // file makes league fail instead, and the error names both the directory and how it was found,
    // which proves the choice for DUV_HOME, --dir and the current directory in turn.
    const std::string missing = "File not found TALLSPRC.SEA in " + league.path.string();
    r = runWithHome(elsewhere.path, home.path, "DUV_HOME=" + league.path.string(), "duvstats",
                    "standings");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(missing + " (given by DUV_HOME)"), std::string::npos) << r.err;
    r = runWithHome(elsewhere.path, home.path, "", "duvstats",
                    "standings --dir " + league.path.string());
    EXPECT_NE(r.err.find(missing + " (given by --dir)"), std::string::npos) << r.err;
    r = runWithHome(league.path, home.path, "", "duvstats", "standings");
    EXPECT_NE(r.err.find(missing + " (the current directory)"), std::string::npos) << r.err;
    // A directory named with --dir is not filled with the shipped data as the user's own was; the
    // run has to fail and name the path.
    r = runWithHome(elsewhere.path, home.path, "", "duv", "simulate --dir /nonexistent/league");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "duv: File not found DUV.DAT in /nonexistent/league (given by --dir); "
                     "choose another league directory with --dir DIR or DUV_HOME\n");
}

TEST(Programs, SeasonFilesFromScriptsZeroStandingsAndSeasonStart) {
    if (!built("duv") || !built("duvstats")) GTEST_SKIP() << "the programs are not built";
    TempDir dir("season-cli");
    copyShippedData(dir);
    ProgramRun r = run(dir, "duv", "season --league 2 --seed 3 --no-win-probability");
    ASSERT_EQ(r.status, 0) << r.err;
    // Four teams with 6 games each make 24 places, two to a game, so 12 games.
    EXPECT_NE(r.out.find("Folded 12 of 12 games"), std::string::npos) << r.out;

    // Season files that hold games: the next season asks what to do with them.
    r = run(dir, "duv", "season --league 2 --seed 4 --no-win-probability");
    // The refusal must also leave the season files alone: had this run folded its games, the
    // totals checked below would be 18 a team, not 12.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "duv season: the season files of COASTAL.LGE already hold 12 games; add "
                     "--continue to add this season's games to them or --fresh to zero them "
                     "first\n");
    r = run(dir, "duv", "season --league 2 --seed 4 --continue --no-win-probability");
    ASSERT_EQ(r.status, 0) << r.err;
    r = run(dir, "duvstats", "standings --league 2");
    ASSERT_EQ(r.status, 0) << r.err;
    // Four teams, each 6 games a season, two seasons: wins + losses + ties is 12 a team.
    std::istringstream rows(r.out);
    int teams = 0;
    for (std::string line; std::getline(rows, line);) {
        // A team's line ends in six figures: W, L, T, PF, PA, Pts.
        std::vector<std::string> words;
        std::istringstream split(line);
        for (std::string w; split >> w;) words.push_back(w);
        // A team's line has at least 7 words, one of name and six figures. The heading, and lines
        // whose last word is not a number, are passed over.
        if (words.size() < 7 || words[0] == "Team" ||
            words.back().find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Counted from the end because a team's name may have several words. For "North Bay 7 4 1
        // 200 180 15", n is 8, so words 2, 3 and 4 are 7, 4 and 1, which add up to 12.
        const std::size_t n = words.size();
        EXPECT_EQ(std::stoi(words[n - 6]) + std::stoi(words[n - 5]) + std::stoi(words[n - 4]), 12)
            << line;
        ++teams;
    }
    // Without this count the test would pass even if the filter above skipped every line.
    EXPECT_EQ(teams, 4) << r.out;
    EXPECT_NE(r.out.find("Team"), std::string::npos);

    r = run(dir, "duv", "season --league 2 --seed 4 --fresh --no-win-probability");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Folded 12 of 12 games"), std::string::npos) << r.out;

    // Zero one team, then all.
    r = run(dir, "duvstats", "zero --league 2 --team a");
    ASSERT_EQ(r.status, 0) << r.err;
    // One line is printed for each file zeroed: 1 for the team given by its letter, here in lower
    // case, and then 4 for --all, which includes the team that was already zeroed.
    EXPECT_EQ(lineCount(r.out), 1) << r.out;
    r = run(dir, "duvstats", "zero --league 2 --all");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lineCount(r.out), 4) << r.out;
    // Zeroed files are the shipped ones again (names kept, every figure 0).
    for (const auto& e : fs::directory_iterator(DUV_DATA_DIR))
        if (e.path().extension() == ".SEA") {
            // The loop runs over every shipped .SEA file, not just those of league 2, so it also
            // shows that the other files came through the seasons unchanged.
            EXPECT_EQ(readFile(e.path()), readFile(dir.path / e.path().filename())) << e.path();
        }
    // The same kind of command got status 2 earlier. It passes now without --continue or --fresh
    // because the zeroed files hold no games.
    r = run(dir, "duv", "season --league 2 --seed 4 --no-win-probability");
    EXPECT_EQ(r.status, 0) << r.err;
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
        // Run with and without --headless, since a bad recording must be refused in the same way
        // when the game would be shown on a screen.
        for (const char* how : {" --headless", ""}) {
            ProgramRun r = run(dir, "duv", std::string("--replay bad.rec") + how);
            // Exactly 1 is what rules out an abort: a program killed by a signal gives -1 here, or
            // 128 plus the signal's number from the shell.
            EXPECT_EQ(r.status, 1) << how;
            EXPECT_TRUE(r.err.starts_with("duv: " + c.err)) << how << ": " << r.err;
            EXPECT_FALSE(fs::exists(dir.path / "STATS.DAT"));
        }
    }
    ProgramRun r = run(dir, "duv", "--replay missing.rec --headless");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        r.err.starts_with("duv: Cannot read the recording missing.rec: No such file or directory"))
        << r.err;
}

TEST(DuvReplay, DelayIsAWholeNumberOfMillisecondsForAReplay) {
    if (!built("duv")) GTEST_SKIP() << "duv is not built";
    TempDir dir("replay-cli");
    copyShippedData(dir);
    fs::copy_file(quickGame / "game.rec", dir.path / "game.rec");
    EXPECT_EQ(run(dir, "duv", "--delay 100").status, 2); // needs --replay
    // 60001 is one above the highest delay accepted, 60000, which the last run of this test uses;
    // the others are not plain whole numbers from 0 up.
    for (const char* bad : {"x", "-1", "0x10", "60001", "1.5"}) {
        ProgramRun r = run(dir, "duv", std::string("--replay game.rec --delay ") + bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(r.err.starts_with("duv: --delay")) << r.err;
    }
    // Headless replays stay instant.
    EXPECT_EQ(run(dir, "duv", "--replay game.rec --delay 60000 --headless").status, 0);
}

TEST(DuvRecord, ARecordingThatCannotBeWrittenStopsBeforeTheGame) {
    if (!built("duv")) GTEST_SKIP() << "duv is not built";
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir("record-cli");
    copyShippedData(dir);
    // On Linux, /dev/full can be opened but each write to it fails with "No space left on device".
    // The error must therefore come from writing, not from opening.
    ProgramRun r = run(dir, "duv", "--record /dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        r.err.starts_with("duv: Cannot write the recording /dev/full: No space left on device"))
        << r.err;
}

// The replay's record replaces what stands at its name in DIR: a link planted there is
// replaced, the file it leads to left as it was.
TEST(DuvReplay, TheRecordNeverWritesThroughALinkPlantedInDir) {
    if (!built("duv")) GTEST_SKIP() << "duv is not built";
    TempDir dir("replay-records"), outside("replay-records-outside");
    copyShippedData(dir);
    fs::copy_file(quickGame / "game.rec", dir.path / "game.rec");
    outside.write("precious.txt", "precious");
    fs::create_directory(dir.path / "recs");
    // The link carries the name that the replay gives to its first record, so the write has to
    // deal with it.
    fs::create_symlink(outside.path / "precious.txt", dir.path / "recs" / "game-000001.json");
    // And what a killed replay left: removed.
    dir.write("recs/game-000001.json.duvtmp99999", "{\"cut");
    ProgramRun r = run(dir, "duv", "--replay game.rec --headless --records recs");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(outside.read("precious.txt"), "precious");
    EXPECT_FALSE(fs::is_symlink(dir.path / "recs" / "game-000001.json"));
    // read would follow a link, so this check counts only together with the one above: the name is
    // now a file of its own, and it holds a record, not nothing.
    EXPECT_EQ(dir.read("recs/game-000001.json").substr(0, 1), "{");
    EXPECT_FALSE(fs::exists(dir.path / "recs" / "game-000001.json.duvtmp99999"));
}
