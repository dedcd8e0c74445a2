// The fold core: both season files, the fold log and the game's record as one write; a game
// the log holds is folded again only when asked.
#include "season/fingerprint.hpp"
#include "season/fold.hpp"
#include "season/fold_index.hpp"
#include "season/fold_log.hpp"
#include "tests/statsprog/stats_fixture.hpp"
#include "tests/support/planted.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace duv;
using namespace duv::testing;
namespace st = duv::stat;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The league directory's files (GAMES/ files as GAMES/<name>).
Files filesOf(const fs::path& dir) {
    Files files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = readFile(e.path());
    return files;
}

struct FoldTest : ::testing::Test, StatsFixture {
    std::string game = statsDatText({"S1.SEA", "W", 21, 14, {{"Pat", {{st::tackles, 2}}}}},
                                    {"S2.SEA", "L", 14, 21, {{"Lee", {{st::sacks, 1}}}}});
    void SetUp() override {
        writeLeague(2, 1);
        writeSeason(1, {"V", 0, 0, 0, 0, 0, {{"Pat", {}}, {"Gone", {}}}});
        writeSeason(2, {"H", 0, 0, 0, 0, 0, {{"Lee", {}}}});
        dir.write("STATS.DAT", game);
    }
    FoldResult fold(bool again = false, std::string record = {}) {
        FoldRequest r;
        r.game = readGameToFold(dir.path);
        if (!record.empty()) r.game.recordText = record;
        r.again = again;
        return foldGame(dir.path, r);
    }
};

TEST_F(FoldTest, FoldsOnceAndLogsTheGame) {
    FoldResult r = fold(false, "{\"record\": 1}");
    ASSERT_EQ(r.status, FoldResult::Status::folded) << r.message;
    EXPECT_EQ(r.foldNumber, 1);
    EXPECT_EQ(r.skipped, std::vector<std::string>{"S1.SEA: Gone"});
    EXPECT_EQ(
        dir.read("S1.SEA"),
        (SeasonSpec{"V", 1, 0, 0, 21, 14, {{"Pat", {{st::tackles, 2}}}, {"Gone", {}}}}.text()));
    std::vector<FoldLogEntry> log = readFoldLog(dir.path);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].number, 1);
    EXPECT_EQ(log[0].fingerprint, statsFingerprint(game));
    EXPECT_EQ(log[0].visitorFile, "S1.SEA");
    EXPECT_EQ(log[0].visitorScore, 21);
    EXPECT_EQ(log[0].homeFile, "S2.SEA");
    EXPECT_EQ(log[0].homeScore, 14);
    EXPECT_EQ(dir.read("GAMES/game-0001.json"), "{\"record\": 1}");

    // The same STATS.DAT again: refused with the earlier fold's number, nothing written.
    const Files before = filesOf(dir.path);
    r = fold();
    EXPECT_EQ(r.status, FoldResult::Status::alreadyFolded);
    EXPECT_EQ(r.foldNumber, 1);
    EXPECT_TRUE(filesOf(dir.path) == before);

    // Asked for: a second fold, without a record (none given).
    r = fold(true);
    ASSERT_EQ(r.status, FoldResult::Status::folded) << r.message;
    EXPECT_EQ(r.foldNumber, 2);
    EXPECT_EQ(readFoldLog(dir.path).size(), 2u);
    EXPECT_FALSE(fs::exists(dir.path / "GAMES" / "game-0002.json"));
    EXPECT_EQ(dir.read("S2.SEA"),
              (SeasonSpec{"H", 0, 2, 0, 28, 42, {{"Lee", {{st::sacks, 2}}}}}.text()));
}

