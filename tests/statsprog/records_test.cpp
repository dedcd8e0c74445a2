// League records, all-time leaders and the hall of fame: the holders of a small two-season
// league (a career across two seasons and two teams, ties kept by the first to reach them),
// the hall's thresholds at their edges, `duvstats records` on the site's fixture league and
// the site's records and hall-of-fame pages.
#include "common/team_file.hpp"
#include "season/players.hpp"
#include "statsprog/league_records.hpp"
#include "statsprog/records_command.hpp"
#include "statsprog/site.hpp"

#include "tests/statsprog/site_fixture.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace duv;
using namespace duv::testing;
namespace st = duv::stat;

namespace {

// Slots count from 1: the first pair of `players` fills slot 1 and slot 0 keeps its default. Each
// figure is narrowed to int16_t, so one season's figure has to stay at or below 32,767; larger
// career totals have to be spread over several seasons, as tenSeasons() does.
SeasonStatsFile seasonFile(std::vector<std::pair<std::string, std::map<int, int>>> players) {
    SeasonStatsFile s;
    s.seasonPlayerCount = static_cast<float>(players.size());
    for (std::size_t p = 1; p <= players.size(); ++p) {
        s.seasonPlayerName[p] = players[p - 1].first;
        for (auto [c, v] : players[p - 1].second)
            s.seasonStats[p][static_cast<std::size_t>(c)] = static_cast<std::int16_t>(v);
    }
    return s;
}

// Sets just the columns given; the others keep what the empty braces gave them, so a test names no
// more than the figures it is about.
RecordGamePlayer gamePlayer(std::string name, std::map<int, int> stats) {
    RecordGamePlayer p{std::move(name), {}};
    for (auto [c, v] : stats) p.stats[static_cast<std::size_t>(c)] = v;
    return p;
}

// `retired` is the number of the last season played, with 0 for a player still active: C. TIE's 1
// below means he retired after season 1. Age and seasons are fixed fillers that the expectations
// here do not mention.
RegisteredPlayer registered(int id, const char* name, int team, int retired = 0) {
    RegisteredPlayer p;
    p.id = id;
    p.name = name;
    p.team = team;
    p.age = 30;
    p.seasons = 5;
    p.retired = retired;
    return p;
}

// Two teams, RAVENS (1) and HERONS (2). Season 1 has no register (it was the league's first);
// in season 2 the register knows everybody, B. MOVER now plays for HERONS and C. TIE retired
// after season 1. Season 2's two games were both RAVENS at HERONS.
RecordsInput twoSeasons() {
    RecordsInput in;
    in.teams = {"RAVENS", "HERONS"};
    RecordSeason one;
    one.number = 1;
    // The position in this list is the team number less one, so RAVENS come first. The order
    // matters for ties: C. TIE's 10 sacks are met before E. TIE's 10 in the same season.
    one.teams = {
        seasonFile({{"A. PASSER", {{st::passYards, 3000}, {st::passTouchdowns, 20}}},
                    {"B. MOVER", {{st::rushYards, 700}, {st::rushTouchdowns, 5}}},
                    {"C. TIE", {{st::sacks, 10}}}}),
        seasonFile({{"D. CATCHER", {{st::receivingYards, 900}}}, {"E. TIE", {{st::sacks, 10}}}})};
    RecordSeason two;
    two.number = 2;
    // F. ROOKIE's 10 sacks repeat the season 1 figure, which makes a tie across seasons as well as
    // within one. B. MOVER's line now stands under the second team.
    two.teams = {seasonFile({{"A. PASSER", {{st::passYards, 3500}, {st::passTouchdowns, 25}}},
                             {"F. ROOKIE", {{st::sacks, 10}}}}),
                 seasonFile({{"B. MOVER", {{st::rushYards, 800}, {st::rushLong, 71}}},
                             {"D. CATCHER", {{st::receivingYards, 600}}}})};
    RecordGame g1;
    g1.record = "game-0001.json";
    g1.number = 1;
    // `players[0]` belongs to the first team number here and `players[1]` to the second, so A.
    // PASSER's opponent is team 2.
    g1.team = {1, 2};
    g1.players[0] = {gamePlayer("A. PASSER", {{st::passYards, 400}})};
    g1.players[1] = {gamePlayer("B. MOVER", {{st::rushYards, 150}, {st::rushLong, 71}})};
    // Copying the first game repeats A. PASSER's 400 yards, which is the single-game tie. B.
    // MOVER's line is then replaced by one with 90 yards and no long run, so both his 150 yards
    // and his 71-yard run can come from game 1 alone.
    RecordGame g2 = g1;
    g2.record = "game-0002.json";
    g2.number = 2;
    g2.players[1] = {gamePlayer("B. MOVER", {{st::rushYards, 90}})};
    two.games = {g1, g2};
    PlayerRegister reg;
    reg.leagueFile = "TEST.LGE";
    reg.season = 2;
    reg.players = {registered(1, "A. PASSER", 1), registered(2, "B. MOVER", 2),
                   registered(3, "C. TIE", 1, 1), registered(4, "D. CATCHER", 2),
                   registered(5, "E. TIE", 2),    registered(6, "F. ROOKIE", 1)};
    // Season 2 alone gets a register. Season 1's lines therefore carry names without numbers, and
    // joining them to careers has to go through the name.
    two.players = reg;
    in.seasons = {one, two};
    return in;
}

// One expected holder. `which` is a pointer to member that picks the single-game, season or career
// record of a StatRecords, so one table can cover all three kinds.
struct Expected {
    std::optional<RecordHolder> StatRecords::*which;
    RecordStat stat;
    std::string name;
    int team, season;
    long figure;
};

// Uses the statistic's enumerator value as the index, so the list has to hold its entries in the
// order of RecordStat, including those that have no holder.
const StatRecords& of(const std::vector<StatRecords>& records, RecordStat stat) {
    return records[static_cast<std::size_t>(stat)];
}

} // namespace

