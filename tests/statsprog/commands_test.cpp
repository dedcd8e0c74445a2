/*
 * Runs the zero and standings commands on a small fixture league in a temporary directory and
 * checks their status, their output and the files they leave. Helpers edit the season files as
 * text, giving a team a record without playing a game, or stop a joint write halfway so that a
 * journal remains. The lock tests hold the league's lock in an inner block, see the command
 * refused, and run it again once the block has released the lock. The last test compares the order
 * of the standings across the command, the export and the site.
 */
#include "common/files.hpp"
#include "common/league_lock.hpp"
#include "statsprog/commands.hpp"
#include "statsprog/export.hpp"
#include "statsprog/site.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace duv;
using duv::testing::TempDir;

namespace {

// A season file of the fixture league with a game in it.
void playedOneGame(const TempDir& dir, const std::string& file) {
    // The first two zeroes on lines of their own are the wins and the losses; they become 1 and 0.
    // If the pattern isn't there, find() gives npos and replace() throws, so a changed layout
    // fails the test instead of leaving the file as it was.
    std::string text = dir.read(file);
    const std::string zeroes = "\r\n 0 \r\n 0 \r\n";
    text.replace(text.find(zeroes), zeroes.size(), "\r\n 1 \r\n 0 \r\n");
    dir.write(file, text);
}

// A kill in the middle of a fold: both season files and the journal written, the first file
// renamed into place, then the process gone (here: an exception out of the step hook).
struct Killed {};
void interruptedFold(const TempDir& dir, const std::string& winner, const std::string& loser) {
    std::string won = dir.read(winner), lost = dir.read(loser);
    const std::string zeroes = "\r\n 0 \r\n 0 \r\n";
    won.replace(won.find(zeroes), zeroes.size(), "\r\n 1 \r\n 0 \r\n");
    lost.replace(lost.find(zeroes), zeroes.size(), "\r\n 0 \r\n 1 \r\n");
    // The hook is called with the number of each step, and throwing from it leaves the files as
    // they are at that moment.
    setWriteStepHookForTests([](int step) {
        if (step == 4) throw Killed{};
    });
    std::string error;
    // An EXPECT, so that the function goes on to the reset below even if nothing was thrown.
    EXPECT_THROW(
        writeFilesTogether(dir.path, {{dir.path / winner, won}, {dir.path / loser, lost}}, error),
        Killed);
    // The hook outlives this function; left in place, it would stop later writes in the same
    // process, the recovery under test among them.
    setWriteStepHookForTests(nullptr);
}

} // namespace

TEST(DuvstatsZero, ZeroesTheChosenTeamsAsTheMenuDoesAndOnlyUnderTheLock) {
    TempDir dir("zero");
    duv::testing::writeFixtureLeague(dir);
    // Taken before the games are put in, so it is what zeroing has to bring back, byte for byte.
    const duv::testing::Files shipped = duv::testing::snapshot(dir.path);
    playedOneGame(dir, "AV.SEA");
    playedOneGame(dir, "BT.SEA");
    std::ostringstream out, err;

    {
        std::string holder;
        // Held until the end of this block. The runs after it need the lock themselves and would
        // be refused if it lived longer.
        auto held = LeagueLock::tryAcquire(dir.path, "the test", holder);
        ASSERT_TRUE(held);
        ZeroOptions all;
        all.all = true;
        EXPECT_EQ(runZero(dir.path, all, out, err), 1);
        EXPECT_NE(err.str().find("The league directory is in use by the test"), std::string::npos)
            << err.str();
        EXPECT_NE(dir.read("AV.SEA"), shipped.at("AV.SEA"));
    }

    ZeroOptions one;
    // A team can be given by name or by letter, in either case: aville here, b below.
    one.team = "aville";
    ASSERT_EQ(runZero(dir.path, one, out, err), 0) << err.str();
    EXPECT_EQ(dir.read("AV.SEA"), shipped.at("AV.SEA"));
    // Zeroing one team must leave the other's game alone.
    EXPECT_NE(dir.read("BT.SEA"), shipped.at("BT.SEA"));
    one.team = "b";
    ASSERT_EQ(runZero(dir.path, one, out, err), 0) << err.str();
    // The whole directory is compared, so a leftover file would show as well as a wrong one.
    EXPECT_EQ(duv::testing::snapshot(dir.path), shipped);

    // A fresh stream, because err still holds the message about the lock.
    std::ostringstream bad;
    one.team = "Nowhere";
    EXPECT_EQ(runZero(dir.path, one, out, bad), 2);
    EXPECT_NE(bad.str().find("its teams are A Aville"), std::string::npos) << bad.str();
}

