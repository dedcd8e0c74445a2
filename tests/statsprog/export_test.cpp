// duvstats export: the files of a small league compared with expected files, the CSV quoting,
// and a bad season file that leaves nothing written.
#include "statsprog/export.hpp"
#include "statsprog/site.hpp"

#include "common/errors.hpp"
#include "common/files.hpp"
#include "statsprog/statsprog.hpp"

#include "tests/statsprog/stats_fixture.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace duv;
using namespace duv::testing;
namespace st = duv::stat;

namespace {

// Reads in binary, so the CR LF line ends are compared as they stand. A file that cannot be opened
// gives an empty string, not an error.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The path comes from a macro set by the build, so the tests find the expected files from any
// working directory.
const std::filesystem::path expectedDir =
    std::filesystem::path(DUV_TESTS_DIR) / "statsprog" / "export_expected";

// Three teams: a comma and a quote in names, a negative statistic, and a team that has not
// played yet (all zeros).
struct ExportFixture : StatsFixture {
    // The expected files on disk are made from exactly these teams. Changing a name, a figure or
    // the division split here means changing those files too.
    ExportFixture() {
        writeLeague(3, 2);
        SeasonSpec one{"Team One", 2, 1, 0, 45, 30, {}};
        one.players = {
            {"Smith, John",
             {{st::passAttempts, 25},
              {st::passCompletions, 15},
              {st::passYards, 210},
              {st::passTouchdowns, 2},
              {st::passIntercepted, 1},
              {st::rushCarries, 3},
              {st::rushYards, -4},
              {st::rushLong, 2}}},
            {"Al \"Ace\" Ray",
             {{st::rushCarries, 12}, {st::rushYards, 61}, {st::rushLong, 17}, {st::tackles, 1}}},
            {"Kicker", {{st::convertAttempts, 3}, {st::convertsGood, 2}, {st::punts, 4}}},
        };
        writeSeason(1, one);
        SeasonSpec two{"Team Two", 1, 1, 1, 40, 41, {}};
        two.players = {
            {"Runner", {{st::rushCarries, 9}, {st::rushYards, 61}, {st::rushTouchdowns, 1}}},
            {"Linebacker", {{st::tackles, 7}, {st::sacks, 2}}},
        };
        writeSeason(2, two);
        // Idle has no statistics, so the team tests both an all-zero record and a player with an
        // all-zero line.
        writeSeason(3, SeasonSpec{"Team Three", 0, 0, 0, 0, 0, {{"Idle", {}}}});
    }
    // Builds the files in memory and writes nothing. DUV.DAT lists one league here, so 0 and 1 for
    // `league` give the same 18 files.
    std::vector<ExportFile> build(ExportFormat format, int league = 0) {
        ExportOptions o;
        o.format = format;
        o.league = league;
        return buildExport(dir.path, o);
    }
};

// Returns the first file with that path, or nullptr. The pointer goes into the caller's vector, so
// it is good only as long as that vector lives unchanged.
const ExportFile* find(const std::vector<ExportFile>& files, const std::string& path) {
    for (const ExportFile& f : files)
        if (f.path == path) return &f;
    return nullptr;
}

} // namespace

