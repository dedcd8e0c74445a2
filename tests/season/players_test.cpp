// The player register: its text and reading, the remark's age and seasons, a register made from
// the team files on first use, and the team files' players found in it again.
#include "common/datareader.hpp"
#include "common/league.hpp"
#include "common/team_file.hpp"
#include "season/players.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace duv;
using duv::testing::TempDir;

namespace {

// One player from the start, one retired and one drafted. The last field is the last season of a
// retired player, with 0 for one still active. K. GARBURN, JR. left after season 2, which must lie
// before the register's season 3.
PlayerRegister sampleRegister() {
    PlayerRegister reg;
    reg.leagueFile = "ONE.LGE";
    reg.season = 3;
    reg.players = {
        {1, "S. BRANWELL", 1, 32, 11, true, std::nullopt, 0},
        {2, "K. GARBURN, JR.", 2, 34, 12, false, std::nullopt, 2},
        {3, "T. NEWMAN", 3, 22, 1, false, DraftPick{3, 1, 2, 3}, 0},
    };
    return reg;
}

// The import flag lives among the float ratings, so it is set as 1 or 0 there. Ratings not set
// here keep their defaults.
RosterPlayer rosterPlayer(const std::string& name, const std::string& remark, bool import) {
    RosterPlayer p;
    p.name = name;
    p.firstPosition = "QB";
    p.remark = remark;
    p.ratings[rating::import] = import ? 1.0f : 0.0f;
    return p;
}

} // namespace

TEST(PlayerRegister, ItsTextReadsBackTheSame) {
    // The name is written last so that the comma in "K. GARBURN, JR." does not add a field. A dash
    // stands for "not drafted" and for "not retired".
    const PlayerRegister reg = sampleRegister();
    const std::string text = playersText(reg);
    EXPECT_EQ(text, "DUV PLAYERS 1\r\n"
                    "LEAGUE,ONE.LGE\r\n"
                    "SEASON,3\r\n"
                    "PLAYER,1,1,32,11,1,-,-,S. BRANWELL\r\n"
                    "PLAYER,2,2,34,12,0,-,2,K. GARBURN, JR.\r\n"
                    "PLAYER,3,3,22,1,0,3/1/2/3,-,T. NEWMAN\r\n");
    EXPECT_EQ(parsePlayers(text, "ONE.PLY", 3), reg);
    // The next number is one past the highest held, 3, so a new player does not take over an
    // existing identity.
    EXPECT_EQ(reg.nextId(), 4);
    ASSERT_NE(reg.find(2), nullptr);
    EXPECT_FALSE(reg.find(2)->active());
    EXPECT_EQ(reg.find(7), nullptr);
    // The league file's extension is replaced by an upper-case one, while the stem keeps its case.
    EXPECT_EQ(playersFileName("maple.lge"), "maple.PLY");
}

