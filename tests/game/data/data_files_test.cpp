// Loading the shipped data files through the game's own readers, and checking that the
// ratings and tables stay in the ranges the play resolution expects (see data/README.md).
#include "common/datareader.hpp"
#include "common/league.hpp"
#include "data/generator/datagen.hpp"
#include "game/data/data_files.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace duv;
namespace fs = std::filesystem;

namespace {

const fs::path dataDir = DUV_DATA_DIR;

// Binary mode keeps the CR LF pairs as they are. A file that cannot be opened gives an empty
// string, so a missing file shows up as a difference in content and not as an exception.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Keeps the league's line-up size and import quota beside each team, because the roster checks
// need them and a team file is read without its league.
struct ShippedTeam {
    std::string league;
    LeagueTeam entry;
    float lineupCount;
    float importQuota;
};

std::vector<ShippedTeam> shippedTeams() {
    std::vector<ShippedTeam> all;
    for (const std::string& n : readLeagueDirectory(dataDir)) {
        LeagueFile lf = readLeagueFile(dataDir, n, maxLeagueTeams);
        for (const LeagueTeam& t : lf.teams) all.push_back({n, t, lf.lineupCount, lf.importQuota});
    }
    return all;
}

// Turns a team's formation code into the first index of slotPositions. Index 0 there is the
// offence, so 0 can also stand for an unknown code, and callers must rule it out before they
// index.
int formationColumn(float code) {
    return code == 4 ? 1 : code == 3 ? 2 : code == 8 ? 3 : code == 6 ? 4 : 0;
}

// The documented range of every rating column: lo..hi, whole or not.
struct Range {
    double lo, hi;
    bool whole;
};
// Both ends are included, and the last member says whether fractions are refused. A column without
// a case of its own must hold 0.
Range ratingRange(int c) {
    switch (c) {
    case 1:
    case 2: return {1, 5, true};
    case 3:
    case 4: return {0, 1, false};
    // 65 to 68 are also the gainTable rows that the table test checks as sacks. In the same way 77
    // to 80 and 81 to 84 further down match its kick-off and punt rows, so ranges and rows have to
    // change together.
    case 5: return {65, 68, true};
    case 6:
    case 7: return {1, 26, true};
    case 8:
    case 16:
    case 19:
    case 21:
    case 23: return {1, 99, true};
    case 9: return {40, 44, true};  // middle hook
    case 10: return {45, 49, true}; // outs
    case 11: return {35, 39, true}; // dumps
    case 12: return {30, 34, true}; // screens and the option
    case 13: return {50, 54, true}; // posts
    case 14: return {55, 59, true}; // flags
    case 15: return {60, 64, true}; // bombs
    case 17: return {0, 0.05, false};
    case 18:
    case 20:
    case 22:
    case 25: return {69, 76, true};
    case 24: return {0, 8, true};
    case 26: return {0, 0, true};
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32: return {0, 1, false};
    case 33: return {81, 84, true};
    case 34: return {77, 80, true};
    case 35: return {0, 12, true};
    case 36: return {0, 4, true};
    case 37: return {0, 1, true};
    case 38: return {1, 5, true};
    case 39: return {0, 2, true};
    case 40: return {1, 4, true};
    default: return {0, 0, true};
    }
}

} // namespace

// Compares in both directions: every generated file must match its committed copy byte for byte,
// and the directory may hold no other regular file apart from the two named below. Data edited by
// hand therefore fails here, and a change has to go through the generator.
TEST(DataFiles, CommittedFilesAreTheGeneratorsOutput) {
    std::set<std::string> generated;
    for (const auto& f : datagen::generateAll(datagen::defaultSeed)) {
        generated.insert(f.name);
        EXPECT_EQ(slurp(dataDir / f.name), f.content)
            << f.name << " differs from the generator: run build/bin/duv_datagen data";
    }
    for (const auto& e : fs::directory_iterator(dataDir)) {
        std::string name = e.path().filename().string();
        if (!e.is_regular_file() || name == "README.md" || name == ".gitattributes") continue;
        EXPECT_TRUE(generated.count(name)) << name << " is not made by the generator";
    }
}