TEST(DuvstatsStandings, PrintsEveryGroupWithColumnHeadings) {
    TempDir dir("standings");
    duv::testing::writeFixtureLeague(dir);
    playedOneGame(dir, "BT.SEA");
    std::ostringstream out, err;
    ASSERT_EQ(runStandings(dir.path, 1, out, err), 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("Team"), std::string::npos) << text;
    EXPECT_NE(text.find("     W     L     T    PF    PA   Pts"), std::string::npos) << text;
    // The team with a win leads its group: 2 standings points.
    EXPECT_NE(text.find("     1     0     0     0     0     2\n"), std::string::npos) << text;
    // The fixture has two leagues, so 3 is just past the end: a wrong argument, with status 2.
    std::ostringstream none;
    EXPECT_EQ(runStandings(dir.path, 3, out, none), 2);
    EXPECT_NE(none.str().find("--league must be 1..2"), std::string::npos) << none.str();
}

// An unfinished fold has one season file in place and the other still waiting in the journal.
// Standings read at that moment would show a win without its loss, so the command must finish the
// fold before reading.
TEST(DuvstatsStandings, ReadsUnderTheLockAfterAnInterruptedFoldIsFinished) {
    TempDir dir("standings-fold");
    duv::testing::writeFixtureLeague(dir);
    interruptedFold(dir, "AV.SEA", "BT.SEA");
    // A program holds the lock: nothing is read.
    std::ostringstream out, err;
    {
        std::string holder;
        auto held = LeagueLock::tryAcquire(dir.path, "duv season", holder);
        ASSERT_TRUE(held);
        EXPECT_EQ(runStandings(dir.path, 1, out, err, 0), 1);
        EXPECT_NE(err.str().find("The league directory is in use by duv season"), std::string::npos)
            << err.str();
        // Refused means that nothing was printed, not even a heading. It also leaves out empty for
        // the second run, which shares it.
        EXPECT_EQ(out.str(), "");
    }
    // Then the fold is finished first: both teams have the game.
    ASSERT_EQ(runStandings(dir.path, 1, out, err, 0), 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("Aville     1     0     0     0     0     2\n"), std::string::npos) << text;
    // Bton's file hadn't been renamed when the write stopped, so this loss can come only from the
    // recovery.
    EXPECT_NE(text.find("Bton       0     1     0     0     0     0\n"), std::string::npos) << text;
    // The journal goes once its files are in place; otherwise the next command would find a fold
    // to finish again.
    EXPECT_FALSE(std::filesystem::exists(dir.path / writeJournalName));
}

TEST(DuvstatsStandings, EveryReaderRanksTheStandingsAsThePlayoffsSeed) {
    // Aville at 1-1 and Bton at 1-0, level on points: the points difference puts Bton first,
    // where the season program's screen keeps file order.
    TempDir dir("standings-ranked");
    duv::testing::writeFixtureLeague(dir);
    // Fills the first five numbers of a season file: wins, losses, ties, points for and points
    // against. Ties stay 0.
    auto record = [&dir](const std::string& file, int w, int l, int pf, int pa) {
        std::string text = dir.read(file);
        const std::string zeroes = "\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n";
        text.replace(text.find(zeroes), zeroes.size(),
                     "\r\n " + std::to_string(w) + " \r\n " + std::to_string(l) + " \r\n 0 \r\n " +
                         std::to_string(pf) + " \r\n " + std::to_string(pa) + " \r\n");
        dir.write(file, text);
    };
    // Each team has one win, so 2 standings points. The differences are 30 - 31 = -1 for Aville
    // and 20 - 10 = +10 for Bton, which reverses the file order.
    record("AV.SEA", 1, 1, 30, 31);
    record("BT.SEA", 1, 0, 20, 10);
    // Compares where each name first appears, so the text passed in must not name the teams before
    // its standings.
    auto bFirst = [](const std::string& text, const std::string& what) {
        const std::size_t a = text.find("Aville"), b = text.find("Bton");
        EXPECT_TRUE(b != std::string::npos && a != std::string::npos && b < a) << what << ":\n"
                                                                               << text;
    };

    std::ostringstream out, err;
    ASSERT_EQ(runStandings(dir.path, 1, out, err), 0) << err.str();
    bFirst(out.str(), "duvstats standings");

    ExportOptions exportOptions;
    exportOptions.league = 1;
    const std::vector<ExportFile> exported = buildExport(dir.path, exportOptions);
    const auto csv = std::find_if(exported.begin(), exported.end(), [](const ExportFile& f) {
        return f.path == std::filesystem::path("ONE/standings.csv");
    });
    ASSERT_NE(csv, exported.end());
    bFirst(csv->content, "the export");

    SiteOptions siteOptions;
    siteOptions.league = 1;
    const std::vector<ExportFile> site = buildSite(dir.path, siteOptions);
    const auto index = std::find_if(site.begin(), site.end(), [](const ExportFile& f) {
        return f.path == std::filesystem::path("ONE/index.html");
    });
    ASSERT_NE(index, site.end());
    const std::string& page = index->content;
    // The index page can name teams outside the standings, so it is cut down to the part from that
    // section to the charts heading before the order is checked.
    const std::size_t from = page.find("<section class=\"standings\""),
                      to = page.find("<h2>Charts</h2>");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
    bFirst(page.substr(from, to - from), "the site");
}
