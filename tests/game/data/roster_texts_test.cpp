// A side's player texts as a roster puts them there: shared with the roster's texts where that
// shows no difference, and every text the same as if each had been copied one by one.
#include "common/data_cache.hpp"
#include "game/data/data_files.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace duv;

namespace {

Roster roster(const std::string& tag, int players) {
    Roster r;
    for (int p = 1; p <= players; ++p) {
        RosterPlayer player;
        player.jersey = "#" + std::to_string(p);
        player.name = tag + std::to_string(p);
        player.firstPosition = "RB";
        player.secondPosition = "WR";
        player.remark = tag + " remark";
        r.players.push_back(player);
    }
    return r;
}

} // namespace

TEST(RosterTexts, ASmallerRosterLeavesTheRowsPastItAsTheyWere) {
    struct Case {
        const char* what;
        int first, second;
    };
    const Case cases[] = {
        {"more players the second time", 40, 46},
        {"as many", 44, 44},
        {"fewer players the second time", 46, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TeamSide side;
        applyRoster(roster("A", c.first), side);
        applyRoster(roster("B", c.second), side);
        for (int p = 1; p <= maxPlayers; ++p) {
            const std::string expected = p <= c.second  ? "B" + std::to_string(p)
                                         : p <= c.first ? "A" + std::to_string(p)
                                                        : "";
            EXPECT_EQ(side.playerText[p][1], expected) << p;
            EXPECT_EQ(side.playerText[p][4],
                      expected.empty() ? "" : expected.substr(0, 1) + " remark");
        }
        EXPECT_EQ(side.playerText[0][1], "");
    }
}

TEST(RosterTexts, AnEditedTextChangesOnlyTheSideItWasEditedOn) {
    TeamSide side;
    applyRoster(roster("A", 42), side);
    const TeamSide copy = side; // shares the texts
    side.playerText.edit(3)[1] = "CHANGED";
    side.playerText.edit(0)[0] = "row 0";
    EXPECT_EQ(side.playerText[3][1], "CHANGED");
    EXPECT_EQ(copy.playerText[3][1], "A3");
    EXPECT_EQ(copy.playerText[0][0], "");
    EXPECT_EQ(side.playerText[4][1], "A4");
    // The edited rows stay past a smaller roster put on the side afterwards; row 0 stays too.
    applyRoster(roster("B", 40), side);
    EXPECT_EQ(side.playerText[3][1], "B3");
    EXPECT_EQ(side.playerText[41][1], "A41");
    EXPECT_EQ(side.playerText[0][0], "row 0");
}

// The cache holds a team under its file's path in the league directory, (dir / file): a team
// put there by that key (as the fuzz targets do) is the one a game loads, whatever the form of
// the directory's name. None of these directories exists, so a read would fail.
TEST(RosterTexts, ATeamLoadsFromTheCacheByItsFilesPath) {
    const char* dirs[] = {"/no/such/league", "/no/such/league/", "no-such-league", ".", ""};
    for (const char* dir : dirs) {
        SCOPED_TRACE(dir);
        duv::testing::TestGame t;
        DataCache cache;
        t.g.io.dir = dir;
        t.g.io.cache = &cache;
        const std::string file = t.g.leagueTeams[2][2];
        cache.get<Roster>("team:" + (std::filesystem::path(dir) / file).string(),
                          [] { return roster("C", 41); });
        t.g.homeTeamIndex = 2;
        loadTeam(t.g, 2);
        EXPECT_EQ(t.g.home.rosterSize(), 41);
        EXPECT_EQ(t.g.home.playerText[41][1], "C41");
        EXPECT_EQ(t.g.home.name, t.g.leagueTeams[2][0]);
    }
}
