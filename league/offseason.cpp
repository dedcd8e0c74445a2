/*
 * Turns one finished season of a league into the rosters and register of the next, in memory only.
 * runOffseason works on copies of the rosters and the register, so its input stays as it was, and
 * returns the new ones with a report of rating changes, retirements and picks. Its steps share one
 * random generator and several tables indexed by team, then player, so neither the order of the
 * draws nor the player order within a roster may shift between steps. retirementChance and
 * careerLine are plain calculations that the retirement step calls for each player.
 */
#include "league/offseason.hpp"

#include "common/rating_columns.hpp"
#include "league/offseason_development.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace duv {

namespace {

// The row of `season` with the player's name (all 0 when it has none).
PlayerStatRow statsOf(const SeasonStatsFile& season, const std::string& name) {
    // Rows count from 1, and the first row with the name wins, so two players of one name on a
    // team would both get that row.
    for (int p = 1; p <= season.playerCount(); ++p)
        if (season.seasonPlayerName[static_cast<std::size_t>(p)] == name)
            return season.seasonStats[static_cast<std::size_t>(p)];
    return {};
}

// A team's players with their register numbers, in roster order.
struct TeamPlayers {
    // ids[p] is the register number of roster.players[p], so whatever is added to one must be
    // added to the other.
    Roster roster;
    std::vector<int> ids;
};

} // namespace

double retirementChance(int age, bool late, bool declined, Role role) {
    static constexpr std::array<double, 10> thirties = {0.12, 0.17, 0.24, 0.32, 0.41,
                                                        0.50, 0.60, 0.70, 0.80, 0.90};
    // The three years come off only below 40: a late ager of 39 is looked up as 36 (0.60), while
    // one of 40 stays 40 and gets 1.0.
    const int a = late && age < 40 ? age - 3 : age;
    // The table is reached only for 30 to 39, which keeps its index within 0 to 9. A reserve of 33
    // who declined gets 0.32 + 0.10 + 0.08 = 0.50.
    double chance = a <= 25   ? 0.06
                    : a <= 29 ? 0.08
                    : a >= 40 ? 1.0
                              : thirties[static_cast<std::size_t>(a - 30)];
    if (declined) chance += 0.10;
    if (role == Role::reserve) chance += 0.08;
    if (role == Role::notDressed) chance += 0.20;
    // The additions can pass 1: at 39, declined and not dressed gives 0.90 + 0.10 + 0.20 = 1.20,
    // cut to 1.0.
    return std::min(chance, 1.0);
}

std::string careerLine(int seasons, const CareerRow& c) {
    struct Item {
        long value;
        const char* what;
    };
    // Field goals are spread over several columns, so they are summed first to make one item.
    long fieldGoals = 0;
    for (int col : stat::fieldGoalsGoodColumns) fieldGoals += c[static_cast<std::size_t>(col)];
    auto at = [&c](int col) { return c[static_cast<std::size_t>(col)]; };
    const Item items[] = {
        {at(stat::passYards), "passing yards"},
        {at(stat::passTouchdowns), "passing TD"},
        {at(stat::rushYards), "rushing yards"},
        {at(stat::rushTouchdowns), "rushing TD"},
        {at(stat::receptions), "receptions"},
        {at(stat::receivingYards), "receiving yards"},
        {at(stat::receivingTouchdowns), "receiving TD"},
        {at(stat::tackles), "tackles"},
        {at(stat::sacks), "sacks"},
        {at(stat::interceptions), "interceptions"},
        {fieldGoals, "field goals"},
        {at(stat::punts), "punts"},
    };
    std::string line = std::to_string(seasons) + (seasons == 1 ? " season" : " seasons");
    // The colon comes before the first item printed and commas before the rest; a career with only
    // zeros ends after the season count.
    const char* separator = ": ";
    for (const Item& item : items) {
        // Only zero is left out, so a negative yardage total is still printed.
        if (item.value == 0) continue;
        line += separator + std::to_string(item.value) + " " + item.what;
        separator = ", ";
    }
    return line;
}

