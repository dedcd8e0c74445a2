// The offseason's parts on rosters: the age curve and a change's breakdown, the retirement
// chances, the draft's order and its picks within the import quota, depth charts made again, and
// a whole offseason of the shipped league after a played season, whose team files then play.
#include "common/data_cache.hpp"
#include "common/datareader.hpp"
#include "common/rating_columns.hpp"
#include "game/batch/batch.hpp"
#include "league/commands.hpp"
#include "league/offseason.hpp"
#include "league/offseason_depth.hpp"
#include "league/offseason_development.hpp"
#include "league/offseason_draft.hpp"
#include "league/offseason_input.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

using namespace duv;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// A copy of the shipped league directory.
void copyShippedLeague(const TempDir& dir) {
    // Only regular files directly in the shipped directory are copied; the iterator does not go
    // into subdirectories. The tests write seasons and new team files into the copy, so the
    // shipped data stay as they are for the other tests.
    for (const auto& entry : fs::directory_iterator(DUV_DATA_DIR))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), dir.path / entry.path().filename());
}

// League `league` of the copy played through a scheduled season and its playoffs.
void playSeason(const TempDir& dir, int league) {
    // A failed ASSERT in here returns from this helper only, not from the test that called it. The
    // caller therefore makes its own check that a champion was found before it goes on. All three
    // commands append to the same err, so a late failure also prints what the earlier ones wrote.
    std::ostringstream out, err;
    ScheduleOptions schedule;
    schedule.league = league;
    schedule.seedText = "3";
    // The order schedule, season, playoffs matters: the commands hand each other no objects, and
    // what one leaves for the next lies in dir.path.
    ASSERT_EQ(runSchedule(schedule, dir.path, out, err), 0) << err.str();
    SeasonOptions season;
    season.winProbabilityRollouts = 0; // not what these tests are about, and slow
    season.oddsRuns = 0;
    season.league = league;
    season.seedText = "7";
    season.progress = false;
    ASSERT_EQ(runScheduledSeason(season, dir.path, out, err), 0) << err.str();
    PlayoffsOptions playoffs;
    playoffs.winProbabilityRollouts = 0; // not what these tests are about, and slow
    playoffs.league = league;
    playoffs.seedText = "7";
    ASSERT_EQ(runPlayoffs(playoffs, dir.path, out, err), 0) << err.str();
}

// Each call gives the same jersey #1 and a name made from the position alone, so two players of
// one position are namesakes until the caller appends a number. Ratings are not filled in here; a
// test sets those it depends on. The remark has the form that carries a career: an age, then an
// ordinal season.
RosterPlayer player(const std::string& position) {
    RosterPlayer p;
    p.jersey = "#1";
    p.name = "A. " + position;
    p.firstPosition = position;
    p.secondPosition = position;
    p.remark = "AGE 25  3RD SEASON";
    return p;
}

// The counts are stored as 16-bit numbers, so they have to stay at or below 32767. Only attempts
// and completions are given, which is enough for a completion percentage: 280 of 412 is 67.96.
SeasonLine quarterback(long attempts, long completions, Role role = Role::starter) {
    SeasonLine line;
    line.position = "QB";
    line.role = role;
    line.stats[stat::passAttempts] = static_cast<std::int16_t>(attempts);
    line.stats[stat::passCompletions] = static_cast<std::int16_t>(completions);
    return line;
}

// The four parts have to add up to RatingChange::change, also when a bound cut the change short;
// limit is the part that makes up for what was cut.
double partsOf(const RatingChange& c) {
    return c.age + c.play + c.luck + c.limit;
}

// Row 0 is the offence and rows 1 to 4 the defences, all four alike here. Places count from 1, so
// index 0 of each row is left alone; twelve on each side give the 24 starting places that the
// depth chart test walks through.
SlotCodes shippedSlots() {
    SlotCodes s;
    const char* offence[] = {"QB", "RB", "F", "WB", "SB", "TE", "SE", "C", "G", "G", "T", "T"};
    const char* defence[] = {"DE",  "DT", "DT", "DE", "OLB", "MLB",
                             "OLB", "DH", "CB", "CB", "DH",  "S"};
    for (std::size_t i = 0; i < 12; ++i) {
        s[0][i + 1] = offence[i];
        for (std::size_t k = 1; k <= 4; ++k) s[k][i + 1] = defence[i];
    }
    return s;
}

} // namespace