// The record takes the next game number of GAMES/, not the fold log's: once new-season has
// moved a season's records into its archive, the next season's games are numbered from 1.
TEST_F(FoldTest, TheRecordIsNumberedByTheGamesOfTheSeason) {
    FoldResult r = fold(false, "{\"record\": 1}");
    ASSERT_EQ(r.status, FoldResult::Status::folded) << r.message;
    EXPECT_EQ(r.gameNumber, 1);
    fs::remove(dir.path / "GAMES" / "game-0001.json"); // archived
    r = fold(true, "{\"record\": 2}");
    ASSERT_EQ(r.status, FoldResult::Status::folded) << r.message;
    EXPECT_EQ(r.foldNumber, 2);
    EXPECT_EQ(r.gameNumber, 1);
    EXPECT_EQ(dir.read("GAMES/game-0001.json"), "{\"record\": 2}");
    // The highest number there goes on (another league's record, a name that is no number
    // left alone).
    dir.write("GAMES/game-0009.json", "{}");
    dir.write("GAMES/game-12x.json", "{}");
    dir.write("GAMES/playoff-ONE-3.json", "{}");
    EXPECT_EQ(nextGameNumber(dir.path), 10);
    r = fold(true, "{\"record\": 3}");
    EXPECT_EQ(r.gameNumber, 10);
    EXPECT_EQ(dir.read("GAMES/game-0010.json"), "{\"record\": 3}");
    // Without a record, no number is taken.
    r = fold(true);
    EXPECT_EQ(r.gameNumber, 0);
    EXPECT_EQ(nextGameNumber(dir.path), 11);
}

TEST_F(FoldTest, TheRecordIsTheGamesOnlyWhenItsFingerprintMatches) {
    const std::string fp = statsFingerprint(game);
    struct Case {
        std::string json;
        bool taken;
    } cases[] = {
        {"{\n  \"x\": 1,\n  \"statsFingerprint\": \"" + fp + "\"\n}\n", true},
        // A record names its game in its last line, as the game writes it.
        {"{\"statsFingerprint\": \"" + fp + "\", \"x\": 1}", false},
        {"{\n  \"x\": 1,\n  \"statsFingerprint\": \"0000000000000000\"\n}\n", false},
        {"{\"statsFingerprint\": \"0000000000000000\"}", false},
        {"{\"x\": 1}", false},
        {"{\"statsFingerprint\": 7}", false},
        {"{\"statsFingerprint\": \"" + fp + "\"", false}, // cut short
        {"[\"" + fp + "\"]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        dir.write("STATS.JSON", c.json);
        GameToFold g = readGameToFold(dir.path);
        EXPECT_EQ(g.statsText, game);
        EXPECT_EQ(g.recordText, c.taken ? c.json : "");
    }
    fs::remove(dir.path / "STATS.JSON");
    EXPECT_EQ(readGameToFold(dir.path).recordText, "");
    fs::remove(dir.path / "STATS.DAT");
    EXPECT_THROW(readGameToFold(dir.path), DataError);
}

TEST_F(FoldTest, ExtraWritesGoInTheSameWrite) {
    FoldRequest r;
    r.game = readGameToFold(dir.path);
    r.extraWrites.push_back({dir.path / "TEST.SCH", "schedule"});
    ASSERT_EQ(foldGame(dir.path, r).status, FoldResult::Status::folded);
    EXPECT_EQ(dir.read("TEST.SCH"), "schedule");

    // One that the journal may not name fails the whole fold.
    const Files before = filesOf(dir.path);
    r.again = true;
    r.extraWrites = {{dir.path / "GAME.DAT", "x"}};
    FoldResult result = foldGame(dir.path, r);
    EXPECT_EQ(result.status, FoldResult::Status::failed);
    EXPECT_NE(result.message.find("GAME.DAT"), std::string::npos) << result.message;
    EXPECT_TRUE(filesOf(dir.path) == before);
}

TEST_F(FoldTest, RefusesWhatItCannotFoldSafely) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* message;
    } cases[] = {
        {"a damaged fold log", [&] { dir.write("FOLDS.LOG", "1\tnot a fold\n"); },
         "FOLDS.LOG is damaged: line 1"},
        {"a season file of no team of the league",
         [&] {
             writeSeason(3, {"X", 0, 0, 0, 0, 0, {}});
             dir.write("STATS.DAT",
                       statsDatText({"S3.SEA", "W", 1, 0, {}}, {"S2.SEA", "L", 0, 1, {}}));
         },
         "S3.SEA in STATS.DAT is not the season file of a team of the leagues in DUV.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        fs::remove(dir.path / "FOLDS.LOG");
        c.prepare();
        const Files before = filesOf(dir.path);
        FoldResult r = fold();
        EXPECT_EQ(r.status, FoldResult::Status::failed);
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        EXPECT_TRUE(filesOf(dir.path) == before);
    }
}

