/*
 * Builds a class of random rookies and shares them out among the teams round by round. draftClass
 * calls drawProspect for each player, which fills his rating columns with placeholders and then
 * overwrites those that are skills of his position. holdDraft follows a team order such as
 * draftOrder gives, lets a chooser take an index into the class and appends a copy of that player
 * to the team's roster. Picks left, nationals needed and positions lacking are worked out anew
 * from that growing roster. The draws share one Random, so adding, dropping or reordering a draw
 * changes every later result.
 */
#include "league/offseason_draft.hpp"

#include "common/player_names.hpp"

#include "common/rating_columns.hpp"
#include "league/offseason_development.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace duv {

namespace {

using players::initials;
using players::jerseyRange;
using players::namePrefixes;
using players::nameSuffixes;

// The weights of a prospect's rating at his first position (grades 1..5): about the generator's
// for a reserve (tuning.hpp), calibrated with tools/balance so that a league's ratings keep the
// shipped scales over decades (the offence's a little higher, the defence's and the kickers'
// lower, since they grow into them); and of the injury proneness 0..4, the generator's.
constexpr std::array<int, 5> reserveGradeWeights = {0, 20, 50, 30, 0};
// Entry 0 is grade 1: about 40 defenders in 100 start at grade 1, 50 at grade 2, 10 at grade 3 and
// none higher.
constexpr std::array<int, 5> defenceReserveGradeWeights = {40, 50, 10, 0, 0};
constexpr std::array<int, 5> kickerGradeWeights = {0, 30, 50, 20, 0};
constexpr std::array<int, 5> injuryWeights = {55, 30, 9, 4, 2};
constexpr double importChance = 0.25; // the generator's chance for a reserve

bool isOneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}
bool isReceiver(std::string_view p) {
    return isOneOf(p, {"SB", "WB", "WR", "SE", "TE"});
}
bool isDefence(std::string_view p) {
    return isOneOf(p, {"DE", "DT", "MLB", "OLB", "DH", "CB", "S"});
}

// Picks an index in proportion to its weight, with one draw. r starts at 1..total, and the + 1
// keeps a leading entry of weight 0 from being chosen. With {0, 20, 50, 30, 0} a start of 46 goes
// to 46, 26, then -24, giving index 2; 1..20 gives 1 and 71..100 gives 3.
template <std::size_t N> int weighted(Random& rng, const std::array<int, N>& w) {
    const int total = std::accumulate(w.begin(), w.end(), 0);
    int r = drawBelow(rng, total) + 1;
    for (std::size_t i = 0; i < N; ++i) {
        r -= w[i];
        if (r <= 0) return static_cast<int>(i);
    }
    return static_cast<int>(N) - 1;
}

// The pairs are one-way: QB gives RB, but RB gives F. A code that is not in the table is its own
// second position.
std::string secondPositionOf(const std::string& p) {
    static const std::array<std::pair<const char*, const char*>, 20> map = {
        {{"QB", "RB"}, {"RB", "F"},  {"F", "RB"},  {"WB", "SB"},   {"SB", "WB"},
         {"TE", "SE"}, {"SE", "WR"}, {"WR", "SE"}, {"C", "G"},     {"G", "T"},
         {"T", "G"},   {"DE", "DT"}, {"DT", "DE"}, {"OLB", "MLB"}, {"MLB", "OLB"},
         {"DH", "CB"}, {"CB", "DH"}, {"S", "DH"},  {"K", "P"},     {"P", "K"}}};
    for (const auto& [a, b] : map)
        if (p == a) return b;
    return p;
}