// Runs the built program itself, where the test above calls the generator as a library. This also
// covers its command line and the writing of the files.
TEST(DataFiles, GeneratorProgramWritesTheCommittedFiles) {
    fs::path program = fs::path(DUV_BIN_DIR) / "duv_datagen";
    if (!fs::exists(program)) GTEST_SKIP() << "duv_datagen is not built";
    // The process id keeps test runs going on at the same time out of each other's directories.
    fs::path out = fs::temp_directory_path() / ("duv_datagen_test_" + std::to_string(::getpid()));
    // Leftovers from an earlier process with the same id would be counted and compared as if they
    // were new output.
    fs::remove_all(out);
    // The quotes keep paths with blanks together when the shell splits the command.
    std::string command = "\"" + program.string() + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int files = 0;
    for (const auto& e : fs::directory_iterator(out)) {
        ++files;
        EXPECT_EQ(slurp(e.path()), slurp(dataDir / e.path().filename())) << e.path();
    }
    // The loop sees only the files that were written, so a file the program failed to write would
    // go unnoticed without this count.
    EXPECT_EQ(files, static_cast<int>(datagen::generateAll().size()));
    fs::remove_all(out);
    EXPECT_NE(std::system(("\"" + program.string() + "\" 2>/dev/null").c_str()), 0)
        << "no output directory is a usage error";
}

// The same seed must give the same bytes. For another seed one differing file is enough, since
// some files may not depend on it.
TEST(DataFiles, GeneratorIsDeterministicAndFollowsTheSeed) {
    auto a = datagen::generateAll(7), b = datagen::generateAll(7), c = datagen::generateAll(8);
    ASSERT_EQ(a.size(), b.size());
    bool differs = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].content, b[i].content) << a[i].name;
        differs = differs || a[i].content != c[i].content;
    }
    EXPECT_TRUE(differs);
}

TEST(DataFiles, EveryLineEndsWithCrLf) {
    for (const auto& e : fs::directory_iterator(dataDir)) {
        if (!e.is_regular_file() || e.path().extension() == ".md" ||
            e.path().filename() == ".gitattributes")
            continue;
        std::string s = slurp(e.path());
        // A fatal check, because on an empty string size() - 2 would wrap round to a huge position
        // and substr would throw.
        ASSERT_FALSE(s.empty()) << e.path();
        EXPECT_EQ(s.substr(s.size() - 2), "\r\n") << e.path();
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i] == '\n') {
                // Looks back one character from each line feed. The test for i > 0 comes first so
                // that a file starting with a line feed fails here and does not read before the
                // string.
                ASSERT_TRUE(i > 0 && s[i - 1] == '\r') << e.path() << " at " << i;
            }
    }
}

