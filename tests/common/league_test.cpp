/*
 * Checks the reading of DUV.DAT, which lists the league files, and of the league files themselves.
 * The tests before the last one write small files into a temporary directory, read them back and
 * compare the parsed fields, or turn a DataError into its text and look for the expected part. A
 * league file can be read for the game or for the statistics program, and the tests fix which
 * checks each reader applies. The last test runs the shipped data through the game's reader and
 * holds it to size limits.
 */
#include "common/datareader.hpp"
#include "common/league.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace duv;
namespace fs = std::filesystem;

namespace {

struct LeagueDir {
    fs::path path;
    explicit LeagueDir(const std::string& name) : path(fs::temp_directory_path() / name) {
        // The directory name is fixed by the caller, so leftovers of a run that died before its
        // destructor are cleared first; tests running at once need different names.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~LeagueDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    void write(const std::string& file, const std::string& text) {
        // Binary mode keeps the CR LF pairs as written. An existing file is truncated, which lets
        // a test rewrite DUV.DAT.
        std::ofstream(path / file, std::ios::binary) << text;
    }
};

// Gives the message of a DataError, or a fixed text when nothing was thrown, so a missing refusal
// fails the comparison with a readable value. Other exception types pass through and fail the
// test.
std::string error(const std::function<void()>& f) {
    try {
        f();
    } catch (const DataError& e) {
        return e.what();
    }
    return "(no error)";
}

// The items in order: league name, team count, division count, a name and count per division,
// line-up count, import quota, then four lines per team: name, title, team file and season file.
// NORTH with 2 and SOUTH with 1 add up to the 3 teams. The quoted title carries a comma that must
// not split the field.
const char* smallLeague = "TEST LEAGUE\r\n"
                          "3\r\n"
                          "2\r\n"
                          "NORTH\r\n2\r\n"
                          "SOUTH\r\n1\r\n"
                          "36\r\n"
                          "13.5\r\n"
                          "ALPHA\r\nAlpha Aces\r\nALPHA.TEM\r\nALPHA.SEA\r\n"
                          "BETA\r\n\"Beta, the Bold\"\r\nBETA.TEM\r\nBETA.SEA\r\n"
                          "GAMMA\r\nGamma Goats\r\nGAMMA.TEM\r\nGAMMA.SEA\r\n";

} // namespace

TEST(League, ReadsDirectoryAndLeagueFileInOrder) {
    LeagueDir d("duv_league_read");
    d.write("DUV.DAT", "2\r\nsmall.lge\r\nOTHER.LGE\r\n");
    d.write("SMALL.LGE", smallLeague);
    std::vector<std::string> names = readLeagueDirectory(d.path);
    ASSERT_EQ(names, (std::vector<std::string>{"small.lge", "OTHER.LGE"}));

    LeagueFile lf = readLeagueFile(d.path, names[0], 13); // found without regard to case
    EXPECT_EQ(lf.name, "TEST LEAGUE");
    EXPECT_EQ(lf.teamCount, 3);
    ASSERT_EQ(lf.divisions.size(), 2u);
    EXPECT_EQ(lf.divisions[0].name, "NORTH");
    EXPECT_EQ(lf.divisions[0].teamCount, 2);
    EXPECT_EQ(lf.divisions[1].name, "SOUTH");
    EXPECT_EQ(lf.divisions[1].teamCount, 1);
    EXPECT_EQ(lf.lineupCount, 36.0f);
    EXPECT_EQ(lf.importQuota, 13.5f);
    ASSERT_EQ(lf.teams.size(), 3u);
    EXPECT_EQ(lf.teams[1].name, "BETA");
    EXPECT_EQ(lf.teams[1].title, "Beta, the Bold");
    EXPECT_EQ(lf.teams[1].fileName, "BETA.TEM");
    EXPECT_EQ(lf.teams[2].statsFileName, "GAMMA.SEA");

    // DUV.DAT may name a file that does not exist; the error comes when that league is read, not
    // when the list is.
    EXPECT_EQ(error([&] { readLeagueFile(d.path, names[1], 13); }), "File not found OTHER.LGE");
}