TEST(Records, TheHoldersOfATwoSeasonLeague) {
    const RecordBook book = recordBook(twoSeasons());
    EXPECT_EQ(book.firstSeason, 1);
    EXPECT_EQ(book.lastSeason, 2);
    using S = RecordStat;
    // Pointers to members, not values: they are applied to a StatRecords with `.*` in the loop
    // below.
    const auto game = &StatRecords::game, season = &StatRecords::season,
               career = &StatRecords::career;
    // Ties: the sacks of C. TIE (season 1, RAVENS), E. TIE (season 1, HERONS) and F. ROOKIE
    // (season 2) are all 10; A. PASSER's 400 yards came in both games.
    const std::vector<Expected> league = {
        {game, S::passingYards, "A. PASSER", 1, 2, 400},
        {game, S::rushingYards, "B. MOVER", 2, 2, 150},
        {game, S::longestRun, "B. MOVER", 2, 2, 71},
        {season, S::passingYards, "A. PASSER", 1, 2, 3500},
        {season, S::rushingYards, "B. MOVER", 2, 2, 800},
        {season, S::receivingYards, "D. CATCHER", 2, 1, 900},
        {season, S::sacks, "C. TIE", 1, 1, 10},
        {career, S::passingYards, "A. PASSER", 1, 2, 6500},
        {career, S::passingTouchdowns, "A. PASSER", 1, 2, 45},
        {career, S::rushingYards, "B. MOVER", 2, 2, 1500}, // RAVENS then HERONS
        {career, S::receivingYards, "D. CATCHER", 2, 2, 1500},
        {career, S::sacks, "C. TIE", 1, 1, 10},
    };
    for (const Expected& e : league) {
        SCOPED_TRACE(std::string(recordStatName(e.stat)) + " " + e.name);
        const std::optional<RecordHolder>& h = of(book.league, e.stat).*e.which;
        // Has to be an ASSERT: without a holder the optional is empty, and the lines after it
        // would dereference it.
        ASSERT_TRUE(h);
        EXPECT_EQ(h->name, e.name);
        EXPECT_EQ(h->team, e.team);
        EXPECT_EQ(h->season, e.season);
        EXPECT_EQ(h->figure, e.figure);
    }
    // Both games have 400 yards for A. PASSER; game 1 has to be named because an equal later
    // figure does not displace the holder. His number 1 comes from season 2's register.
    const RecordHolder& pass = *of(book.league, S::passingYards).game;
    EXPECT_EQ(pass.game, "game-0001.json");
    EXPECT_EQ(pass.gameNumber, 1);
    EXPECT_EQ(pass.opponent, 2);
    EXPECT_EQ(pass.id, 1);
    const RecordHolder& mover = *of(book.league, S::rushingYards).career;
    EXPECT_EQ(mover.id, 2); // season 1's B. MOVER joined his register number by his name
    EXPECT_EQ(mover.firstSeason, 1);
    // The two seasons are 700 yards for RAVENS and 800 for HERONS, together the 1,500 in the
    // table. The record's team is HERONS, the team of his latest season.
    EXPECT_EQ(mover.seasons, 2);
    // Nobody has a figure: no record; the longest plays have no season or career records.
    EXPECT_FALSE(of(book.league, S::fieldGoals).season);
    EXPECT_FALSE(of(book.league, S::longestRun).season);
    EXPECT_FALSE(of(book.league, S::longestRun).career);

    // Franchise records count only the seasons with the team.
    const auto& ravens = book.franchises[0].records;
    const auto& herons = book.franchises[1].records;
    // B. MOVER's career is split here: 700 yards count for RAVENS and end in season 1, while 800
    // count for HERONS and start in season 2, although his league career began a season earlier.
    EXPECT_EQ(of(ravens, S::rushingYards).career->figure, 700);
    EXPECT_EQ(of(ravens, S::rushingYards).career->season, 1);
    EXPECT_EQ(of(herons, S::rushingYards).career->figure, 800);
    EXPECT_EQ(of(herons, S::rushingYards).career->firstSeason, 2);
    // E. TIE loses the league tie to C. TIE but holds the franchise record, since C. TIE played
    // for the other team.
    EXPECT_EQ(of(herons, S::sacks).season->name, "E. TIE");
    EXPECT_FALSE(of(herons, S::passingYards).game);

    // All-time leaders: the best careers, ties in the order of their first seasons.
    auto leaders = [&](S stat) {
        // Collects name and figure in the order the book lists them, so the comparisons check the
        // ranking too. A statistic without a leaders entry gives an empty list.
        std::vector<std::pair<std::string, long>> rows;
        for (const Leaders& l : book.leaders)
            if (l.stat == stat)
                for (const RecordHolder& h : l.rows) rows.emplace_back(h.name, h.figure);
        return rows;
    };
    using Rows = std::vector<std::pair<std::string, long>>;
    EXPECT_EQ(leaders(S::sacks), (Rows{{"C. TIE", 10}, {"E. TIE", 10}, {"F. ROOKIE", 10}}));
    EXPECT_EQ(leaders(S::receivingYards), (Rows{{"D. CATCHER", 1500}}));
    EXPECT_EQ(book.leaders.size(), 11u);  // the longest plays have none
    EXPECT_TRUE(book.hallOfFame.empty()); // C. TIE retired with 10 sacks
}

