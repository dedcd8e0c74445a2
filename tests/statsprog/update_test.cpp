// The update from STATS.DAT: the season files' results are compared byte for byte.
#include "tests/statsprog/stats_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace duv;
using namespace duv::testing;
namespace st = duv::stat;

namespace {

// Runs the statistics update against real files in a temporary directory and checks what it leaves
// there. A test writes the season files and a STATS.DAT, queues the keys that pauses will consume,
// calls the update, then compares files and screen rows with text built from the spec structs. The
// directory, screen, keyboard and program state come from the StatsFixture base, so they last for
// one test. Tests that loop over cases build a fresh StatsFixture per round instead, and the
// parameterised failures do so per case. Files and keys must be in place before the update is
// called, because it runs to its end in that one call.
struct UpdateTest : ::testing::Test, StatsFixture {
    // The update writes only the season files of the league's teams: S1.SEA and S2.SEA.
    UpdateTest() { writeLeague(2, 1); }
    // Runs the update; the keys are for any pause it makes.
    void update(std::string_view pauseKeys = "") {
        // Keys are queued first because the update reads them while it runs. The count afterwards
        // catches a pause that was expected but did not happen.
        keys(pauseKeys);
        updateStatistics(io, sp);
        EXPECT_EQ(hp.keyboard.remaining(), 0u) << "every pause key used";
    }
    bool screenHas(std::string_view text) const {
        // Screen rows count from 1, so the loop includes screenRows itself. The text must lie
        // within one row; a match wrapped over two rows is not found.
        for (int r = 1; r <= screenRows; ++r)
            if (hp.screen.rowText(r).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(UpdateTest, FoldsBothBlocksIntoTheirSeasonFiles) {
    // Visitors: longest-play columns (greater, equal, smaller, negative season value), sums,
    // the untouched column 60, duplicate names and a game player missing from the season.
    writeSeason(1, {"Visiting Vipers",
                    2,
                    1,
                    0,
                    50,
                    40,
                    {{"Able",
                      {{st::rushYards, 100},
                       {st::rushLong, 10},
                       {st::receivingLong, 20},
                       {st::puntLong, -3},
                       {st::fgLong, 12},
                       {st::spareStat, 7},
                       {st::timesSacked, 2},
                       {st::rushCarries, 30}}},
                     {"Dup", {{st::tackles, 4}}},
                     {"Baker", {{st::kickoffLong, 55}}},
                     {"Dup", {{st::tackles, 1}}}}});
    writeSeason(2, {"Home Hawks", 0, 3, 0, 30, 70, {{"Zed", {{st::sacks, 2}}}}});
    // The second Dup in the game carries 50 tackles so that using it by mistake would show. Both
    // season players named Dup are matched to the first one, with 5. Extra has no season entry and
    // must not be added to the file.
    BlockSpec visitor{"S1.SEA",
                      "W",
                      21,
                      14,
                      {{"Able",
                        {{st::rushYards, -4},
                         {st::rushLong, 15},
                         {st::receivingLong, 5},
                         {st::fgLong, 12},
                         {st::spareStat, 9},
                         {st::timesSacked, 1},
                         {st::rushCarries, 3}}},
                       {"Dup", {{st::tackles, 5}}},
                       {"Dup", {{st::tackles, 50}}},
                       {"Baker", {}},
                       {"Extra", {{st::passAttempts, 9}}}}};
    BlockSpec home{"S2.SEA", "L", 14, 21, {{"Zed", {{st::sacks, 1}, {st::tackles, 6}}}}};
    dir.write("STATS.DAT", statsDatText(visitor, home));

    update();

    // Sums: rushYards 100 - 4 = 96, timesSacked 2 + 1 = 3, points 50 + 21 = 71 and 40 + 14 = 54.
    // Longest plays keep the larger value: rushLong 15 over 10, receivingLong 20 over 5, and
    // puntLong 0 over -3, because a column absent from the game counts as 0. spareStat stays 7
    // although the game has 9. The two Dups become 4 + 5 = 9 and 1 + 5 = 6.
    SeasonSpec wantVisitor{"Visiting Vipers",
                           3,
                           1,
                           0,
                           71,
                           54,
                           {{"Able",
                             {{st::rushYards, 96},
                              {st::rushLong, 15},
                              {st::receivingLong, 20},
                              {st::puntLong, 0},
                              {st::fgLong, 12},
                              {st::spareStat, 7},
                              {st::timesSacked, 3},
                              {st::rushCarries, 33}}},
                            {"Dup", {{st::tackles, 9}}},
                            {"Baker", {{st::kickoffLong, 55}}},
                            {"Dup", {{st::tackles, 6}}}}};
    SeasonSpec wantHome{
        "Home Hawks", 0, 4, 0, 44, 91, {{"Zed", {{st::sacks, 3}, {st::tackles, 6}}}}};
    EXPECT_EQ(dir.read("S1.SEA"), wantVisitor.text());
    EXPECT_EQ(dir.read("S2.SEA"), wantHome.text());

    // The exact rows fix the order of the work: the home season file is read only after the
    // visitors have been updated. Players are listed in season file order, so Dup appears twice
    // and Extra does not appear.
    EXPECT_EQ(row(1), "Reading Game From Disk");
    EXPECT_EQ(row(2), "Reading in Visitor Stat File");
    EXPECT_EQ(row(3), "Updating Visitor Stats");
    EXPECT_EQ(row(4), "Able");
    EXPECT_EQ(row(5), "Dup");
    EXPECT_EQ(row(6), "Baker");
    EXPECT_EQ(row(7), "Dup");
    EXPECT_EQ(row(8), "Reading in Home Stats");
    EXPECT_EQ(row(9), "Updating Home Stats");
    EXPECT_EQ(row(10), "Zed");
    // Each file's line stands just before its write; both writes wait until both teams
    // have been updated in memory.
    EXPECT_EQ(row(11), "Writing Updated Visitor Stats to Disk");
    EXPECT_EQ(row(12), "Writing Updated Home Stats to Disk");
}

// Neither side gains a win or a loss. Ties go from 1 to 2 and from 0 to 1, and the 17 points are
// added to both totals of each team, for example 10 + 17 = 27.
TEST_F(UpdateTest, TieAddsATieToBothTeams) {
    writeSeason(1, {"V", 1, 1, 1, 10, 10, {}});
    writeSeason(2, {"H", 0, 0, 0, 0, 0, {}});
    dir.write("STATS.DAT", statsDatText({"S1.SEA", "T", 17, 17, {}}, {"S2.SEA", "T", 17, 17, {}}));
    update();
    EXPECT_EQ(dir.read("S1.SEA"), (SeasonSpec{"V", 1, 1, 2, 27, 27, {}}.text()));
    EXPECT_EQ(dir.read("S2.SEA"), (SeasonSpec{"H", 0, 0, 1, 17, 17, {}}.text()));
}

// The second block must start from the first block's result, not from the file as it was on disk,
// or one game side would be lost. The names differ only in case and still mean one file. Yards
// give 10 + 5 + 3 = 18, the longest rush is the largest of 4, 5 and 8, and the team ends with one
// win and one loss.
TEST_F(UpdateTest, BothBlocksNamingOneFileFoldOnTopOfEachOther) {
    writeSeason(1, {"Twins", 0, 0, 0, 0, 0, {{"Pat", {{st::rushYards, 10}, {st::rushLong, 4}}}}});
    dir.write(
        "STATS.DAT",
        statsDatText({"S1.SEA", "W", 20, 10, {{"Pat", {{st::rushYards, 5}, {st::rushLong, 5}}}}},
                     {"s1.sea", "L", 10, 20, {{"Pat", {{st::rushYards, 3}, {st::rushLong, 8}}}}}));
    update();
    EXPECT_EQ(
        dir.read("S1.SEA"),
        (SeasonSpec{"Twins", 1, 1, 0, 30, 30, {{"Pat", {{st::rushYards, 18}, {st::rushLong, 8}}}}}
             .text()));
}

// Gone has a rushLong of -2 for a reason: folding in an empty game line would raise it to 0, as
// happens to puntLong in the first test. Finding -2 afterwards proves the player was skipped and
// not updated with zeros. The team's own result is still counted.
TEST_F(UpdateTest, SeasonPlayerMissingFromTheGameIsSkippedAndListed) {
    writeSeason(1,
                {"V",
                 0,
                 0,
                 0,
                 0,
                 0,
                 {{"Kept", {{st::tackles, 1}}}, {"Gone", {{st::tackles, 7}, {st::rushLong, -2}}}}});
    writeSeason(2, {"H", 0, 0, 0, 0, 0, {}});
    dir.write("STATS.DAT", statsDatText({"S1.SEA", "L", 0, 1, {{"Kept", {{st::tackles, 2}}}}},
                                        {"S2.SEA", "W", 1, 0, {}}));
    update("x"); // the list of skipped players waits for a key
    EXPECT_EQ(dir.read("S1.SEA"), (SeasonSpec{"V",
                                              0,
                                              1,
                                              0,
                                              0,
                                              1,
                                              {{"Kept", {{st::tackles, 3}}},
                                               {"Gone", {{st::tackles, 7}, {st::rushLong, -2}}}}}
                                       .text()));
    EXPECT_EQ(row(1), "Players not in this game, so not updated:");
    EXPECT_EQ(row(2), "  S1.SEA: Gone");
    EXPECT_EQ(hp.screen.textAt(24, 1, 7), "Any Key");
}

// Every failure is reported with the file's name, waits for a key and changes no file.
struct FailureCase {
    // Also the source of the test's name, so it must stay distinct from the other cases after
    // punctuation and blanks become underscores.
    const char* what;
    std::string visitorFile; // season file 1, "" to leave it out
    std::string homeFile;    // season file 2, "" to leave it out
    std::string statsDat;    // "" to leave STATS.DAT out
    // Looked for as a part of rows 22 and 23 joined together, so it may run over the row end.
    const char* message;     // text expected in the report
};

// One win, 7 points for and 3 against, and a single player Pat whose tackles the caller picks. Pat
// matches the player in goodStatsDat, so no skipped-player pause comes up.
SeasonSpec smallSeason(const std::string& display, long tackles) {
    return {display, 1, 0, 0, 7, 3, {{"Pat", {{st::tackles, tackles}}}}};
}

// A 7 to 3 win for S1.SEA over S2.SEA. Pat gets one tackle on the visiting side and homeTackles on
// the other.
std::string goodStatsDat(long homeTackles = 1) {
    return statsDatText({"S1.SEA", "W", 7, 3, {{"Pat", {{st::tackles, 1}}}}},
                        {"S2.SEA", "L", 3, 7, {{"Pat", {{st::tackles, homeTackles}}}}});
}

// A case prints as its description; the files it writes would span many lines.
void PrintTo(const FailureCase& fc, std::ostream* os) {
    *os << fc.what;
}

class UpdateFailure : public ::testing::TestWithParam<FailureCase> {};

// Only the files the case supplies are written, with no league files around them. One key is
// queued, and it must be used by the pause after the report.
TEST_P(UpdateFailure, ReportsTheFileAndLeavesBothSeasonFilesUntouched) {
    const FailureCase& fc = GetParam();
    StatsFixture f;
    if (!fc.visitorFile.empty()) f.dir.write("S1.SEA", fc.visitorFile);
    if (!fc.homeFile.empty()) f.dir.write("S2.SEA", fc.homeFile);
    if (!fc.statsDat.empty()) f.dir.write("STATS.DAT", fc.statsDat);
    f.keys("x");
    updateStatistics(f.io, f.sp);
    EXPECT_EQ(f.hp.keyboard.remaining(), 0u);
    std::string report = f.hp.screen.rowText(22) + f.hp.screen.rowText(23);
    EXPECT_NE(report.find(fc.message), std::string::npos) << report;
    EXPECT_EQ(f.hp.screen.textAt(24, 1, 7), "Any Key");
    // A file the case left out is expected to read back as empty text, so the same comparison
    // covers a missing season file and shows that the update did not fill one in.
    EXPECT_EQ(f.dir.read("S1.SEA"), fc.visitorFile);
    EXPECT_EQ(f.dir.read("S2.SEA"), fc.homeFile);
    for (const auto& e : std::filesystem::directory_iterator(f.dir.path))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

// Drops the last dropLines lines and keeps the line end of the last one left. The loop runs once
// more than dropLines because the first hit is the line end closing the text: cutting 1 from
// "a\r\nb\r\nc\r\n" finds offsets 7 and 4 and keeps 6 characters, "a\r\nb\r\n". The text must end
// in a line end and have more than dropLines lines, or the search runs out.
std::string cut(const std::string& text, std::size_t dropLines) {
    std::size_t end = text.size();
    for (std::size_t i = 0; i <= dropLines; ++i) end = text.rfind("\r\n", end - 1);
    return text.substr(0, end + 2);
}

const std::string visitorText = smallSeason("V", 2).text();
// Pat stands at 32767 tackles, so the single home tackle in goodStatsDat makes 32768, the value
// named in the out-of-range report.
const std::string homeText = smallSeason("H", 32767).text();

// Cutting 3 lines from STATS.DAT removes the end of the home player's statistics, so the visitors'
// block is still complete when the input runs out. Cutting 1 line from the visitor file removes
// only its last statistic. In the last case the header announces 47 players and no player lines
// follow; the expected text is just the file name, so the wording of that report is left open.
INSTANTIATE_TEST_SUITE_P(
    Statsprog, UpdateFailure,
    ::testing::Values(
        FailureCase{"missing STATS.DAT", visitorText, homeText, "", "File not found STATS.DAT"},
        FailureCase{"short STATS.DAT", visitorText, homeText, cut(goodStatsDat(), 3),
                    "Input past end of file STATS.DAT"},
        FailureCase{"missing home file", visitorText, "", goodStatsDat(), "File not found S2.SEA"},
        FailureCase{"short visitor file", cut(visitorText, 1), homeText, goodStatsDat(),
                    "Input past end of file S1.SEA"},
        FailureCase{"home sum out of range", visitorText, homeText, goodStatsDat(),
                    "S2.SEA: \"Pat\", statistic 32 (tackles) would be 32768"},
        FailureCase{"path in STATS.DAT", visitorText, homeText,
                    statsDatText({"S1.SEA", "W", 7, 3, {}}, {"../S2.SEA", "L", 3, 7, {}}),
                    "Refused file name \"../S2.SEA\" in STATS.DAT"},
        FailureCase{"too many season players", visitorText,
                    "H\r\n 47 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n", goodStatsDat(), "S2.SEA"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names: "missing
        // STATS.DAT" becomes "missing_STATS_DAT". The cast matters because isalnum is undefined
        // for negative char values.
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

} // namespace

namespace {

// A directory where the writer puts its temporary file makes the write fail.
void blockWrite(const TempDir& dir, const std::string& name) {
    // The name has to match the writer's own scheme exactly, process id included. That works
    // because the update runs inside the test process. If the scheme changes, the write is no
    // longer blocked and the test below fails.
    std::filesystem::create_directory(dir.path / (name + ".duvtmp" + std::to_string(::getpid())));
}

// Blocking S2.SEA is the harder round: the visitors' file itself could be written, yet it must
// keep its old text because the home file cannot be.
TEST_F(UpdateTest, AFailedWriteLeavesBothTeamsAsTheyWere) {
    for (const char* blocked : {"S1.SEA", "S2.SEA"}) {
        SCOPED_TRACE(blocked);
        // A new fixture per round keeps the blocking directory of the first round out of the
        // second.
        StatsFixture f;
        f.writeLeague(2, 1);
        f.writeSeason(1, smallSeason("V", 2));
        f.writeSeason(2, smallSeason("H", 5));
        f.dir.write("STATS.DAT", goodStatsDat());
        blockWrite(f.dir, blocked);
        f.keys("x");
        updateStatistics(f.io, f.sp);
        EXPECT_EQ(f.hp.keyboard.remaining(), 0u);
        EXPECT_EQ(f.row(22),
                  "Cannot write " + std::string(blocked) + " - no season file was changed");
        EXPECT_EQ(f.dir.read("S1.SEA"), smallSeason("V", 2).text());
        EXPECT_EQ(f.dir.read("S2.SEA"), smallSeason("H", 5).text());
    }
}

} // namespace

namespace {

TEST_F(UpdateTest, AnUpdateThatWroteNothingCanBeRetriedInTheSameRun) {
    writeSeason(1, smallSeason("V", 2));
    writeSeason(2, smallSeason("H", 5));
    // No STATS.DAT yet: the update fails and changes nothing.
    keys("x");
    runMenuChoice(io, sp, '1');
    EXPECT_EQ(row(22), "File not found STATS.DAT - no season file was changed");
    // The flag is what makes a later choice refuse, so a failed update has to leave it at 0.
    EXPECT_EQ(sp.gameUpdatedFlag, 0);
    // The game is saved after all: the retry in the same run updates both teams.
    dir.write("STATS.DAT", goodStatsDat());
    // No key is queued here: a successful update in which every season player took part makes no
    // pause.
    runMenuChoice(io, sp, '1');
    EXPECT_FALSE(screenHas("Stats already updated!"));
    EXPECT_EQ(dir.read("S1.SEA"),
              (SeasonSpec{"V", 2, 0, 0, 14, 6, {{"Pat", {{st::tackles, 3}}}}}.text()));
    EXPECT_EQ(sp.gameUpdatedFlag, 1);
    // Once a season file was written, a second update is refused.
    const std::string once = dir.read("S1.SEA");
    // The refusal waits for a key of its own, which the final count checks.
    keys("k");
    runMenuChoice(io, sp, '1');
    EXPECT_EQ(row(1), "Stats already updated!");
    EXPECT_EQ(dir.read("S1.SEA"), once);
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
}

TEST_F(UpdateTest, WritingLinesOnlyBeforeWritesThatHappen) {
    // The home file is missing: the visitors' update is done in memory but never written,
    // so neither "Writing" line appears.
    writeSeason(1, smallSeason("V", 2));
    // S2.SEA is left out on purpose; the fixture's constructor writes the league files but no
    // season files.
    dir.write("STATS.DAT", goodStatsDat());
    update("x");
    EXPECT_FALSE(screenHas("Writing Updated")) << hp.screen.rowText(8);
    EXPECT_EQ(dir.read("S1.SEA"), smallSeason("V", 2).text());
}

TEST_F(UpdateTest, AnyKeyAfterAFailureCoversNeitherTheMessageNorAProgressLine) {
    // Enough players for the progress list to scroll the whole screen, then a home total
    // out of range.
    SeasonSpec visitor{"V", 0, 0, 0, 0, 0, {}};
    BlockSpec visitorGame{"S1.SEA", "W", 7, 3, {}};
    // Each player is in both the season and the game, so all 30 names appear as progress lines and
    // none is listed as skipped.
    for (int p = 1; p <= 30; ++p) {
        visitor.players.push_back({"Player " + std::to_string(p), {}});
        visitorGame.players.push_back({"Player " + std::to_string(p), {}});
    }
    writeSeason(1, visitor);
    writeSeason(2, smallSeason("H", 32767));
    dir.write("STATS.DAT",
              statsDatText(visitorGame, {"S2.SEA", "L", 3, 7, {{"Pat", {{st::tackles, 1}}}}}));
    update("x");
    // The 30 characters compared are the whole prefix up to the blank after the colon. The
    // following rows check that the prompt has row 24 to itself and that nothing spills into row
    // 25.
    EXPECT_EQ(row(22).substr(0, 30), "Total out of range in S2.SEA: ");
    EXPECT_EQ(row(24), "Any Key");
    EXPECT_EQ(row(25), "");
}

// 16777216 is 2 to the power 24, up to which a float holds every whole number exactly. The first
// case adds 16777210 + 7 = 16777217, which a float would round back to 16777216 and so let
// through; the expected message therefore also requires the sum to be formed in a wider type.
TEST_F(UpdateTest, ResultsASeasonFileCannotHoldAreRefused) {
    struct Case {
        const char* what;
        SeasonSpec season;
        BlockSpec game;
        const char* message;
    } cases[] = {
        {"points for past 16777216",
         {"V", 0, 0, 0, 16777210, 0, {}},
         {"S1.SEA", "W", 7, 3, {}},
         "Total out of range in S1.SEA: points for would be  16777217 "},
        {"points against far beyond",
         {"V", 0, 0, 0, 0, 999999999999999, {}},
         {"S1.SEA", "W", 7, 3, {}},
         "Total out of range in S1.SEA: points against would be"},
        {"huge game points",
         {"V", 0, 0, 0, 0, 0, {}},
         {"S1.SEA", "W", 0, 3, {}},
         "Total out of range in S1.SEA: points for would be"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatsFixture f;
        f.writeLeague(2, 1);
        f.writeSeason(1, c.season);
        f.writeSeason(2, smallSeason("H", 1));
        std::string game = statsDatText(c.game, {"S2.SEA", "L", 3, 7, {}});
        // A long cannot hold 1 followed by 30 zeros, so the number is put into the finished text.
        // The pattern is 6 characters, the visitors' result line and their own points of 0, and
        // the line end after it stays in place.
        if (std::string(c.what) == "huge game points")
            game.replace(game.find("W\r\n 0 "), 6, "W\r\n 1" + std::string(30, '0') + " ");
        f.dir.write("STATS.DAT", game);
        f.keys("x");
        updateStatistics(f.io, f.sp);
        EXPECT_NE((f.row(22) + f.row(23)).find(c.message), std::string::npos)
            << f.row(22) << f.row(23);
        EXPECT_EQ(f.dir.read("S1.SEA"), c.season.text());
        EXPECT_EQ(f.dir.read("S2.SEA"), smallSeason("H", 1).text());
    }
}

// Calls the writer's text function directly, without files. Both limits are allowed, and the minus
// sign takes the place of the leading blank. A value that cannot be written as exact whole digits
// must raise DataError, not be rounded.
TEST(SeasonFileWriter, NumbersArePlainDigitsUpTo16777216AndRefusedBeyond) {
    SeasonStatsFile s;
    s.seasonTeamName = "T";
    s.seasonPointsFor = 16777216.0f;
    s.seasonPointsAgainst = -16777216.0f;
    EXPECT_EQ(seasonStatsText(s, "T.SEA"),
              "T\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 16777216 \r\n-16777216 \r\n");
    // 16777218 is the next float after 16777216; a literal of 16777217.0f would round down to the
    // allowed limit. 2.5 covers fractions and infinity covers an overflowed sum.
    for (float bad : {1e15f, 1e16f, 16777218.0f, 2.5f, std::numeric_limits<float>::infinity()}) {
        s.seasonPointsFor = bad;
        try {
            seasonStatsText(s, "T.SEA");
            ADD_FAILURE() << bad << " written";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("Cannot write T.SEA: points for"),
                      std::string::npos)
                << e.what();
        }
    }
}

} // namespace

TEST_F(UpdateTest, AReadOnlyOrLinkedSeasonFileKeepsTheUsersIntent) {
    // A read-only home file: nothing is written, the message names it.
    writeSeason(1, smallSeason("V", 2));
    writeSeason(2, smallSeason("H", 5));
    dir.write("STATS.DAT", goodStatsDat());
    std::filesystem::permissions(dir.path / "S2.SEA", std::filesystem::perms::owner_read);
    update("x");
    // The visitors' file is writable, but it must stay unchanged too, since a game counts for both
    // teams or for neither.
    EXPECT_EQ(row(22), "S2.SEA is read-only, not written - no season file was changed");
    EXPECT_EQ(dir.read("S1.SEA"), smallSeason("V", 2).text());
    EXPECT_EQ(dir.read("S2.SEA"), smallSeason("H", 5).text());

    // Writable again, and the visitors' file a link into another directory: the link stays
    // and the file it leads to holds the game.
    std::filesystem::permissions(dir.path / "S2.SEA", std::filesystem::perms::owner_all);
    TempDir elsewhere("update-link");
    elsewhere.write("REAL.SEA", smallSeason("V", 2).text());
    // The plain file has to go first, because a symbolic link cannot be created over an existing
    // name.
    std::filesystem::remove(dir.path / "S1.SEA");
    std::filesystem::create_symlink(elsewhere.path / "REAL.SEA", dir.path / "S1.SEA");
    hp.screen.clear();
    sp.gameUpdatedFlag = 0;
    update();
    // Renaming a new file over S1.SEA would turn the link into a plain file and leave REAL.SEA
    // with the old totals. Both the link and the changed target are checked for that reason.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "S1.SEA"));
    EXPECT_NE(elsewhere.read("REAL.SEA"), smallSeason("V", 2).text());
    EXPECT_NE(dir.read("S2.SEA"), smallSeason("H", 5).text());
    EXPECT_FALSE(std::filesystem::exists(dir.path / "DUV.JNL"));
}

namespace {

// The keys of an update that finds the league held: the screen is kept at the first key, and
// the key is Esc, or any other key once the holder has let go.
struct HeldLeagueKeys final : Keyboard {
    // Borrowed pointers: the test sets both before the update starts, and the screen and lock must
    // outlive it.
    const Screen* screen = nullptr;
    std::optional<LeagueLock>* held = nullptr;
    bool giveUp = false;
    std::vector<std::string> shown; // rows 22 and 24 at the first key
    int getKey() override {
        // An empty list marks the first call. The rows are copied at once because the update goes
        // on to draw over them.
        if (shown.empty()) {
            shown = {screen->rowTrimmed(22), screen->rowTrimmed(24)};
            if (giveUp) return key::escape;
            // Destroying the lock lets the league go before the key is returned, so the retry that
            // this key triggers can succeed.
            held->reset();
        }
        return ' ';
    }
};

TEST_F(UpdateTest, WaitsWhileAnotherProgramHoldsTheLeague) {
    writeSeason(1, smallSeason("V", 2));
    writeSeason(2, smallSeason("H", 5));
    dir.write("STATS.DAT", goodStatsDat());
    // Giving up comes first because it leaves the files as written; the second round changes them.
    // The lock is local to the loop body, so the one still held after Esc is released before the
    // next round takes its own.
    for (bool giveUp : {true, false}) {
        SCOPED_TRACE(giveUp ? "Esc" : "a key after the holder let go");
        std::string holder;
        std::optional<LeagueLock> lock = LeagueLock::tryAcquire(dir.path, "the test", holder);
        ASSERT_TRUE(lock) << holder;
        HeldLeagueKeys k;
        k.screen = &hp.screen;
        k.held = &lock;
        k.giveUp = giveUp;
        // Same screen, devices and directory as the fixture, with only the keyboard exchanged for
        // the one that watches the wait.
        Platform p{hp.screen, k, hp.seeded, hp.speaker, hp.printer, hp.launcher, dir.path};
        // Set beforehand so that the 0 expected after Esc shows the update clearing the flag
        // itself.
        sp.gameUpdatedFlag = 1;
        // The result is false when the user gave up and true when the update went through.
        EXPECT_EQ(updateStatistics(p, sp), !giveUp);
        ASSERT_EQ(k.shown.size(), 2u);
        EXPECT_EQ(k.shown[0], "The league directory is in use by the test (process " +
                                  std::to_string(::getpid()) + ") - waiting");
        EXPECT_EQ(k.shown[1], "Any key to try again, Esc to give up");
        if (giveUp) {
            EXPECT_EQ(sp.gameUpdatedFlag, 0) << "it may be tried again";
            EXPECT_EQ(dir.read("S1.SEA"), smallSeason("V", 2).text());
        } else {
            EXPECT_NE(dir.read("S1.SEA"), smallSeason("V", 2).text());
            EXPECT_EQ(row(1), "Reading Game From Disk");
        }
    }
}

} // namespace
