// AWARDS.TXT: its text read back the same, every bad line named with the file and the line,
// and the file of an archived season found, missing or refused.
#include "common/datareader.hpp"
#include "season/awards.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using namespace duv;
using duv::testing::TempDir;

namespace {

// The season the tests write and read back. Figures are whole hundredths, so 34854 is written as
// 348.54, -150 as -1.50 and 5 as 0.05. The winners also cover a player number of 0, a name with a
// comma in it and two places of the one award that may repeat.
SeasonAwards sample() {
    SeasonAwards a;
    a.leagueFile = "MAPLE.LGE";
    a.season = 3;
    a.winners = {
        {Award::outstandingPlayer, 352, 9, "QB", 34854, AwardUnit::points, "R. LANGATE"},
        {Award::defensivePlayer, 0, 7, "-", -150, AwardUnit::points, "V. PEN, JR."},
        {Award::allLeague, 315, 8, "C", 41925, AwardUnit::yards, "E. MARWORTH"},
        {Award::allLeague, 316, 8, "G", 5, AwardUnit::points, "T. DUNBURN"},
    };
    return a;
}

} // namespace

TEST(AwardsFile, ItsTextReadsBackTheSame) {
    const SeasonAwards a = sample();
    const std::string text = awardsText(a);
    // The text is compared whole, so field order, the two decimals and the \r\n ends are all
    // fixed. The name comes last on its line, which lets "V. PEN, JR." keep its comma without
    // quotes.
    EXPECT_EQ(text, "DUV AWARDS 1\r\n"
                    "LEAGUE,MAPLE.LGE\r\n"
                    "SEASON,3\r\n"
                    "AWARD,player,352,9,QB,348.54,points,R. LANGATE\r\n"
                    "AWARD,defence,0,7,-,-1.50,points,V. PEN, JR.\r\n"
                    "AWARD,all,315,8,C,419.25,yards,E. MARWORTH\r\n"
                    "AWARD,all,316,8,G,0.05,points,T. DUNBURN\r\n");
    // The 9 is the highest team number the parser takes. The first winner is of team 9, so the
    // limit itself must pass.
    EXPECT_EQ(parseAwards(text, "AWARDS.TXT", 9), a);
    EXPECT_EQ(a.winner(Award::defensivePlayer)->name, "V. PEN, JR.");
    // An award with no line gives a null pointer, so a caller has to test the result before using
    // it as the line above does.
    EXPECT_EQ(a.winner(Award::rookie), nullptr);
    EXPECT_EQ(a.allLeague().size(), 2u);
    EXPECT_EQ(figureText(41925, AwardUnit::yards), "419.25 yards a game");

    // Pointers to members let one loop spoil each text field in turn. An empty field or one with a
    // line break could not be read back, so the writer must throw instead of writing it. The
    // sample is made afresh each time, leaving one bad field per try.
    for (auto bad : {&AwardWinner::name, &AwardWinner::position}) {
        for (const char* text : {"", "two\nlines"}) {
            SeasonAwards b = sample();
            b.winners[0].*bad = text;
            EXPECT_THROW(awardsText(b), std::invalid_argument) << text;
        }
    }
}

TEST(AwardsFile, BadLinesAreNamedWithTheFileAndTheLine) {
    const std::string head = "DUV AWARDS 1\r\nLEAGUE,MAPLE.LGE\r\nSEASON,3\r\n";
    struct Case {
        std::string text;
        const char* message;
    };
    // Each case has one fault, and its message is only the part that must appear. A figure needs
    // exactly two decimals, so 1.5 is refused where 1.00 is taken, and team 10 is one over the
    // limit of 9 passed below.
    const Case cases[] = {
        {"DUV OFFSEASON 1\r\n", "AWARDS.TXT: line 1: not an awards file"},
        {"DUV AWARDS 1\r\nSEASON,3\r\n", "AWARDS.TXT: line 2: the LEAGUE and SEASON lines"},
        {head + "SEASON,4\r\n", "AWARDS.TXT: line 4: one SEASON line"},
        {head + "AWARD,player,1,2,QB,1.00,points\r\n", "line 4: AWARD takes 7 fields"},
        {head + "AWARD,mvp,1,2,QB,1.00,points,A\r\n", "line 4: unknown award \"mvp\""},
        {head + "AWARD,player,1,10,QB,1.00,points,A\r\n", "line 4: a team number must be"},
        {head + "AWARD,player,1,2,QB,1.5,points,A\r\n", "line 4: a figure must be written"},
        {head + "AWARD,player,1,2,QB,1.00,miles,A\r\n", "line 4: the unit must be"},
        {head + "AWARD,player,1,2,,1.00,points,A\r\n", "line 4: the position is empty"},
        {head + "AWARD,player,1,2,QB,1.00,points,\r\n", "line 4: the player's name is empty"},
        {head + "AWARD,rookie,1,2,QB,1.00,points,A\r\nAWARD,rookie,2,2,QB,1.00,points,B\r\n",
         "line 5: the award \"rookie\" is given twice"},
        {head + "CHAMPION,2\r\n", "line 4: unknown line"},
    };
    for (const Case& c : cases) {
        try {
            parseAwards(c.text, "AWARDS.TXT", 9);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << " / " << c.message;
        }
    }
    // Many all-league places are one award's lines, not a second award.
    EXPECT_NO_THROW(
        parseAwards(head + "AWARD,all,1,2,G,1.00,yards,A\r\nAWARD,all,2,2,G,1.00,yards,B\r\n",
                    "AWARDS.TXT", 9));
}

TEST(AwardsFile, AnArchivedSeasonsFileIsFoundMissingOrRefused) {
    TempDir dir("awards-file");
    const std::string text = awardsText(sample());
    // With no AWARDS.TXT in the directory the result is empty, not an error.
    EXPECT_EQ(readSeasonAwards(dir.path, "HISTORY/MAPLE-3", "MAPLE.LGE", 3, 9), std::nullopt);
    dir.write("AWARDS.TXT", text);
    // The league's name matches without regard to case. The file is read from dir.path itself; the
    // HISTORY/MAPLE-3 argument is the name that messages give the directory.
    EXPECT_EQ(readSeasonAwards(dir.path, "HISTORY/MAPLE-3", "maple.lge", 3, 9), sample());
    try {
        // The file still holds season 3, so asking for season 4 must throw and not return the
        // wrong winners.
        readSeasonAwards(dir.path, "HISTORY/MAPLE-4", "MAPLE.LGE", 4, 9);
        ADD_FAILURE() << "another season's file accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("HISTORY/MAPLE-4/AWARDS.TXT holds the awards of "
                                             "season 3"),
                  std::string::npos)
            << e.what();
    }
    // The name has to be free before a link can be made there. The link leads to good text, so the
    // link alone is the reason for the refusal.
    std::filesystem::remove(dir.path / "AWARDS.TXT");
    dir.write("ELSEWHERE.TXT", text);
    std::filesystem::create_symlink(dir.path / "ELSEWHERE.TXT", dir.path / "AWARDS.TXT");
    EXPECT_THROW(readSeasonAwards(dir.path, "HISTORY/MAPLE-3", "MAPLE.LGE", 3, 9), DataError);
}