TEST(DataFiles, GameDataTablesAreWellFormed) {
    PlayTables t = readPlayTables(dataDir / "GAME.DAT");

    // Cumulative percentages ending at 100.
    for (int m = 1; m <= 2; ++m)
        for (int k = 1; k <= 8; ++k) {
            // Equal neighbours are allowed: an outcome then adds nothing to the running total and
            // has no chance of its own. A falling value would break the cumulative order.
            for (int j = 2; j <= 12; ++j)
                EXPECT_LE(t.runTable[k][j - 1][m], t.runTable[k][j][m]) << k << "," << j;
            EXPECT_GE(t.runTable[k][1][m], 1);
            // With the last entry at 100, any percentage up to 100 finds an entry that is at least
            // as large.
            EXPECT_EQ(t.runTable[k][12][m], 100) << "run " << k << " group " << m;
        }
    for (int m = 1; m <= 2; ++m) {
        // The two groups have different numbers of outcomes, so their closing 100 stands in column
        // 8 for the first and column 9 for the second.
        int last = m == 1 ? 8 : 9;
        for (int a = 1; a <= 13; ++a) {
            for (int b = 2; b <= last; ++b)
                EXPECT_LE(t.passTable[a][b - 1][m], t.passTable[a][b][m]);
            // Row a belongs to play a + 8: rows 1 to 13 are plays 9 to 21, from the first screen
            // pass to the last bomb. The option, play 22, has no row.
            EXPECT_EQ(t.passTable[a][last][m], 100) << "pass " << a + 8 << " group " << m;
        }
    }

    // Gain table: every column ascends by row; the blocks hold what their readers expect.
    auto mean = [&](int a) {
        double s = 0;
        for (int b = 1; b <= 10; ++b) s += t.gainTable[a][b];
        return s / 10;
    };
    for (int a = 1; a <= 84; ++a)
        for (int b = 2; b <= 10; ++b) EXPECT_LE(t.gainTable[a][b - 1], t.gainTable[a][b]) << a;
    // Compares the average of the ten gains, not each cell, so a single value may drop from one
    // row to the next as long as the row as a whole does not get worse.
    for (int a = 2; a <= 29; ++a) EXPECT_GE(mean(a), mean(a - 1)) << "runs improve with u";
    EXPECT_LT(mean(1), 0.0);
    EXPECT_GT(mean(26), 4.0);
    EXPECT_LT(mean(29), 10.0);
    for (int a = 65; a <= 68; ++a)
        for (int b = 1; b <= 10; ++b) {
            // The yards lost are stored as positive numbers, so a 0 or a negative value here would
            // turn a sack into no loss or a gain.
            EXPECT_GE(t.gainTable[a][b], 1) << "a sack always loses yards";
            EXPECT_LE(t.gainTable[a][b], 14);
        }
    for (int a = 77; a <= 80; ++a) {
        // From the 35, averages between 55 and 70 bring the ball down between 90 and 105 on the
        // 110-yard field, that is 20 to 5 yards from the goal line.
        EXPECT_GT(mean(a), 55) << "kick-offs from the 35 come down near the 10";
        EXPECT_LT(mean(a), 70);
    }
    for (int a = 81; a <= 84; ++a) {
        EXPECT_GT(mean(a), 35) << "punts";
        EXPECT_LT(mean(a), 50);
    }
    // The entries ascend, as checked above, so testing the first covers all ten.
    for (int a = 60; a <= 64; ++a) EXPECT_GE(t.gainTable[a][1], 20) << "bombs go deep";

    // Penalties: names and yardages as the penalty rules use them.
    for (int i = 1; i <= 9; ++i) {
        EXPECT_FALSE(t.penaltyName[i].empty());
        EXPECT_GE(t.penaltyYards[i], 5.0f);
        EXPECT_LE(t.penaltyYards[i], 15.0f);
    }
    EXPECT_EQ(t.penaltyName[2], "HOLDING");
    EXPECT_EQ(t.penaltyYards[2], 10.0f);
    EXPECT_EQ(t.penaltyName[5], "PASS INTERFERENCE");

    // Play names the menus and messages rely on.
    const std::map<int, std::string> names = {
        {1, "SWEEP LEFT"},  {2, "LT"},           {4, "MIDDLE"},    {8, "DRAW"},
        {9, "SCREEN LEFT"}, {13, "MIDDLE HOOK"}, {14, "OUT LEFT"}, {15, "OUT RIGHT"},
        {21, "BOMB RIGHT"}, {22, "OPTION"}};
    for (const auto& [i, n] : names) EXPECT_EQ(t.playName[i], n) << i;
    // Starts at 0 because a kick is play 0, and the message that shows the offence's choice looks
    // up a name for it as well.
    for (int i = 0; i <= 22; ++i) EXPECT_FALSE(t.playName[i].empty()) << i;

    // Slot codes: offence, and every defensive formation with the codes the game knows.
    EXPECT_EQ(t.slotPositions[0][1], "QB");
    EXPECT_EQ(t.slotPositions[0][2], "RB");
    const std::set<std::string> defensive = {"DE", "DT", "MLB", "OLB", "DH", "CB", "S"};
    for (int k = 1; k <= 4; ++k)
        for (int s = 1; s <= 12; ++s)
            EXPECT_TRUE(defensive.count(t.slotPositions[k][s])) << k << "," << s;
}

// Two different failures: an empty directory gives the "not found" message, and a file cut in half
// gives the "past end" one. Each read is followed by ADD_FAILURE, since a read that throws nothing
// is an error here too.
TEST(DataFiles, GameDataFailuresNameTheFile) {
    fs::path dir = fs::temp_directory_path() / "duv_gamedata_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    duv::testing::TestGame tg;
    tg.g.io.dir = dir;
    try {
        readGameData(tg.g);
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "File not found GAME.DAT");
    }
    std::string full = slurp(dataDir / "GAME.DAT");
    // The stream is a temporary, so it is closed and its data written out by the end of this
    // statement, before readGameData opens the file.
    std::ofstream(dir / "GAME.DAT", std::ios::binary) << full.substr(0, full.size() / 2);
    try {
        readGameData(tg.g);
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "Input past end of file GAME.DAT");
    }
    fs::remove_all(dir);
}