// A run holding the lock folds through a session that reads the log and the season files once:
// what it writes is what folds that read the disk each time write, and a fold that fails
// leaves both the disk and the session as they were.
TEST_F(FoldTest, ASessionFoldsAsFoldsThatReadTheDisk) {
    TempDir other("fold-session");
    for (const auto& e : fs::directory_iterator(dir.path))
        fs::copy(e.path(), other.path / e.path().filename(), fs::copy_options::recursive);
    auto foldIn = [&](const fs::path& where, FoldSession* session) {
        FoldRequest r;
        r.game = readGameToFold(where);
        r.again = true;
        r.session = session;
        return foldGame(where, r);
    };
    FoldSession session(dir.path);
    ASSERT_EQ(foldIn(dir.path, &session).status, FoldResult::Status::folded);
    // A season file that cannot be written: the fold fails and the session keeps the first.
    fs::permissions(dir.path / "S2.SEA",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const Files before = filesOf(dir.path);
    EXPECT_EQ(foldIn(dir.path, &session).status, FoldResult::Status::failed);
    EXPECT_TRUE(filesOf(dir.path) == before);
    fs::permissions(dir.path / "S2.SEA", fs::perms::owner_write, fs::perm_options::add);
    for (int k = 0; k < 2; ++k)
        ASSERT_EQ(foldIn(dir.path, &session).status, FoldResult::Status::folded);
    EXPECT_EQ(session.nextFoldNumber(dir.path), 4);
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(foldIn(other.path, nullptr).status, FoldResult::Status::folded);

    Files mine = filesOf(dir.path), theirs = filesOf(other.path);
    const std::vector<FoldLogEntry> a = readFoldLog(dir.path), b = readFoldLog(other.path);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].number, b[i].number);
        EXPECT_EQ(a[i].fingerprint, b[i].fingerprint);
        EXPECT_EQ(a[i].visitorScore, b[i].visitorScore);
    }
    mine.erase("FOLDS.LOG"); // the times differ
    theirs.erase("FOLDS.LOG");
    EXPECT_TRUE(mine == theirs);
    EXPECT_EQ(
        dir.read("S1.SEA"),
        (SeasonSpec{"V", 3, 0, 0, 63, 42, {{"Pat", {{st::tackles, 6}}}, {"Gone", {}}}}.text()));
}

// The files one save of this process wrote: the record's fingerprint is taken as it stands
// when it ends as the game writes it; otherwise it is made and must match, as on disk.
TEST_F(FoldTest, TheSavesOwnRecordNamesItsGame) {
    const std::string fp = statsFingerprint(game);
    const std::string good = "{\n  \"x\": 1,\n  \"statsFingerprint\": \"" + fp + "\"\n}\n";
    GameToFold g = gameToFold(game, good, true);
    EXPECT_EQ(g.fingerprint, fp);
    EXPECT_EQ(g.recordText, good);
    g = gameToFold(game, "{\"x\": 1}", true);
    EXPECT_EQ(g.fingerprint, fp);
    EXPECT_EQ(g.recordText, "");
    g = gameToFold(game, "", true);
    EXPECT_EQ(g.recordText, "");
}

// A league folded by an earlier version: its log and records hold the older form of the
// fingerprint, and the same game is still known for what it is.
TEST_F(FoldTest, FingerprintsOfTheOlderFormStillNameTheirGame) {
    const std::string older = olderStatsFingerprint(game);
    dir.write("FOLDS.LOG", "1\t" + older + "\tS1.SEA\t21\tS2.SEA\t14\t2026-01-02T03:04:05Z\n");
    FoldResult r = fold();
    EXPECT_EQ(r.status, FoldResult::Status::alreadyFolded);
    EXPECT_EQ(r.foldNumber, 1);
    // A record saved beside its STATS.DAT by an earlier version belongs to it.
    const std::string record = "{\n  \"x\": 1,\n  \"statsFingerprint\": \"" + older + "\"\n}\n";
    dir.write("STATS.JSON", record);
    GameToFold g = readGameToFold(dir.path);
    EXPECT_EQ(g.recordText, record);
    EXPECT_EQ(g.fingerprint, statsFingerprint(game));
    // Another game's is not.
    dir.write("STATS.JSON", "{\n  \"x\": 1,\n  \"statsFingerprint\": \"" +
                                olderStatsFingerprint(game + " ") + "\"\n}\n");
    EXPECT_EQ(readGameToFold(dir.path).recordText, "");
    // Folded again, the new line holds the fingerprint of today's form.
    r = fold(true);
    ASSERT_EQ(r.status, FoldResult::Status::folded) << r.message;
    std::vector<FoldLogEntry> log = readFoldLog(dir.path);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].fingerprint, older);
    EXPECT_EQ(log[1].fingerprint, statsFingerprint(game));
}

