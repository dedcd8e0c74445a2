/*
 * Ranks players into leaders tables, one table per category number, and renders the rows as
 * fixed-width text. A team's players are offered one at a time: their statistics become a
 * candidate's numbered values, unqualified candidates are dropped, and the rest are placed by
 * comparison with the rows already there. The value numbers tie the code together, so computing,
 * ranking and field layout must agree on them for each category. The table carries the ranking
 * from one call to the next, so it has to be cleared before a new category or league is ranked.
 */
#include "statsprog/leaders.hpp"

#include "common/picture.hpp"

#include <string_view>
#include <vector>

namespace duv {

namespace {

// A zero divisor gives 0, so a player without attempts gets a printable value instead of infinity
// or NaN.
float ratio(float a, float b) {
    return b != 0 ? a / b : 0.0f;
}

// The value number whose greater value ranks a player higher; 0 for the convert test.
int categoryKey(int category) {
    // The key need not be the first column shown: rushing ranks by yards (2), receiving by number
    // of receptions (1) and scoring by points (5). Categories 11 to 14 fall to the default and
    // rank by their count.
    switch (category) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 1;
    case 4: return 5;
    case 5: return 3;
    case 6: return 3;
    case 7: return 0;
    case 8: return 3;
    case 9: return 2;
    case 10: return 2;
    default: return 1;
    }
}

// Count, yards, average, longest and a fifth column, as most categories hold them.
void fiveValues(LeaderCandidate& c, int count, int yards, int longest, int fifth) {
    // Values are numbered from 1, matching the fields. The average is derived here: 20 carries for
    // 90 yards store 4.5 as value 3.
    c.value[1] = static_cast<float>(count);
    c.value[2] = static_cast<float>(yards);
    c.value[3] = ratio(c.value[2], c.value[1]);
    c.value[4] = static_cast<float>(longest);
    c.value[5] = static_cast<float>(fifth);
}

} // namespace

// Each entry starts with the value number it shows, then its print picture and the factor applied
// before printing. Percentages stay fractions in the table and are scaled by 100 only for display,
// while the convert fraction is shown unscaled. Spaces leading a picture are part of the column
// width.
std::vector<LeaderField> leaderFields(int category) {
    switch (category) {
    case 1:
        return {{1, " ###", 1, "attempts"},          {2, " ###", 1, "completions"},
                {3, "  ##.#", 100, "completionPct"}, {4, " ####", 1, "yards"},
                {5, "  ##", 1, "touchdowns"},        {6, "  ##", 1, "interceptions"}};
    case 4:
        return {{1, " ##", 1, "touchdowns"},
                {2, "  ##", 1, "fieldGoals"},
                {3, "   ##", 1, "converts"},
                {4, "  ##", 1, "singles"},
                {5, "  ###", 1, "points"}};
    case 5:
    case 6:
        return {{1, " ###", 1, "number"},
                {2, " ####", 1, "yards"},
                {3, " ##.#", 1, "average"},
                {4, " ###", 1, "long"},
                {5, " ##", 1, "singles"}};
    case 7:
        return {{1, " ##", 1, "attempts"}, {2, "   ##", 1, "good"}, {3, "  #.###", 1, "fraction"}};
    case 8:
        return {{1, "   ##", 1, "tried"},   {2, "  ##", 1, "good"}, {3, "   ##.#", 100, "pct"},
                {4, " ##.#", 1, "average"}, {5, " ##", 1, "long"},  {6, " ##", 1, "singles"}};
    case 11:
    case 12: return {{1, " ###", 1, "number"}};
    default:
        return {{1, " ###", 1, "number"},
                {2, " ####", 1, "yards"},
                {3, " ##.#", 1, "average"},
                {4, " ###", 1, "long"},
                {5, " ##", 1, "touchdowns"}};
    }
}

