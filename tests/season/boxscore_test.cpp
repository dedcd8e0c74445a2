// The text box score of a game record: a fixture record against its expected text, the page
// width, and the messages for a record that cannot be read.
#include "common/datareader.hpp"
#include "season/boxscore.hpp"
#include "tests/support/fixture_league.hpp"
#include "tests/support/planted.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace duv;
using duv::testing::TempDir;

namespace {

// The directory is built in through DUV_TESTS_DIR, so the fixture and the expected text come from
// one place.
const std::filesystem::path fixtures = std::filesystem::path(DUV_TESTS_DIR) / "season" / "fixtures";

// Opened in binary so that line endings are compared as they are stored. A file that cannot be
// opened gives an empty string, not an exception, so the comparison fails instead.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts UTF-8 characters by leaving out continuation bytes, those of the form 10xxxxxx. "Ö" is
// two bytes but adds one, so "Östergård" counts 9 although it takes 11 bytes.
std::size_t columns(const std::string& line) {
    std::size_t n = 0;
    for (char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

} // namespace

TEST(RecordBoxScore, AFixtureRecordPrintsItsBoxScore) {
    const std::filesystem::path record = fixtures / "boxscore-record.json";
    const std::string text = boxScoreText(readGameRecord(record), record.string());
    EXPECT_EQ(text, readText(fixtures / "boxscore-expected.txt"));
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(columns(line), 80u) << line;
    // A long name with letters outside ASCII is cut to its column, by characters.
    EXPECT_NE(text.find("  Östergård-Vanfieldsson      2"), std::string::npos);
}

TEST(RecordBoxScore, ARecordThatCannotBeReadIsReportedByName) {
    TempDir dir("boxscore");
    // The fixture record without its team totals, which the box score prints.
    std::string noTotals = readText(fixtures / "boxscore-record.json");
    const std::size_t totals = noTotals.find("\n  \"teamTotals\"");
    noTotals.erase(totals, noTotals.find("\n  \"plays\"") - totals);
    struct Case {
        const char* content; // nullptr: no file
        const char* message;
    } cases[] = {
        {nullptr, "File not found"},
        {"{\"visitors\": ", "the file is not JSON"},
        {"{\"visitors\": {\"name\": \"A\", \"title\": \"A\", \"score\": 1}}",
         "visitors.statsFile is missing"},
        {"{\"visitors\": {\"name\": \"A\", \"title\": \"A\", \"score\": \"x\"}, \"home\": {}}",
         "visitors.score is not a whole number"},
        {noTotals.c_str(), "teamTotals is missing"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = dir.path / "game.json";
        std::filesystem::remove(path);
        if (c.content) dir.write("game.json", c.content);
        try {
            boxScoreText(readGameRecord(path), path.string());
            ADD_FAILURE() << "no error for " << (c.content ? c.content : "a missing file");
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            EXPECT_NE(what.find("game.json"), std::string::npos) << what;
        }
    }
}

TEST(RecordBoxScore, AFoldedGameIsFoundByItsNumber) {
    EXPECT_EQ(foldedGameRecordPath("league", 7),
              std::filesystem::path("league/GAMES/game-0007.json"));
    EXPECT_EQ(archivedGameRecordPath("league", "ONE.LGE", 2, 7),
              std::filesystem::path("league/HISTORY/ONE-2/GAMES/game-0007.json"));
    // The archived seasons that hold game 1, named with the options that find them.
    TempDir dir("boxscore-archive");
    std::filesystem::create_directories(dir.path / "HISTORY" / "ONE-1" / "GAMES");
    std::filesystem::create_directories(dir.path / "HISTORY" / "ONE-2" / "GAMES");
    std::filesystem::create_directories(dir.path / "HISTORY" / "TWO-1" / "GAMES");
    dir.write("HISTORY/ONE-1/GAMES/game-0001.json", "{}");
    dir.write("HISTORY/TWO-1/GAMES/game-0001.json", "{}");
    EXPECT_EQ(archivedGameRecords(dir.path, {"ONE.LGE", "TWO.LGE"}, 1),
              (std::vector<std::string>{"season 1 of ONE.LGE (--league 1 --season 1)",
                                        "season 1 of TWO.LGE (--league 2 --season 1)"}));
    EXPECT_TRUE(archivedGameRecords(dir.path, {"ONE.LGE", "TWO.LGE"}, 2).empty());
    EXPECT_EQ(foldedGameRecordPath("league", 12345),
              std::filesystem::path("league/GAMES/game-12345.json"));
}

// `duvstats boxscore FILE` and `--game N` read the record without waiting on a FIFO or a
// device, never through a link at its name, and none larger than a record may be: each is
// refused by name. A directory on the way that is a link is followed.
TEST(RecordBoxScore, ASpecialLinkedOrOversizedRecordIsRefusedByName) {
    TempDir dir("boxscore-planted");
    const std::filesystem::path path = dir.path / "GAMES" / "game-0001.json";
    for (const duv::testing::Planted& kind : duv::testing::plantedKinds()) {
        duv::testing::plant(kind.what, path, maxGameRecordBytes);
        try {
            readGameRecord(path);
            ADD_FAILURE() << "no error for " << kind.what;
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(kind.says), std::string::npos) << kind.what << ": " << what;
            EXPECT_NE(what.find("game-0001.json"), std::string::npos) << what;
        }
    }
    // A link to a record is not followed either; a record in a directory reached through a
    // link is read.
    std::filesystem::remove_all(path);
    std::filesystem::create_symlink(fixtures / "boxscore-record.json", path);
    EXPECT_THROW(readGameRecord(path), DataError);
    std::filesystem::remove(path);
    std::filesystem::copy_file(fixtures / "boxscore-record.json", path);
    std::filesystem::create_directory_symlink(dir.path, dir.path.string() + "-link");
    EXPECT_EQ(readGameRecord(dir.path.string() + "-link/GAMES/game-0001.json"),
              readGameRecord(fixtures / "boxscore-record.json"));
    std::filesystem::remove(dir.path.string() + "-link");
}

// An overtime period has one name wherever a record's quarter is printed: the line score heads
// it as the scoring summary and the win-probability swings name it.
TEST(RecordBoxScore, OvertimePeriodsHaveOneNameInEveryPart) {
    const struct {
        long quarter;
        const char* name;
        const char* label;
    } periods[] = {
        {1, "1", "Q1"}, {4, "4", "Q4"}, {5, "OT", "OT"}, {6, "OT2", "OT2"}, {7, "OT3", "OT3"}};
    for (const auto& p : periods) {
        EXPECT_EQ(periodName(p.quarter), p.name);
        EXPECT_EQ(periodLabel(p.quarter), p.label);
    }

    const std::filesystem::path path = fixtures / "boxscore-record.json";
    GameRecord record = readGameRecord(path);
    for (GameRecord::Team& team : record.teams) {
        team.lineScore.resize(6, 0);
    }
    ASSERT_GE(record.scoring.size(), 2u);
    record.scoring[record.scoring.size() - 2].quarter = 5;
    record.scoring.back().quarter = 6;
    const std::string text = boxScoreText(record, path.string());
    EXPECT_NE(text.find("    3    4   OT  OT2"), std::string::npos) << text;
    EXPECT_NE(text.find("\nOT  "), std::string::npos) << text;
    EXPECT_NE(text.find("\nOT2 "), std::string::npos) << text;
    EXPECT_EQ(text.find("Q5"), std::string::npos) << text;
    EXPECT_EQ(text.find("Q6"), std::string::npos) << text;
}