// The ages stand on both sides of the steps in the curve, so a boundary moved by a year shows up.
// The longer prime delays only the decline: the late column reaches -0.25 at 31 where the normal
// one does at 29, while the values up to 28 are the same. Exact comparison works because multiples
// of a quarter have exact binary forms.
TEST(OffseasonDevelopment, TheAgeCurveImprovesTheYoungAndWearsDownTheOld) {
    struct Case {
        int age;
        double normal, late; // kickers, punters and quarterbacks: a prime two years longer
    };
    const Case cases[] = {
        {21, 0.5, 0.5},    {23, 0.5, 0.5},    {24, 0.25, 0.25},  {25, 0.25, 0.25},
        {26, 0, 0},        {28, 0, 0},        {29, -0.25, 0},    {30, -0.25, 0},
        {31, -0.5, -0.25}, {32, -0.5, -0.25}, {33, -0.75, -0.5}, {34, -0.75, -0.5},
        {35, -1, -0.75},   {36, -1, -0.75},   {38, -1, -1},      {40, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        EXPECT_EQ(ageCurve(c.age, false), c.normal);
        EXPECT_EQ(ageCurve(c.age, true), c.late);
    }
    // ageCurve is told by a flag which column applies; agesLate is what derives that flag from a
    // position.
    EXPECT_TRUE(agesLate("QB"));
    EXPECT_TRUE(agesLate("P"));
    EXPECT_FALSE(agesLate("RB"));
}

TEST(OffseasonDevelopment, AChangeKeepsABreakdownThatAddsUp) {
    // Two qualifying quarterbacks: 68 % and 64 %, the league 66 %.
    const SeasonLine starter = quarterback(412, 280);
    // The 65.98 used below is the mean of the two percentages, (67.96 + 64.00) / 2. Pooling the
    // passes, 536 of 812, would give 66.01.
    const LeagueMeasures league = leagueMeasures({starter, quarterback(400, 256)});
    RosterPlayer qb = player("QB");
    // The interception column is measured from the completion column: 0.74 - 0.70 is a margin of
    // 0.04. Raising the completion chance alone would eat into that margin, so a passing step has
    // to move both columns.
    qb.ratings[rating::completion] = 0.70f;
    qb.ratings[rating::interception] = 0.74f;
    // Age 25, a quarterback: +0.25. Play: a starter, (67.96 - 65.98) * 0.25 = 0.495, +0.5.
    // Luck: (0.9 + 0.8 - 1) * 0.75 = 0.525; 1.275 makes 1 step, luck +0.25.
    ScriptedRandom rng({0.9f, 0.8f});
    // The two scripted draws are both used for luck, which can run from -0.75 to +0.75. The sum
    // 0.25 + 0.5 + 0.525 is cut to whole steps, and luck absorbs the remainder: 1 - 0.25 - 0.5 =
    // 0.25, not the 0.525 drawn. That keeps the parts equal to the step taken.
    const SkillChange change = skillChange(Skill::passing, 25, starter, league, rng);
    EXPECT_EQ(change.steps, 1);
    EXPECT_EQ(change.age, 0.25);
    EXPECT_EQ(change.play, 0.5);
    EXPECT_EQ(change.luck, 0.25);
    EXPECT_EQ(change.why, "starter, 412 attempts at 68 %");
    // One step yields one record for each column it moves, completion first and interception
    // second; the checks below index them in that order.
    const std::vector<RatingChange> moved = applySkillChange(qb, 7, Skill::passing, change);
    ASSERT_EQ(moved.size(), 2u);
    // The completion chance +0.01; the interception value keeps a margin 0.002 smaller.
    EXPECT_FLOAT_EQ(qb.ratings[rating::completion], 0.71f);
    // The margin goes from 0.040 to 0.038, so the column itself rises by 0.010 - 0.002 = 0.008.
    EXPECT_FLOAT_EQ(qb.ratings[rating::interception], 0.748f);
    // The text counts in hundredths of a rating: a change of 0.01 reads as +1.
    EXPECT_EQ(breakdownText(moved[0]),
              "+1 completion: age +0.25, starter, 412 attempts at 68 % +0.5, luck +0.25");
    // A column that moves by 0.8 of a step has its parts scaled alike: 0.25 * 0.8 = 0.2 for age,
    // 0.5 * 0.8 = 0.4 for play and 0.2 for luck.
    EXPECT_EQ(breakdownText(moved[1]),
              "+0.8 interception: age +0.2, starter, 412 attempts at 68 % +0.4, luck +0.2");
    for (const RatingChange& c : moved) {
        EXPECT_EQ(c.player, 7);
        EXPECT_NEAR(partsOf(c), c.change, 1e-9) << c.column;
    }

    // At the top of the scale the bounds take the rest, and a value beyond them is not pulled in.
    struct Bound {
        // The limit is in rating units, not steps, and is signed against the move.
        float before;
        int steps;
        float after;
        double limit;
    };
    // The completion chance is bounded by 0.65 and 0.77. From 0.76 two steps would reach 0.78, so
    // 0.77 is kept and the limit is -0.01; from 0.66 three steps down would reach 0.63, so the
    // limit gives back 0.02. A value of 0.80 cannot rise, but may fall to 0.79 without being drawn
    // down to 0.77.
    const Bound bounds[] = {
        {0.76f, 2, 0.77f, -0.01}, {0.77f, 1, 0.77f, -0.01}, {0.66f, -3, 0.65f, 0.02},
        {0.80f, 1, 0.80f, -0.01}, {0.80f, -1, 0.79f, 0},    {5.0f, -1, 4.99f, 0},
    };
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.before);
        RosterPlayer p = player("QB");
        p.ratings[rating::completion] = b.before;
        // This keeps the 0.04 margin of the first half, so that the interception column starts in
        // a sensible relation to whatever completion value the case sets.
        p.ratings[rating::interception] = b.before + 0.04f;
        SkillChange c;
        c.steps = b.steps;
        // All steps are booked as luck, since the parts must equal the steps before a bound is
        // applied; otherwise the sum checked below could not come out.
        c.luck = b.steps;
        const std::vector<RatingChange> out = applySkillChange(p, 1, Skill::passing, c);
        EXPECT_FLOAT_EQ(p.ratings[rating::completion], b.after);
        EXPECT_NEAR(out[0].limit, b.limit, 1e-9);
        EXPECT_NEAR(partsOf(out[0]), out[0].change, 1e-9);
    }
}

