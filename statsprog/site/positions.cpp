/*
 * Defines the position groups of a roster and turns rating columns into readable names and values.
 * The small builders at the top return functions that read one figure from a StatLine, and
 * positionGroups combines them with headings, position codes and rating columns into one table
 * built on first use. positionGroupOf searches that table by code and returns an index into it, so
 * the order of the groups is part of the contract between the two.
 */
#include "statsprog/site/positions.hpp"

#include "season/offseason_file.hpp"
#include "statsprog/site/html.hpp"

#include <algorithm>
#include <cmath>

namespace duv::site {

namespace {

// The column number is captured by value, so the returned function remains usable after this call
// has ended.
std::function<double(const StatLine&)> col(int c) {
    return [c](const StatLine& l) { return static_cast<double>(l[static_cast<std::size_t>(c)]); };
}

// A zero count gives 0.0 instead of a division by zero. 12 completions in 20 attempts give 0.6, a
// fraction; the percent flag of the field decides how it is written.
std::function<double(const StatLine&)> avg(int total, int count) {
    return [total, count](const StatLine& l) {
        const long n = l[static_cast<std::size_t>(count)];
        return n != 0 ? static_cast<double>(l[static_cast<std::size_t>(total)]) /
                            static_cast<double>(n)
                      : 0.0;
    };
}

// The columns are copied into the returned function, so a temporary array can be passed, as the
// touchdown and singles fields do.
template <class Columns> std::function<double(const StatLine&)> sum(const Columns& columns) {
    return [columns](const StatLine& l) {
        double s = 0;
        for (int c : columns) s += static_cast<double>(l[static_cast<std::size_t>(c)]);
        return s;
    };
}

} // namespace

const std::vector<PositionGroup>& positionGroups() {
    using namespace stat;
    namespace r = rating;
    // Shared by the linemen, linebackers and backs of the defence; the groups hold copies, so a
    // change here reaches all three.
    const std::vector<StatField> defence{
        {"TACKLES", col(tackles)},
        {"SACKS", col(sacks)},
        {"INT", col(interceptions)},
        {"INT YDS", col(interceptionYards)},
        {"FUM REC", col(fumbleRecoveries)},
        {"TD", sum(std::array<int, 2>{interceptionTouchdowns, fumbleReturnTouchdowns})}};
    const std::vector<StatField> returns{{"KR YDS", col(kickoffReturnYards)},
                                         {"PR YDS", col(puntReturnYards)}};
    // Takes `a` by value and appends to that copy, so the shared lists stay unchanged and the
    // return yardage comes after the group's own columns.
    auto with = [](std::vector<StatField> a, const std::vector<StatField>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The position of each entry is its group index. The entry without codes has to stay last,
    // because positionGroupOf returns the last index for whatever it does not find. An empty field
    // list, as for the offensive line, means the group has no statistics to show.
    static const std::vector<PositionGroup> groups{
        {"Quarterbacks",
         {"QB"},
         {{"COMP", col(passCompletions)},
          {"ATT", col(passAttempts)},
          {"PCT", avg(passCompletions, passAttempts), 1, true},
          {"YDS", col(passYards)},
          {"TD", col(passTouchdowns)},
          {"INT", col(passIntercepted)},
          {"RUSH YDS", col(rushYards)}},
         {r::firstPosition, r::completion, r::interception, r::sackLoss, r::mobility, r::fumble,
          r::injuryProneness}},
        {"Running backs",
         {"RB", "F"},
         with({{"CAR", col(rushCarries)},
               {"YDS", col(rushYards)},
               {"AVG", avg(rushYards, rushCarries), 1},
               {"LONG", col(rushLong)},
               {"TD", col(rushTouchdowns)},
               {"REC", col(receptions)},
               {"REC YDS", col(receivingYards)}},
              returns),
         {r::firstPosition, r::insideRun, r::outsideRun, r::longestRun, r::backReceiving,
          r::leadBlocking, r::fumble, r::kickoffReturn, r::puntReturn, r::injuryProneness}},
        {"Receivers",
         {"WB", "SB", "TE", "SE", "WR"},
         with({{"REC", col(receptions)},
               {"YDS", col(receivingYards)},
               {"AVG", avg(receivingYards, receptions), 1},
               {"LONG", col(receivingLong)},
               {"TD", col(receivingTouchdowns)}},
              returns),
         {r::firstPosition, r::hook, r::out, r::dump, r::screen, r::post, r::flag, r::bomb,
          r::longestReception, r::fumble, r::kickoffReturn, r::puntReturn, r::injuryProneness}},
        {"Offensive line", {"C", "G", "T"}, {}, {r::firstPosition, r::injuryProneness}},
        {"Defensive line",
         {"DE", "DT"},
         defence,
         {r::firstPosition, r::passRush, r::hands, r::fumbleReturn, r::injuryProneness}},
        {"Linebackers",
         {"MLB", "OLB"},
         defence,
         {r::firstPosition, r::passRush, r::hands, r::interceptionReturn, r::fumbleReturn,
          r::injuryProneness}},
        {"Defensive backs",
         {"DH", "CB", "S"},
         with(defence, returns),
         {r::firstPosition, r::hands, r::interceptionReturn, r::passRush, r::kickoffReturn,
          r::puntReturn, r::injuryProneness}},
        {"Kickers and punters",
         {"K", "P"},
         {{"FG", sum(fieldGoalsGoodColumns)},
          {"FG TRIED", sum(fieldGoalsTriedColumns)},
          {"FG LONG", col(fgLong)},
          {"CONV", col(convertsGood)},
          {"PUNTS", col(punts)},
          {"PUNT AVG", avg(puntYards, punts), 1},
          {"KICK-OFFS", col(kickoffs)},
          {"SINGLES", sum(std::array<int, 3>{kickoffSingles, puntSingles, fgSingles})}},
         {r::convert, r::fieldGoalUnder20, r::fieldGoal20to29, r::fieldGoal30to39,
          r::fieldGoal40to49, r::fieldGoal50Plus, r::kickoff, r::punting, r::injuryProneness}},
        {"Other positions",
         {},
         {{"PASS YDS", col(passYards)},
          {"RUSH YDS", col(rushYards)},
          {"REC YDS", col(receivingYards)},
          {"TACKLES", col(tackles)}},
         {r::firstPosition, r::injuryProneness}},
    };
    return groups;
}

std::size_t positionGroupOf(std::string_view code) {
    const auto& groups = positionGroups();
    // The bound g + 1 leaves out the last group, which is the fallback and not a match. "QB" gives
    // 0, "CB" gives 6, and an empty or unknown code gives 8. The comparison is exact, so "qb" also
    // ends up in 8.
    for (std::size_t g = 0; g + 1 < groups.size(); ++g)
        if (std::find(groups[g].codes.begin(), groups[g].codes.end(), code) !=
            groups[g].codes.end())
            return g;
    return groups.size() - 1;
}

std::string ratingName(int column, const RosterPlayer& player) {
    // These two columns are named after the player's own position codes, which is why the player
    // is passed in; the other names depend on the column alone.
    if (column == rating::firstPosition) return "Grade at " + player.firstPosition;
    if (column == rating::secondPosition) return "Grade at " + player.secondPosition;
    std::string label = ratingLabel(column);
    // Only a leading ASCII lower-case letter is raised; a label that is empty or starts with a
    // digit or capital passes through as it is.
    if (!label.empty() && label[0] >= 'a' && label[0] <= 'z')
        label[0] = static_cast<char>(label[0] - 'a' + 'A');
    return label;
}

std::string ratingValue(int column, float value) {
    // The value is handed on unscaled; the column's shown scale only chooses the format. Otherwise
    // a whole number such as 7 gets no decimals and 4.5 gets two.
    if (ratingShownScale(column) == 100) return percentage(value);
    return figure(value, std::floor(value) == value ? 0 : 2);
}

} // namespace duv::site