TEST(Records, AnUnregisteredNameSharedByTwoRegisteredPlayersStaysItsOwnCareer) {
    RecordsInput in = twoSeasons();
    // Season 2's register now holds two players named B. MOVER, numbers 2 and 7. Season 1's line
    // has just the name, which no longer points to one of them, so its 700 yards stay apart. The
    // best career is then the 800 yards of number 2, the one registered with HERONS, and not
    // 1,500.
    in.seasons[1].players->players.push_back(registered(7, "B. MOVER", 1));
    const RecordBook book = recordBook(in);
    const RecordHolder& best = *of(book.league, RecordStat::rushingYards).career;
    EXPECT_EQ(best.figure, 800);
    EXPECT_EQ(best.id, 2);
}

TEST(HallOfFame, ThresholdsByPositionAtTheirEdges) {
    // `line` maps statistic columns to career totals and `starts` is the number of seasons as a
    // starter. A null `rule` means that the player must stay out.
    struct Case {
        const char* position;
        std::map<int, long> line;
        int starts;
        const char* rule; // nullptr: not in
    };
    // Most thresholds are tried exactly on the mark and one below it: 30,000 passing yards are in,
    // 29,999 with 199 touchdowns are out. Field goals are added up over the distance columns, so
    // 200 and 100 make 300, and 200 and 99 fall short. Linemen are judged by starts alone: 40,000
    // passing yards do not help a centre with nine.
    const std::vector<Case> cases = {
        {"QB", {{st::passYards, 30000}}, 0, "30,000 passing yards"},
        {"QB", {{st::passYards, 29999}, {st::passTouchdowns, 199}}, 0, nullptr},
        {"QB", {{st::passYards, 100}, {st::passTouchdowns, 200}}, 0, "200 touchdown passes"},
        {"QB", {{st::rushYards, 9000}}, 0, nullptr}, // only his own group's thresholds
        {"RB", {{st::rushYards, 8000}}, 0, "8,000 rushing yards"},
        {"F", {{st::rushYards, 7999}, {st::rushTouchdowns, 69}}, 0, nullptr},
        {"F", {{st::rushTouchdowns, 70}}, 0, "70 rushing touchdowns"},
        {"WR", {{st::receivingYards, 8000}}, 0, "8,000 receiving yards"},
        {"SE", {{st::receivingYards, 7999}, {st::receivingTouchdowns, 59}}, 0, nullptr},
        {"TE", {{st::receivingTouchdowns, 60}}, 0, "60 receiving touchdowns"},
        {"DE", {{st::sacks, 70}}, 0, "70 sacks"},
        {"DT", {{st::sacks, 69}, {st::tackles, 900}}, 0, nullptr},
        {"OLB", {{st::tackles, 550}}, 0, "550 tackles"},
        {"MLB", {{st::tackles, 549}, {st::sacks, 49}}, 0, nullptr},
        {"MLB", {{st::sacks, 50}}, 0, "50 sacks"},
        {"CB", {{st::interceptions, 25}}, 0, "25 interceptions"},
        {"S", {{st::interceptions, 24}, {st::tackles, 499}}, 0, nullptr},
        {"DH", {{st::tackles, 500}}, 0, "500 tackles"},
        {"K", {{st::fgGood20to29, 200}, {st::fgGood40to49, 100}}, 0, "300 field goals"},
        {"P", {{st::fgGood20to29, 200}, {st::fgGood40to49, 99}}, 0, nullptr},
        {"G", {}, 10, "10 seasons as a starter"},
        {"T", {}, 9, nullptr},
        {"C", {{st::passYards, 40000}}, 9, nullptr},
        {"", {{st::rushYards, 8000}}, 0, "8,000 rushing yards"}, // no team file: any statistic
        {"LS", {{st::sacks, 70}}, 0, "70 sacks"},
        {"", {}, 20, nullptr},
    };
    for (const Case& c : cases) {
        // The braces zero the whole row, so columns a case does not name count as 0 and cannot
        // meet a threshold.
        CareerRow line{};
        for (auto [col, v] : c.line) line[static_cast<std::size_t>(col)] = v;
        const HallOfFameRule* r = hallOfFameRuleMet(c.position, line, c.starts);
        SCOPED_TRACE(std::string(c.position) + " " + (c.rule ? c.rule : "out"));
        if (!c.rule) {
            // Dereferencing `r` in the message is sound: gtest evaluates what is streamed after
            // EXPECT_EQ just when the check fails, and here that means `r` is not null.
            EXPECT_EQ(r, nullptr) << hallOfFameRuleText(*r);
        } else {
            // An ASSERT because the next line dereferences `r`; a failure here ends the test,
            // leaving the remaining cases unchecked.
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(hallOfFameRuleText(*r), c.rule);
        }
    }
}