// The empty name at index 0 lets category numbers index the array directly. A number out of range
// gives an empty view.
std::string_view leaderCategoryName(int category) {
    static constexpr std::array<std::string_view, leaderCategoryCount + 1> names{
        "",      "Passing",       "Rushing",       "Receiving",  "Scoring",      "Kick Offs",
        "Punts", "Convert",       "Field Goals",   "KO Returns", "Punt Returns", "Tackles",
        "Sacks", "Interceptions", "Fumble Returns"};
    return category >= 1 && category <= leaderCategoryCount
               ? names[static_cast<std::size_t>(category)]
               : std::string_view{};
}

// This also resets the spare row below the shown ones, which insertLeader fills.
void LeaderTable::clear() {
    for (LeaderRow& r : rows) r = LeaderRow{};
}

// Values a category does not assign keep the defaults of LeaderCandidate.
LeaderCandidate leaderValues(int category, const PlayerStatRow& s) {
    using namespace stat;
    LeaderCandidate c;
    auto f = [&](int column) { return static_cast<float>(s[column]); };
    switch (category) {
    case 1:
        c.value[1] = f(passAttempts);
        c.value[2] = f(passCompletions);
        c.value[3] = ratio(c.value[2], c.value[1]);
        c.value[4] = f(passYards);
        c.value[5] = f(passTouchdowns);
        c.value[6] = f(passIntercepted);
        // Passing is ranked by completion percentage, so without a minimum a player with 1
        // completion in 1 attempt would lead.
        c.qualifies = s[passAttempts] >= 20;
        break;
    case 2:
        fiveValues(c, s[rushCarries], s[rushYards], s[rushLong], s[rushTouchdowns]);
        // Yards decide here, not carries: 3 carries for -2 yards do not qualify.
        c.qualifies = s[rushYards] > 0;
        break;
    case 3:
        fiveValues(c, s[receptions], s[receivingYards], s[receivingLong], s[receivingTouchdowns]);
        c.qualifies = s[receptions] > 0;
        break;
    case 4:
        c.value[1] = sumOfColumns(touchdownColumns, f);
        c.value[2] = sumOfColumns(fieldGoalsGoodColumns, f);
        c.value[3] = f(convertsGood);
        c.value[4] = sumOfColumns(singleColumns, f);
        // For example, 2 touchdowns, 3 field goals, 4 converts and 1 single make 12 + 9 + 4 + 1 =
        // 26 points.
        c.value[5] = 6 * c.value[1] + 3 * c.value[2] + c.value[3] + c.value[4];
        c.qualifies = c.value[5] > 0;
        break;
    case 5:
        fiveValues(c, s[kickoffs], s[kickoffYards], s[kickoffLong], s[kickoffSingles]);
        c.qualifies = s[kickoffs] > 0;
        break;
    case 6:
        fiveValues(c, s[punts], s[puntYards], s[puntLong], s[puntSingles]);
        c.qualifies = s[punts] > 0;
        break;
    case 7:
        c.value[1] = f(convertAttempts);
        c.value[2] = f(convertsGood);
        c.value[3] = ratio(c.value[2], c.value[1]);
        c.qualifies = s[convertAttempts] > 0;
        break;
    case 8:
        c.value[1] = sumOfColumns(fieldGoalsTriedColumns, f);
        c.value[2] = sumOfColumns(fieldGoalsGoodColumns, f);
        c.value[3] = ratio(c.value[2], c.value[1]);
        // The average is per field goal made, not tried: 105 yards on 3 good is 35.0. The test
        // avoids dividing by zero when every try missed.
        if (c.value[2] > 0) c.value[4] = f(fgYards) / c.value[2];
        c.value[5] = f(fgLong);
        c.value[6] = f(fgSingles);
        c.qualifies = c.value[1] > 0;
        break;
    case 9:
        fiveValues(c, s[kickoffReturns], s[kickoffReturnYards], s[kickoffReturnLong],
                   s[kickoffReturnTouchdowns]);
        c.qualifies = s[kickoffReturns] > 0;
        break;
    case 10:
        fiveValues(c, s[puntReturns], s[puntReturnYards], s[puntReturnLong],
                   s[puntReturnTouchdowns]);
        c.qualifies = s[puntReturns] > 0;
        break;
    case 11:
        c.value[1] = f(tackles);
        c.qualifies = s[tackles] > 0;
        break;
    case 12:
        c.value[1] = f(sacks);
        c.qualifies = s[sacks] > 0;
        break;
    case 13:
        fiveValues(c, s[interceptions], s[interceptionYards], s[interceptionLong],
                   s[interceptionTouchdowns]);
        c.qualifies = s[interceptions] > 0;
        break;
    case 14:
        fiveValues(c, s[fumbleRecoveries], s[fumbleReturnYards], s[fumbleReturnLong],
                   s[fumbleReturnTouchdowns]);
        c.qualifies = s[fumbleRecoveries] > 0;
        break;
    default: break;
    }
    return c;
}

