// The awards of a finished season: a small league whose leaders are known, each award's winner
// and why (ties included), and the award points' formulas on rows of statistics.
#include "common/datareader.hpp"
#include "league/awards.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <map>

using namespace duv;

namespace {

namespace st = stat;

Roster rosterOf(const std::string& prefix) {
    DataReader in = DataReader::fromText(duv::testing::fixtureTeamFile(prefix), prefix);
    return readRoster(in);
}

SeasonStatsFile seasonOf(const std::string& display, const std::string& prefix) {
    DataReader in = DataReader::fromText(duv::testing::fixtureSeasonFile(display, prefix), display);
    return readSeasonStats(in);
}

// The fixture's slot table: QB RB F SB WR WB SE T G C G T, then E T T E OLB MLB OLB CB CB DH S
// S for every formation.
SlotCodes fixtureSlots() {
    const char* offence[] = {"QB", "RB", "F", "SB", "WR", "WB", "SE", "T", "G", "C", "G", "T"};
    const char* defence[] = {"E", "T", "T", "E", "OLB", "MLB", "OLB", "CB", "CB", "DH", "S", "S"};
    SlotCodes s;
    for (std::size_t k = 0; k <= 4; ++k)
        for (std::size_t i = 1; i <= 12; ++i) s[k][i] = k == 0 ? offence[i - 1] : defence[i - 1];
    return s;
}

// Three teams of 40 (Ava*, Bob*, Cal*: players 1..12 the offence, 13..24 the defence, 25..40
// kickers), registered in that order (Ava1 is 1, Bob1 41, Cal1 81), with these leaders:
//   Ava1  QB, import   3000 passing yards, 20 TD                       200.00 overall
//   Bob2  RB, rookie   1000 rushing yards, 5 TD                        130.00
//   Cal2  RB           1000 rushing yards, 5 TD                        130.00 (level with Bob2)
//   Ava18 MLB          79 tackles                                      79.00 defence
//   Cal18 MLB          50 tackles, 6 interceptions                     80.00 defence
//   Bob25 K            30 of 35 field goals, 20 of 20 converts         105.00 special
//   Cal25 K            100 punts, 4500 yards                           50.00 special
// Aville won both its games (1500 yards a game), Bton and Cford one of two (500 a game).
// The final: Cford at Bton, Bton the champion; Cal1 and Bob1 250 passing yards each (10.00).
AwardsSeason knownLeaders() {
    AwardsSeason s;
    s.leagueFile = "ONE.LGE";
    s.season = 1;
    s.slots = fixtureSlots();
    const char* names[][3] = {
        {"AV.SEA", "Aville", "Ava"}, {"BT.SEA", "Bton", "Bob"}, {"CF.SEA", "Cford", "Cal"}};
    std::vector<Roster> rosters;
    for (const auto& n : names) {
        AwardsTeam t{n[0], rosterOf(n[2]), seasonOf(n[1], n[2])};
        rosters.push_back(t.roster);
        s.teams.push_back(std::move(t));
    }
    s.players = registerFromRosters("ONE.LGE", 1, rosters);
    s.players.find(1)->import = true; // Ava1
    s.players.find(42)->seasons = 1;  // Bob2
    auto row = [&s](int team, int p) -> PlayerStatRow& {
        return s.teams[static_cast<std::size_t>(team)]
            .season.seasonStats[static_cast<std::size_t>(p)];
    };
    row(0, 1)[st::passYards] = 3000;
    row(0, 1)[st::passTouchdowns] = 20;
    for (int t : {1, 2}) {
        row(t, 2)[st::rushYards] = 1000;
        row(t, 2)[st::rushTouchdowns] = 5;
    }
    row(0, 18)[st::tackles] = 79;
    row(2, 18)[st::tackles] = 50;
    row(2, 18)[st::interceptions] = 6;
    row(1, 25)[st::fgAttempts30to39] = 35;
    row(1, 25)[st::fgGood30to39] = 30;
    row(1, 25)[st::convertAttempts] = 20;
    row(1, 25)[st::convertsGood] = 20;
    row(2, 25)[st::punts] = 100;
    row(2, 25)[st::puntYards] = 4500;
    s.teams[0].season.seasonWins = 2;
    for (int t : {1, 2}) {
        s.teams[static_cast<std::size_t>(t)].season.seasonWins = 1;
        s.teams[static_cast<std::size_t>(t)].season.seasonLosses = 1;
    }
    s.champion = 2;
    GameRecord g;
    g.league = "ONE.LGE";
    g.teams[GameRecord::visitors].statsFile = "cf.sea";
    g.teams[GameRecord::home].statsFile = "BT.SEA";
    GameRecord::Player cal{"Cal1", {}}, bob{"Bob1", {}};
    cal.stats[st::passYards] = 250;
    bob.stats[st::passYards] = 250;
    g.players[GameRecord::visitors] = {cal};
    g.players[GameRecord::home] = {bob};
    s.final = g;
    return s;
}

} // namespace