TEST(League, RefusesWhatItCannotHold) {
    // Examples of the sums: 14 teams exceed the limit of 13 passed below, and divisions of 2 and 1
    // make 3 against a team count of 2.
    struct Case {
        const char* what;
        std::string text;
        const char* expect; // part of the message
    } cases[] = {
        {"short file", "TEST LEAGUE\r\n3\r\n2\r\nNORTH\r\n2\r\n", "Input past end of file L.LGE"},
        {"too many teams", "BIG\r\n14\r\n1\r\nALL\r\n14\r\n36\r\n10\r\n", "number of teams"},
        {"division counts above the team count", "X\r\n2\r\n2\r\nA\r\n2\r\nB\r\n1\r\n36\r\n10\r\n",
         "add up to more than"},
        {"team file with a path",
         "X\r\n1\r\n1\r\nA\r\n1\r\n36\r\n10\r\nONE\r\nOne\r\n../ONE.TEM\r\nONE.SEA\r\n",
         "../ONE.TEM"},
        {"season file with a path",
         "X\r\n1\r\n1\r\nA\r\n1\r\n36\r\n10\r\nONE\r\nOne\r\nONE.TEM\r\nsub/ONE.SEA\r\n",
         "sub/ONE.SEA"},
        // A name like the programs' temporary files: the clean-up would take it for one.
        {"season file named like a temporary",
         "X\r\n1\r\n1\r\nA\r\n1\r\n36\r\n10\r\nONE\r\nOne\r\nONE.TEM\r\nONE.SEA.duvtmp12\r\n",
         "Refused file name \"ONE.SEA.duvtmp12\""},
        {"team file named like a temporary",
         "X\r\n1\r\n1\r\nA\r\n1\r\n36\r\n10\r\nONE\r\nOne\r\nONE.DUVTMP\r\nONE.SEA\r\n",
         "ONE.DUVTMP"},
    };
    for (const auto& c : cases) {
        LeagueDir d("duv_league_refuse");
        d.write("L.LGE", c.text);
        std::string m = error([&] { readLeagueFile(d.path, "L.LGE", 13); });
        EXPECT_NE(m.find(c.expect), std::string::npos) << c.what << ": " << m;
    }
    LeagueDir d("duv_league_refuse_dir");
    d.write("DUV.DAT", "1\r\n../ELSEWHERE.LGE\r\n");
    EXPECT_NE(error([&] { readLeagueDirectory(d.path); }).find("../ELSEWHERE.LGE"),
              std::string::npos);
    // The list in DUV.DAT follows the same two name rules as the files a league names: no path and
    // no temporary-file name.
    d.write("DUV.DAT", "1\r\nMAPLE.LGE.duvtmp77\r\n");
    EXPECT_NE(error([&] { readLeagueDirectory(d.path); }).find("MAPLE.LGE.duvtmp77"),
              std::string::npos);
    LeagueDir empty("duv_league_missing");
    EXPECT_EQ(error([&] { readLeagueDirectory(empty.path); }), "File not found DUV.DAT");
}