TEST(DataFiles, NumbersTooLargeForTheirTableAreOutOfRange) {
    // A 16-bit table value or specialist, or a rating beyond a float, is refused with the
    // file and the item named, never converted.
    const std::string game = slurp(dataDir / "GAME.DAT");
    const std::string team = slurp(dataDir / "BRAMBLEF.TEM");
    // Twenty nines are more than a 64-bit integer can hold, so the reader must refuse the text
    // before any conversion to 16 bits. The value below, 1 followed by 40 zeros, is above the
    // largest float, about 3.4e38.
    const std::string twenty(20, '9');
    const std::string huge = "1" + std::string(40, '0');
    // The team file's items: n, 5n texts, 40n ratings, then the seven specialists.
    DataReader count = DataReader::fromText(team, "BRAMBLEF.TEM");
    // The player count comes from the file itself, because the item numbers below depend on it.
    const int n = count.readInt(1, 46, "n");
    // Items count from 1, so reaching item i means passing i - 1 separators. The text is taken by
    // value, so the original stays whole and each case spoils just one item.
    auto replaceItem = [](std::string text, int item, const std::string& with) {
        // Items counted over commas and line ends (the shipped files have no empty items).
        std::size_t pos = 0;
        for (int i = 1; i < item; ++i) {
            pos = text.find_first_of(",\n", pos);
            ++pos;
            if (text[pos] == '\n') ++pos;
        }
        // Stops at the carriage return as well as at a comma, so replacing the last item on a line
        // keeps the line end.
        std::size_t end = text.find_first_of(",\r", pos);
        return text.replace(pos, end - pos, with);
    };
    // The first specialist follows the count and 45 items per player: with 42 players it would be
    // item 1 + 45 * 42 + 1 = 1892, and the third rating would be item 1 + 5 * 42 + 3 = 214. In the
    // messages the twenty nines appear whole, while the 41-digit number is cut short with dots.
    struct Case {
        const char* file;
        std::string text;
        std::string message;
    } cases[] = {
        {"GAME.DAT", replaceItem(game, 1, twenty),
         "Value out of range in GAME.DAT at item 1: \"" + twenty +
             "\" (a table value must be -32768..32767)"},
        {"GAME.DAT", replaceItem(game, 841, "-40000"),
         "Value out of range in GAME.DAT at item 841: \"-40000\" (a table value must be "
         "-32768..32767)"},
        {"BRAMBLEF.TEM", replaceItem(team, 1 + 45 * n + 1, twenty),
         "Value out of range in BRAMBLEF.TEM at item " + std::to_string(1 + 45 * n + 1) + ": \"" +
             twenty + "\" (a specialist number must be -32768..32767)"},
        {"BRAMBLEF.TEM", replaceItem(team, 1 + 5 * n + 3, huge),
         "Value out of range in BRAMBLEF.TEM at item " + std::to_string(1 + 5 * n + 3) +
             ": \"100000000000000000000000...\" (a number must lie within the range of a "
             "32-bit float)"},
    };
    fs::path dir = fs::temp_directory_path() / ("duv_range_test" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Case& c : cases) {
        // Opening the stream empties the file first, so the second case for the same name does not
        // keep any of the first one's text.
        std::ofstream(dir / c.file, std::ios::binary) << c.text;
        try {
            if (std::string(c.file) == "GAME.DAT") {
                readPlayTables(dir / c.file);
            } else {
                TeamSide side;
                readTeamFile(dir / c.file, side);
            }
            ADD_FAILURE() << c.message;
        } catch (const DataError& e) {
            // The whole message is compared, so the file, the item number, the quoted text and the
            // allowed range all have to be right.
            EXPECT_EQ(e.what(), c.message);
        }
    }
    fs::remove_all(dir);
}

