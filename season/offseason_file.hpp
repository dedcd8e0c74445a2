#pragma once
// What an offseason did to a league's players, kept with the finished season in its history
// folder as OFFSEASON.TXT (docs/formats.md): the seed every draw came from, each rating change
// with its breakdown, the retirements with their career lines, and the draft's picks. The
// players are their numbers in the player register (season/players.hpp).
#include "season/players.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

inline constexpr const char* offseasonFileName = "OFFSEASON.TXT";

// One rating column's change. The parts add up to the change: age (the age curve), play (his
// season: the depth-chart slot he held and his statistics), luck (a draw, taken so that the
// change is a whole number of the column's steps), limit (what the column's bounds took off).
// Every amount is in the column's own units (0.01 of completion chance, one gain-table column).
struct RatingChange {
    int player = 0;
    int column = 0;
    double change = 0;
    double age = 0;
    double play = 0;
    double luck = 0;
    double limit = 0;
    std::string why; // what the play part stands for: "starter, 412 attempts at 68 %"

    friend bool operator==(const RatingChange&, const RatingChange&) = default;
};

struct Retirement {
    int player = 0;
    std::string career; // his career line: "3 seasons, 412 tackles, 9 sacks"

    friend bool operator==(const Retirement&, const Retirement&) = default;
};

struct DraftSelection {
    DraftPick pick; // the draft before the next season
    int player = 0;

    friend bool operator==(const DraftSelection&, const DraftSelection&) = default;
};

struct OffseasonReport {
    std::string leagueFile;
    int season = 0; // the season that ended
    std::uint64_t seed = 0;
    std::vector<RatingChange> changes; // by team, roster order, column
    std::vector<Retirement> retirements;
    std::vector<DraftSelection> draft; // in the order of the picks

    friend bool operator==(const OffseasonReport&, const OffseasonReport&) = default;
};

// The file's text, CR LF line ends. Throws std::invalid_argument for a text no line can hold
// (a line break in a reason or a career line).
std::string offseasonText(const OffseasonReport& report);
// Reads the file's text. Throws DataError naming `fileName` and the line for anything else.
OffseasonReport parseOffseason(std::string_view text, const std::string& fileName);

// A rating column as a change names it: "completion", "hook", "field goal 40-49".
std::string ratingLabel(int column);
// How much a change in the column is shown as: a chance in percentage points (100), anything
// else in its own units (1).
double ratingShownScale(int column);
// A change as a player's card shows it: "+3 completion: age +1, starter, 412 attempts at 68 %
// +1.5, luck +0.5" (", limit -1" when the bounds took something off).
std::string breakdownText(const RatingChange& change);

} // namespace duv