TEST(PlayerRegister, BadLinesAreNamedWithTheFileAndTheLine) {
    const std::string head = "DUV PLAYERS 1\r\nLEAGUE,ONE.LGE\r\nSEASON,3\r\n";
    struct Case {
        std::string text;
        const char* message;
    };
    // The bounds follow from the season, 3, and the team count of 3 passed below. A draft may not
    // lie in season 4, and a retired player's last season must be within 1..2. Drafted for season
    // 2 but retired after season 1 contradicts itself. The LEAGUE line must be a plain file name,
    // so "../X.LGE" is refused.
    const Case cases[] = {
        {"DUV SCHEDULE 1\r\n", "ONE.PLY: line 1: not a player register"},
        {head + "PLAYER,1,1,32,11,1,-,-\r\n", "ONE.PLY: line 4: PLAYER takes 8 fields"},
        {head + "PLAYER,1,4,32,11,1,-,-,A\r\n",
         "ONE.PLY: line 4: a team number must be a whole number 1..3, not \"4\""},
        {head + "PLAYER,1,1,32,11,2,-,-,A\r\n", "line 4: the import flag must be"},
        {head + "PLAYER,1,1,x,11,1,-,-,A\r\n", "line 4: an age must be"},
        {head + "PLAYER,1,1,32,11,1,-,-,A\r\nPLAYER,1,2,30,3,0,-,-,B\r\n",
         "line 5: player number 1 is given twice"},
        {head + "PLAYER,1,1,32,11,1,-,-,A\r\nPLAYER,2,1,30,3,0,-,-,A\r\n",
         "line 5: two players of team 1 are named \"A\""},
        {head + "PLAYER,1,1,22,1,0,4/1/1/1,-,A\r\n", "line 4: a draft before season 4"},
        {head + "PLAYER,1,1,22,1,0,2/1,-,A\r\n", "line 4: how he joined must be"},
        {head + "PLAYER,1,1,22,1,0,-,3,A\r\n",
         "line 4: the last season of a retired player must be a whole number 1..2"},
        {head + "PLAYER,1,1,22,1,0,2/1/1/1,1,A\r\n", "line 4: retired before the season"},
        {head + "PLAYER,1,1,22,1,0,-,-,\r\n", "line 4: a player without a name"},
        {head + "ROSTER,1\r\n", "line 4: unknown line \"ROSTER,1\""},
        {"DUV PLAYERS 1\r\nLEAGUE,ONE.LGE\r\nPLAYER,1,1,32,11,1,-,-,A\r\n",
         "line 3: a player before the SEASON line"},
        {"DUV PLAYERS 1\r\nSEASON,2\r\n", "ONE.PLY: line 2: no LEAGUE line"},
        {"DUV PLAYERS 1\r\nLEAGUE,../X.LGE\r\nSEASON,2\r\n", "line 2: the league file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parsePlayers(c.text, "ONE.PLY", 3);
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    PlayerRegister noName = sampleRegister();
    // The writer refuses a name with a line break, which would otherwise end the PLAYER line
    // early.
    noName.players[0].name = "A\nB";
    EXPECT_THROW(playersText(noName), std::invalid_argument);
}

TEST(PlayerRegister, IsReadFromTheLeagueDirectoryOnlyWhenItIsThereWholeAndOurs) {
    TempDir dir("players-read");
    duv::testing::writeFixtureLeague(dir);
    const LeagueFile league = readLeagueFile(dir.path, "ONE.LGE", 14);
    // No register yet is not an error: the result is empty, and a caller can then build one from
    // the team files.
    EXPECT_FALSE(readPlayers(dir.path, "ONE.LGE", league));
    dir.write("ONE.PLY", playersText(sampleRegister()));
    const std::optional<PlayerRegister> read = readPlayers(dir.path, "ONE.LGE", league);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, sampleRegister());

    PlayerRegister other = sampleRegister();
    // The text is valid, but its LEAGUE line names another league. Player numbers mean something
    // only within their own league, so the file is refused.
    other.leagueFile = "TWO.LGE";
    dir.write("ONE.PLY", playersText(other));
    EXPECT_THROW(readPlayers(dir.path, "ONE.LGE", league), DataError);
    // The register file is removed first because a directory cannot be created over it. A path
    // that exists but is no regular file must throw, not count as absent, or a caller would take
    // it for first use.
    std::filesystem::remove(dir.path / "ONE.PLY");
    std::filesystem::create_directory(dir.path / "ONE.PLY");
    try {
        readPlayers(dir.path, "ONE.LGE", league);
        ADD_FAILURE() << "a directory was read";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), "ONE.PLY is not a regular file of at most 32 MiB");
    }
}