// After new-season moved the season's lines out of the log, the index of archived folds
// keeps its games known and the numbers rising, in a fold alone and in a run's session.
TEST_F(FoldTest, AGameOfAnArchivedSeasonIsKnownAndTheNumbersGoOn) {
    FoldIndex index;
    FoldLogEntry archived;
    archived.number = 40;
    archived.fingerprint = statsFingerprint(game);
    archived.visitorFile = "S1.SEA";
    archived.homeFile = "S2.SEA";
    archived.time = "T";
    addArchivedFolds(index, {archived}, "L-2");
    fs::create_directories(dir.path / "HISTORY");
    dir.write("HISTORY/FOLDS.IDX", foldIndexText(index));
    FoldResult r = fold();
    EXPECT_EQ(r.status, FoldResult::Status::alreadyFolded);
    EXPECT_TRUE(r.archived);
    EXPECT_EQ(r.archivedSeason, "L-2");
    EXPECT_EQ(r.foldNumber, 40);
    EXPECT_FALSE(fs::exists(dir.path / "FOLDS.LOG"));
    r = fold(true);
    ASSERT_EQ(r.status, FoldResult::Status::folded) << r.message;
    EXPECT_EQ(r.foldNumber, 41);
    // Now the log holds it: the log's fold is named, not the archived one.
    r = fold();
    EXPECT_EQ(r.status, FoldResult::Status::alreadyFolded);
    EXPECT_FALSE(r.archived);
    EXPECT_EQ(r.foldNumber, 41);
    // A log whose last line is below the archived last (another league's) numbers after both.
    fs::remove(dir.path / "FOLDS.LOG");
    dir.write("FOLDS.LOG",
              "7\t" + statsFingerprint("other") + "\tS2.SEA\t0\tS2.SEA\t0\t2026-01-02T03:04:05Z\n");
    FoldSession session(dir.path);
    EXPECT_EQ(session.nextFoldNumber(dir.path), 41);
    FoldRequest request;
    request.game = readGameToFold(dir.path);
    request.again = true;
    request.session = &session;
    r = foldGame(dir.path, request);
    ASSERT_EQ(r.status, FoldResult::Status::folded) << r.message;
    EXPECT_EQ(r.foldNumber, 41);
    EXPECT_EQ(readFoldLog(dir.path).back().number, 41);
    const std::string log = dir.read("FOLDS.LOG");
    // The index's last number is the last there is: the fold is refused with what to move.
    index.lastFold = maxFoldNumber;
    dir.write("HISTORY/FOLDS.IDX", foldIndexText(index));
    r = fold(true);
    EXPECT_EQ(r.status, FoldResult::Status::failed);
    EXPECT_NE(r.message.find("HISTORY/FOLDS.IDX holds fold 999999999999, the last number it can "
                             "give: nothing was folded. Move FOLDS.LOG and HISTORY/FOLDS.IDX out"),
              std::string::npos)
        << r.message;
    EXPECT_EQ(dir.read("FOLDS.LOG"), log);
    // A damaged index stops the fold with its name; nothing is written.
    dir.write("HISTORY/FOLDS.IDX", "damaged");
    r = fold(true);
    EXPECT_EQ(r.status, FoldResult::Status::failed);
    EXPECT_NE(r.message.find("HISTORY/FOLDS.IDX is damaged"), std::string::npos) << r.message;
    EXPECT_EQ(dir.read("FOLDS.LOG"), log);
}