TEST(OffseasonDevelopment, EverySkillOfAPositionMovesAndNothingElse) {
    // A shipped team's players, developed with made-up seasons: only their skill columns move,
    // within bounds, with breakdowns that add up; the import and column 26 never change.
    const Roster roster = readRoster(fs::path(DUV_DATA_DIR) / "RAVENHLT.TEM");
    // Entry p belongs to roster.players[p], while the functions that take a player number count
    // from 1, hence the p + 1 in the calls.
    std::vector<SeasonLine> lines;
    for (std::size_t p = 0; p < roster.players.size(); ++p) {
        SeasonLine line;
        line.position = roster.players[p].firstPosition;
        line.role = roleOf(roster, static_cast<int>(p) + 1, 42);
        line.stats[stat::rushCarries] = 60;
        // Sixty carries for everybody but ten more yards for each next player, so the averages
        // spread out: 200 yards give 3.3 a carry for the first, 300 give 5.0 for the eleventh.
        // With equal seasons nobody would stand above or below the league measure.
        line.stats[stat::rushYards] = static_cast<std::int16_t>(200 + 10 * p);
        line.stats[stat::tackles] = static_cast<std::int16_t>(p);
        lines.push_back(line);
    }
    const LeagueMeasures league = leagueMeasures(lines);
    SeededRandom rng(11);
    int changed = 0;
    for (std::size_t p = 0; p < roster.players.size(); ++p) {
        // The player is developed on a copy, so roster keeps the shipped values as the baseline
        // for every comparison below.
        RosterPlayer after = roster.players[p];
        // Ages run from 20 to 39 and start over, which takes the players through the rising, level
        // and falling parts of the curve.
        const int age = 20 + static_cast<int>(p % 20);
        const std::vector<RatingChange> changes =
            developPlayer(after, static_cast<int>(p) + 1, age, lines[p], league, rng);
        // The columns that have a record. The check goes one way: a column that moved must have
        // been reported, but a report need not have moved its column, as a bound may take the
        // whole change.
        std::set<int> columns;
        for (const RatingChange& c : changes) {
            EXPECT_NEAR(partsOf(c), c.change, 1e-9);
            columns.insert(c.column);
        }
        for (int c = 1; c <= ratingColumns; ++c) {
            const float before = roster.players[p].ratings[static_cast<std::size_t>(c)];
            const float now = after.ratings[static_cast<std::size_t>(c)];
            // The comparison is exact on purpose: a column that is no skill of the position must
            // not be touched at all, not even by a rounding.
            if (now != before) {
                ++changed;
                EXPECT_TRUE(columns.count(c)) << after.firstPosition << " column " << c;
            }
            if (c == rating::import || c == rating::unused) {
                EXPECT_EQ(now, before);
            }
        }
        for (int s = 0; s < skillCount; ++s)
            for (const SkillColumn* row :
                 skillColumnsOf(static_cast<Skill>(s), after.firstPosition)) {
                // The lo and hi of the interception row apply to the margin over the completion
                // column, not to the stored number, so the completion value is taken off first, as
                // 0.74 - 0.70 = 0.04.
                auto valueOf = [&row](const RosterPlayer& pl) {
                    double v = pl.ratings[static_cast<std::size_t>(row->column)];
                    if (row->column == rating::interception) v -= pl.ratings[rating::completion];
                    return v;
                };
                // Within the bounds, or no further beyond them than the shipped value was.
                const double v = valueOf(after), was = valueOf(roster.players[p]);
                // Taking the smaller of the bound and the old value admits shipped ratings that
                // already lie outside. A value that starts below lo may stay there but not sink
                // further; the next check does the same for hi.
                EXPECT_GE(v, std::min(row->lo, was) - 1e-6)
                    << after.firstPosition << " " << row->column;
                EXPECT_LE(v, std::max(row->hi, was) + 1e-6)
                    << after.firstPosition << " " << row->column;
            }
        // A lineman's passing columns are no skill of his: they stay the placeholder.
        if (after.firstPosition == "G") {
            EXPECT_EQ(after.ratings[rating::completion],
                      roster.players[p].ratings[rating::completion]);
        }
    }
    // Without this the test would also pass if development did nothing, since nearly all the
    // checks above hold for an unchanged player.
    EXPECT_GT(changed, 0);
}

