// The offseason's file in a season's history folder: its text read back, its bad lines named,
// and a change's breakdown as a player's card shows it.
#include "common/datareader.hpp"
#include "common/rating_columns.hpp"
#include "season/offseason_file.hpp"

#include <gtest/gtest.h>

using namespace duv;

namespace {

// In a change the total comes first, then its parts: age, play, luck and limit. They must add up,
// as 0.03 = 0.01 + 0.015 + 0.005 and 0 = 0.5 + 0.25 + 0.25 - 1 do. The draft belongs to season 5,
// one after the report's season 4.
OffseasonReport sampleReport() {
    OffseasonReport r;
    r.leagueFile = "MAPLE.LGE";
    r.season = 4;
    r.seed = 18446744073709551615u;
    r.changes = {
        {17, rating::completion, 0.03, 0.01, 0.015, 0.005, 0, "starter, 412 attempts at 68 %"},
        {17, rating::hook, 0, 0.5, 0.25, 0.25, -1, "starter, 64 catches at 13.2 yards"},
        {18, rating::injuryProneness, 1, 0.5, 0, 0.5, 0, ""}};
    r.retirements = {{18, "11 seasons: 58 tackles, 4 sacks"}, {19, "1 season"}};
    r.draft = {{{5, 1, 1, 2}, 431}, {{5, 1, 2, 7}, 432}, {{5, 2, 1, 2}, 433}};
    return r;
}

} // namespace

TEST(OffseasonFile, ItsTextReadsBackTheSame) {
    // The reasons and careers contain commas, which works because free text is the last field of
    // its line. The draft's season is not written: the reader has to restore 5 from SEASON,4 for
    // the comparison to hold. The third change checks that an empty reason survives.
    const OffseasonReport r = sampleReport();
    const std::string text = offseasonText(r);
    EXPECT_EQ(text, "DUV OFFSEASON 1\r\n"
                    "LEAGUE,MAPLE.LGE\r\n"
                    "SEASON,4\r\n"
                    "SEED,18446744073709551615\r\n"
                    "CHANGE,17,3,0.03,0.01,0.015,0.005,0,starter, 412 attempts at 68 %\r\n"
                    "CHANGE,17,9,0,0.5,0.25,0.25,-1,starter, 64 catches at 13.2 yards\r\n"
                    "CHANGE,18,36,1,0.5,0,0.5,0,\r\n"
                    "RETIRED,18,11 seasons: 58 tackles, 4 sacks\r\n"
                    "RETIRED,19,1 season\r\n"
                    "DRAFTED,1,1,2,431\r\n"
                    "DRAFTED,1,2,7,432\r\n"
                    "DRAFTED,2,1,2,433\r\n");
    EXPECT_EQ(parseOffseason(text, "OFFSEASON.TXT"), r);
    OffseasonReport bad = r;
    // A line break inside free text would split the record in two, so the writer throws instead of
    // producing a file that its own reader would refuse.
    bad.retirements[0].career = "two\nlines";
    EXPECT_THROW(offseasonText(bad), std::invalid_argument);
}

TEST(OffseasonFile, BadLinesAreNamedWithTheFileAndTheLine) {
    const std::string head = "DUV OFFSEASON 1\r\nLEAGUE,MAPLE.LGE\r\nSEASON,4\r\nSEED,5\r\n";
    struct Case {
        std::string text;
        const char* message;
    };
    // In the sum case the parts give 0.01 + 0.01 + 0.005 = 0.025 against a change of 0.03. The
    // last case has no bad line at all: the missing SEED shows only at the end of the text, so the
    // last line read, 3, is the one named.
    const Case cases[] = {
        {"DUV PLAYERS 1\r\n", "OFFSEASON.TXT: line 1: not an offseason"},
        {head + "CHANGE,17,3,0.03,0.01,0.01,0.005,0,x\r\n",
         "line 5: the parts do not add up to the change"},
        {head + "CHANGE,17,41,0,0,0,0,0,x\r\n", "line 5: a rating column must be a whole number"},
        {head + "CHANGE,17,3,x,0,0,0,0,x\r\n", "line 5: the change must be a number, not \"x\""},
        {head + "CHANGE,17,3,0,0,0,0\r\n", "line 5: CHANGE takes 8 fields"},
        {head + "DRAFTED,1,1,2\r\n", "line 5: DRAFTED takes 4 fields"},
        {head + "RETIRED,0,x\r\n", "line 5: a player number must be"},
        {head + "TRADED,1\r\n", "line 5: unknown line \"TRADED,1\""},
        {"DUV OFFSEASON 1\r\nLEAGUE,MAPLE.LGE\r\nSEASON,4\r\n",
         "line 3: the LEAGUE, SEASON and SEED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseOffseason(c.text, "OFFSEASON.TXT");
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Ratings kept as fractions are shown times 100, so 0.03 becomes +3, while hook and injury
// proneness are shown as they stand. The reason takes the place of the word "play", which appears
// only when the reason is empty, as in the third change. The limit is printed only when it is not
// 0, and a zero total or part still gets its plus sign.
TEST(OffseasonFile, ABreakdownShowsItsPartsInTheColumnsUnits) {
    const OffseasonReport r = sampleReport();
    EXPECT_EQ(breakdownText(r.changes[0]),
              "+3 completion: age +1, starter, 412 attempts at 68 % +1.5, luck +0.5");
    EXPECT_EQ(breakdownText(r.changes[1]),
              "+0 hook: age +0.5, starter, 64 catches at 13.2 yards +0.25, luck +0.25, limit -1");
    EXPECT_EQ(breakdownText(r.changes[2]), "+1 injury proneness: age +0.5, play +0, luck +0.5");
    // Small negative values must keep their decimals after scaling: -0.002 times 100 is shown as
    // -0.2, and -0.0005 as -0.05.
    const RatingChange fumble{3, rating::fumble, -0.002, -0.0005, -0.001, -0.0005, 0, "starter"};
    EXPECT_EQ(breakdownText(fumble), "-0.2 fumble: age -0.05, starter -0.1, luck -0.05");
    EXPECT_EQ(ratingLabel(rating::fieldGoal40to49), "field goal 40-49");
    EXPECT_EQ(ratingShownScale(rating::fieldGoal40to49), 100);
    EXPECT_EQ(ratingShownScale(rating::longestRun), 1);
}