// What a position holds in a column that is no skill of it (the generator's values, the middle
// of its range where it draws one).
float placeholder(int column, const std::string& pos, int grade) {
    // One value for each column from convert to fieldGoal50Plus, in column order, since the lookup
    // below subtracts convert to get the index.
    static const std::array<float, 6> punterKicks = {0.74f, 0.75f, 0.72f, 0.64f, 0.5f, 0.26f};
    const bool returner = isOneOf(pos, {"RB", "WR", "SB", "CB", "DH"});
    switch (column) {
    case rating::completion: return 0.3f;
    case rating::interception: return 0.4f;
    case rating::sackLoss: return 68;
    case rating::insideRun:
    case rating::outsideRun: return 5;
    case rating::longestRun: return 7;
    case rating::hook: return 40;
    case rating::out: return 45;
    case rating::dump: return 35;
    case rating::screen: return 30;
    case rating::post: return 50;
    case rating::flag: return 55;
    case rating::bomb: return 60;
    case rating::longestReception: return 12;
    case rating::fumble: return 0.03f;
    case rating::fumbleReturn: return 69;
    case rating::longestFumbleReturn: return 3;
    case rating::kickoffReturn: return 70;
    case rating::longestKickoffReturn: return 15;
    case rating::puntReturn: return returner ? 72.0f : 69.0f;
    case rating::longestPuntReturn: return 10;
    case rating::hands: return isReceiver(pos) ? 4.0f : 1.0f;
    case rating::interceptionReturn: return 69;
    case rating::punting: return 81;
    case rating::kickoff: return 77;
    case rating::mobility: return 1;
    case rating::backReceiving: return isReceiver(pos) ? static_cast<float>(std::min(4, grade)) : 1;
    default: break;
    }
    if (column >= rating::convert && column <= rating::fieldGoal50Plus)
        return pos == "P" ? punterKicks[static_cast<std::size_t>(column - rating::convert)] : 0.0f;
    return 0;
}

// Rounds halves away from zero: 0.637 to 2 decimals becomes 63.7, then 64, then 0.64.
double roundTo(double v, int decimals) {
    const double k = std::pow(10.0, decimals);
    return std::round(v * k) / k;
}

} // namespace

// The min keeps the result below n even if the float product reaches n. n must be at least 1, as 0
// would give -1; callers check lists that may be empty first.
int drawBelow(Random& rng, int n) {
    return std::min(n - 1, static_cast<int>(rng.draw() * static_cast<float>(n)));
}

// Each team's draw is taken before the sort, tie or no tie, so the number of draws depends only on
// the number of teams and the comparison stays consistent while sorting. Rank is compared first,
// so a champion with few points still picks last.
std::vector<int> draftOrder(const std::vector<DraftStanding>& standings, int champion, int finalist,
                            Random& rng) {
    struct Entry {
        DraftStanding s;
        float draw;
        int rank; // 0 the rest, 1 the final's loser, 2 the champion
    };
    std::vector<Entry> entries;
    for (const DraftStanding& s : standings)
        entries.push_back({s, rng.draw(), s.team == champion ? 2 : s.team == finalist ? 1 : 0});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.s.points != b.s.points) return a.s.points < b.s.points;
        if (a.s.difference != b.s.difference) return a.s.difference < b.s.difference;
        return a.draw < b.draw;
    });
    std::vector<int> order;
    for (const Entry& e : entries) order.push_back(e.s.team);
    return order;
}

// Repeats until the insert succeeds, which both tests the name and reserves it. Each attempt costs
// three draws, and four from the 51st on, when the second initial widens the choice.
std::string drawProspectName(Random& rng, std::set<std::string>& taken) {
    for (int attempt = 0;; ++attempt) {
        const int suffix = drawBelow(rng, static_cast<int>(nameSuffixes.size()));
        const int prefix = drawBelow(rng, static_cast<int>(namePrefixes.size()));
        const int initial = drawBelow(rng, static_cast<int>(initials.size()));
        std::string name = std::string(1, initials[static_cast<std::size_t>(initial)]) + ". ";
        // Once the plain names grow scarce, a second initial.
        if (attempt >= 50)
            name += std::string(1, initials[static_cast<std::size_t>(
                                       drawBelow(rng, static_cast<int>(initials.size())))]) +
                    ". ";
        name += std::string(namePrefixes[static_cast<std::size_t>(prefix)]) +
                nameSuffixes[static_cast<std::size_t>(suffix)];
        if (taken.insert(name).second) return name;
    }
}

std::string drawJersey(const std::string& position, Random& rng, std::set<int>& taken) {
    auto [lo, hi] = jerseyRange(position);
    bool freeInRange = false;
    // Stops at the first free number; this only decides whether the position's range can be used
    // at all.
    for (int k = lo; k <= hi && !freeInRange; ++k) freeInRange = taken.count(k) == 0;
    if (!freeInRange) {
        lo = 1;
        hi = 99;
    }
    // Drawing from the list of free numbers needs a single draw, with no retries however full the
    // range is.
    std::vector<int> free;
    for (int k = lo; k <= hi; ++k)
        if (taken.count(k) == 0) free.push_back(k);
    // With 1..99 all taken the player gets "#0", which uses no draw and is not entered in taken,
    // so several players can hold it.
    if (free.empty()) return "#0";
    const int jersey =
        free[static_cast<std::size_t>(drawBelow(rng, static_cast<int>(free.size())))];
    taken.insert(jersey);
    return "#" + std::to_string(jersey);
}