namespace {

// Ten seasons of one team: a quarterback who retired after season 10 with 30,000 yards,
// one with 29,999, an active one with more; a guard who started all ten and one who
// started nine. Season 11 is under way.
RecordsInput tenSeasons() {
    RecordsInput in;
    in.teams = {"RAVENS"};
    for (int n = 1; n <= 11; ++n) {
        RecordSeason s;
        s.number = n;
        const bool played = n <= 10;
        // Splits a career total over ten seasons without losing the remainder. 29,999 / 10 is
        // 2,999 with 9 left over, so seasons 1 to 9 get 3,000 and season 10 gets 2,999: 27,000 +
        // 2,999 = 29,999. Each share also fits the int16_t of seasonFile(), which the total of
        // 30,000 nearly fills.
        auto yards = [&](int total) { return played ? total / 10 + (n <= total % 10 ? 1 : 0) : 0; };
        if (played) {
            s.teams = {seasonFile({{"Q. ENOUGH", {{st::passYards, yards(30000)}}},
                                   {"Q. SHORT", {{st::passYards, yards(29999)}}},
                                   {"Q. ACTIVE", {{st::passYards, 4000}}},
                                   {"G. ALWAYS", {}},
                                   {"G. MOSTLY", {}}})};
            // Roles run parallel to the players above, first by team and then in the same order,
            // each with a position and whether he started. `n != 3` takes one start from G.
            // MOSTLY, leaving him nine.
            s.roles = {{{"QB", true}, {"QB", false}, {"QB", false}, {"G", true}, {"G", n != 3}}};
        } else {
            // In season 11 just Q. ACTIVE has a line, without figures yet. His role list must
            // shrink with it to stay parallel.
            s.teams = {seasonFile({{"Q. ACTIVE", {}}})};
            s.roles = {{{"QB", true}}};
        }
        PlayerRegister reg;
        reg.leagueFile = "TEST.LGE";
        reg.season = n;
        // Retirement shows up in season 11's register only; the ten earlier ones still list the
        // same players as active, as they were at the time.
        const int retired = n == 11 ? 10 : 0;
        reg.players = {registered(1, "Q. ENOUGH", 1, retired),
                       registered(2, "Q. SHORT", 1, retired), registered(3, "Q. ACTIVE", 1),
                       registered(4, "G. ALWAYS", 1, retired),
                       registered(5, "G. MOSTLY", 1, retired)};
        s.players = reg;
        in.seasons.push_back(std::move(s));
    }
    return in;
}

} // namespace