TEST(DataFiles, EveryTeamLoadsWithSoundRatings) {
    PlayTables tables = readPlayTables(dataDir / "GAME.DAT");
    std::vector<ShippedTeam> teams = shippedTeams();
    // Nine teams in the first league and four in the second. A fatal check, so a shortened
    // directory cannot pass by leaving the loop little to do.
    ASSERT_EQ(teams.size(), 13u);
    for (const ShippedTeam& st : teams) {
        SCOPED_TRACE(st.entry.fileName);
        TeamSide side;
        readTeamFile(dataDir / st.entry.fileName, side);
        int n = static_cast<int>(side.playerCount);
        ASSERT_GE(n, 40);
        ASSERT_LE(n, 46);
        // A full line-up must be available, and the import count below also takes the first
        // lineupCount players.
        ASSERT_GE(n, static_cast<int>(st.lineupCount));

        std::set<std::string> names;
        int imports = 0;
        for (int p = 1; p <= n; ++p) {
            // insert reports false in second when the name is already in the set, which is how a
            // duplicate within the team is found.
            EXPECT_TRUE(names.insert(side.playerText[p][1]).second) << side.playerText[p][1];
            EXPECT_LE(side.playerText[p][1].size(), 13u);
            for (int c = 1; c <= ratingColumns; ++c) {
                Range r = ratingRange(c);
                float v = side.ratings[p][c];
                EXPECT_GE(v, r.lo) << "player " << p << " column " << c;
                EXPECT_LE(v, r.hi) << "player " << p << " column " << c;
                if (r.whole) {
                    EXPECT_EQ(v, std::round(v)) << "player " << p << " column " << c;
                }
            }
            if (side.playerText[p][2] == "QB") {
                EXPECT_GT(side.ratings[p][4], side.ratings[p][3]) << "interception value";
            }
            // Column 37 is 0 or 1, so the sum is a head count. Players beyond the line-up size do
            // not count towards the quota.
            if (p <= st.lineupCount) imports += static_cast<int>(side.ratings[p][37]);
        }
        EXPECT_LE(imports, st.importQuota) << "the default line-up keeps the import quota";

        // The roster order is the default depth chart.
        int k = formationColumn(side.formation);
        // Fatal, because index 0 would compare the defenders with the offence's slots.
        ASSERT_NE(k, 0) << "formation " << side.formation;
        for (int s = 1; s <= 12; ++s)
            EXPECT_EQ(side.playerText[s][2], tables.slotPositions[0][s]) << "slot " << s;
        for (int s = 13; s <= 24; ++s) {
            // Roster places 13 to 24 map to defensive slots 1 to 12: place 13 is slot 1 and place
            // 24 is slot 12.
            EXPECT_EQ(side.playerText[s][2], tables.slotPositions[k][s - 12]) << "slot " << s;
            // The general range for column 35 allows 0, but a starter on defence needs at least 1.
            EXPECT_GE(side.ratings[s][35], 1) << "a starting defender rushes the passer";
        }
        // Starters are rated on the whole scale; the offence's are the stronger side.
        for (int s = 1; s <= 24; ++s) {
            EXPECT_GE(side.ratings[s][1], s <= 12 ? 2 : 1) << "starter " << s;
            EXPECT_LE(side.ratings[s][1], 5) << "starter " << s;
        }

        // Specialists are real players and the kickers kick.
        for (int i = 1; i <= 7; ++i) {
            EXPECT_GE(side.specialists[i], 1) << i;
            EXPECT_LE(side.specialists[i], n) << i;
        }
        // Entry 2 has to be a punter and entry 3 a kicker. Each entry is a roster number and
        // serves here as the index into playerText and ratings.
        EXPECT_EQ(side.playerText[side.specialists[2]][2], "P");
        EXPECT_EQ(side.playerText[side.specialists[3]][2], "K");
        EXPECT_GT(side.ratings[side.specialists[3]][27], 0.9f);
        // The numbers in each of these two pairs must belong to different players.
        EXPECT_NE(side.specialists[4], side.specialists[5]);
        EXPECT_NE(side.specialists[6], side.specialists[7]);

        // The limits come from the generator's own constants, so the test follows when they are
        // changed there.
        EXPECT_GE(side.penaltyFactor, datagen::penaltyTendencyMin);
        EXPECT_LE(side.penaltyFactor, datagen::penaltyTendencyMax);
        // The run bias is a probability inside the generator's range.
        EXPECT_GE(side.runBias, datagen::runBiasMinPercent / 100.0f - 0.001f);
        EXPECT_LE(side.runBias, datagen::runBiasMaxPercent / 100.0f + 0.001f);
        EXPECT_GT(side.runBias, 0.0f);
        EXPECT_LT(side.runBias, 1.0f);

        // The season file starts empty and lists the roster by name, in order.
        DataReader sea(dataDir / st.entry.statsFileName);
        EXPECT_EQ(sea.readLine(), st.entry.name);
        EXPECT_EQ(sea.readNumber(), static_cast<float>(n));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(sea.readNumber(), 0.0f);
        for (int p = 1; p <= n; ++p) {
            EXPECT_EQ(sea.readLine(), side.playerText[p][1]);
            // Fatal at the first wrong number, since after a slip the remaining names and numbers
            // would be read out of step and bury the real cause.
            for (int c = 1; c <= 60; ++c) ASSERT_EQ(sea.readNumber(), 0.0f);
        }
        // Proves that nothing follows the last player, which the counted reads above could not
        // notice.
        EXPECT_TRUE(sea.atEnd());
    }
}