// A field is put in quotes when it holds a comma, a quote or a line break, and a quote inside is
// doubled: Al "Ace" Ray becomes "Al ""Ace"" Ray". The line break itself is kept, and empty text
// stays empty, without quotes.
TEST(ExportCsv, FieldsAreQuotedByRfc4180) {
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {{"Plain", "Plain"},
                 {"Smith, John", "\"Smith, John\""},
                 {"Al \"Ace\" Ray", "\"Al \"\"Ace\"\" Ray\""},
                 {"two\r\nlines", "\"two\r\nlines\""},
                 {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(csvField(c.text), c.field) << c.text;
}

TEST(Export, EveryTeamStandingsAndFourteenLeadersTablesPerLeague) {
    ExportFixture f;
    std::vector<ExportFile> files = f.build(ExportFormat::csv);
    // Three teams, one standings file and fourteen leaders tables make 18.
    ASSERT_EQ(files.size(), 3u + 1u + 14u);
    // The directory is the league file's name without its extension, and the team file takes the
    // season file's name the same way.
    EXPECT_EQ(files[0].path, "TEST/team-S1.csv");
    EXPECT_EQ(files[3].path, "TEST/standings.csv");
    // Leaders tables follow the standings at index 3, so table n stands at index 3 + n: table 9 at
    // 12 and table 14 at 17.
    EXPECT_EQ(files[4].path, "TEST/leaders-01-passing.csv");
    EXPECT_EQ(files[12].path, "TEST/leaders-09-ko-returns.csv");
    EXPECT_EQ(files[17].path, "TEST/leaders-14-fumble-returns.csv");
}

TEST(Export, FilesMatchTheExpectedCsvAndJson) {
    ExportFixture f;
    for (ExportFormat format : {ExportFormat::csv, ExportFormat::json}) {
        std::vector<ExportFile> files = f.build(format);
        const std::string ext = format == ExportFormat::csv ? ".csv" : ".json";
        // S1 brings the names that need quoting and the -4 rushing yards, S3 the team that has not
        // played.
        for (const char* name : {"team-S1", "team-S3", "standings", "leaders-01-passing",
                                 "leaders-02-rushing", "leaders-07-convert"}) {
            const ExportFile* file = find(files, "TEST/" + std::string(name) + ext);
            ASSERT_NE(file, nullptr) << name << ext;
            // The comparison is byte for byte, so line ends, column order and number format are
            // all part of what is fixed here.
            EXPECT_EQ(file->content, readFile(expectedDir / (std::string(name) + ext)))
                << name << ext;
        }
    }
}

TEST(Export, WritesIntoANewDirectoryAndReplacesOldFiles) {
    ExportFixture f;
    ExportOptions o;
    // Neither level exists yet, so the export has to make both.
    o.out = f.dir.path / "out" / "deeper";
    std::ostringstream out, err;
    ASSERT_EQ(runExport(f.dir.path, o, out, err), 0) << err.str();
    EXPECT_EQ(readFile(o.out / "TEST" / "standings.csv"), readFile(expectedDir / "standings.csv"));
    f.writeSeason(3, SeasonSpec{"Team Three", 5, 0, 0, 99, 1, {{"Idle", {}}}});
    ASSERT_EQ(runExport(f.dir.path, o, out, err), 0) << err.str();
    // Five wins at 2 points each give the 10 at the end. The row differs from the first run's,
    // which shows that the old file was replaced.
    EXPECT_NE(readFile(o.out / "TEST" / "standings.csv").find("Team Three,5,0,0,99,1,10"),
              std::string::npos);
    std::size_t count = 0;
    for (const auto& e : std::filesystem::directory_iterator(o.out / "TEST")) {
        // Temporary files must be gone after a run that went well.
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
        ++count;
    }
    // Still 18 after two runs: the second replaces the files of the first and adds none.
    EXPECT_EQ(count, 18u);
}

TEST(Export, ABadSeasonFileIsNamedAndNothingIsWritten) {
    struct Case {
        const char* what;
        // The short file stops after two of its numbers; the other bad one has an x where the
        // second number belongs.
        std::string content; // empty: the file is removed
        const char* message;
    } cases[] = {
        {"missing", "", "File not found S2.SEA"},
        {"short", crlf({"Team Two", " 1 ", " 0 "}), "S2.SEA"},
        {"not a number", crlf({"Team Two", " 0 ", " x ", " 0 ", " 0 ", " 0 ", " 0 "}), "S2.SEA"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that the damage of one does not reach the next.
        ExportFixture f;
        if (c.content.empty())
            std::filesystem::remove(f.dir.path / "S2.SEA");
        else
            f.dir.write("S2.SEA", c.content);
        ExportOptions o;
        o.out = f.dir.path / "out";
        std::ostringstream out, err;
        EXPECT_EQ(runExport(f.dir.path, o, out, err), 1) << c.what;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
        // Not even the output directory is made, though S1.SEA is good and is read first. This
        // holds as long as all the season files are read before anything is written.
        EXPECT_FALSE(std::filesystem::exists(o.out)) << c.what;
    }
}

TEST(Export, ALeagueNumberOutsideDuvDatIsRefused) {
    ExportFixture f;
    EXPECT_EQ(f.build(ExportFormat::csv, 1).size(), 18u);
    ExportOptions o;
    // One past the single league of DUV.DAT.
    o.league = 2;
    o.out = f.dir.path / "out";
    std::ostringstream out, err;
    EXPECT_EQ(runExport(f.dir.path, o, out, err), 1);
    // The whole message is compared, so the singular after the count of 1 is checked too.
    EXPECT_EQ(err.str(), "No league 2: DUV.DAT lists 1 league\n");
}

TEST(Export, TwoSeasonFilesOfOneNameGetAFileEach) {
    StatsFixture f;
    f.dir.write("DUV.DAT", crlf({"1", "TWIN.LGE"}));
    // Both season files are called CLUB and differ in the extension alone. As the extension is
    // dropped from the output name, the two teams would otherwise share team-CLUB.csv.
    f.dir.write("TWIN.LGE",
                crlf({"TWIN LEAGUE", "2", "1", "ALL", "2", "36", "13", "Reds", "The Reds", "R.TM",
                      "CLUB.SEA", "Blues", "The Blues", "B.TM", "CLUB.DAT"}));
    f.dir.write("CLUB.SEA", SeasonSpec{"Reds", 0, 0, 0, 0, 0, {{"Red", {}}}}.text());
    f.dir.write("CLUB.DAT", SeasonSpec{"Blues", 0, 0, 0, 0, 0, {{"Blue", {}}}}.text());
    std::vector<ExportFile> files = buildExport(f.dir.path, ExportOptions{});
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(files[0].path, "TWIN/team-CLUB.csv");
    // The first team keeps the plain name; the second has 02 put in front of its own.
    EXPECT_EQ(files[1].path, "TWIN/team-02-CLUB.csv");
    // The second file must hold the second team's player. Two names over the same content would
    // pass the checks above.
    EXPECT_NE(files[1].content.find("Blues,Blue,"), std::string::npos);
}

TEST(Export, ReadsTheLeagueFileAsTheSeasonProgramDoes) {
    // A team-file name with a path and a line-up count that is not a number: fields the season
    // program never uses, so its screens and its export take the league as it is.
    ExportFixture f;
    std::string league = f.dir.read("TEST.LGE");
    league.replace(league.find("T1.TM"), 5, "../T1.TM");
    // The line ends around 36 are part of the search, so it matches a whole line and not digits
    // inside another one; with them the text is 6 characters long.
    league.replace(league.find("\r\n36\r\n"), 6, "\r\nMANY\r\n");
    f.dir.write("TEST.LGE", league);
    std::vector<ExportFile> files = f.build(ExportFormat::csv);
    ASSERT_EQ(files.size(), 3u + 1u + 14u);
    const ExportFile* standings = find(files, "TEST/standings.csv");
    ASSERT_NE(standings, nullptr);
    // The standings equal those of the undamaged league, so the two odd fields have no effect on
    // them.
    EXPECT_EQ(standings->content, readFile(expectedDir / "standings.csv"));
}

namespace {

// Every file below `dir` with its bytes; a link by what it names.
std::map<std::string, std::string> treeOf(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string rel = std::filesystem::relative(e.path(), dir).string();
        // Links are tested first because is_regular_file follows them: a link to a file would pass
        // as that file. The iterator does not enter linked directories, so a link back to a parent
        // cannot make it loop.
        if (e.is_symlink())
            files[rel] = "-> " + std::filesystem::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            files[rel] = readFile(e.path());
        else
            files[rel] = "<dir>";
    }
    return files;
}

} // namespace

TEST(Export, NeverWritesThroughALinkPlantedInTheOutputDirectory) {
    ExportFixture f;
    TempDir shared("export-shared"), victim("export-victim");
    victim.write("precious.txt", "precious");
    // The one entry in TEST carries the name of an export file, so the directory passes for an
    // earlier export and gets replaced instead of refused.
    std::filesystem::create_directories(shared.path / "TEST");
    std::filesystem::create_symlink(victim.path / "precious.txt",
                                    shared.path / "TEST" / "standings.csv");
    // The league's directory itself a link elsewhere.
    std::filesystem::create_symlink(victim.path, shared.path / "TWO");
    ExportOptions o;
    o.out = shared.path;
    std::ostringstream out, err;
    ASSERT_EQ(runExport(f.dir.path, o, out, err), 0) << err.str();
    // Writing through the link would have changed this text.
    EXPECT_EQ(victim.read("precious.txt"), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(shared.path / "TEST" / "standings.csv"));
    EXPECT_EQ(readFile(shared.path / "TEST" / "standings.csv"),
              readFile(expectedDir / "standings.csv"));
    // Still one entry, so no file has come in through the linked directory either.
    EXPECT_EQ(treeOf(victim.path).size(), 1u);
}

TEST(Export, AFailureLeavesThePreviousExportUntouched) {
    ExportFixture f;
    ExportOptions o;
    o.out = f.dir.path / "out";
    std::ostringstream out, err;
    ASSERT_EQ(runExport(f.dir.path, o, out, err), 0) << err.str();
    // A read-only file of the previous export does not stop the next one: the directory is
    // replaced whole.
    std::filesystem::permissions(o.out / "TEST" / "standings.csv",
                                 std::filesystem::perms::owner_read);
    // OTHER belongs to no league of this run. The next export has to leave it alone, and it
    // becomes part of the snapshot below.
    std::filesystem::create_directories(o.out / "OTHER");
    std::ofstream(o.out / "OTHER" / "kept.csv") << "old";
    f.writeSeason(3, SeasonSpec{"Team Three", 5, 0, 0, 99, 1, {{"Idle", {}}}});
    ASSERT_EQ(runExport(f.dir.path, o, out, err), 0) << err.str();
    // Taken after the second run, so it holds the new Team Three row and kept.csv.
    const auto previous = treeOf(o.out);
    EXPECT_NE(previous.at("TEST/standings.csv").find("Team Three,5,0,0,99,1,10"),
              std::string::npos);

    // A write that fails part way (the second file cannot be made: the name is taken) leaves
    // every directory of the previous export as it was, and nothing beside them.
    for (const std::vector<ExportFile>& files :
         {std::vector<ExportFile>{{"TEST/a.csv", "a"}, {"TEST/a.csv", "again"}},
          std::vector<ExportFile>{
              {"OTHER/x.csv", "x"}, {"TEST/b.csv", "b"}, {"TEST/b.csv", "b"}}}) {
        // In the second list OTHER is complete before TEST fails. It can only stay as it was if no
        // directory is swapped in until all of them are written.
        EXPECT_THROW(writeExport(o.out, files), FatalError);
        // The tree covers hidden names as well, so an unfinished directory left beside the old
        // ones would show up here.
        EXPECT_TRUE(treeOf(o.out) == previous);
    }
}

// A season update of the game in STATS.DAT run in a child and killed right after its first
// rename (steps: three new files, the journal, then the renames): the journal is left.
void killUpdateBetweenItsRenames(ExportFixture& f) {
    // One game seen from both sides: S1 won 21 to 14, S2 lost 14 to 21. An update cut in half
    // would give the game to one team only.
    f.dir.write("STATS.DAT",
                statsDatText({"S1.SEA", "W", 21, 14, {}}, {"S2.SEA", "L", 14, 21, {}}));
    // The kill has to hit a process of its own, or it would end the test program. The hook is set
    // in the child alone, so the parent has none to clear.
    pid_t pid = ::fork();
    if (pid == 0) {
        setWriteStepHookForTests([](int step) {
            // SIGKILL cannot be caught, so no destructor or handler runs and the files stay just
            // as they were at that step.
            if (step == 5) ::raise(SIGKILL);
        });
        HeadlessPlatform hp;
        hp.dir = f.dir.path;
        hp.keyboard.type("x18");
        Platform io = hp.platform();
        // No exception may leave the child's branch, or a second copy of the test run would go on
        // from here. _exit also skips the exit handlers and stream buffers inherited from the
        // parent.
        try {
            runStatsProgram(io);
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that ends by itself exits with 0 and fails here, so a step that is never reached
    // cannot pass for a kill. This assertion leaves just the helper, which is why callers look at
    // HasFatalFailure().
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(std::filesystem::exists(f.dir.path / "DUV.JNL"));
}

TEST(Export, FinishesAnUpdateKilledBetweenItsRenamesFirst) {
    ExportFixture f;
    killUpdateBetweenItsRenames(f);
    if (HasFatalFailure()) return;

    ExportOptions o;
    o.out = f.dir.path / "out";
    std::ostringstream out, err;
    ASSERT_EQ(runExport(f.dir.path, o, out, err), 0) << err.str();
    EXPECT_FALSE(std::filesystem::exists(f.dir.path / "DUV.JNL"));
    // Both teams hold the game: the standings balance.
    const std::string standings = readFile(o.out / "TEST" / "standings.csv");
    // Team One had 2-1-0 and 45 to 30. The 21 to 14 win makes it 3-1-0 and 66 to 44.
    EXPECT_NE(standings.find("Team One,3,1,0,66,44"), std::string::npos) << standings;
    // Team Two had 1-1-1 and 40 to 41. The 14 to 21 loss makes it 1-2-1 and 54 to 62. The rename
    // that the kill prevented has thus been done, and no game was added twice.
    EXPECT_NE(standings.find("Team Two,1,2,1,54,62"), std::string::npos) << standings;
}

// The site reads a league the same way: the interrupted update is finished first.
TEST(Export, TheSiteFinishesAnUpdateKilledBetweenItsRenamesFirst) {
    ExportFixture f;
    killUpdateBetweenItsRenames(f);
    if (HasFatalFailure()) return;

    SiteOptions site;
    site.out = f.dir.path / "site";
    std::ostringstream out, err;
    ASSERT_EQ(runSite(f.dir.path, site, out, err), 0) << err.str();
    // Checked before the export below, which would finish the update itself and hide a site run
    // that had not.
    EXPECT_FALSE(std::filesystem::exists(f.dir.path / "DUV.JNL"));
    ExportOptions o;
    o.out = f.dir.path / "out";
    ASSERT_EQ(runExport(f.dir.path, o, out, err), 0) << err.str();
    const std::string standings = readFile(o.out / "TEST" / "standings.csv");
    EXPECT_NE(standings.find("Team One,3,1,0,66,44"), std::string::npos) << standings;
    EXPECT_NE(standings.find("Team Two,1,2,1,54,62"), std::string::npos) << standings;
}

// What stands under a league's name in the output and is not an earlier export is never
// replaced: the export refuses, names it and changes nothing.
TEST(Export, RefusesAnOutputEntryItDidNotMake) {
    struct Case {
        const char* what;
        // Gets the path out/TEST, which does not exist yet, and puts there what the export must
        // refuse.
        std::function<void(const std::filesystem::path& entry)> plant;
    } cases[] = {
        {"a user's own directory",
         [](const std::filesystem::path& e) {
             std::filesystem::create_directory(e);
             std::ofstream(e / "notes.txt") << "mine";
         }},
        {"a directory holding the export's files and one of the user's",
         [](const std::filesystem::path& e) {
             std::filesystem::create_directory(e);
             // By this file alone the directory would pass for an earlier export. The notes beside
             // it make the difference, and replacing the directory whole would lose them.
             std::ofstream(e / "standings.csv") << "old";
             std::ofstream(e / "notes.txt") << "mine";
         }},
        {"an empty directory",
         [](const std::filesystem::path& e) { std::filesystem::create_directory(e); }},
        {"a file", [](const std::filesystem::path& e) { std::ofstream(e) << "mine"; }},
        {"a FIFO", [](const std::filesystem::path& e) { ASSERT_EQ(::mkfifo(e.c_str(), 0600), 0); }},
        {"a link to a directory",
         [](const std::filesystem::path& e) {
             // The link leads to the league directory, two levels up, so following it would put
             // export files among the league's own.
             std::filesystem::create_directory_symlink(e.parent_path().parent_path(), e);
         }},
        {"a dangling link",
         [](const std::filesystem::path& e) { std::filesystem::create_symlink("nowhere", e); }},
    };
    for (const Case& c : cases) {
        ExportFixture f;
        ExportOptions o;
        o.out = f.dir.path / "out";
        // Made here because the entry is planted inside it before the export runs.
        std::filesystem::create_directory(o.out);
        c.plant(o.out / "TEST");
        const auto before = treeOf(o.out);
        std::ostringstream out, err;
        EXPECT_EQ(runExport(f.dir.path, o, out, err), 1) << c.what;
        // The message has to give the full path, so that the user knows what to move away.
        EXPECT_NE(err.str().find((o.out / "TEST").string()), std::string::npos)
            << c.what << ": " << err.str();
        EXPECT_TRUE(treeOf(o.out) == before) << c.what;
    }

    // An earlier export is replaced, a link in it removed (never followed).
    ExportFixture f;
    ExportOptions o;
    o.out = f.dir.path / "out";
    std::ostringstream out, err;
    ASSERT_EQ(runExport(f.dir.path, o, out, err), 0) << err.str();
    // The same output in the other format: the files have different names, so the CSV ones would
    // remain if the export wrote file by file into the old directory.
    o.format = ExportFormat::json;
    ASSERT_EQ(runExport(f.dir.path, o, out, err), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(o.out / "TEST" / "standings.json"));
    // Gone, because the league's directory is swapped as a whole.
    EXPECT_FALSE(std::filesystem::exists(o.out / "TEST" / "standings.csv"));
}

// A league file named after a folder of the league directory: a plain export into the league
// directory leaves the archive alone.
TEST(Export, NeverReplacesTheLeagueDirectorysOwnFolders) {
    for (const char* folder : {"HISTORY", "GAMES"})
        for (bool looksLikeAnExport : {false, true}) {
            ExportFixture f;
            // The output directory takes its name from the league file, so HISTORY.LGE exported
            // into the league directory would land on HISTORY itself.
            f.dir.write(std::string(folder) + ".LGE", readFile(f.dir.path / "TEST.LGE"));
            f.dir.write("DUV.DAT", "1\r\n" + std::string(folder) + ".LGE\r\n");
            // With true, standings.csv lies directly in the folder, which then looks like an
            // earlier export. The content test alone would let it be replaced, so the folder's
            // name has to count as well.
            const std::filesystem::path kept =
                looksLikeAnExport ? f.dir.path / folder : f.dir.path / folder / "TEST-1";
            std::filesystem::create_directories(kept);
            std::ofstream(kept / "standings.csv") << "archived";
            const auto before = treeOf(f.dir.path / folder);
            ExportOptions o;
            o.out = f.dir.path;
            std::ostringstream out, err;
            EXPECT_EQ(runExport(f.dir.path, o, out, err), 1) << folder;
            // The refusal names the folder; a failure for some other reason would not pass.
            EXPECT_NE(err.str().find(folder), std::string::npos) << err.str();
            EXPECT_TRUE(treeOf(f.dir.path / folder) == before) << folder;
        }
}

namespace {

// Runs `write` in a child killed once its new directory is made (DirectoryReplacement's
// step 0, or `step`), as a kill of the program there would.
void killWhileWriting(const std::function<void()>& write, int step) {
    // Static, so that the hook below can read it without a capture. It is assigned in a separate
    // statement because an initializer would run on the first call only and keep that call's step.
    static int killAt;
    killAt = step;
    pid_t pid = ::fork();
    if (pid == 0) {
        setDirectoryReplacementForTests(
            [](int s) {
                // The hook is called at several steps and lets the others pass, so the writing
                // goes on up to the wanted one.
                if (s == killAt) ::raise(SIGKILL);
            },
            true);
        try {
            write();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // If the wanted step is never reached, the child exits with 0 and the test fails here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// The entries of `dir` whose names begin with a dot: what a killed run left.
std::vector<std::string> hiddenEntries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().front() == '.') names.push_back(e.path().filename());
    return names;
}

} // namespace

// An export or a site killed while it writes leaves its new directory (and, after the swap, the
// old one) beside the target: the next run removes them.
TEST(Export, TheNextRunRemovesWhatAKilledExportOrSiteLeft) {
    // The steps cover a kill before the swap, with the new directory left over, and after it, with
    // the old one left.
    for (int step : {0, 1, 2}) {
        ExportFixture f;
        ExportOptions o;
        o.out = f.dir.path / "out";
        std::ostringstream out, err;
        // A complete export goes first, so that the killed run has an old directory to replace.
        ASSERT_EQ(runExport(f.dir.path, o, out, err), 0) << err.str();
        killWhileWriting(
            [&] {
                std::ostringstream o2, e2;
                runExport(f.dir.path, o, o2, e2);
            },
            step);
        if (HasFatalFailure()) return;
        // Makes sure that the killed run did leave something; without that, the check after the
        // next run would prove nothing.
        EXPECT_FALSE(hiddenEntries(o.out).empty()) << "step " << step;
        ASSERT_EQ(runExport(f.dir.path, o, out, err), 0) << err.str();
        EXPECT_TRUE(hiddenEntries(o.out).empty()) << "step " << step;

        SiteOptions site;
        // The site replaces its output directory itself, so what a kill leaves lies beside it, in
        // "site". The export replaces the league directories inside its output, so there the
        // remains lie within o.out.
        site.out = f.dir.path / "site" / "out";
        ASSERT_EQ(runSite(f.dir.path, site, out, err), 0) << err.str();
        killWhileWriting(
            [&] {
                std::ostringstream o2, e2;
                runSite(f.dir.path, site, o2, e2);
            },
            step);
        if (HasFatalFailure()) return;
        EXPECT_FALSE(hiddenEntries(f.dir.path / "site").empty()) << "step " << step;
        ASSERT_EQ(runSite(f.dir.path, site, out, err), 0) << err.str();
        EXPECT_TRUE(hiddenEntries(f.dir.path / "site").empty()) << "step " << step;
    }
}
