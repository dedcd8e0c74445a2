#pragma once
// The offseason's development of a player: every rating that measures a skill of his position
// moves by its age curve, by what his season showed and by luck, inside the rating scales of
// the shipped data; flags (the import, column 26) and the placeholder values a position holds
// in the columns that are no skill of it never change. docs/formats.md ("The offseason") gives
// the table of skills, columns, steps and bounds, the age curves and the play parts.
#include "common/random.hpp"
#include "common/statcolumns.hpp"
#include "common/team_file.hpp"
#include "season/offseason_file.hpp"
#include "season/stats_dat.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

// The skills, each a group of rating columns one change moves together (a receiver's gain
// columns, a kicker's field-goal columns), in the order a player's development takes them.
enum class Skill {
    grade,        // columns 1, 2: the ratings at his positions
    passing,      // 3, 4: completion, and the interception value that keeps its margin
    pocket,       // 38, 5: mobility and sack loss
    running,      // 6, 7, 8
    receiving,    // 9..16 for receivers; 9..12, 16, 40 for backs
    security,     // 17: fumbles
    returns,      // 20, 21, 23 for the returners
    hawking,      // 18, 19, 24, 25 for defenders: recoveries and interceptions
    passRush,     // 35
    placeKicking, // 27..32
    leg,          // 33, 34: punting and kick-off length
    durability,   // 36: injury proneness (only ever worse with age)
    blocking,     // 39: a back's lead blocking
};
inline constexpr int skillCount = 13;
const char* skillName(Skill skill);

// One rating column of a skill for some positions: its step (negative where lower is better: a
// change of +1 moves the column by `step`), its bounds (the shipped data's scale for those
// positions) and the decimals its values keep. For the interception value the bounds and step
// are those of its margin over the completion chance, which the interception rule reads.
struct SkillColumn {
    Skill skill;
    const char* positions; // position codes separated by blanks; "*" for any
    int column;
    double step;
    double lo, hi;
    int decimals;
};
// The whole table, in development order.
const std::vector<SkillColumn>& skillColumns();
// The rows of `skill` that apply to a player of first position `position` (the first row for
// each column whose positions name his, or "*").
std::vector<const SkillColumn*> skillColumnsOf(Skill skill, std::string_view position);
// Whether a player of that position ages late (quarterbacks, kickers, punters).
bool agesLate(std::string_view position);

// The age part of a change, in steps, for a player of `age` in the finished season: +0.5 to 23,
// +0.25 at 24 and 25, 0 from 26 to 28, -0.25 at 29 and 30, -0.5 at 31 and 32, -0.75 at 33 and
// 34, -1 from 35; `late` (quarterbacks, kickers, punters): the same to 25, then as if two years
// younger (but never younger than 26), a prime two years longer.
double ageCurve(int age, bool late);

// Where a player stood in the finished season's team file.
enum class Role {
    starter,    // line-up slots 1..24, or one of the seven specialists
    reserve,    // dressed (slots 25..the league's dressed count)
    notDressed, // beyond it
};
Role roleOf(const Roster& roster, int player, int dressed); // player 1..n
// The play part of his place: a starter 0, a reserve -0.5, a player not dressed -0.75.
double rolePart(Role role);
const char* roleText(Role role);

// A player's season: his role and his statistics (his row of his team's season file, all 0 when
// it has none).
struct SeasonLine {
    std::string position;
    Role role = Role::notDressed;
    PlayerStatRow stats{};
};

// The league's measures a player is set against (averages of the qualifying players), by the
// measure's number.
inline constexpr int measureSlots = 16;
struct LeagueMeasures {
    struct Average {
        double value = 0;
        int count = 0; // players it was taken over; 0: no average
    };
    // Rate measures (completion %, yards a carry, ...) over every qualifying player, and
    // counting measures (sacks, interceptions, tackles) over the starters of each position.
    std::array<Average, measureSlots> rate{};
    std::vector<std::pair<std::string, std::array<Average, measureSlots>>> byPosition;
    const Average& count(Skill skill, const std::string& position) const;
};
LeagueMeasures leagueMeasures(const std::vector<SeasonLine>& lines);

// The performance part of a change in `skill` (in steps) and what it stands for ("412
// attempts at 68 %"), or 0 and "" where the skill has no statistic or he too little of it.
struct Performance {
    double part = 0;
    std::string text;
};
Performance performance(Skill skill, const SeasonLine& line, const LeagueMeasures& league);

// The change of one skill in steps and its parts: age and play rounded to a quarter step, luck
// a draw (two draws, their sum less 1, times 0.75) made whole with the others.
struct SkillChange {
    int steps = 0;
    double age = 0, play = 0, luck = 0;
    std::string why;
};
SkillChange skillChange(Skill skill, int age, const SeasonLine& line, const LeagueMeasures& league,
                        Random& rng);

// Applies `change` to player `p` (register number `id`) and gives each column's change. A
// column moves by steps * step, is kept within its bounds (a value already beyond them is not
// pulled in, only kept from going further) and rounded to its decimals.
std::vector<RatingChange> applySkillChange(RosterPlayer& p, int id, Skill skill,
                                           const SkillChange& change);

// The whole development of one player: every skill of his position in order, two draws each.
std::vector<RatingChange> developPlayer(RosterPlayer& p, int id, int age, const SeasonLine& line,
                                        const LeagueMeasures& league, Random& rng);

// The quality of a player's skill columns: the mean of where each stands between its bounds
// (0 at the worse end, 1 at the better), 0.5 when he has none. Picks and depth charts use it
// to tell players of one rating apart.
double skillQuality(const RosterPlayer& p);

// The rating at his first position with his skill quality: higher is better.
double playerValue(const RosterPlayer& p);

} // namespace duv
