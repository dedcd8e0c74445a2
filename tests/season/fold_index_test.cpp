// The index of archived folds (HISTORY/FOLDS.IDX): its lines written and read back, folds
// added once, a look-up by binary search for either form of a fingerprint, and a damaged or
// planted index named with its line.
#include "common/datareader.hpp"
#include "season/fingerprint.hpp"
#include "season/fold_index.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace duv;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// The scores are left at their defaults, since these tests compare only numbers, fingerprints and
// seasons.
FoldLogEntry entry(long number, std::string fingerprint) {
    FoldLogEntry e;
    e.number = number;
    e.fingerprint = std::move(fingerprint);
    e.visitorFile = "AV.SEA";
    e.homeFile = "BT.SEA";
    e.time = "2026-01-02T03:04:05Z";
    return e;
}

// The games' bytes and their log entries, numbered from `first`.
struct Games {
    // The two lists run side by side: entries[i] holds the fingerprint of bytes[i].
    std::vector<std::string> bytes;
    std::vector<FoldLogEntry> entries;
};
// The tag goes into each game's bytes, so sets with different tags get different fingerprints.
// With first 41, game 0 is fold 41 and game 29 is fold 70.
Games games(int count, long first, const std::string& tag) {
    Games g;
    for (int i = 0; i < count; ++i) {
        g.bytes.push_back(tag + " game " + std::to_string(i) + "\r\n");
        g.entries.push_back(entry(first + i, statsFingerprint(g.bytes.back())));
    }
    return g;
}

void writeIndex(const TempDir& dir, const std::string& text) {
    fs::create_directories(dir.path / "HISTORY");
    dir.write("HISTORY/FOLDS.IDX", text);
}

} // namespace

TEST(FoldIndex, KeepsEachFoldOnceInOrderAndTheLastNumber) {
    // The folds are numbered 1 to 40 and 41 to 70, which makes 70 the last number expected below.
    const Games one = games(40, 1, "one"), two = games(30, 41, "two");
    FoldIndex index;
    EXPECT_TRUE(addArchivedFolds(index, one.entries, "ONE-1"));
    EXPECT_FALSE(addArchivedFolds(index, one.entries, "ONE-1")); // a rerun adds nothing
    EXPECT_TRUE(addArchivedFolds(index, two.entries, "ONE-2"));
    EXPECT_EQ(index.lastFold, 70);
    ASSERT_EQ(index.folds.size(), 70u);
    const std::string text = foldIndexText(index);
    // One first line and 70 folds, each of the same length. The fixed length is what lets a
    // look-up go straight to a line by its number.
    EXPECT_EQ(text.size(), 71 * foldIndexLineBytes);
    // 15 characters, a tab, "last " and 12 digits make 33; 30 spaces and the line feed fill the
    // line to 64 bytes.
    EXPECT_EQ(text.substr(0, foldIndexLineBytes),
              "DUV FOLDS.IDX 1\tlast 000000000070" + std::string(30, ' ') + "\n");
    EXPECT_EQ(parseFoldIndex(text), index);
    // Lines are kept by fingerprint, not by fold number, as a binary search needs.
    for (std::size_t i = 1; i < index.folds.size(); ++i)
        EXPECT_LT(index.folds[i - 1].fingerprint, index.folds[i].fingerprint);
    // A season name too long for its field is written as unknown.
    FoldIndex named;
    // The fingerprint takes 21 characters, the number 12 and the tabs 2, which leaves 28 of the 63
    // before the line feed for the season. A name of 29 is one too many.
    addArchivedFolds(named, {entry(3, statsFingerprint("x"))}, std::string(29, 'L'));
    EXPECT_EQ(parseFoldIndex(foldIndexText(named)).folds.at(0).season, "");
}

TEST(FoldIndex, FindsEveryArchivedGameAndNoOther) {
    TempDir dir("fold-index-find");
    // A league without an index has a last fold of 0 and no archived games; neither call throws.
    EXPECT_EQ(archivedLastFold(dir.path), 0);
    EXPECT_FALSE(findArchivedFold(dir.path, "a game", statsFingerprint("a game")));
    const Games one = games(257, 1, "one"), two = games(72, 300, "two");
    FoldIndex index;
    addArchivedFolds(index, one.entries, "ONE-1");
    addArchivedFolds(index, two.entries, "ONE-2");
    // Two folds of one game (folded again): either is found.
    addArchivedFolds(index, {entry(400, one.entries[5].fingerprint)}, "ONE-3");
    // A line of an earlier version's log: the older form of the fingerprint.
    const std::string old = "an old game\r\n";
    // This fingerprint has no "xxh3-" before it, so it sorts ahead of all the lines in today's
    // form and needs a search of its own.
    addArchivedFolds(index, {entry(401, olderStatsFingerprint(old))}, "ONE-3");
    writeIndex(dir, foldIndexText(index));
    EXPECT_EQ(archivedLastFold(dir.path), 401);
    for (const Games* g : {&one, &two})
        for (std::size_t i = 0; i < g->bytes.size(); ++i) {
            const std::optional<ArchivedFold> f =
                findArchivedFold(dir.path, g->bytes[i], g->entries[i].fingerprint);
            ASSERT_TRUE(f) << g->bytes[i];
            EXPECT_EQ(f->fingerprint, g->entries[i].fingerprint);
            // Game 5 of the first set has two lines, fold 6 of ONE-1 and fold 400 of ONE-3. The
            // search may stop at either, so only its fingerprint is checked.
            if (i != 5 || g != &one) {
                EXPECT_EQ(f->number, g->entries[i].number);
                EXPECT_EQ(f->season, g == &one ? "ONE-1" : "ONE-2");
            }
        }
    // The caller gives today's fingerprint while the index holds the older one. The match can only
    // come from hashing the game's bytes in the older form.
    const std::optional<ArchivedFold> older =
        findArchivedFold(dir.path, old, statsFingerprint(old));
    ASSERT_TRUE(older);
    EXPECT_EQ(older->number, 401);
    EXPECT_EQ(older->season, "ONE-3");
    // The first set ends at "one game 256", so the second text is just past it and must not be
    // found.
    for (const std::string& other : {std::string("new game"), std::string("one game 257\r\n")})
        EXPECT_FALSE(findArchivedFold(dir.path, other, statsFingerprint(other))) << other;
}

