/*
 * Draws a whole team and writes its blank season. buildTeam fills the roster place by place,
 * settles the imports, converts the players to their stored form and then picks specialists and
 * tendencies. Roster order carries meaning throughout: places 0 to 11 are the offence, 12 to 23
 * the defence, 24 and 25 the kickers, and the reserves follow. Grades, import cuts and returner
 * choice all depend on it. One Rng serves every step, so the order of the steps is part of the
 * result.
 */
#include "data/generator/teams.hpp"

#include "common/statcolumns.hpp"
#include "data/generator/players.hpp"
#include "data/generator/text.hpp"
#include "data/generator/tuning.hpp"

#include <cstdlib>
#include <set>
#include <vector>

namespace duv::datagen {

namespace {

// The names and jersey numbers a team has given out.
struct Taken {
    // buildTeam starts with empty sets, so names and numbers are unique within a team but may
    // recur in another.
    std::set<std::string> names;
    std::set<int> numbers;
};

// The starter test comes first, so a reserve quarterback has 0.25 and not 0.8. These are chances
// before the quota is applied.
double importChance(const std::string& p, bool starter) {
    if (!starter) return 0.25;
    if (p == "QB") return 0.8;
    if (isLineman(p)) return 0.2;
    if (isKicker(p)) return 0.2;
    return 0.6;
}

// The grade (column 1) of the player in roster place i (0-based) of a team of `strength`.
int drawGrade(int i, const std::string& pos, bool starter, int strength, Rng& rng) {
    int extraQb = i >= 24 && pos == "QB" && i > 30; // the third quarterback
    const auto& starterWeights = i < 12   ? offenceGradeWeights
                                 : i < 24 ? defenceGradeWeights
                                          : kickerGradeWeights;
    // weighted returns 0 to 4, hence the added 1. Reserves outside the defence draw 2 to 4, so the
    // extra quarterback ends up at 1 to 3.
    int grade = starter ? 1 + rng.weighted(starterWeights)
                        : std::max(1, 1 +
                                          rng.weighted(isDefence(pos) ? defenceReserveGradeWeights
                                                                      : reserveGradeWeights) -
                                          extraQb);
    // With strength -2, places 0, 1, 4, 5, 8, 9 and so on drop a grade, 12 of the 24 starters;
    // with strength 1, six of them rise. A starter already at 5 stays there.
    if (starter && i < 24 && i % teamStrengthPeriod < std::abs(strength))
        grade = clampInt(grade + (strength > 0 ? 1 : -1), 1, 5);
    return grade;
}

// The player in roster place i (0-based) at first position `pos`.
Player drawPlayer(int i, const std::string& pos, int strength, Taken& taken, Rng& rng) {
    Player pl;
    pl.pos1 = pos;
    pl.pos2 = secondPosition(pl.pos1);
    bool starter = i < 24 || i == 24 || i == 25; // the kickers count as starters
    pl.grade = drawGrade(i, pl.pos1, starter, strength, rng);
    pl.name = drawName(rng, taken.names);
    pl.number = drawJersey(pl.pos1, rng, taken.numbers);
    pl.remark = drawRemark(rng);
    rate(pl, rng);
    // Must follow rate, which resets this column to 0.
    pl.r[rating::import] = rng.unit() < importChance(pl.pos1, starter) ? 1 : 0;
    return pl;
}

// Keeps the dressed players within the import quota: drops imports from the bench first.
void keepImportQuota(std::vector<Player>& players, int dressed, int quota) {
    int imports = 0;
    for (int i = 0; i < dressed; ++i)
        imports += static_cast<int>(players[static_cast<std::size_t>(i)].r[rating::import]);
    // Walks back from the last dressed place, so starters lose the mark only once the reserves
    // have none left. Players beyond the dressed ones neither count nor change.
    for (int i = dressed - 1; i >= 0 && imports > quota; --i)
        if (players[static_cast<std::size_t>(i)].r[rating::import] == 1) {
            players[static_cast<std::size_t>(i)].r[rating::import] = 0;
            --imports;
        }
    // Done after the cuts so that the remark agrees with the column.
    for (Player& pl : players)
        if (pl.r[rating::import] == 1) pl.remark += "  IMPORT";
}

// Specialists: kicker and punter by position, the one with the better kick-off column kicking
// off; returners the best of the dressed reserves.
std::array<std::int16_t, specialistCount + 1> chooseSpecialists(const std::vector<Player>& players,
                                                                int dressed) {
    // Returns a roster number counted from 1, the first player at that position, or 1 when there
    // is none.
    auto find = [&](const char* p) {
        for (std::size_t i = 0; i < players.size(); ++i)
            if (players[i].pos1 == p) return static_cast<int>(i) + 1;
        return 1;
    };
    int k = find("K"), p = find("P");
    // A tie leaves the kick-off with the kicker.
    bool punterKicksOff = players[static_cast<std::size_t>(p - 1)].r[rating::kickoff] >
                          players[static_cast<std::size_t>(k - 1)].r[rating::kickoff];
    // Scans roster numbers 25 up to the last dressed; the earlier player wins a tie. A skip of 0
    // excludes nobody, and without a candidate number 2 is returned.
    auto best = [&](int column, int skip) {
        int chosen = 0;
        for (int i = 25; i <= dressed; ++i) {
            const Player& pl = players[static_cast<std::size_t>(i - 1)];
            if (!isReturner(pl.pos1) || i == skip) continue;
            if (chosen == 0 || pl.r[static_cast<std::size_t>(column)] >
                                   players[static_cast<std::size_t>(chosen - 1)]
                                       .r[static_cast<std::size_t>(column)])
                chosen = i;
        }
        return chosen == 0 ? 2 : chosen;
    };
    int ko1 = best(rating::kickoffReturn, 0), ko2 = best(rating::kickoffReturn, ko1);
    int pr1 = best(rating::puntReturn, 0), pr2 = best(rating::puntReturn, pr1);
    // Entry 0 is a filler because the specialist slots count from 1.
    std::array<int, specialistCount + 1> chosen = {0,  punterKicksOff ? p : k, p, k, ko1, ko2, pr1,
                                                   pr2};
    std::array<std::int16_t, specialistCount + 1> numbers{};
    for (std::size_t s = 0; s < chosen.size(); ++s)
        numbers[s] = static_cast<std::int16_t>(chosen[s]);
    return numbers;
}

RosterPlayer rosterPlayer(const Player& pl) {
    RosterPlayer out{pl.number, pl.name, pl.pos1, pl.pos2, pl.remark, {}};
    for (int c = 1; c <= ratingColumns; ++c)
        out.ratings[c] = static_cast<float>(pl.r[static_cast<std::size_t>(c)]);
    return out;
}

} // namespace

// The league's maxPlayers must not exceed the number of positions listed, since the list is
// indexed without a check.
Roster buildTeam(const LeagueSpec& league, const TeamSpec& team, Rng& rng) {
    std::vector<std::string> pos = rosterPositions(team.formation);
    int n = rng.range(league.minPlayers, league.maxPlayers);
    // The team's strength: a strong team has some starters a grade better, a weak team some
    // a grade worse.
    const int strength = rng.range(-teamStrengthMax, teamStrengthMax);
    Taken taken;
    std::vector<Player> players;
    for (int i = 0; i < n; ++i)
        players.push_back(drawPlayer(i, pos[static_cast<std::size_t>(i)], strength, taken, rng));
    const int dressed = std::min(n, league.lineupCount);
    // Has to precede the conversion below, which copies both the import column and the remark.
    keepImportQuota(players, dressed, league.importQuota);

    Roster roster;
    for (const Player& pl : players) roster.players.push_back(rosterPlayer(pl));
    roster.specialists = chooseSpecialists(players, dressed);
    roster.formation = static_cast<float>(team.formation);
    roster.penaltyTendency = static_cast<float>(rng.range(penaltyTendencyMin, penaltyTendencyMax));
    // Drawn in whole percent and stored as a fraction, 0.22 to 0.37.
    roster.runBias = static_cast<float>(rng.range(runBiasMinPercent, runBiasMaxPercent) / 100.0);
    return roster;
}

std::string seasonFile(const std::string& displayName, const Roster& roster) {
    Writer w;
    w.text(displayName);
    w.statNumber(static_cast<long>(roster.players.size()));
    for (int i = 0; i < 5; ++i) w.statNumber(0);
    // Records follow roster order, so a player's place is the same in both files.
    for (const RosterPlayer& pl : roster.players) {
        w.text(pl.name);
        for (int c = 1; c <= statColumnCount; ++c) w.statNumber(0);
    }
    return w.str();
}

} // namespace duv::datagen