TEST(DataFiles, SeasonFileNumbersHaveTheStatisticsForm) {
    std::string s = slurp(dataDir / "RAVENHLT.SEA");
    // The inner find gives the end of the first line, and the outer one searches from there for
    // the end of the second. The first line ends at 9, the second at 15, so 17 characters are
    // compared. The count must have a blank on both sides.
    EXPECT_EQ(s.substr(0, s.find("\r\n", s.find("\r\n") + 2) + 2), "RAVENHOLT\r\n 42 \r\n");
}

TEST(DataFiles, LeagueAndTeamsLoadIntoTheGame) {
    duv::testing::TestGame tg;
    tg.g.io.dir = dataDir;
    // The choice is set before the load and counts from 1, in the order of the list that
    // loadLeague prints on the screen.
    tg.g.leagueNumber = 1;
    loadLeague(tg.g);
    EXPECT_EQ(tg.row(1).substr(0, 15), "Leagues Present");
    EXPECT_EQ(tg.row(2).substr(0, 12), " 1 MAPLE.LGE");
    EXPECT_EQ(tg.row(3).substr(0, 14), " 2 COASTAL.LGE");
    EXPECT_EQ(tg.g.leagueName, "MAPLE LEAGUE");
    EXPECT_EQ(tg.g.teamCount, 9.0f);
    EXPECT_EQ(tg.g.lineupCount, 42.0f);
    EXPECT_EQ(tg.hp.screen.textAt(1, 23, 4), "EAST");
    EXPECT_EQ(tg.hp.screen.textAt(2, 23, 11), "A RAVENHOLT");
    EXPECT_EQ(tg.hp.screen.textAt(1, 46, 4), "WEST");
    // The letters run on from one division to the next, so the west begins with E.
    EXPECT_EQ(tg.hp.screen.textAt(2, 46, 13), "E BRAMBLEFORD");

    // Team numbers count from 1 within the loaded league, so 1 and 9 are the first and last of its
    // nine teams. They must be set after the league is loaded and before the teams are.
    tg.g.visitorTeamIndex = 1;
    tg.g.homeTeamIndex = 9;
    loadVisitorTeam(tg.g);
    loadHomeTeam(tg.g);
    EXPECT_EQ(tg.g.visitor.name, "RAVENHOLT");
    EXPECT_EQ(tg.g.home.name, "FROSTVALE");
    EXPECT_EQ(tg.g.home.playerText[1][2], "QB");
    // Loading puts the players into the line-up in roster order, so slot s holds player s. This is
    // why the roster order has to be a valid depth chart.
    for (int s = 1; s <= static_cast<int>(tg.g.home.playerCount); ++s)
        EXPECT_EQ(tg.g.home.lineup[s], s);

    // Loads a second league into the same game, which must replace the name and both counts of the
    // first: nine teams become four, and a line-up of 42 becomes 38.
    tg.g.leagueNumber = 2;
    loadLeague(tg.g);
    EXPECT_EQ(tg.g.leagueName, "COASTAL LEAGUE");
    EXPECT_EQ(tg.g.teamCount, 4.0f);
    EXPECT_EQ(tg.g.lineupCount, 38.0f);
}
