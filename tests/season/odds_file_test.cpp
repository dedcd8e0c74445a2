// The odds file of a league: its text read back, a week played again replacing what followed,
// and its bad lines named with the file and the line.
#include "common/datareader.hpp"
#include "season/odds_file.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

using namespace duv;

namespace {

// Two weeks of two teams, already in the order the reader demands. A line holds week, team, runs
// and expected wins, then four chances. No value has more decimals than the text keeps, two for
// the wins and four for a chance, so a round trip can compare equal.
OddsHistory sample() {
    OddsHistory h;
    h.lines = {{1, 1, 2000, 6.5, 0.5725, 0.25, 0.1, 0.05},
               {1, 2, 2000, 5.25, 0.4275, 0.75, 0.9, 0.95},
               {2, 1, 2000, 7, 1, 0, 0, 0},
               {2, 2, 2000, 4, 0, 1, 1, 1}};
    return h;
}

} // namespace

TEST(OddsFile, ItsTextReadsBackTheSame) {
    const OddsHistory h = sample();
    const std::string text = oddsText(h);
    EXPECT_EQ(text, "DUV ODDS 1\r\n"
                    "1,1,2000,6.50,0.5725,0.2500,0.1000,0.0500\r\n"
                    "1,2,2000,5.25,0.4275,0.7500,0.9000,0.9500\r\n"
                    "2,1,2000,7.00,1.0000,0.0000,0.0000,0.0000\r\n"
                    "2,2,2000,4.00,0.0000,1.0000,1.0000,1.0000\r\n");
    EXPECT_EQ(parseOdds(text, "MAPLE.ODD"), h);
    // A header without lines is a valid, empty history, and a bare "\n" ends a line as well as
    // "\r\n" does.
    EXPECT_EQ(parseOdds("DUV ODDS 1\n", "MAPLE.ODD"), OddsHistory{});
    EXPECT_EQ(oddsFileName("MAPLE.LGE"), "MAPLE.ODD");
    EXPECT_EQ(h.lastWeek(), 2);
    // find returns a pointer, null for a week and team not held, so this assertion must stop the
    // test before the next line dereferences it.
    ASSERT_NE(h.find(2, 2), nullptr);
    EXPECT_EQ(h.find(2, 2)->champion, 1);
    EXPECT_EQ(h.find(3, 1), nullptr);
}

TEST(OddsFile, AWeekPlayedAgainReplacesItAndEveryLaterWeek) {
    OddsHistory h = sample();
    // The new lines carry week 0 and come with team 2 first: replaceFrom stamps the given week on
    // them and sorts them by team. Starting at week 1 drops the four old lines of weeks 1 and 2,
    // which leaves the two new ones.
    h.replaceFrom(1, {{0, 2, 50, 1, 0.5, 0.5, 0.5, 0.5}, {0, 1, 50, 2, 0.5, 0.5, 0.5, 0.5}});
    ASSERT_EQ(h.lines.size(), 2u);
    EXPECT_EQ(h.lastWeek(), 1);
    EXPECT_EQ(h.lines[0].team, 1); // by team within the week
    EXPECT_EQ(h.lines[0].week, 1);
    EXPECT_EQ(h.lines[1].runs, 50);
    // Week 2 lies past the last week held, so nothing is dropped and the history grows from 2
    // lines to 3.
    h.replaceFrom(2, {{0, 1, 9, 3, 0.1, 0.2, 0.3, 0.4}});
    EXPECT_EQ(h.lines.size(), 3u);
    // The reader refuses lines out of order, so this also shows that replaceFrom left the history
    // in week and team order.
    EXPECT_EQ(parseOdds(oddsText(h), "X.ODD"), h);
}

TEST(OddsFile, ABadLineIsNamedWithItsFileAndNumber) {
    const std::string good = "1,1,2000,6.50,0.5000,0.2500,0.1000,0.0500\r\n";
    struct Case {
        // Weeks, teams and runs are whole numbers, and 0 is refused for the week and the runs.
        // "nan" has a case of its own because a NaN compares false with both bounds, so a plain
        // range check can let it through. The same line twice fails under the ordering rule: week
        // and team must strictly rise.
        std::string text, message;
    } cases[] = {
        {"", "MAPLE.ODD: line 1: the file is empty"},
        {"DUV ODDS 2\r\n", "MAPLE.ODD: line 1: the first line must be \"DUV ODDS 1\""},
        {"DUV ODDS 1\r\n1,1,2000,6.5\r\n", "MAPLE.ODD: line 2: a line holds 8 fields"},
        {"DUV ODDS 1\r\n0,1,2000,6.5,0,0,0,0\r\n", "line 2: the week must be a whole number"},
        {"DUV ODDS 1\r\n1,x,2000,6.5,0,0,0,0\r\n", "line 2: the team must be a whole number"},
        {"DUV ODDS 1\r\n1,1,0,6.5,0,0,0,0\r\n", "line 2: the runs must be a whole number"},
        {"DUV ODDS 1\r\n1,1,5,-1,0,0,0,0\r\n", "line 2: the expected wins cannot be negative"},
        {"DUV ODDS 1\r\n1,1,5,1,0,1.5,0,0\r\n", "line 2: a chance must lie within 0..1"},
        {"DUV ODDS 1\r\n1,1,5,1,0,0,nan,0\r\n", "line 2: a chance must be a number"},
        {"DUV ODDS 1\r\n" + good + good, "line 3: the lines must go by week, then team"},
        {"DUV ODDS 1\r\n2,1,5,1,0,0,0,0\r\n" + good, "line 3: the lines must go by week"},
    };
    for (const Case& c : cases) {
        try {
            parseOdds(c.text, "MAPLE.ODD");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << "\nwanted: " << c.message;
        }
    }
}

TEST(OddsFile, TheLeaguesFileIsReadBoundedAndNoLinkIsFollowed) {
    duv::testing::TempDir dir("odds-file");
    // A missing file is an ordinary state and gives an empty optional, not an exception.
    EXPECT_FALSE(readOddsFile(dir.path, "MAPLE.LGE"));
    dir.write("MAPLE.ODD", oddsText(sample()));
    EXPECT_EQ(readOddsFile(dir.path, "MAPLE.LGE"), sample());
    dir.write("OTHER.ODD", oddsText(sample()));
    // The old file has to go first, since create_symlink fails on an existing path. The link's
    // target holds valid odds text, so the exception can come only from the link itself.
    std::filesystem::remove(dir.path / "MAPLE.ODD");
    std::filesystem::create_symlink(dir.path / "OTHER.ODD", dir.path / "MAPLE.ODD");
    EXPECT_THROW(readOddsFile(dir.path, "MAPLE.LGE"), DataError);
}