TEST(HallOfFame, RetiredPlayersGoInTheSeasonAfterTheirLast) {
    const RecordsInput in = tenSeasons();
    const RecordBook book = recordBook(in);
    // Three stay out: Q. SHORT is a yard below the threshold, G. MOSTLY has nine starts instead of
    // ten, and Q. ACTIVE has 40,000 yards but has not retired. The ASSERT also guards the two
    // indexed reads below.
    ASSERT_EQ(book.hallOfFame.size(), 2u);
    const HallOfFamer& qb = book.hallOfFame[0];
    EXPECT_EQ(qb.player.name, "Q. ENOUGH");
    EXPECT_EQ(qb.position, "QB");
    EXPECT_EQ(qb.retired, 10);
    // He retired after season 10, so he goes in with the class of season 11, the season under way.
    EXPECT_EQ(qb.inducted, 11);
    EXPECT_EQ(qb.player.figure, 30000);
    EXPECT_EQ(qb.player.firstSeason, 1);
    EXPECT_EQ(qb.teams, std::vector<int>{1});
    const HallOfFamer& guard = book.hallOfFame[1];
    EXPECT_EQ(guard.player.name, "G. ALWAYS");
    // For the linemen's rule the figure is the number of seasons started, not a statistic from the
    // season files.
    EXPECT_EQ(guard.player.figure, 10);
    EXPECT_EQ(hallOfFameMarkText(*guard.rule, guard.player.figure), "10 seasons as a starter");
}