TEST(Awards, EachAwardGoesToTheLeaderItsFormulaNames) {
    const SeasonAwards a = computeAwards(knownLeaders());
    EXPECT_EQ(a.leagueFile, "ONE.LGE");
    EXPECT_EQ(a.season, 1);
    struct Case {
        Award award;
        const char* name;
        int id, team;
        const char* position;
        long figure;
        const char* why;
    };
    const Case cases[] = {
        {Award::outstandingPlayer, "Ava1", 1, 1, "QB", 20000, "the most overall points"},
        {Award::defensivePlayer, "Cal18", 98, 3, "MLB", 8000,
         "interceptions weigh more than tackles: 80.00 against Ava18's 79.00"},
        {Award::rookie, "Bob2", 42, 2, "RB", 13000, "the only rookie"},
        {Award::nationalPlayer, "Bob2", 42, 2, "RB", 13000,
         "Ava1 is an import; level with Cal2, the lower register number"},
        {Award::specialTeamsPlayer, "Bob25", 65, 2, "K", 10500,
         "90 for goals, -5 for misses, 20 for converts, beats a punter's 50.00"},
        {Award::championshipGame, "Bob1", 41, 2, "QB", 1000,
         "level with Cal1, who comes first in the record: the champion's player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(awardName(c.award) + ": " + c.why);
        const AwardWinner* w = a.winner(c.award);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->name, c.name);
        EXPECT_EQ(w->player, c.id);
        EXPECT_EQ(w->team, c.team);
        EXPECT_EQ(w->position, c.position);
        EXPECT_EQ(w->figure, c.figure);
        EXPECT_EQ(w->unit, AwardUnit::points);
    }

    // The all-league team: each code's places by their measure, in the slot table's order.
    std::vector<std::string> team;
    for (const AwardWinner* w : a.allLeague())
        team.push_back(w->position + " " + w->name + " " + std::to_string(w->figure) +
                       (w->unit == AwardUnit::yards ? " yards" : ""));
    const std::vector<std::string> expected = {
        "QB Ava1 20000",
        "RB Bob2 13000",       // level with Cal2: the lower register number
        "T Ava8 150000 yards", // the line by its offence's yards a game,
        "T Bob8 50000 yards",  // each place of a code from another team (not Ava12),
        "G Ava9 150000 yards", // Bton before Cford at level yards
        "G Bob9 50000 yards",  "C Ava10 150000 yards", "MLB Cal18 8000", "K Bob25 10500",
    };
    EXPECT_EQ(team, expected);
    // Re-computing gives the same awards.
    EXPECT_EQ(computeAwards(knownLeaders()), a);
}

TEST(Awards, AnAwardNobodyEarnedIsLeftOut) {
    AwardsSeason s = knownLeaders();
    s.final.reset();                                             // no record of the final kept
    for (RegisteredPlayer& p : s.players.players) p.seasons = 3; // no rookie
    SeasonAwards a = computeAwards(s);
    EXPECT_EQ(a.winner(Award::championshipGame), nullptr);
    EXPECT_EQ(a.winner(Award::rookie), nullptr);
    EXPECT_NE(a.winner(Award::outstandingPlayer), nullptr);
    // A rookie by the register who played an archived season (the rosters kept) is none.
    AwardsSeason kept = knownLeaders();
    kept.earlierNames = {"Bob2"};
    EXPECT_EQ(computeAwards(kept).winner(Award::rookie), nullptr);

    // A season without a game: nobody has a figure above 0.
    AwardsSeason empty = knownLeaders();
    for (AwardsTeam& t : empty.teams)
        t.season = seasonOf(t.season.seasonTeamName, t.roster.players[0].name.substr(0, 3));
    empty.champion = 0;
    EXPECT_TRUE(computeAwards(empty).winners.empty());
    LeagueFile league;
    EXPECT_EQ(awardsSummary(computeAwards(empty), league),
              "Most outstanding player of season 1: nobody (no player has a figure above 0)");
}

TEST(Awards, AwardPointsFollowTheirFormulas) {
    struct Case {
        std::map<int, long> stats;
        long offence, defence, special;
    };
    const Case cases[] = {
        {{{st::passYards, 25}, {st::passTouchdowns, 1}, {st::passIntercepted, 1}}, 300, 0, 0},
        {{{st::rushYards, 10}, {st::receivingTouchdowns, 1}, {st::fumbles, 1}}, 500, 0, 0},
        {{{st::sacks, 1},
          {st::fumbleRecoveries, 1},
          {st::interceptionYards, 10},
          {st::interceptionTouchdowns, 1}},
         0,
         1300,
         0},
        {{{st::fgAttempts50Plus, 2}, {st::fgGood50Plus, 1}, {st::fgSingles, 1}}, 0, 0, 300},
        {{{st::convertAttempts, 2}, {st::convertsGood, 1}, {st::kickoffSingles, 1}}, 0, 0, 100},
        {{{st::punts, 2}, {st::puntYards, 70}}, 0, 0, -100},
        {{{st::kickoffReturnYards, 25}, {st::puntReturnTouchdowns, 1}}, 0, 0, 700},
    };
    for (const Case& c : cases) {
        AwardStats s{};
        for (const auto& [column, value] : c.stats) s[static_cast<std::size_t>(column)] = value;
        EXPECT_EQ(offencePoints(s), c.offence);
        EXPECT_EQ(defencePoints(s), c.defence);
        EXPECT_EQ(specialTeamsPoints(s), c.special);
        EXPECT_EQ(overallPoints(s), c.offence + c.defence + c.special);
    }
}