// Reading a remark and writing it back one year older are checked together. An age of 0 in a case
// marks a remark that must not be recognised, and length counts the characters of the career part
// at the front.
TEST(PlayerRegister, TheRemarkGivesAgeAndSeasons) {
    struct Case {
        const char* remark;
        int age, seasons;
        std::size_t length;
        const char* older; // remarkWithCareer(remark, age + 1, seasons + 1)
    };
    // In "AGE 22  ROOKIE  IMPORT" the career part is 14 characters, and the rest, "  IMPORT", is
    // kept when the front is rewritten. One space after the age is accepted, but two are written.
    // Ordinals must be right: 11TH and 12TH but 21ST and 22ND, and "10ST" makes the whole remark
    // unrecognised. The career has to open the remark, so "VETERAN, AGE 31" does not count.
    const Case cases[] = {
        {"AGE 31  10TH SEASON", 31, 10, 19, "AGE 32  11TH SEASON"},
        {"AGE 22  ROOKIE  IMPORT", 22, 1, 14, "AGE 23  2ND SEASON  IMPORT"},
        {"AGE 23  2ND SEASON  IMPORT", 23, 2, 18, "AGE 24  3RD SEASON  IMPORT"},
        {"AGE 30 11TH SEASON", 30, 11, 18, "AGE 31  12TH SEASON"},
        {"AGE 33  21ST SEASON", 33, 21, 19, "AGE 34  22ND SEASON"},
        {"-", 0, 0, 0, "-"},
        {"", 0, 0, 0, ""},
        {"AGE 31", 0, 0, 0, "AGE 31"},
        {"AGE 31  10ST SEASON", 0, 0, 0, "AGE 31  10ST SEASON"},
        {"AGE X  ROOKIE", 0, 0, 0, "AGE X  ROOKIE"},
        {"AGE 31  SEASON", 0, 0, 0, "AGE 31  SEASON"},
        {"VETERAN, AGE 31  10TH SEASON", 0, 0, 0, "VETERAN, AGE 31  10TH SEASON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remark);
        const std::optional<RemarkCareer> got = remarkCareer(c.remark);
        // An unrecognised remark comes back untouched even when a new age and season count are
        // given, so free text is never overwritten.
        if (c.age == 0) {
            EXPECT_FALSE(got);
            EXPECT_EQ(remarkWithCareer(c.remark, 40, 20), c.remark);
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(got->age, c.age);
        EXPECT_EQ(got->seasons, c.seasons);
        EXPECT_EQ(got->length, c.length);
        EXPECT_EQ(remarkWithCareer(c.remark, c.age + 1, c.seasons + 1), c.older);
    }
    EXPECT_EQ(careerRemark(22, 1), "AGE 22  ROOKIE");
    EXPECT_EQ(careerRemark(25, 3), "AGE 25  3RD SEASON");
}

// Runs on the game's own data files, so it also checks that the shipped remarks can be read.
// Numbers run from 1 through the teams in league-file order.
TEST(PlayerRegister, FirstUseNumbersTheShippedPlayersFromTheirTeamFilesAndRemarks) {
    const LeagueFile league = readLeagueFile(DUV_DATA_DIR, "MAPLE.LGE", 14);
    std::vector<Roster> rosters;
    for (const LeagueTeam& t : league.teams)
        rosters.push_back(readRoster(std::filesystem::path(DUV_DATA_DIR) / t.fileName));
    const PlayerRegister reg = registerFromRosters("MAPLE.LGE", 1, rosters);
    std::size_t players = 0;
    for (const Roster& r : rosters) players += r.players.size();
    // A hard assertion, since the lines below index the first player and take the last. One
    // register entry per roster player is expected, with nobody merged or left out.
    ASSERT_EQ(reg.players.size(), players);
    // RAVENHLT.TEM's first player: "AGE 29  7TH SEASON  IMPORT".
    EXPECT_EQ(reg.players[0], (RegisteredPlayer{1, "K. GARBURN", 1, 29, 7, true, std::nullopt, 0}));
    const RegisteredPlayer& last = reg.players.back();
    // Numbering has no gaps, so the last player's number equals the player count.
    EXPECT_EQ(last.id, static_cast<int>(players));
    EXPECT_EQ(last.team, 9);
    for (const RegisteredPlayer& p : reg.players) {
        EXPECT_GE(p.age, 21);
        EXPECT_GE(p.seasons, 1);
        EXPECT_TRUE(p.active());
    }
    // Written and read again, and every roster found in it.
    PlayerRegister again = parsePlayers(playersText(reg), "MAPLE.PLY", league.teamCount);
    // matchRosters may change the register it is given, so a copy read back from text is used.
    // Comparing it with the original before and after shows that matching unedited rosters adds
    // and retires nobody.
    EXPECT_EQ(again, reg);
    const std::vector<std::vector<int>> ids = matchRosters(again, rosters);
    EXPECT_EQ(again, reg);
    // The result has one list per team, both levels counted from 0: ids[8] belongs to team 9.
    EXPECT_EQ(ids[0][0], 1);
    EXPECT_EQ(ids[8].back(), static_cast<int>(players));

    // A remark without an age: what first use assumes.
    const PlayerRegister assumed =
        registerFromRosters("X.LGE", 2, {Roster{{rosterPlayer("A", "-", false)}}});
    // The remark "-" gives neither age nor seasons, so both fall back on the constants and the
    // player still gets a usable entry.
    EXPECT_EQ(assumed.players[0].age, assumedAge);
    EXPECT_EQ(assumed.players[0].seasons, assumedSeasons);
}

// Register and team files are matched again after somebody edited the files. A player gone from
// his team is retired, an unknown one is added, and the rest keep their numbers.
TEST(PlayerRegister, TeamFilesEditedSinceAreFoundAgain) {
    PlayerRegister reg;
    reg.leagueFile = "ONE.LGE";
    reg.season = 2;
    reg.players = {{1, "A", 1, 30, 5, false, std::nullopt, 0},
                   {2, "B", 1, 25, 2, false, std::nullopt, 0},
                   {3, "B", 1, 27, 4, true, std::nullopt, 0},
                   {4, "C", 2, 24, 1, false, DraftPick{2, 1, 1, 2}, 0},
                   {5, "D", 2, 33, 9, false, std::nullopt, 1}};
    // Team 1 lost A and took on E; team 2 keeps C; the second B stays the second.
    const std::vector<Roster> rosters = {Roster{{rosterPlayer("B", "AGE 25  2ND SEASON", false),
                                                 rosterPlayer("E", "AGE 21  ROOKIE  IMPORT", true),
                                                 rosterPlayer("B", "AGE 27  4TH SEASON", true)}},
                                         Roster{{rosterPlayer("C", "AGE 24  ROOKIE", false)}}};
    // The lists follow the rosters' order, not the register's. Team 1 gives 2, 6, 3: the first B,
    // the new player E, then the second B. Namesakes are paired in order of appearance, so
    // swapping them in the file would swap their numbers.
    const std::vector<std::vector<int>> ids = matchRosters(reg, rosters);
    EXPECT_EQ(ids, (std::vector<std::vector<int>>{{2, 6, 3}, {4}}));
    ASSERT_EQ(reg.players.size(), 6u);
    // A is missing from the season 2 roster, so his last season is 1. The register had him at age
    // 30 in his 5th season, and both go back by one to what they were when he last played.
    EXPECT_EQ(reg.players[0], (RegisteredPlayer{1, "A", 1, 29, 4, false, std::nullopt, 1}));
    // E's age, season and import flag come from his roster entry. His number is 6 because 5 is
    // still held by the retired D.
    EXPECT_EQ(reg.players[5], (RegisteredPlayer{6, "E", 1, 21, 1, true, std::nullopt, 0}));
    EXPECT_EQ(reg.players[4].retired, 1); // retired before: as he was
}