// One function on purpose: the offseason's steps in their order, each taking its draws from the
// one random stream in turn, so that a seed gives the same offseason; the steps are numbered.
Offseason runOffseason(const OffseasonLeague& league, std::uint64_t seed) {
    SeededRandom rng(seed);
    Offseason out;
    OffseasonReport& report = out.report;
    report.leagueFile = league.leagueFile;
    report.season = league.season;
    report.seed = seed;
    PlayerRegister reg = league.players;
    reg.leagueFile = league.leagueFile;
    reg.season = league.season;

    const std::size_t teamCount = league.teams.size();
    std::vector<Roster> rosters;
    for (const OffseasonTeam& t : league.teams) rosters.push_back(t.roster);
    // ids[t][p] belongs to rosters[t].players[p], and steps 2 and 3 rely on that, so rosters must
    // not lose or reorder players.
    const std::vector<std::vector<int>> ids = matchRosters(reg, rosters);

    // 1. What each player's season showed, and the league's measures.
    std::vector<std::vector<SeasonLine>> lines(teamCount);
    std::vector<SeasonLine> all;
    for (std::size_t t = 0; t < teamCount; ++t) {
        const Roster& roster = rosters[t];
        for (std::size_t p = 0; p < roster.players.size(); ++p) {
            SeasonLine line;
            line.position = roster.players[p].firstPosition;
            line.role = roleOf(roster, static_cast<int>(p) + 1, league.dressed);
            line.stats = statsOf(league.teams[t].season, roster.players[p].name);
            lines[t].push_back(line);
            all.push_back(line);
        }
    }
    // The measures need the whole league's lines, so they are taken in a pass of their own before
    // any player develops.
    const LeagueMeasures measures = leagueMeasures(all);

    // 2. Development.
    std::vector<std::vector<bool>> declined(teamCount);
    for (std::size_t t = 0; t < teamCount; ++t) {
        for (std::size_t p = 0; p < rosters[t].players.size(); ++p) {
            RosterPlayer& player = rosters[t].players[p];
            const RegisteredPlayer* r = reg.find(ids[t][p]);
            // Step 3 looks up the same numbers without a test and relies on this check.
            if (!r) throw std::invalid_argument("a roster player missing from the register");
            // Kept by value because developPlayer changes the player's ratings in place.
            const float before = player.ratings[rating::firstPosition];
            std::vector<RatingChange> changes =
                developPlayer(player, r->id, r->age, lines[t][p], measures, rng);
            report.changes.insert(report.changes.end(), changes.begin(), changes.end());
            declined[t].push_back(player.ratings[rating::firstPosition] < before);
        }
    }

    // 3. Retirements.
    std::vector<TeamPlayers> teams(teamCount);
    std::vector<std::string> vacated;
    for (std::size_t t = 0; t < teamCount; ++t) {
        // Copying the roster and then emptying its player list keeps its other fields, such as the
        // formation, for those who stay.
        teams[t].roster = rosters[t];
        teams[t].roster.players.clear();
        for (std::size_t p = 0; p < rosters[t].players.size(); ++p) {
            const RosterPlayer& player = rosters[t].players[p];
            RegisteredPlayer* r = reg.find(ids[t][p]);
            const double chance = retirementChance(r->age, agesLate(player.firstPosition),
                                                   declined[t][p], lines[t][p].role);
            // The draw is made even when the chance is 1.0, so each player uses one draw.
            if (rng.draw() < chance) {
                r->retired = league.season;
                // The earlier totals stop before the season just ended, so its row is added here;
                // a player without earlier seasons starts from zeros.
                CareerRow career{};
                if (auto it = league.teams[t].earlier.find(player.name);
                    it != league.teams[t].earlier.end())
                    career = it->second;
                addSeasonRow(career, lines[t][p].stats);
                report.retirements.push_back({r->id, careerLine(r->seasons, career)});
                vacated.push_back(player.firstPosition);
                continue;
            }
            teams[t].roster.players.push_back(player);
            teams[t].ids.push_back(r->id);
        }
    }

    // 4. The draft.
    std::vector<DraftStanding> standings;
    for (std::size_t t = 0; t < teamCount; ++t) {
        const SeasonStatsFile& s = league.teams[t].season;
        // Two points a win and one a tie: 10 wins and 1 tie give 21. The point difference goes
        // along with them.
        standings.push_back({static_cast<int>(t) + 1, 2 * s.seasonWins + s.seasonTies,
                             s.seasonPointsFor - s.seasonPointsAgainst});
    }
    const std::vector<int> order = draftOrder(standings, league.champion, league.finalist, rng);
    std::set<std::string> names;
    // Retired players are still in the register, so their names are in the set too.
    for (const RegisteredPlayer& p : reg.players) names.insert(p.name);
    std::vector<std::string> mix;
    std::vector<DraftTeam> draftTeams;
    int nationals = 0;
    for (std::size_t t = 0; t < teamCount; ++t) {
        for (const RosterPlayer& p : rosters[t].players) mix.push_back(p.firstPosition);
        DraftTeam d;
        d.team = static_cast<int>(t) + 1;
        d.roster = teams[t].roster;
        // The size is counted before retirements: with 40 players and 3 retired, the roster holds
        // 37 and the size stays 40.
        d.size = static_cast<int>(rosters[t].players.size());
        d.codes = startingCodes(league.slots, d.roster.formation);
        nationals += nationalsNeeded(d, league.dressed, league.importQuota);
        draftTeams.push_back(std::move(d));
    }
    const std::vector<Prospect> draftClassOf =
        draftClass(vacated, static_cast<int>(teamCount), mix, nationals, rng, names);
    const std::vector<DraftedProspect> picks = holdDraft(
        draftTeams, order, draftClassOf, league.dressed, league.importQuota, rng, league.chooser);
    std::vector<std::vector<int>> draftedIds(teamCount);
    for (const DraftedProspect& d : picks) {
        const Prospect& prospect = draftClassOf[d.prospect];
        RegisteredPlayer r;
        r.id = reg.nextId();
        r.name = prospect.player.name;
        r.team = d.pick.team;
        r.age = prospect.age;
        // Step 5 passes over drafted players, so the age and season count set here already stand
        // for the coming season.
        r.seasons = 1;
        r.import = prospect.player.ratings[rating::import] == 1;
        r.draft = d.pick;
        r.draft->season = league.season + 1;
        reg.players.push_back(r);
        report.draft.push_back({*r.draft, r.id});
        draftedIds[static_cast<std::size_t>(d.pick.team - 1)].push_back(r.id);
    }

    // 5. A year older; 6. the depth charts.
    for (std::size_t t = 0; t < teamCount; ++t) {
        Roster& roster = draftTeams[t].roster;
        // Only the kept players are in ids, and the index is right only while they still come
        // first in the drafted roster, in the same order.
        for (std::size_t p = 0; p < teams[t].ids.size(); ++p) {
            RegisteredPlayer* r = reg.find(teams[t].ids[p]);
            r->age += 1;
            r->seasons += 1;
            roster.players[p].remark =
                remarkWithCareer(roster.players[p].remark, r->age, r->seasons);
        }
        rebuildDepthChart(roster, league.slots, league.dressed, league.importQuota);
        out.rosters.push_back(std::move(roster));
    }
    reg.season = league.season + 1;
    out.players = std::move(reg);
    return out;
}

} // namespace duv