// Searches from the top for the first row the candidate beats, and returns 0 when it beats none.
// The comparison is strict, so players with equal keys stay in the order they were offered.
int leaderInsertionRow(const LeaderTable& table, int category, const LeaderCandidate& c) {
    int key = categoryKey(category);
    for (int s = 1; s <= leaderRowsShown; ++s) {
        const auto& row = table.rows[static_cast<std::size_t>(s)].leaderValue;
        // Converts need a fraction at least as high and also more attempts. 30 of 40 goes above 15
        // of 20, both .750, but 9 of 9 does not go above 30 of 40 because it has fewer attempts.
        bool here =
            key != 0 ? row[key] < c.value[key] : row[3] <= c.value[3] && row[1] < c.value[1];
        if (here) return s;
    }
    return 0;
}

void insertLeader(LeaderTable& table, int s, const std::string& name, const std::string& team,
                  const LeaderCandidate& c) {
    // Rows move from the bottom up, so each is copied before it is overwritten. The last shown row
    // lands in a spare row at leaderRowsShown + 1, which the array must have. The row number must
    // be at least 1.
    for (int i = leaderRowsShown; i >= s; --i)
        table.rows[static_cast<std::size_t>(i + 1)] = table.rows[static_cast<std::size_t>(i)];
    LeaderRow& row = table.rows[static_cast<std::size_t>(s)];
    row.leaderName = name;
    row.leaderTeam = team;
    row.leaderValue = c.value;
}

void offerLeader(LeaderTable& table, int category, const std::string& name, const std::string& team,
                 const PlayerStatRow& stats) {
    LeaderCandidate c = leaderValues(category, stats);
    if (!c.qualifies) return;
    int s = leaderInsertionRow(table, category, c);
    if (s > 0) insertLeader(table, s, name, team, c);
}

// Adds to the table without clearing it, so calling this for each team in turn builds a league
// ranking. Between equal players the team offered earlier stays higher. Player numbers start at 1.
void offerTeam(LeaderTable& table, int category, const std::string& team,
               const SeasonStatsFile& season) {
    for (int p = 1; p <= season.playerCount(); ++p)
        offerLeader(table, category, season.seasonPlayerName[static_cast<std::size_t>(p)], team,
                    season.seasonStats[static_cast<std::size_t>(p)]);
}

// The spacing must follow the pictures in leaderFields and the name and team widths in
// leaderRowText, or the headings no longer stand over their columns.
std::string leaderHeading(int category) {
    switch (category) {
    case 1: return "Name         Team           Att Comp  %    YDS  TD INT";
    case 4: return "Name         Team           TD  FG  Conv  S  PTS";
    case 5:
    case 6: return "Name         Team           No.  Yds Avg.  L   S";
    case 7: return "Name         Team          Att. Good   %";
    case 8: return "Name         Team           Tried Good   %  Avg.  L  S";
    case 11:
    case 12: return "Name         Team           No.";
    default: return "Name         Team           No.  Yds Avg.  L  TD";
    }
}

std::string leaderRowText(int category, const LeaderRow& row) {
    std::string line = usingText("\\           \\", row.leaderName);
    line += usingText("\\            \\", row.leaderTeam);
    // Fields print in list order with no separator added between them. A stored completion
    // fraction of .625 is multiplied by 100 and prints as 62.5.
    for (const LeaderField& f : leaderFields(category))
        line +=
            usingNumber(f.picture, row.leaderValue[static_cast<std::size_t>(f.value)] * f.scale);
    return line;
}

} // namespace duv