TEST(League, TheStatisticsProgramReadsPastFieldsItNeverUses) {
    // Line-up counts and team-file names the game refuses; the statistics program only
    // needs the team names and season files, so it reads these leagues.
    struct Case {
        const char* what;
        const char* lineupAndQuota; // items 5 and 6
        const char* teamFile;
        const char* gameRefusal;
    } cases[] = {
        {"line-up count 0", "0\r\n10", "ONE.TEM", "number of dressed players"},
        {"line-up count not a number", "MANY\r\n10", "ONE.TEM", "Bad number"},
        {"import quota not a number", "36\r\nSOME", "ONE.TEM", "Bad number"},
        {"team file with a path", "36\r\n10", "../ONE.TEM", "Refused file name"},
        {"empty team file name", "36\r\n10", "", "Refused file name"},
    };
    // The same file is read twice: the default reader must refuse it with the given message, then
    // the statistics reader must accept it, which shows that the refused field was the sole
    // obstacle.
    for (const auto& c : cases) {
        LeagueDir d("duv_league_stats_reader");
        d.write("L.LGE", std::string("X\r\n1\r\n1\r\nA\r\n1\r\n") + c.lineupAndQuota +
                             "\r\nONE\r\nOne\r\n" + c.teamFile + "\r\nONE.SEA\r\n");
        std::string m = error([&] { readLeagueFile(d.path, "L.LGE", 13); });
        EXPECT_NE(m.find(c.gameRefusal), std::string::npos) << c.what << ": " << m;
        LeagueFile lf = readLeagueFile(d.path, "L.LGE", 14, LeagueReader::statistics);
        ASSERT_EQ(lf.teams.size(), 1u) << c.what;
        EXPECT_EQ(lf.teams[0].name, "ONE") << c.what;
        EXPECT_EQ(lf.teams[0].statsFileName, "ONE.SEA") << c.what;
    }
    // The season file it does use is still checked.
    LeagueDir d("duv_league_stats_reader_sea");
    d.write("L.LGE", "X\r\n1\r\n1\r\nA\r\n1\r\n0\r\n0\r\nONE\r\nOne\r\nT\r\n../S.SEA\r\n");
    EXPECT_NE(error([&] {
                  readLeagueFile(d.path, "L.LGE", 14, LeagueReader::statistics);
              }).find("Refused file name \"../S.SEA\""),
              std::string::npos);
}

TEST(League, AcceptsADivisionWithoutTeams) {
    LeagueDir d("duv_league_empty_div");
    // 0 + 1 teams match the team count of 1, so the empty division must be kept in the list rather
    // than dropped or refused.
    d.write("L.LGE", "X\r\n1\r\n2\r\nEMPTY\r\n0\r\nFULL\r\n1\r\n36\r\n10\r\n"
                     "ONE\r\nOne\r\nONE.TEM\r\nONE.SEA\r\n");
    LeagueFile lf = readLeagueFile(d.path, "L.LGE", 13);
    ASSERT_EQ(lf.divisions.size(), 2u);
    EXPECT_EQ(lf.divisions[0].teamCount, 0);
    EXPECT_EQ(lf.teams.size(), 1u);
}

TEST(League, ShippedLeaguesAreWithinTheLimits) {
    std::vector<std::string> names = readLeagueDirectory(DUV_DATA_DIR);
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& n : names) {
        LeagueFile lf = readLeagueFile(DUV_DATA_DIR, n, 13);
        int sum = 0;
        for (const Division& d : lf.divisions) sum += d.teamCount;
        EXPECT_EQ(sum, lf.teamCount) << n;
        EXPECT_LE(lf.divisions.size(), 3u) << n;
        EXPECT_GE(lf.lineupCount, 36.0f) << n;
        EXPECT_LE(lf.lineupCount, 42.0f) << n;
        EXPECT_GT(lf.importQuota, 0.0f) << n;
        EXPECT_LE(lf.name.size(), 14u) << n << ": fits before the visitors on the set-up screen";
        for (const LeagueTeam& t : lf.teams)
            EXPECT_LE(t.name.size(), 13u) << t.name << ": fits the 14-column zone of standings";
    }
    // Order matters: the 9-team league has to be listed first in DUV.DAT and the 4-team one
    // second.
    EXPECT_EQ(readLeagueFile(DUV_DATA_DIR, names[0], 13).teamCount, 9);
    EXPECT_EQ(readLeagueFile(DUV_DATA_DIR, names[1], 13).teamCount, 4);
}