TEST(RecordsText, EveryPartWithinEightyColumns) {
    const RecordBook book = recordBook(twoSeasons());
    const std::string text = recordsText(book, "TEST LEAGUE (TEST.LGE)");
    std::istringstream lines(text);
    // The width is counted in bytes, which equals columns here because the names and labels are
    // plain ASCII.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    // Each part is compared with its spacing, so a change of column widths or number format has to
    // be matched here. The part for F. ROOKIE shows that tied leaders are still numbered one after
    // another, here as 3.
    for (const char* part :
         {"TEST LEAGUE (TEST.LGE): records of seasons 1-2\n", "\nLeague records\n",
          "  Passing yards            400  A. PASSER  RAVENS  2, game 1 v HERONS\n",
          "  Rushing yards          1,500  B. MOVER    HERONS  1-2\n", "\nAll-time leaders\n",
          "     3. F. ROOKIE  RAVENS      10  2\n", "\nHall of fame\n  Nobody yet.\n",
          "    Offensive linemen (C G T): 10 seasons as a starter\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // The third argument is a team number counted from 1, so 2 asks for the HERONS report. Its
    // heading and B. MOVER's 800 yards follow the franchise's own records, and the hall of fame is
    // left out.
    const std::string herons = recordsText(book, "TEST LEAGUE (TEST.LGE)", 2);
    EXPECT_NE(herons.find("TEST LEAGUE (TEST.LGE), HERONS: records of seasons 1-2\n\nFranchise "
                          "records\n"),
              std::string::npos);
    EXPECT_NE(herons.find("  Rushing yards            800  B. MOVER    HERONS  2\n"),
              std::string::npos)
        << herons;
    EXPECT_EQ(herons.find("Hall of fame"), std::string::npos);
    // The two-season league has nobody in the hall, so the table with its class, seasons and
    // career mark needs the ten-season league.
    const std::string hall = recordsText(recordBook(tenSeasons()), "TEST LEAGUE (TEST.LGE)");
    for (const char* part :
         {"\nHall of fame\n  Class  Player     Pos  Seasons  Career mark              Teams\n",
          "     11  Q. ENOUGH  QB   1-10     30,000 passing yards     RAVENS\n",
          "     11  G. ALWAYS  G    1-10     10 seasons as a starter  RAVENS\n"})
        EXPECT_NE(hall.find(part), std::string::npos) << part << "\n" << hall;
}

TEST(RecordsCommand, ReadsTheArchiveAndTheSeasonUnderWay) {
    SiteFixture f;
    f.writeRecords();
    f.writeArchive();
    std::ostringstream out, err;
    // The text in `err` is streamed into the failure message, so a refused input explains itself
    // in the test log.
    ASSERT_EQ(runRecords(f.dir.path, {}, out, err), 0) << err.str();
    const std::string text = out.str();
    for (const char* part : {
             "TEST LEAGUE (TEST.LGE): records of seasons 1-2\n",
             // The 301 yards of the archived season's game 1 came first.
             "  Passing yards            301  Al \"Ace\" <Ray> & Co  TEAM1  1, game 1 v TEAM2\n",
             // Runner One: 60 yards in season 1, 97 in season 2.
             "  Rushing yards             97  Runner One           TEAM1  2\n",
             "  Rushing yards            157  Runner One           TEAM1  1-2\n",
             "  Tackles                   16  Tackler Two          TEAM2  1-2\n",
             // A name the season files do not hold is shown in their code page.
             "  Receiving yards          140  Ren\x82 O'Hara          TEAM2  1, game 1 v TEAM1\n",
         })
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    std::ostringstream teamOut, teamErr;
    RecordsOptions team;
    // The option takes "B" here and the report comes out for TEAM2: the team need not be given by
    // the name shown in the heading.
    team.team = "B";
    ASSERT_EQ(runRecords(f.dir.path, team, teamOut, teamErr), 0) << teamErr.str();
    EXPECT_NE(teamOut.str().find("TEST LEAGUE (TEST.LGE), TEAM2: records"), std::string::npos);
    team.team = "NOBODY";
    std::ostringstream badOut, badErr;
    // A team that does not exist gives status 2, unlike the status 1 that the tests below expect
    // for files that cannot be used.
    EXPECT_EQ(runRecords(f.dir.path, team, badOut, badErr), 2);
    EXPECT_NE(badErr.str().find("--team \"NOBODY\": no such team"), std::string::npos)
        << badErr.str();
}

TEST(RecordsCommand, ALeagueWithoutHistoryShowsThisSeason) {
    SiteFixture f;
    std::ostringstream out, err;
    ASSERT_EQ(runRecords(f.dir.path, {}, out, err), 0) << err.str();
    // With a single season the heading uses the singular "season 1" and no range.
    EXPECT_NE(out.str().find("TEST LEAGUE (TEST.LGE): records of season 1\n"), std::string::npos);
    // No game records: no single-game records yet.
    EXPECT_NE(out.str().find("\nSingle game\n  None yet.\n"), std::string::npos) << out.str();
    // The season's passing record is there all the same: it comes from the season files and does
    // not need game records.
    EXPECT_NE(out.str().find("  Passing yards            301"), std::string::npos);
}

TEST(RecordsCommand, ALinkPlantedInTheHistoryIsRefusedByName) {
    SiteFixture f;
    f.writeArchive();
    const std::filesystem::path games = f.dir.path / "HISTORY/TEST-1/GAMES";
    // The real record is moved out of the history and a link to it takes its name. The content
    // reached through the link is still a valid record, so the link itself is the only reason to
    // refuse it.
    std::filesystem::rename(games / "game-0001.json", f.dir.path / "elsewhere.json");
    std::filesystem::create_symlink(f.dir.path / "elsewhere.json", games / "game-0001.json");
    std::ostringstream out, err;
    EXPECT_EQ(runRecords(f.dir.path, {}, out, err), 1);
    EXPECT_NE(err.str().find("HISTORY/TEST-1/GAMES/game-0001.json"), std::string::npos)
        << err.str();
    // Nothing may reach the output on failure, not even the part of a report that could have been
    // made from the other files.
    EXPECT_EQ(out.str(), "");
}

TEST(RecordsSite, RecordsAndHallOfFamePagesOnceASeasonIsArchived) {
    SiteFixture f;
    f.writeRecords();
    {
        // First build, before anything is archived: the records page already exists, the hall of
        // fame page does not. The block keeps this list apart from the one built after
        // writeArchive().
        const std::vector<ExportFile> files = buildSite(f.dir.path, {});
        auto has = [&](const char* path) {
            return std::any_of(files.begin(), files.end(),
                               [&](const ExportFile& e) { return e.path == path; });
        };
        EXPECT_TRUE(has("TEST/records.html"));
        EXPECT_FALSE(has("TEST/hall-of-fame.html"));
    }
    f.writeArchive();
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    // Returns a copy of the page's content. A missing page is reported as a failure and gives an
    // empty string, so the test goes on to its other checks.
    auto page = [&](const char* path) {
        for (const ExportFile& e : files)
            if (e.path == path) return e.content;
        ADD_FAILURE() << path;
        return std::string();
    };
    const std::string records = page("TEST/records.html");
    // The holder links to his page of the season he set it in, the game to its box score.
    EXPECT_NE(records.find("<a href=\"seasons/1/player-S1-1.html\">Runner One</a>"),
              std::string::npos);
    // The name holds quotes, angle brackets and an ampersand, and each has to appear escaped in
    // the page. His link has no season folder because his record belongs to the season under way.
    EXPECT_NE(records.find("<a href=\"player-S1-1.html\">Al &quot;Ace&quot; &lt;Ray&gt; &amp; "
                           "Co</a>"),
              std::string::npos);
    EXPECT_NE(records.find("Season 1, <a href=\"seasons/1/games/game-0001.html\">game 1</a>"),
              std::string::npos);
    EXPECT_NE(records.find("<h3 id=\"franchise-2\">TEAM2</h3>"), std::string::npos);
    const std::string hall = page("TEST/hall-of-fame.html");
    EXPECT_NE(hall.find("Nobody has been inducted yet."), std::string::npos);
    EXPECT_NE(hall.find("10 seasons as a starter"), std::string::npos);
    EXPECT_NE(page("TEST/team-S1.html").find("<h2>Franchise records</h2>"), std::string::npos);
    // Franchise records belong on the current team page only. An absent archived page would also
    // lack this text, but `page` reports that case as a failure of its own.
    EXPECT_EQ(page("TEST/seasons/1/team-S1.html").find("Franchise records"), std::string::npos);
    // From TEST/seasons/1/ the link climbs three folders to the site's root and comes down again
    // into TEST: the archived season shares the league's one records page.
    EXPECT_NE(page("TEST/seasons/1/index.html").find("href=\"../../../TEST/records.html\""),
              std::string::npos);
}

TEST(RecordsCommand, RegistersAndTeamFilesOfTheHistoryGiveCareersAndPositions) {
    // Season 1's folder keeps its register and TEAM1's team file: "Gone Since" was an outside
    // linebacker with 600 tackles who retired after season 1; season 2's register knows it.
    SiteFixture f;
    // The archive comes first so that the files written below into the same folder are the ones
    // that stand.
    f.writeArchive();
    SeasonSpec one{"TEAM1", 1, 1, 0, 50, 30, {}};
    one.players = {{"Runner One", {{st::rushCarries, 12}, {st::rushYards, 60}}},
                   {"Gone Since", {{st::tackles, 600}}}};
    f.dir.write("HISTORY/TEST-1/S1.SEA", one.text());
    // Starts from a shipped team file so that the fields not set here hold usable values. Cut to
    // two players and renamed, it matches the season file written above, name for name.
    Roster roster = readRoster(std::filesystem::path(DUV_DATA_DIR) / "RAVENHLT.TEM");
    roster.players.resize(2);
    roster.players[0].name = "Runner One";
    roster.players[0].firstPosition = "RB";
    roster.players[1].name = "Gone Since";
    roster.players[1].firstPosition = "OLB";
    f.dir.write("HISTORY/TEST-1/T1.TM", rosterText(roster));
    PlayerRegister reg;
    reg.leagueFile = "TEST.LGE";
    reg.season = 1;
    reg.players = {registered(1, "Runner One", 1), registered(2, "Gone Since", 1),
                   registered(3, "Tackler Two", 2)};
    f.dir.write("HISTORY/TEST-1/TEST.PLY", playersText(reg));
    // The same register object is reused once season 1's copy is on disk. In that copy "Gone
    // Since" is still active; only season 2's says that he retired after season 1.
    reg.season = 2;
    reg.players[1].retired = 1;
    f.dir.write("TEST.PLY", playersText(reg));

    const RecordsInput in = readRecordsInput(f.dir.path, "TEST.LGE");
    ASSERT_EQ(in.seasons.size(), 2u);
    ASSERT_TRUE(in.seasons[0].players);
    ASSERT_TRUE(in.seasons[1].players);
    // One role list per team of the league, whether or not its team file was found; TEAM1 is the
    // first of the three. These ASSERTs guard the indexing that follows.
    ASSERT_EQ(in.seasons[0].roles.size(), 3u);
    ASSERT_EQ(in.seasons[0].roles[0].size(), 2u);
    EXPECT_EQ(in.seasons[0].roles[0][1].position, "OLB");
    EXPECT_TRUE(in.seasons[0].roles[0][1].starter);
    EXPECT_TRUE(in.seasons[1].roles[0].empty()); // no team files in the league directory
    const RecordBook book = recordBook(in);
    const RecordHolder& rushing = *of(book.league, RecordStat::rushingYards).career;
    EXPECT_EQ(rushing.id, 1);
    // Runner One's 60 yards of season 1 and 97 of season 2 are joined under his register number 1.
    EXPECT_EQ(rushing.figure, 157);
    ASSERT_EQ(book.hallOfFame.size(), 1u);
    EXPECT_EQ(book.hallOfFame[0].player.name, "Gone Since");
    // The position can only come from season 1's team file: season 2 has none, and "Gone Since"
    // had retired by then.
    EXPECT_EQ(book.hallOfFame[0].position, "OLB");
    EXPECT_EQ(book.hallOfFame[0].inducted, 2);
    // The text gives the player's own figure, 600, and not the threshold of 550 tackles that he
    // met.
    EXPECT_EQ(hallOfFameMarkText(*book.hallOfFame[0].rule, book.hallOfFame[0].player.figure),
              "600 tackles");
}

TEST(RecordsCommand, ABadRegisterInTheHistoryIsNamedWithItsFolder) {
    SiteFixture f;
    f.writeArchive();
    // The first two lines are kept well formed so that the season number, "x", is what gets the
    // register refused.
    f.dir.write("HISTORY/TEST-1/TEST.PLY", "DUV PLAYERS 1\r\nLEAGUE,TEST.LGE\r\nSEASON,x\r\n");
    std::ostringstream out, err;
    EXPECT_EQ(runRecords(f.dir.path, {}, out, err), 1);
    // The folder has to be part of the message because the league directory uses the same file
    // name, TEST.PLY, for its own register.
    EXPECT_NE(err.str().find("HISTORY/TEST-1/TEST.PLY"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}

TEST(HallOfFame, TheDocumentedThresholdsAreTheOnesApplied) {
    const std::filesystem::path doc = std::filesystem::path(DUV_DATA_DIR) / "../docs/records.md";
    const std::string text = readWholeFile(doc, "docs/records.md");
    // Each rule's text has to stand in the document word for word, including the comma in figures
    // such as 30,000. Whoever changes a threshold or its wording must change docs/records.md along
    // with it.
    for (const HallOfFameRule& r : hallOfFameRules())
        EXPECT_NE(text.find(hallOfFameRuleText(r)), std::string::npos) << hallOfFameRuleText(r);
}