TEST(FoldLog, ReadsItsLinesAndRefusesAnythingElse) {
    const std::string good = "1\t0123456789abcdef\tA.SEA\t7\tB.SEA\t3\t2026-01-02T03:04:05Z\n"
                             "3\tfedcba9876543210\tB.SEA\t0\tA.SEA\t0\tT\n"
                             "4\txxh3-fedcba9876543210\tB.SEA\t0\tA.SEA\t0\tT\n";
    std::vector<FoldLogEntry> log = parseFoldLog(good);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].number, 3);
    EXPECT_EQ(log[2].fingerprint, "xxh3-fedcba9876543210");
    EXPECT_EQ(foldLogLine(log[0]) + foldLogLine(log[1]) + foldLogLine(log[2]), good);
    EXPECT_TRUE(parseFoldLog("").empty());
    for (const char* bad : {
             "1\t0123456789abcdef\tA.SEA\t7\tB.SEA\t3\tT", // not ended
             "1\t0123456789ABCDEF\tA.SEA\t7\tB.SEA\t3\tT\n",
             "1\txxh3-0123456789abcde\tA.SEA\t7\tB.SEA\t3\tT\n",
             "0\t0123456789abcdef\tA.SEA\t7\tB.SEA\t3\tT\n",
             "1\t0123456789abcdef\t../A.SEA\t7\tB.SEA\t3\tT\n",
             "1\t0123456789abcdef\tA.SEA\tseven\tB.SEA\t3\tT\n",
             "1\t0123456789abcdef\tA.SEA\t7\tB.SEA\t3\n",
             "1\t0123456789abcdef\tA.SEA\t7\tB.SEA\t3\tT\textra\n",
             "2\t0123456789abcdef\tA.SEA\t7\tB.SEA\t3\tT\n"
             "2\t0123456789abcdef\tA.SEA\t7\tB.SEA\t3\tT\n", // numbers must rise
         }) {
        EXPECT_THROW(parseFoldLog(bad), DataError) << bad;
    }
    EXPECT_EQ(gameRecordName(7), "game-0007.json");
    EXPECT_EQ(gameRecordName(12345), "game-12345.json");
}

} // namespace

// The log's numbers run out at twelve digits: the fold before the last number still folds, the
// next is refused before anything is written, and a thirteen-digit number is damage to the
// reader as to the writer.
TEST_F(FoldTest, TheLastFoldNumberIsRefusedBeforeAnythingIsWritten) {
    auto logEndingAt = [](long number) {
        FoldLogEntry e;
        e.number = number;
        e.fingerprint = "xxh3-0123456789abcdef";
        e.visitorFile = "S1.SEA";
        e.homeFile = "S2.SEA";
        e.time = "2026-05-01T19:04:11Z";
        return foldLogLine(e);
    };
    dir.write(foldLogName, logEndingAt(maxFoldNumber - 1));
    FoldResult r = fold();
    ASSERT_EQ(r.status, FoldResult::Status::folded) << r.message;
    EXPECT_EQ(r.foldNumber, maxFoldNumber);
    EXPECT_EQ(readFoldLog(dir.path).back().number, maxFoldNumber);

    const Files before = filesOf(dir.path);
    r = fold(true);
    EXPECT_EQ(r.status, FoldResult::Status::failed);
    EXPECT_NE(r.message.find("FOLDS.LOG holds fold 999999999999, the last number it can give"),
              std::string::npos)
        << r.message;
    EXPECT_EQ(filesOf(dir.path), before);

    dir.write(foldLogName, logEndingAt(maxFoldNumber + 1));
    EXPECT_THROW(readFoldLog(dir.path), DataError);
}

// The fold reads STATS.DAT, the season files and the log without waiting on a FIFO or a device
// and none larger than its kind's limit: each is refused by name and nothing is changed.
TEST_F(FoldTest, ASpecialOrOversizedFileIsRefusedByName) {
    struct File {
        const char* name;
        std::size_t limit;
        bool oversizedOnly; // a link is followed in the league directory
    } files[] = {{"S2.SEA", maxDataFileBytes, false},
                 {"STATS.DAT", maxDataFileBytes, false},
                 {"FOLDS.LOG", std::size_t{64} << 20, true}};
    for (const File& file : files)
        for (const duv::testing::Planted& kind : duv::testing::plantedKinds()) {
            const std::string what = std::string(kind.what);
            if (file.oversizedOnly && what != "a sparse file over the limit") continue;
            if (what == "a dangling link") continue; // a missing file, in the league directory
            SCOPED_TRACE(std::string(file.name) + " " + what);
            SetUp();
            duv::testing::plant(what, dir.path / file.name, file.limit);
            FoldResult r;
            try {
                r = fold();
            } catch (const DataError& e) {
                r.message = e.what();
            }
            EXPECT_NE(r.status, FoldResult::Status::folded);
            EXPECT_NE(r.message.find(file.name), std::string::npos) << r.message;
            const char* says = what == "a link to /dev/zero" ? "is not a regular file" : kind.says;
            EXPECT_NE(r.message.find(says), std::string::npos) << r.message;
            fs::remove_all(dir.path / file.name);
        }
}