Prospect drawProspect(const std::string& position, Random& rng, std::set<std::string>& names) {
    Prospect pr;
    RosterPlayer& p = pr.player;
    p.firstPosition = position;
    p.secondPosition = secondPositionOf(position);
    p.name = drawProspectName(rng, names);
    const auto& weights = isOneOf(position, {"K", "P"}) ? kickerGradeWeights
                          : isDefence(position)         ? defenceReserveGradeWeights
                                                        : reserveGradeWeights;
    const int grade = 1 + weighted(rng, weights);
    // Puts grades 1..5 on a scale of 0 to 1: grade 2 gives 0.25, grade 3 gives 0.5.
    const double q = (grade - 1) / 4.0;
    // Has to come before the skill loops, which overwrite the columns that matter for this
    // position; run later, it would wipe out the drawn skills.
    for (int c = 1; c <= ratingColumns; ++c)
        p.ratings[static_cast<std::size_t>(c)] = placeholder(c, position, grade);
    for (const SkillColumn* row : skillColumnsOf(Skill::grade, position)) {
        // Ratings at other positions fall 0 to 2 below the main grade, then are held within the
        // row's bounds: grade 2 less 2 is 0, which a lower bound of 1 would raise to 1.
        const int v = row->column == rating::firstPosition ? grade : grade - drawBelow(rng, 3);
        p.ratings[static_cast<std::size_t>(row->column)] =
            static_cast<float>(std::clamp<double>(v, row->lo, row->hi));
    }
    // Starts at 1 because Skill::grade was handled above. Durability is skipped because the injury
    // proneness has its own weighted draw below.
    for (int s = 1; s < skillCount; ++s) {
        const Skill skill = static_cast<Skill>(s);
        if (skill == Skill::durability) continue;
        for (const SkillColumn* row : skillColumnsOf(skill, position)) {
            // A negative step means lower is better, so the place is mirrored. For bounds 10..20,
            // step -1 and grade 4, q is 0.75 and at is 0.25, giving 12.5, and the noise makes it
            // 11.5, 12.5 or 13.5.
            const double at = row->step > 0 ? q : 1 - q;
            const double noise = (drawBelow(rng, 3) - 1) * std::fabs(row->step);
            double v = std::clamp(row->lo + (row->hi - row->lo) * at + noise, row->lo, row->hi);
            // The bounds of this row describe the margin over completion, so completion is added
            // after the clamp. The completion row must come earlier in the table, or the
            // placeholder would be added instead.
            if (row->column == rating::interception) v += p.ratings[rating::completion];
            p.ratings[static_cast<std::size_t>(row->column)] =
                static_cast<float>(roundTo(v, row->decimals));
        }
    }
    p.ratings[rating::injuryProneness] = static_cast<float>(weighted(rng, injuryWeights));
    p.ratings[rating::unused] = 0;
    const bool import = rng.draw() < importChance;
    p.ratings[rating::import] = import ? 1.0f : 0.0f;
    pr.age = 21 + drawBelow(rng, 3);
    p.remark = careerRemark(pr.age, 1) + (import ? "  IMPORT" : "");
    return pr;
}

int nationalsNeeded(const DraftTeam& team, int dressed, int importQuota) {
    int nationals = 0;
    for (const RosterPlayer& p : team.roster.players)
        nationals += p.ratings[rating::import] == 1 ? 0 : 1;
    // Places that will really be filled: a roster smaller than the dressed count limits them. With
    // 37 dressed, size 40, 30 players of whom 18 are nationals, and a quota of 15, it is 37 - 15 -
    // 18 = 4 nationals, within the 10 picks left.
    const int places =
        std::min(dressed, std::max(team.size, static_cast<int>(team.roster.players.size())));
    return std::clamp(places - importQuota - nationals, 0, team.picks());
}

// Two starting slots for CB make wanted 3, so a team with two still lacks one. A position without
// a starting slot keeps wanted at 0 and is never lacking, apart from K and P, which are set to 1
// whatever the codes say.
bool lacks(const DraftTeam& team, const std::string& position) {
    int wanted = 0;
    for (int s = 1; s <= 24; ++s) wanted += team.codes[static_cast<std::size_t>(s)] == position;
    if (wanted > 0) ++wanted;
    if (position == "K" || position == "P") wanted = 1;
    int have = 0;
    for (const RosterPlayer& p : team.roster.players) have += p.firstPosition == position;
    return have < wanted;
}