TEST(FoldIndex, ADamagedOrPlantedIndexIsNamedWithItsLine) {
    const Games g = games(5, 1, "g");
    FoldIndex index;
    addArchivedFolds(index, g.entries, "ONE-1");
    const std::string good = foldIndexText(index);
    const std::size_t line = foldIndexLineBytes;
    // Counts lines from 1, as the messages do. The new text must be exactly one line long, or the
    // lines after it would shift and a different fault would be reported.
    auto withLine = [&](std::size_t n, const std::string& text) {
        std::string t = good;
        t.replace((n - 1) * line, line, text);
        return t;
    };
    // Lays out a fold's line by hand, so a case can put in a field the writer would not. The
    // fingerprint is padded to 21 and the whole to 63 before the line feed; the number is not
    // padded, so cases give all 12 characters.
    auto fold = [&](const std::string& fp, const std::string& number, const std::string& season) {
        std::string t = fp;
        t.resize(21, ' ');
        t += "\t" + number + "\t" + season;
        t.resize(line - 1, ' ');
        return t + "\n";
    };
    const std::string first = g.entries[0].fingerprint;
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() - 1),
         "HISTORY/FOLDS.IDX is damaged: it is not whole lines of 64 bytes"},
        {"empty", "", "HISTORY/FOLDS.IDX is damaged: it is not whole lines of 64 bytes"},
        {"a bad first line", withLine(1, fold(first, "000000000001", "ONE-1")),
         "HISTORY/FOLDS.IDX is damaged: line 1 is not the index's first line"},
        {"no fingerprint", withLine(4, fold("not a fingerprint", "000000000001", "ONE-1")),
         "HISTORY/FOLDS.IDX is damaged: line 4 has no fingerprint"},
        {"no number", withLine(3, fold(first, "00000000001x", "ONE-1")),
         "HISTORY/FOLDS.IDX is damaged: line 3 has no fold number"},
        {"no season", withLine(2, fold(first, "000000000001", "A/B")),
         "HISTORY/FOLDS.IDX is damaged: line 2 has no season"},
        {"a line break inside",
         withLine(5, std::string(30, 'x') + "\n" + std::string(32, 'x') + "\n"),
         "HISTORY/FOLDS.IDX is damaged: line 5 is not a line of an archived fold"},
        {"out of order",
         good.substr(0, line) + good.substr(2 * line, line) + good.substr(line, line),
         "HISTORY/FOLDS.IDX is damaged: line 3 is out of order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            parseFoldIndex(c.text);
            ADD_FAILURE() << "read";
        } catch (const DataError& e) {
            // The whole message is compared here, so a change of wording breaks these cases.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The look-up names the line it read when that line is damaged.
    TempDir dir("fold-index-damaged");
    writeIndex(dir, withLine(2, fold("not a fingerprint", "000000000001", "ONE-1")));
    try {
        findArchivedFold(dir.path, "x", statsFingerprint("x"));
        ADD_FAILURE() << "found";
    } catch (const DataError& e) {
        // The match stops before the number, so the test does not fix which line the search names.
        EXPECT_NE(std::string(e.what()).find("HISTORY/FOLDS.IDX is damaged: line "),
                  std::string::npos)
            << e.what();
    }
    // A link at its name is never followed, a directory is no index.
    TempDir planted("fold-index-planted");
    // The link's target is a good index, so a reader that followed the link would succeed and the
    // test would fail.
    planted.write("elsewhere", good);
    fs::create_directories(planted.path / "HISTORY");
    fs::create_symlink(planted.path / "elsewhere", planted.path / "HISTORY" / "FOLDS.IDX");
    EXPECT_THROW(archivedLastFold(planted.path), DataError);
    EXPECT_THROW(readFoldIndex(planted.path), DataError);
    // This removes the link and not its target, which frees the name for the directory.
    fs::remove(planted.path / "HISTORY" / "FOLDS.IDX");
    fs::create_directory(planted.path / "HISTORY" / "FOLDS.IDX");
    EXPECT_THROW(findArchivedFold(planted.path, "x", statsFingerprint("x")), DataError);
    EXPECT_THROW(readFoldIndex(planted.path), DataError);
}