// The cases vary one thing at a time. A late ager of 33 has the 0.12 of a normal player of 30, yet
// at 40 both are certain to go. At 31 a starter who declined stands at 0.27, a reserve at 0.25 and
// a man not dressed at 0.37. The last case shows the cap: decline and the bench would lift the
// 0.90 of age 39 further, but a chance ends at 1.
TEST(OffseasonRetirement, ChancesRiseWithAgeDeclineAndTheBench) {
    struct Case {
        int age;
        bool late, declined;
        Role role;
        double chance;
    };
    const Role starter = Role::starter;
    const Case cases[] = {
        {22, false, false, starter, 0.06},        {25, false, false, starter, 0.06},
        {29, false, false, starter, 0.08},        {30, false, false, starter, 0.12},
        {33, false, false, starter, 0.32},        {35, false, false, starter, 0.50},
        {39, false, false, starter, 0.90},        {40, false, false, starter, 1.0},
        {33, true, false, starter, 0.12},         {39, true, false, starter, 0.60},
        {40, true, false, starter, 1.0},          {31, false, true, starter, 0.27},
        {31, false, false, Role::reserve, 0.25},  {31, false, false, Role::notDressed, 0.37},
        {39, false, true, Role::notDressed, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        // The tolerance is there because most of these decimal fractions have no exact binary
        // form.
        EXPECT_NEAR(retirementChance(c.age, c.late, c.declined, c.role), c.chance, 1e-12);
    }
}

TEST(OffseasonDraft, TheWorstPickFirstAndTheChampionLast) {
    struct Case {
        const char* what;
        std::vector<DraftStanding> standings;
        // Team numbers start at 1, so 0 means that there is no such team and the order comes from
        // the standings alone.
        int champion, finalist;
        std::vector<float> draws; // one a team, in league order
        std::vector<int> order;
    };
    // Each entry is a team number, its points and its difference. Teams 2 and 4 are level on 4
    // points, so -20 picks before -10; then come team 3 with 8 points and team 1 with 10. A
    // champion or finalist is taken out of this order and put at the end, whatever his points.
    const std::vector<DraftStanding> four = {{1, 10, 30}, {2, 4, -20}, {3, 8, 5}, {4, 4, -10}};
    const Case cases[] = {
        {"by points, then difference", four, 0, 0, {0.1f, 0.2f, 0.3f, 0.4f}, {2, 4, 3, 1}},
        {"the champion last, the final's loser before him",
         four,
         2,
         1,
         {0.1f, 0.2f, 0.3f, 0.4f},
         {4, 3, 1, 2}},
        {"a champion from the middle", four, 3, 4, {0.1f, 0.2f, 0.3f, 0.4f}, {2, 1, 4, 3}},
        {"level teams by the draw",
         {{1, 6, 0}, {2, 6, 0}, {3, 6, 0}},
         0,
         0,
         {0.7f, 0.2f, 0.5f},
         {2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedRandom rng(c.draws);
        EXPECT_EQ(draftOrder(c.standings, c.champion, c.finalist, rng), c.order);
        // Each team uses up one draw even when no teams are level, so the draws that follow do not
        // depend on how the standings turned out. Among level teams the lowest draw picks first:
        // 0.2, 0.5, 0.7 gives 2, 3, 1.
        EXPECT_EQ(rng.remaining(), 0u);
    }
}

TEST(OffseasonDraft, PicksRefillEachRosterWithinTheImportQuota) {
    // Teams of `size` that lost players; the dressed places (10 here) hold at most `quota`
    // imports, so a team short of nationals takes them.
    struct Case {
        const char* what;
        int imports, nationals, size, quota;
        int needed;           // nationalsNeeded before the draft
        int nationalsAtLeast; // nationals on the roster after it
    };
    // The need is the dressed places less the quota, less the nationals at hand, and not below 0.
    // With quota 5 it is 10 - 5 - 3 = 2; with quota 4 it is 10 - 4 - 3 = 3, which equals the picks
    // left (10 - 7), so each must be a national. The last case has 14 places to fill, but only the
    // 10 dressed ones count: 10 - 4 - 6 = 0.
    const Case cases[] = {
        {"no need", 2, 6, 10, 5, 0, 6},
        {"two more nationals", 5, 3, 10, 5, 2, 5},
        {"every pick a national", 4, 3, 10, 4, 3, 6},
        {"a roster beyond the dressed places", 4, 6, 14, 4, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DraftTeam team;
        team.team = 1;
        team.size = c.size;
        team.codes = startingCodes(shippedSlots(), 4);
        for (int i = 0; i < c.imports + c.nationals; ++i) {
            RosterPlayer p = player(i % 2 ? "G" : "T");
            // The index keeps the names apart, as player() names a man by his position only.
            p.name += std::to_string(i);
            p.ratings[rating::firstPosition] = 3;
            p.ratings[rating::import] = i < c.imports ? 1.0f : 0.0f;
            team.roster.players.push_back(p);
        }
        EXPECT_EQ(nationalsNeeded(team, 10, c.quota), c.needed);
        // A class of imports but for three nationals at its end.
        std::set<std::string> names;
        SeededRandom rng(5);
        std::vector<Prospect> pool;
        for (int i = 0; i < 8; ++i) {
            Prospect pr = drawProspect("DE", rng, names);
            // The drawn flag is overwritten: prospects 0 to 4 are imports and 5 to 7 nationals.
            // Three nationals are just enough for the case that needs three, and being last they
            // are not found by simply taking the class in order.
            pr.player.ratings[rating::import] = i >= 5 ? 0.0f : 1.0f;
            pool.push_back(pr);
        }
        std::vector<DraftTeam> teams = {team};
        // holdDraft adds the chosen players to the rosters in teams, so the checks read teams[0]
        // and not team, which keeps the roster from before. With a single team in the order each
        // round has one pick, so the k-th pick is round k + 1, pick 1.
        const std::vector<DraftedProspect> picks = holdDraft(teams, {1}, pool, 10, c.quota, rng);
        EXPECT_EQ(picks.size(), static_cast<std::size_t>(c.size - c.imports - c.nationals));
        EXPECT_EQ(teams[0].roster.players.size(), static_cast<std::size_t>(c.size));
        int nationals = 0;
        for (const RosterPlayer& p : teams[0].roster.players)
            nationals += p.ratings[rating::import] == 1 ? 0 : 1;
        EXPECT_GE(nationals, c.nationalsAtLeast);
        for (std::size_t k = 0; k < picks.size(); ++k) {
            EXPECT_EQ(picks[k].pick.round, static_cast<int>(k) + 1);
            EXPECT_EQ(picks[k].pick.pick, 1);
        }
        // The depth chart then dresses no more imports than the quota.
        Roster roster = teams[0].roster;
        // The depth chart is made on a copy of the roster. Enough nationals on the roster is what
        // makes the quota attainable here; the draft has to see to that first.
        rebuildDepthChart(roster, shippedSlots(), 10, c.quota);
        EXPECT_LE(dressedImports(roster, 10), c.quota);
    }
}

TEST(OffseasonDraft, TheComputerTakesWhatItLacksAndTheRoundsGoInOrder) {
    std::set<std::string> names;
    SeededRandom rng(9);
    std::vector<Prospect> pool;
    for (const char* pos : {"QB", "K", "G", "DE", "CB", "RB"})
        pool.push_back(drawProspect(pos, rng, names));
    // Equal marks for all, then a higher one for the guard, so that the best of the class is known
    // whatever the generator drew.
    for (Prospect& p : pool) p.player.ratings[rating::firstPosition] = 3;
    pool[2].player.ratings[rating::firstPosition] = 4; // the best: a guard
    // Team 2 has what its depth chart expects of the class's positions; team 1 has no kicker.
    auto team = [](int number, std::vector<const char*> positions, int picks) {
        DraftTeam t;
        t.team = number;
        t.codes = startingCodes(shippedSlots(), 4);
        for (const char* pos : positions) {
            t.roster.players.push_back(player(pos));
            t.roster.players.back().name += std::to_string(t.roster.players.size());
        }
        // A team's size sets how many picks it has: the players at hand plus the places to fill,
        // so team 1 picks twice and team 2 once.
        t.size = static_cast<int>(positions.size()) + picks;
        return t;
    };
    const std::vector<const char*> squad = {"QB", "QB", "G",  "G",  "G",  "DE", "DE",
                                            "DE", "CB", "CB", "CB", "RB", "RB", "P"};
    std::vector<const char*> withKicker = squad;
    withKicker.push_back("K");
    std::vector<DraftTeam> teams = {team(1, squad, 2), team(2, withKicker, 1)};
    EXPECT_TRUE(lacks(teams[0], "K"));
    EXPECT_FALSE(lacks(teams[1], "K"));
    EXPECT_FALSE(lacks(teams[0], "G")); // two starting slots and a reserve
    // The squad has no tackle though the offence starts two, so this is a lack the class cannot
    // fill; only positions found in the pool can decide a pick.
    EXPECT_TRUE(lacks(teams[0], "T"));
    const std::vector<DraftedProspect> picks = holdDraft(teams, {2, 1}, pool, 42, 20, rng);
    ASSERT_EQ(picks.size(), 3u);
    // Team 2 picks first: the best; team 1 then a kicker, then in round 2 what is left.
    EXPECT_EQ(picks[0].pick, (DraftPick{0, 1, 1, 2}));
    EXPECT_EQ(picks[0].prospect, 2u);
    EXPECT_EQ(picks[1].pick, (DraftPick{0, 1, 2, 1}));
    EXPECT_EQ(picks[1].prospect, 1u);
    // Team 2 is full after one pick and drops out of round 2, so team 1, second in the order, has
    // pick 1 of that round.
    EXPECT_EQ(picks[2].pick, (DraftPick{0, 2, 1, 1}));
    EXPECT_EQ(teams[0].roster.players.size(), squad.size() + 2);
    // Jerseys drawn in the position's range, new to the team.
    const RosterPlayer& kicker = teams[0].roster.players[squad.size()];
    EXPECT_EQ(kicker.name, pool[1].player.name);
    // The first character is the # sign and has to go before the number can be read.
    const int jersey = std::stoi(kicker.jersey.substr(1));
    EXPECT_GE(jersey, 1);
    EXPECT_LE(jersey, 19);
    EXPECT_NE(jersey, 1); // the squad's players all wear #1
}

TEST(OffseasonDraft, ProspectsAreAtTheGeneratorsScalesWithNamesNewToTheLeague) {
    // A name already in the set stands for a player of the league and may not be drawn again. The
    // separate set seen checks the uniqueness without relying on what drawProspect does with
    // names.
    std::set<std::string> names = {"K. GARBURN"};
    SeededRandom rng(3);
    std::set<std::string> seen;
    for (const char* pos : {"QB", "RB", "F",  "WB",  "SB",  "TE", "SE", "WR", "C", "G",
                            "T",  "DE", "DT", "OLB", "MLB", "CB", "DH", "S",  "K", "P"}) {
        for (int i = 0; i < 5; ++i) {
            const Prospect pr = drawProspect(pos, rng, names);
            const RosterPlayer& p = pr.player;
            SCOPED_TRACE(std::string(pos) + " " + p.name);
            EXPECT_TRUE(seen.insert(p.name).second);
            EXPECT_NE(p.name, "K. GARBURN");
            EXPECT_GE(pr.age, 21);
            EXPECT_LE(pr.age, 23);
            // A prospect enters in his first season, and an import carries the word after two
            // spaces, so the remark and the import column must agree.
            EXPECT_EQ(p.remark,
                      careerRemark(pr.age, 1) + (p.ratings[rating::import] == 1 ? "  IMPORT" : ""));
            for (int s = 0; s < skillCount; ++s)
                for (const SkillColumn* row : skillColumnsOf(static_cast<Skill>(s), pos)) {
                    double v = p.ratings[static_cast<std::size_t>(row->column)];
                    if (row->column == rating::interception) v -= p.ratings[rating::completion];
                    EXPECT_GE(v, row->lo - 1e-6) << row->column;
                    EXPECT_LE(v, row->hi + 1e-6) << row->column;
                }
            EXPECT_EQ(p.ratings[rating::unused], 0);
        }
    }
}

TEST(OffseasonDepthChart, TheBestOfEachPositionStartsAndTheQuotaHolds) {
    Roster roster = readRoster(fs::path(DUV_DATA_DIR) / "STONEWCK.TEM");
    // Reversed, and half of them imports: 23 nationals for the 42 dressed places, so the quota
    // of 19 can just be kept.
    std::reverse(roster.players.begin(), roster.players.end());
    for (std::size_t i = 0; i < roster.players.size(); ++i)
        roster.players[i].ratings[rating::import] = i % 2 == 0 ? 1.0f : 0.0f;
    const SlotCodes slots = shippedSlots();
    rebuildDepthChart(roster, slots, 42, 19);
    EXPECT_LE(dressedImports(roster, 42), 19);
    // Codes are indexed by starting place from 1 to 24, entry 0 being unused, while the players
    // are indexed from 0: place s is players[s - 1].
    const std::array<std::string, 25> codes = startingCodes(slots, roster.formation);
    for (int s = 1; s <= 24; ++s) {
        const RosterPlayer& starter = roster.players[static_cast<std::size_t>(s - 1)];
        EXPECT_EQ(starter.firstPosition, codes[static_cast<std::size_t>(s)]) << s;
    }
    // Behind the 24 starters come the kicker, the punter and the second quarterback as numbers 25,
    // 26 and 27. The specialists hold such numbers from 1, not indexes, so 25 below means
    // players[24].
    EXPECT_EQ(roster.players[24].firstPosition, "K");
    EXPECT_EQ(roster.players[25].firstPosition, "P");
    EXPECT_EQ(roster.players[26].firstPosition, "QB");
    EXPECT_EQ(roster.specialists[3], 25); // the place kicker
    EXPECT_EQ(roster.specialists[2], 26); // the punter
    // These specialists must come from the dressed men who do not start, numbers 25 to 42.
    for (int k = 4; k <= 7; ++k) {
        const int r = roster.specialists[static_cast<std::size_t>(k)];
        EXPECT_GE(r, 25);
        EXPECT_LE(r, 42);
    }
    // A starter is at least as good as every undressed player of his position with the same
    // import flag (a better import may sit out for the quota).
    for (int s = 1; s <= 24; ++s) {
        const RosterPlayer& starter = roster.players[static_cast<std::size_t>(s - 1)];
        // Index 42 is player number 43, the first one not dressed.
        for (std::size_t i = 42; i < roster.players.size(); ++i) {
            const RosterPlayer& other = roster.players[i];
            if (other.firstPosition == starter.firstPosition &&
                other.ratings[rating::import] == starter.ratings[rating::import]) {
                EXPECT_GE(playerValue(starter), playerValue(other));
            }
        }
    }
}

TEST(Offseason, AWholeOffseasonOfTheShippedLeagueKeepsItsPlayersAndPlays) {
    TempDir dir("offseason-whole");
    copyShippedLeague(dir);
    // The season has to be played before the league is read, because the offseason builds on its
    // results. League 2 here and COASTAL.LGE below must mean the same league.
    playSeason(dir, 2);
    const LeagueFile league = readLeagueFile(dir.path, "COASTAL.LGE", 14);
    const OffseasonLeague before =
        readOffseasonLeague(dir.path, dir.path, "COASTAL.LGE", league, 1);
    ASSERT_NE(before.champion, 0);
    const Offseason after = runOffseason(before, 5);
    // The second run starts from the same before, which also serves as the baseline for all the
    // comparisons that follow.
    EXPECT_EQ(runOffseason(before, 5).rosters, after.rosters); // one seed, one offseason

    const OffseasonReport& report = after.report;
    EXPECT_EQ(report.seed, 5u);
    EXPECT_EQ(report.season, 1);
    EXPECT_EQ(after.players.season, 2);
    EXPECT_FALSE(report.changes.empty());
    for (const RatingChange& c : report.changes) EXPECT_NEAR(partsOf(c), c.change, 1e-9);
    // Rosters go back to their former size and lose players only by retirement, so there is one
    // pick for each man who left.
    EXPECT_EQ(report.draft.size(), report.retirements.size());

    // A multiset, so that a name borne by two players counts as 2 and the check on the drafted
    // players can notice it.
    std::multiset<std::string> names;
    std::set<int> retired;
    for (const Retirement& r : report.retirements) retired.insert(r.player);
    for (std::size_t t = 0; t < after.rosters.size(); ++t) {
        const Roster& was = before.teams[t].roster;
        const Roster& now = after.rosters[t];
        SCOPED_TRACE(league.teams[t].fileName);
        EXPECT_EQ(now.players.size(), was.players.size()); // refilled to its size
        EXPECT_LE(dressedImports(now, before.dressed), before.importQuota);
        // An empty text means that no fault was found in the roster.
        EXPECT_EQ(rosterFault(now), "");
        for (const RosterPlayer& p : now.players) {
            names.insert(p.name);
            const std::optional<RemarkCareer> career = remarkCareer(p.remark);
            ASSERT_TRUE(career) << p.remark;
        }
        // Every player who stayed is a year older, in one more season, with his number.
        for (const RosterPlayer& old : was.players) {
            const RegisteredPlayer* r = nullptr;
            // A roster has no player ids, so the registry entry is found by team, counted from 1,
            // and name. From there on the id links the entries before and after.
            for (const RegisteredPlayer& q : before.players.players)
                if (q.team == static_cast<int>(t) + 1 && q.name == old.name) r = &q;
            ASSERT_NE(r, nullptr);
            const RegisteredPlayer* next = after.players.find(r->id);
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->name, r->name);
            // A retired player stays in the registry, but his age no longer advances. The loop
            // then goes on to the next man, as this one is not to be looked for on the new roster.
            if (retired.count(r->id)) {
                EXPECT_EQ(next->retired, 1);
                EXPECT_EQ(next->age, r->age);
                continue;
            }
            EXPECT_EQ(next->age, r->age + 1);
            EXPECT_EQ(next->seasons, r->seasons + 1);
            // The search goes by name because the new depth chart puts the players in a different
            // order, so the old index says nothing.
            const auto it = std::find_if(now.players.begin(), now.players.end(),
                                         [&](const RosterPlayer& p) { return p.name == old.name; });
            ASSERT_NE(it, now.players.end());
            EXPECT_EQ(it->remark, remarkWithCareer(old.remark, r->age + 1, r->seasons + 1));
            EXPECT_EQ(it->ratings[rating::import], old.ratings[rating::import]);
        }
    }
    for (const DraftSelection& d : report.draft) {
        const RegisteredPlayer* r = after.players.find(d.player);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(names.count(r->name), 1u) << r->name; // new to the league
        EXPECT_EQ(r->seasons, 1);
        EXPECT_EQ(r->draft, d.pick);
        // The draft belongs to the season to come: season 1 was played, so its picks are marked 2.
        EXPECT_EQ(d.pick.season, 2);
    }

    // The new team files load and play.
    for (std::size_t t = 0; t < after.rosters.size(); ++t)
        dir.write(league.teams[t].fileName, rosterText(after.rosters[t]));
    // The cache is created after the new files are written, so it cannot hold a team as it was
    // before the offseason.
    DataCache cache;
    for (int visitors = 1; visitors <= league.teamCount; ++visitors) {
        // Each team visits the next one and the last visits team 1, so every team file is loaded
        // both as visitor and as home side.
        const int home = visitors % league.teamCount + 1;
        const QuickGameResult game =
            playQuickGame(dir.path, cache, {2, visitors, home, false, false}, 40 + visitors, true);
        EXPECT_TRUE(game.violations.empty()) << visitors;
        // The count from the game must match the new roster, which shows that the whole written
        // file was read back.
        EXPECT_EQ(game.visitors.playerCount,
                  static_cast<int>(after.rosters[visitors - 1].players.size()));
    }
}
