/*
 * Moves a player's ratings by whole steps drawn from his age, role, season figures and luck, and
 * grades players by their ratings. One table ties this together: its rows say which skill moves
 * which column for which positions, by what step and within which bounds, and skillQuality reads
 * the same rows. leagueMeasures must first average the season's lines; developPlayer then goes
 * through the skills, where skillChange decides the steps from those averages and two random
 * draws, and applySkillChange writes the ratings and splits each change into its causes. Results
 * repeat only with the same player order and random state.
 */
#include "league/offseason_development.hpp"

#include "common/rating_columns.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace duv {

namespace {

using S = Skill;

// The table. Bounds are the scales the data generator draws for those positions (data/
// generator/players.cpp and tuning.hpp), so a league keeps the shipped data's scales; a column
// of a position that none of its rows names is a placeholder there and never changes. Two
// floors are higher than the generator's, calibrated with tools/balance so that the league's
// fumbles and interceptions hold over decades: the fumble chance (0.017 for the backs, 0.013
// for the receivers) and a defensive back's hands (4).
const std::vector<SkillColumn> table = {
    // The ratings at his positions: the defence's are graded lower than the offence's.
    {S::grade, "DE DT MLB OLB CB DH S", rating::firstPosition, 1, 1, 3, 0},
    {S::grade, "DE DT MLB OLB CB DH S", rating::secondPosition, 1, 1, 3, 0},
    {S::grade, "*", rating::firstPosition, 1, 1, 5, 0},
    {S::grade, "*", rating::secondPosition, 1, 1, 5, 0},
    // The interception rule reads the margin of column 4 over column 3: the margin's bounds.
    {S::passing, "QB", rating::completion, 0.01, 0.65, 0.77, 2},
    {S::passing, "QB", rating::interception, -0.002, 0.025, 0.06, 3},
    {S::pocket, "QB", rating::mobility, 1, 1, 5, 0},
    {S::pocket, "QB", rating::sackLoss, -1, 65, 68, 0},
    {S::running, "RB", rating::insideRun, 1, 13, 26, 0},
    {S::running, "RB", rating::outsideRun, 1, 13, 26, 0},
    {S::running, "RB", rating::longestRun, 3, 66, 99, 0},
    {S::running, "F", rating::insideRun, 1, 10, 21, 0},
    {S::running, "F", rating::outsideRun, 1, 10, 21, 0},
    {S::running, "F", rating::longestRun, 3, 25, 40, 0},
    {S::running, "QB", rating::insideRun, 1, 6, 16, 0},
    {S::running, "QB", rating::outsideRun, 1, 6, 16, 0},
    {S::running, "QB", rating::longestRun, 3, 20, 50, 0},
    {S::running, "WB SB", rating::insideRun, 1, 9, 17, 0},
    {S::running, "WB SB", rating::outsideRun, 1, 9, 17, 0},
    {S::running, "WB SB", rating::longestRun, 3, 30, 55, 0},
    {S::running, "TE SE WR", rating::insideRun, 1, 7, 12, 0},
    {S::running, "TE SE WR", rating::outsideRun, 1, 7, 12, 0},
    {S::running, "TE SE WR", rating::longestRun, 3, 20, 35, 0},
    // A receiver's gain column for each kind of pass stays inside that kind's block.
    {S::receiving, "WB SB TE SE WR", rating::hook, 1, 40, 44, 0},
    {S::receiving, "WB SB TE SE WR", rating::out, 1, 45, 49, 0},
    {S::receiving, "WB SB TE SE WR", rating::dump, 1, 35, 39, 0},
    {S::receiving, "WB SB TE SE WR", rating::screen, 1, 30, 34, 0},
    {S::receiving, "WB SB TE SE WR", rating::post, 1, 50, 54, 0},
    {S::receiving, "WB SB TE SE WR", rating::flag, 1, 55, 59, 0},
    {S::receiving, "WB SB TE SE WR", rating::bomb, 1, 60, 64, 0},
    {S::receiving, "WB SB TE SE WR", rating::longestReception, 3, 71, 99, 0},
    {S::receiving, "RB F", rating::hook, 1, 40, 41, 0},
    {S::receiving, "RB F", rating::out, 1, 45, 46, 0},
    {S::receiving, "RB F", rating::dump, 1, 35, 39, 0},
    {S::receiving, "RB F", rating::screen, 1, 30, 34, 0},
    {S::receiving, "RB F", rating::longestReception, 3, 35, 55, 0},
    {S::receiving, "RB F", rating::backReceiving, 1, 1, 4, 0},
    {S::security, "QB RB F", rating::fumble, -0.001, 0.017, 0.030, 3},
    {S::security, "WB SB TE SE WR", rating::fumble, -0.001, 0.013, 0.023, 3},
    {S::returns, "RB WR SB CB DH", rating::kickoffReturn, 1, 73, 76, 0},
    {S::returns, "RB WR SB CB DH", rating::longestKickoffReturn, 3, 40, 70, 0},
    {S::returns, "RB WR SB CB DH", rating::longestPuntReturn, 3, 25, 60, 0},
    {S::hawking, "CB DH S", rating::hands, 1, 4, 7, 0},
    {S::hawking, "CB DH S", rating::interceptionReturn, 1, 71, 74, 0},
    {S::hawking, "MLB OLB", rating::hands, 1, 2, 4, 0},
    {S::hawking, "MLB OLB", rating::interceptionReturn, 1, 70, 72, 0},
    {S::hawking, "DE DT", rating::hands, 1, 0, 2, 0},
    {S::hawking, "DE DT", rating::interceptionReturn, 1, 69, 70, 0},
    {S::hawking, "DE DT MLB OLB CB DH S", rating::fumbleReturn, 1, 69, 71, 0},
    {S::hawking, "DE DT MLB OLB CB DH S", rating::longestFumbleReturn, 3, 5, 30, 0},
    // Never 0 for a defender: a pass rush of 0 is no rusher at all.
    {S::passRush, "DE", rating::passRush, 1, 4, 6, 0},
    {S::passRush, "DT", rating::passRush, 1, 2, 4, 0},
    {S::passRush, "MLB OLB CB DH S", rating::passRush, 1, 1, 4, 0},
    {S::placeKicking, "K", rating::convert, 0.01, 0.93, 0.99, 2},
    {S::placeKicking, "K", rating::fieldGoalUnder20, 0.01, 0.94, 0.99, 2},
    {S::placeKicking, "K", rating::fieldGoal20to29, 0.01, 0.90, 0.97, 2},
    {S::placeKicking, "K", rating::fieldGoal30to39, 0.02, 0.80, 0.92, 2},
    {S::placeKicking, "K", rating::fieldGoal40to49, 0.03, 0.62, 0.82, 2},
    {S::placeKicking, "K", rating::fieldGoal50Plus, 0.03, 0.32, 0.58, 2},
    {S::leg, "K", rating::kickoff, 1, 78, 80, 0},
    {S::leg, "K", rating::punting, 1, 81, 82, 0},
    {S::leg, "P", rating::punting, 1, 82, 84, 0},
    {S::leg, "P", rating::kickoff, 1, 77, 79, 0},
    {S::durability, "*", rating::injuryProneness, -1, 0, 4, 0},
    {S::blocking, "F", rating::leadBlocking, 1, 1, 2, 0},
    {S::blocking, "RB", rating::leadBlocking, 1, 0, 1, 0},
};

// Matches whole codes only, so S is not found in "SB SE"; the codes in a list are parted by
// exactly one blank, and "*" takes any position.
bool names(const char* positions, std::string_view code) {
    std::string_view list(positions);
    if (list == "*") return true;
    while (!list.empty()) {
        const std::size_t blank = list.find(' ');
        if (list.substr(0, blank) == code) return true;
        if (blank == std::string_view::npos) break;
        list.remove_prefix(blank + 1);
    }
    return false;
}

// Ratings are floats, so a stored 0.65 reads back slightly off as a double; rounding to the
// column's decimals before and after each step keeps such errors from adding up over the seasons.
double roundTo(double v, int decimals) {
    const double k = std::pow(10.0, decimals);
    return std::round(v * k) / k;
}

double quarter(double v) {
    return std::round(v * 4) / 4;
}

// --- Measures --------------------------------------------------------------------------------

enum class Measure {
    none,
    completion, // % of passes completed, 100 attempts or more
    sacked,     // sacks taken in 100 drop-backs, 100 attempts or more (lower is better)
    perCarry,   // yards a carry, 50 carries or more
    perCatch,   // yards a reception, 20 receptions or more
    fumbles,    // fumbles in 100 touches, 50 touches or more (lower is better)
    perReturn,  // yards a kick-off or punt return, 10 returns or more
    fieldGoals, // % of field goals made, 10 tries or more
    perPunt,    // yards a punt, 20 punts or more
    perKickoff, // yards a kick-off, 20 kick-offs or more
    sacks,      // sacks, against the starters of his position
    takeaways,  // interceptions and fumble recoveries, against the starters of his position
    tackles,    // tackles, against the starters of his position
};
// Has to equal the number of enumerators, none included, as arrays are sized and loops bounded by
// it: a measure added above without raising it would not be averaged.
constexpr int measureCount = 13;

// How a measure becomes a part: steps per unit above the average, the most it gives, and
// whether lower is better.
struct MeasureRule {
    double perUnit;
    double cap;
    bool lowerBetter;
    // A season total instead of a rate: it is compared with the average of the player's own
    // position, a rate with the average of the whole league.
    bool counting;
};
// A completion rate 3 points over the average gives 3 * 0.25 = 0.75 of a step, and from 4 points
// on the cap of 1 holds. A counting measure works on the raw total: 5 sacks over the average give
// 0.5.
MeasureRule ruleOf(Measure m) {
    switch (m) {
    case Measure::completion: return {0.25, 1, false, false};
    case Measure::sacked: return {0.25, 0.5, true, false};
    case Measure::perCarry: return {0.5, 1, false, false};
    case Measure::perCatch: return {0.25, 1, false, false};
    case Measure::fumbles: return {0.5, 0.5, true, false};
    case Measure::perReturn: return {0.1, 0.5, false, false};
    case Measure::fieldGoals: return {0.05, 1, false, false};
    case Measure::perPunt:
    case Measure::perKickoff: return {0.2, 0.75, false, false};
    case Measure::sacks: return {0.1, 0.75, false, true};
    case Measure::takeaways: return {0.2, 0.75, false, true};
    case Measure::tackles: return {0.02, 0.75, false, true};
    case Measure::none: break;
    }
    return {0, 0, false, false};
}

// The grade is judged by one figure chosen for the position, the other skills by their own figure
// whatever the position, except that leg looks at punts for a P and at kick-offs for anyone else.
// With none, performance gives nothing, so blocking moves by age, role and luck alone.
Measure measureOf(Skill skill, std::string_view pos) {
    switch (skill) {
    case S::grade:
        if (pos == "QB") return Measure::completion;
        if (names("RB F", pos)) return Measure::perCarry;
        if (names("WB SB TE SE WR", pos)) return Measure::perCatch;
        if (names("DE DT", pos)) return Measure::sacks;
        if (names("MLB OLB", pos)) return Measure::tackles;
        if (names("CB DH S", pos)) return Measure::takeaways;
        if (pos == "K") return Measure::fieldGoals;
        if (pos == "P") return Measure::perPunt;
        return Measure::none;
    case S::passing: return Measure::completion;
    case S::pocket: return Measure::sacked;
    case S::running: return Measure::perCarry;
    case S::receiving: return Measure::perCatch;
    case S::security: return Measure::fumbles;
    case S::returns: return Measure::perReturn;
    case S::hawking: return Measure::takeaways;
    case S::passRush: return Measure::sacks;
    case S::placeKicking: return Measure::fieldGoals;
    case S::leg: return pos == "P" ? Measure::perPunt : Measure::perKickoff;
    case S::durability:
    case S::blocking: return Measure::none;
    }
    return Measure::none;
}

long sumOf(const PlayerStatRow& r, std::initializer_list<int> columns) {
    long total = 0;
    for (int c : columns) total += r[static_cast<std::size_t>(c)];
    return total;
}

template <std::size_t N> long sumOf(const PlayerStatRow& r, const std::array<int, N>& columns) {
    long total = 0;
    for (int c : columns) total += r[static_cast<std::size_t>(c)];
    return total;
}

// The player's value of a measure, when he has enough of it to count.
struct Value {
    // While false, the line is left out of the league's averages and gives no performance part;
    // value and text are then unused.
    bool counts = false;
    double value = 0;
    std::string text;
};

std::string oneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string plural(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Each case leaves v untouched when the sample is too small, so a missed minimum comes back as
// counts == false, not as a poor value of 0. The counting measures have no minimum but need a
// starter, for whom a total of 0 does count.
Value valueOf(Measure m, const SeasonLine& line) {
    const PlayerStatRow& r = line.stats;
    auto at = [&r](int c) { return static_cast<long>(r[static_cast<std::size_t>(c)]); };
    Value v;
    switch (m) {
    case Measure::completion: {
        const long att = at(stat::passAttempts);
        if (att < 100) break;
        v = {true,
             100.0 * static_cast<double>(at(stat::passCompletions)) / static_cast<double>(att), ""};
        v.text =
            std::to_string(att) + " attempts at " + std::to_string(std::lround(v.value)) + " %";
        break;
    }
    case Measure::sacked: {
        const long att = at(stat::passAttempts), sacked = at(stat::timesSacked);
        if (att < 100) break;
        // Sacks are added to the attempts to get the drop-backs: 7 sacks and 133 attempts give 100
        // * 7 / 140 = 5.0. The minimum of 100 looks at the attempts alone.
        v = {true, 100.0 * static_cast<double>(sacked) / static_cast<double>(att + sacked),
             "sacked " + plural(sacked, "time", "times") + " in " + std::to_string(att) +
                 " attempts"};
        break;
    }
    case Measure::perCarry: {
        const long n = at(stat::rushCarries);
        if (n < 50) break;
        v = {true, static_cast<double>(at(stat::rushYards)) / static_cast<double>(n), ""};
        v.text = std::to_string(n) + " carries at " + oneDecimal(v.value) + " yards";
        break;
    }
    case Measure::perCatch: {
        const long n = at(stat::receptions);
        if (n < 20) break;
        v = {true, static_cast<double>(at(stat::receivingYards)) / static_cast<double>(n), ""};
        v.text = std::to_string(n) + " catches at " + oneDecimal(v.value) + " yards";
        break;
    }
    case Measure::fumbles: {
        const long touches = at(stat::rushCarries) + at(stat::receptions);
        if (touches < 50) break;
        v = {true, 100.0 * static_cast<double>(at(stat::fumbles)) / static_cast<double>(touches),
             plural(at(stat::fumbles), "fumble", "fumbles") + " in " + std::to_string(touches) +
                 " touches"};
        break;
    }
    case Measure::perReturn: {
        const long n = at(stat::kickoffReturns) + at(stat::puntReturns);
        if (n < 10) break;
        v = {true,
             static_cast<double>(at(stat::kickoffReturnYards) + at(stat::puntReturnYards)) /
                 static_cast<double>(n),
             ""};
        v.text = std::to_string(n) + " returns at " + oneDecimal(v.value) + " yards";
        break;
    }
    case Measure::fieldGoals: {
        const long tried = sumOf(r, stat::fieldGoalsTriedColumns);
        const long made = sumOf(r, stat::fieldGoalsGoodColumns);
        if (tried < 10) break;
        v = {true, 100.0 * static_cast<double>(made) / static_cast<double>(tried),
             std::to_string(made) + " of " + std::to_string(tried) + " field goals"};
        break;
    }
    case Measure::perPunt: {
        const long n = at(stat::punts);
        if (n < 20) break;
        v = {true, static_cast<double>(at(stat::puntYards)) / static_cast<double>(n), ""};
        v.text = std::to_string(n) + " punts at " + oneDecimal(v.value) + " yards";
        break;
    }
    case Measure::perKickoff: {
        const long n = at(stat::kickoffs);
        if (n < 20) break;
        v = {true, static_cast<double>(at(stat::kickoffYards)) / static_cast<double>(n), ""};
        v.text = std::to_string(n) + " kick-offs at " + oneDecimal(v.value) + " yards";
        break;
    }
    case Measure::sacks:
        if (line.role != Role::starter) break;
        v = {true, static_cast<double>(at(stat::sacks)), plural(at(stat::sacks), "sack", "sacks")};
        break;
    case Measure::takeaways: {
        if (line.role != Role::starter) break;
        const long n = sumOf(r, {stat::interceptions, stat::fumbleRecoveries});
        v = {true, static_cast<double>(n), plural(n, "takeaway", "takeaways")};
        break;
    }
    case Measure::tackles:
        if (line.role != Role::starter) break;
        v = {true, static_cast<double>(at(stat::tackles)),
             plural(at(stat::tackles), "tackle", "tackles")};
        break;
    case Measure::none: break;
    }
    return v;
}

// Where the league's averages of each measure are kept: the rate measures once, the counting
// measures per position.
int measureIndex(Measure m) {
    return static_cast<int>(m);
}

} // namespace

const char* skillName(Skill skill) {
    static const char* const namesOf[skillCount] = {
        "grade",   "passing",   "pocket",        "running", "receiving",  "security", "returns",
        "hawking", "pass rush", "place kicking", "leg",     "durability", "blocking"};
    return namesOf[static_cast<int>(skill)];
}

const std::vector<SkillColumn>& skillColumns() {
    return table;
}

// The first row that names a column wins, so the order of the table matters: a CB matches both
// grade rows for his first position and gets the bounds 1 to 3, not the 1 to 5 of the "*" row
// after it. The pointers lead into the constant table and stay valid for the whole run.
std::vector<const SkillColumn*> skillColumnsOf(Skill skill, std::string_view position) {
    std::vector<const SkillColumn*> rows;
    for (const SkillColumn& row : table) {
        if (row.skill != skill || !names(row.positions, position)) continue;
        const bool taken = std::any_of(rows.begin(), rows.end(), [&](const SkillColumn* r) {
            return r->column == row.column;
        });
        if (!taken) rows.push_back(&row);
    }
    return rows;
}

bool agesLate(std::string_view position) {
    return position == "QB" || position == "K" || position == "P";
}

// A late ager of 29 is read as 27 and one of 30 as 28, both still at 0; at 31 he is read as 29 and
// starts to lose 0.25. The max keeps ages 26 and 27 from being read as 24 and 25, which would let
// him improve again.
double ageCurve(int age, bool late) {
    // A late ager improves as the others do, but his prime lasts two years longer.
    const int a = late && age >= 26 ? std::max(26, age - 2) : age;
    if (a <= 23) return 0.5;
    if (a <= 25) return 0.25;
    if (a <= 28) return 0;
    if (a <= 30) return -0.25;
    if (a <= 32) return -0.5;
    if (a <= 34) return -0.75;
    return -1;
}

// Specialists are looked up first, so a kicker at number 27 counts as a starter although his
// number is past 24. The result depends on the roster's present order and specialists, so it can
// change once the depth chart is rebuilt.
Role roleOf(const Roster& roster, int player, int dressed) {
    for (int k = 1; k <= specialistCount; ++k)
        if (roster.specialists[static_cast<std::size_t>(k)] == player) return Role::starter;
    if (player <= 24) return Role::starter;
    return player <= dressed ? Role::reserve : Role::notDressed;
}

double rolePart(Role role) {
    switch (role) {
    case Role::starter: return 0;
    case Role::reserve: return -0.5;
    case Role::notDressed: return -0.75;
    }
    return 0;
}

const char* roleText(Role role) {
    switch (role) {
    case Role::starter: return "starter";
    case Role::reserve: return "reserve";
    case Role::notDressed: return "not dressed";
    }
    return "";
}

// Meant for counting measures: leagueMeasures fills byPosition with those alone, so a rate measure
// would find no average here. A position without an entry gives the static empty average, whose
// reference stays valid after the return.
const LeagueMeasures::Average& LeagueMeasures::count(Skill skill,
                                                     const std::string& position) const {
    static const Average none;
    const int m = measureIndex(measureOf(skill, position));
    for (const auto& [pos, averages] : byPosition)
        if (pos == position) return averages[static_cast<std::size_t>(m)];
    return none;
}

LeagueMeasures leagueMeasures(const std::vector<SeasonLine>& lines) {
    LeagueMeasures league;
    std::array<double, measureCount> rateSum{};
    std::array<int, measureCount> rateCount{};
    std::vector<std::pair<std::string, std::array<std::pair<double, int>, measureCount>>> counts;
    // A line adds to every measure it has enough of, whatever the position: a QB with 50 carries
    // is part of the yards per carry that the backs are held against.
    for (const SeasonLine& line : lines) {
        for (int m = 1; m < measureCount; ++m) {
            const Measure measure = static_cast<Measure>(m);
            const Value v = valueOf(measure, line);
            if (!v.counts) continue;
            if (!ruleOf(measure).counting) {
                rateSum[static_cast<std::size_t>(m)] += v.value;
                ++rateCount[static_cast<std::size_t>(m)];
                continue;
            }
            auto it = std::find_if(counts.begin(), counts.end(),
                                   [&](const auto& e) { return e.first == line.position; });
            if (it == counts.end()) {
                counts.push_back({line.position, {}});
                it = counts.end() - 1;
            }
            it->second[static_cast<std::size_t>(m)].first += v.value;
            ++it->second[static_cast<std::size_t>(m)].second;
        }
    }
    static_assert(measureCount <= measureSlots);
    for (int m = 1; m < measureCount; ++m) {
        const std::size_t i = static_cast<std::size_t>(m);
        if (rateCount[i] > 0) league.rate[i] = {rateSum[i] / rateCount[i], rateCount[i]};
    }
    for (const auto& [pos, sums] : counts) {
        std::array<LeagueMeasures::Average, measureSlots> averages{};
        for (int m = 1; m < measureCount; ++m) {
            const std::size_t i = static_cast<std::size_t>(m);
            if (sums[i].second > 0) averages[i] = {sums[i].first / sums[i].second, sums[i].second};
        }
        league.byPosition.push_back({pos, averages});
    }
    return league;
}

// A back at 5.4 yards a carry in a league averaging 4.2 gets (5.4 - 4.2) * 0.5 = 0.6 of a step.
// For a lower-is-better measure the sign is turned: 5 sacks in 100 drop-backs against an average
// of 8 give 0.75, cut to the cap of 0.5.
Performance performance(Skill skill, const SeasonLine& line, const LeagueMeasures& league) {
    const Measure m = measureOf(skill, line.position);
    if (m == Measure::none) return {};
    const Value v = valueOf(m, line);
    if (!v.counts) return {};
    const MeasureRule rule = ruleOf(m);
    const LeagueMeasures::Average& average =
        rule.counting ? league.count(skill, line.position)
                      : league.rate[static_cast<std::size_t>(measureIndex(m))];
    if (average.count == 0) return {0, v.text};
    double part = (v.value - average.value) * rule.perUnit * (rule.lowerBetter ? -1 : 1);
    part = std::clamp(part, -rule.cap, rule.cap);
    return {part, v.text};
}

SkillChange skillChange(Skill skill, int age, const SeasonLine& line, const LeagueMeasures& league,
                        Random& rng) {
    SkillChange c;
    const double curve = ageCurve(age, agesLate(line.position));
    // Youth brings no gain in durability: a player of 22 gets 0 and not 0.5, while an RB of 33
    // still gets -0.75.
    c.age = skill == S::durability ? std::min(0.0, curve) : curve;
    if (skill != S::durability) {
        const Performance perf = performance(skill, line, league);
        c.play = quarter(rolePart(line.role) + perf.part);
        c.why = roleText(line.role);
        if (!perf.text.empty()) c.why += ", " + perf.text;
    }
    // Both draws are made for each skill, even when age and play already outweigh any luck, so the
    // number of draws used doesn't depend on the season's figures.
    const double d1 = rng.draw();
    const double d2 = rng.draw();
    const double luck = (d1 + d2 - 1) * 0.75;
    // Exact halves go to the even number under the default rounding mode: 0.5 gives 0 steps and
    // 1.5 gives 2.
    c.steps = static_cast<int>(std::nearbyint(c.age + c.play + luck));
    // Luck takes up the rounding so that the three parts add up to the steps: age 0.25, play -0.25
    // and a raw luck of 0.6 round to 1 step, and luck is recorded as 1.
    c.luck = c.steps - c.age - c.play;
    return c;
}

// Unless the steps are 0, records one entry for each column of the skill, even one that a bound
// held still. The parts are in the column's own units, and change = age + play + luck + limit.
std::vector<RatingChange> applySkillChange(RosterPlayer& p, int id, Skill skill,
                                           const SkillChange& change) {
    std::vector<RatingChange> out;
    if (change.steps == 0) return out;
    // Has to be read before the loop, because the completion row overwrites the rating that the
    // old margin is measured from.
    const double oldCompletion = roundTo(p.ratings[rating::completion], 2);
    double completionStep = 0;
    for (const SkillColumn* row : skillColumnsOf(skill, p.firstPosition)) {
        float& rating = p.ratings[static_cast<std::size_t>(row->column)];
        const double old = roundTo(rating, row->decimals);
        const double k = change.steps;
        double now = 0, step = row->step;
        // The passing rows must stay in their table order, completion first. From 0.70 and 0.74,
        // one step up gives completion 0.71 and a margin of 0.04 - 0.002 = 0.038, so this column
        // becomes 0.748.
        if (row->column == rating::interception) {
            // The margin over the completion chance (already moved) keeps its bounds.
            const double margin = old - oldCompletion;
            const double moved = std::clamp(margin + k * row->step, std::min(row->lo, margin),
                                            std::max(row->hi, margin));
            now = roundTo(roundTo(p.ratings[rating::completion], 2) + moved, row->decimals);
            step = completionStep + row->step;
        } else {
            // The bounds are widened to take in the present value, so a rating outside them is not
            // pulled back but can't go farther out: an RB's inside run of 28 stays at 28 on a step
            // up and goes to 27 on a step down.
            now = roundTo(
                std::clamp(old + k * row->step, std::min(row->lo, old), std::max(row->hi, old)),
                row->decimals);
            if (row->column == rating::completion) completionStep = row->step;
        }
        rating = static_cast<float>(now);
        RatingChange c;
        c.player = id;
        c.column = row->column;
        c.change = roundTo(now - old, 6);
        c.age = roundTo(change.age * step, 6);
        c.play = roundTo(change.play * step, 6);
        c.luck = roundTo(change.luck * step, 6);
        // What the bounds and the rounding took away: an RB's inside run of 25 with 2 steps stops
        // at 26, so the change is 1, the other parts sum to 2 and limit is -1.
        c.limit = roundTo(c.change - c.age - c.play - c.luck, 6);
        c.why = change.why;
        out.push_back(std::move(c));
    }
    return out;
}

// The number of draws depends on the first position, two for each skill that has rows for it: a K
// uses 8, for grade, place kicking, leg and durability. Giving a position a new skill therefore
// shifts the draws of the players developed after him.
std::vector<RatingChange> developPlayer(RosterPlayer& p, int id, int age, const SeasonLine& line,
                                        const LeagueMeasures& league, Random& rng) {
    std::vector<RatingChange> out;
    for (int s = 0; s < skillCount; ++s) {
        const Skill skill = static_cast<Skill>(s);
        if (skillColumnsOf(skill, p.firstPosition).empty()) continue;
        const SkillChange change = skillChange(skill, age, line, league, rng);
        std::vector<RatingChange> moved = applySkillChange(p, id, skill, change);
        out.insert(out.end(), moved.begin(), moved.end());
    }
    return out;
}

// Averages where each skill column stands between its bounds, 0 the worst and 1 the best. The
// grade, skill 0, is left out because playerValue adds it on its own.
double skillQuality(const RosterPlayer& p) {
    double sum = 0;
    int n = 0;
    for (int s = 1; s < skillCount; ++s) {
        for (const SkillColumn* row : skillColumnsOf(static_cast<Skill>(s), p.firstPosition)) {
            double v = p.ratings[static_cast<std::size_t>(row->column)];
            // The bounds of this row are those of the margin, so completion is taken off first.
            if (row->column == rating::interception) v -= p.ratings[rating::completion];
            double at = (v - row->lo) / (row->hi - row->lo);
            // A negative step marks a column where low is good: a sackLoss of 65 sits at the lower
            // bound, gives 0 and is turned into 1.
            if (row->step < 0) at = 1 - at;
            sum += std::clamp(at, 0.0, 1.0);
            ++n;
        }
    }
    return n == 0 ? 0.5 : sum / n;
}

// The factor 0.99 keeps the quality below one whole grade, so it only orders players of equal
// grade: grade 4 with quality 0.5 gives 4.495 and ranks above any grade 3, which reaches at most
// 3.99.
double playerValue(const RosterPlayer& p) {
    return p.ratings[rating::firstPosition] + skillQuality(p) * 0.99;
}

} // namespace duv
