#pragma once
// The league leaders table: 21 rows filled by insertion, rows 1..20 shown, row 21 catching
// the row pushed out of row 20.
#include "season/season_file.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

constexpr int leaderCategoryCount = 14;
constexpr int leaderRowsShown = 20;

struct LeaderRow {
    std::string leaderName;             // empty: an empty row
    std::string leaderTeam;             // the league file's team name
    std::array<float, 7> leaderValue{}; // values 1..6
};

struct LeaderTable {
    std::array<LeaderRow, leaderRowsShown + 2> rows; // rows 1..21
    void clear();
};

// The category's values for one player's season statistics, and whether he meets the
// category's entry condition.
struct LeaderCandidate {
    std::array<float, 7> value{};
    bool qualifies = false;
};
LeaderCandidate leaderValues(int category, const PlayerStatRow& stats);

// The row (1..20) the candidate goes into under the category's insertion test, or 0 when
// he is not entered.
int leaderInsertionRow(const LeaderTable& table, int category, const LeaderCandidate& c);

// Enter a player: rows s..20 move down one (row 20 into row 21), then row s is written.
void insertLeader(LeaderTable& table, int s, const std::string& name, const std::string& team,
                  const LeaderCandidate& c);

// Offer one player to the table: computes his values, tests the entry condition and
// inserts him where the category's test puts him.
void offerLeader(LeaderTable& table, int category, const std::string& name, const std::string& team,
                 const PlayerStatRow& stats);

// Offer every player of one team's season record to the table, in file order.
void offerTeam(LeaderTable& table, int category, const std::string& team,
               const SeasonStatsFile& season);

// The category's name as the category menu shows it ("Passing", "KO Returns", ...).
std::string_view leaderCategoryName(int category);

// One field shown after the team: the value it shows, its picture, the factor the value is
// multiplied by first (100 for a percentage) and the field's name in exports.
struct LeaderField {
    int value;
    std::string_view picture;
    float scale = 1;
    std::string_view name;
};
std::vector<LeaderField> leaderFields(int category);

// The heading line and one shown row's text (name, team and the category's fields).
std::string leaderHeading(int category);
std::string leaderRowText(int category, const LeaderRow& row);

} // namespace duv