std::size_t computerPick(const DraftTeam& team, const std::vector<Prospect>& draftClass,
                         const std::vector<std::size_t>& available) {
    std::size_t chosen = available.front();
    double best = -1;
    for (std::size_t i : available) {
        const RosterPlayer& p = draftClass[i].player;
        const double value = playerValue(p) + (lacks(team, p.firstPosition) ? 2 : 0);
        // Strictly greater, so the earliest of equal prospects stays chosen. The bonus of 2 lets a
        // needed player of value 3.4 (5.4) beat one of 4.9 whom the team does not need.
        if (value > best) {
            best = value;
            chosen = i;
        }
    }
    return chosen;
}

std::vector<DraftedProspect> holdDraft(std::vector<DraftTeam>& teams, const std::vector<int>& order,
                                       const std::vector<Prospect>& draftClass, int dressed,
                                       int importQuota, Random& rng, const DraftChooser& choose) {
    std::vector<DraftedProspect> picks;
    std::vector<bool> taken(draftClass.size(), false);
    auto teamOf = [&teams](int number) -> DraftTeam& {
        for (DraftTeam& t : teams)
            if (t.team == number) return t;
        return teams.front();
    };
    for (int round = 1;; ++round) {
        int pick = 0;
        for (int number : order) {
            DraftTeam& team = teamOf(number);
            // picks() falls by one with each player added to the roster below, which is what
            // brings the rounds to an end. A full team is passed over without using up a pick
            // number.
            if (team.picks() == 0) continue;
            std::vector<std::size_t> available, nationals;
            for (std::size_t i = 0; i < draftClass.size(); ++i) {
                if (taken[i]) continue;
                available.push_back(i);
                if (draftClass[i].player.ratings[rating::import] != 1) nationals.push_back(i);
            }
            if (available.empty()) return picks;
            const int needed = nationalsNeeded(team, dressed, importQuota);
            // needed is capped at the picks left, so this holds only when every remaining pick
            // must be a national. With 4 picks and 3 needed the choice is still free; after an
            // import it is 3 and 3, and from then on only nationals are offered while the class
            // has some.
            if (needed > 0 && needed >= team.picks() && !nationals.empty())
                available = std::move(nationals);
            const std::size_t chosen = choose(team, draftClass, available);
            taken[chosen] = true;
            // A copy, so the class keeps its prospect without a jersey and the returned indices
            // stay valid.
            RosterPlayer player = draftClass[chosen].player;
            std::set<int> jerseys;
            for (const RosterPlayer& p : team.roster.players)
                if (p.jersey.size() > 1 && p.jersey[0] == '#')
                    jerseys.insert(std::atoi(p.jersey.c_str() + 1));
            player.jersey = drawJersey(player.firstPosition, rng, jerseys);
            team.roster.players.push_back(std::move(player));
            picks.push_back({DraftPick{0, round, ++pick, number}, chosen});
        }
        // A round in which nobody picked means the teams in the order are full.
        if (pick == 0) return picks;
    }
}

std::vector<Prospect> draftClass(const std::vector<std::string>& vacated, int extra,
                                 const std::vector<std::string>& mix, int nationals, Random& rng,
                                 std::set<std::string>& names) {
    std::vector<Prospect> out;
    for (const std::string& pos : vacated) out.push_back(drawProspect(pos, rng, names));
    for (int i = 0; i < extra && !mix.empty(); ++i) {
        const std::string& pos =
            mix[static_cast<std::size_t>(drawBelow(rng, static_cast<int>(mix.size())))];
        out.push_back(drawProspect(pos, rng, names));
    }
    int have = 0;
    for (const Prospect& p : out) have += p.player.ratings[rating::import] == 1 ? 0 : 1;
    // Walks backwards, so the extra prospects are changed before those made for vacated positions.
    // With 5 prospects, 3 of them imports, and 4 nationals wanted, the last two imports change. If
    // the class is smaller than nationals, the loop ends with everyone a national.
    for (std::size_t i = out.size(); i-- > 0 && have < nationals;) {
        RosterPlayer& p = out[i].player;
        if (p.ratings[rating::import] != 1) continue;
        p.ratings[rating::import] = 0;
        // The remark was written with the import mark in drawProspect, so it is rebuilt to match
        // the changed flag.
        p.remark = careerRemark(out[i].age, 1);
        ++have;
    }
    return out;
}

} // namespace duv
