// The mark of a new-season under way: its text read back the same, a damaged one named and
// counted as standing, and the writers' message at each step.
#include "common/datareader.hpp"
#include "season/new_season_mark.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::TempDir;

// Round trip through text, first with values unlike the defaults, then with a nearly default mark.
// Pinning the exact text as well as the round trip matters: a change made alike in writer and
// reader would still read back, but could no longer read marks already on disk.
TEST(NewSeasonMark, ItsTextReadsBackTheSame) {
    NewSeasonMark m;
    m.season = 12;
    // The largest unsigned 64-bit value, 2^64 - 1. A reader that went through a signed integer or
    // a double would lose it.
    m.seed = 18446744073709551615ull;
    m.keepRosters = false;
    m.gamesPerTeam = 18;
    m.humans = {2, 7};
    m.step = NewSeasonMark::Step::draft;
    m.picks = {0, 31, 4};
    EXPECT_EQ(newSeasonMarkText(m), "DUV NEW-SEASON 1\r\nseason 12\r\nseed 18446744073709551615\r\n"
                                    "rosters offseason\r\nschedule 18\r\nhumans 2 7\r\n"
                                    "step draft\r\npicks 0 31 4\r\nend\r\n");
    EXPECT_EQ(parseNewSeasonMark(newSeasonMarkText(m), "MAPLE.NEWSEASON"), m);
    // A mark with no humans and no picks must read back equal too, so empty lists need a form the
    // reader accepts.
    NewSeasonMark plain;
    plain.keepRosters = true;
    EXPECT_EQ(parseNewSeasonMark(newSeasonMarkText(plain), "MAPLE.NEWSEASON"), plain);
}

TEST(NewSeasonMark, ADamagedMarkIsNamedAndStillStands) {
    // The edits below search the default mark's text for "seed 0", "step writing" and "season 1".
    // If a default changes, find gives npos and replace throws std::out_of_range, so this test has
    // to change with it.
    const std::string good = newSeasonMarkText(NewSeasonMark{});
    // The cut drops the last three characters, "d\r\n", which leaves "en" where the closing "end"
    // line belongs. The header "DUV NEW-SEASON 1" is 16 characters long, so substr(16) keeps
    // everything after the version digit.
    const std::string cases[] = {
        "",
        good.substr(0, good.size() - 3), // cut short
        "DUV NEW-SEASON 2" + good.substr(16),
        [&] {
            std::string t = good;
            t.replace(t.find("seed 0"), 6, "seed x");
            return t;
        }(),
        [&] {
            std::string t = good;
            t.replace(t.find("step writing"), 12, "step later");
            return t;
        }(),
        [&] {
            // The search is case-sensitive, so it passes over "SEASON 1" in the header and lands
            // on the season line. A season of 0 is well-formed text but counts as damage.
            std::string t = good;
            t.replace(t.find("season 1"), 8, "season 0");
            return t;
        }(),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        try {
            parseNewSeasonMark(text, "MAPLE.NEWSEASON");
            ADD_FAILURE() << "read";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("MAPLE.NEWSEASON is damaged"), std::string::npos)
                << e.what();
        }
    }
    TempDir dir("mark-damaged");
    // With no mark in the directory the message is the empty string, which is how a caller learns
    // that nothing stands in the way.
    EXPECT_EQ(unfinishedNewSeason(dir.path, "MAPLE.LGE", 1), "");
    // A mark that cannot be parsed must not pass for an absent one. The message has to carry both
    // the damage and the command that finishes the job.
    dir.write("MAPLE.NEWSEASON", "half");
    const std::string message = unfinishedNewSeason(dir.path, "MAPLE.LGE", 1);
    EXPECT_NE(message.find("MAPLE.NEWSEASON is damaged"), std::string::npos) << message;
    EXPECT_NE(message.find("run duvstats new-season --league 1, which finishes it"),
              std::string::npos)
        << message;
    // At the draft step the advice changes from new-season to draft. The league number, 3 here, is
    // copied into the command.
    NewSeasonMark atDraft;
    atDraft.step = NewSeasonMark::Step::draft;
    dir.write("MAPLE.NEWSEASON", newSeasonMarkText(atDraft));
    EXPECT_NE(unfinishedNewSeason(dir.path, "MAPLE.LGE", 3).find("run duvstats draft --league 3"),
              std::string::npos);
}
