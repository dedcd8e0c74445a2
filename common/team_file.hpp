#pragma once
// The team file (`*.TEM`): a team's roster with every player's texts and forty ratings, the
// specialists, the defensive formation and the team's two tendencies. The game puts it on a
// side before a game; the data generator writes the shipped ones. docs/formats.md gives the
// layout.
#include "common/rating_columns.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace duv {

class DataReader;

// The most players a team file holds.
constexpr int maxPlayers = 46;

struct RosterPlayer {
    std::string jersey;         // shown before the name on the player detail screen ("#13")
    std::string name;           // in play-by-play, line-ups and statistics
    std::string firstPosition;  // position code ("QB", "DT", ...), compared exactly
    std::string secondPosition; // the position he also plays
    std::string remark;         // the detail screen's last line
    // Columns 1..40 (named in rating::); column 0, the game's injury state, stays 0 here.
    std::array<float, ratingColumns + 1> ratings{};

    friend bool operator==(const RosterPlayer&, const RosterPlayer&) = default;
};

// The specialists a team file names.
constexpr int specialistCount = 7;

struct Roster {
    // In roster order, the default depth chart: 1..12 the offence's slots, 13..24 the
    // defence's, then the reserves (the first of them dressed). 1..maxPlayers of them.
    std::vector<RosterPlayer> players;
    // Player numbers (1..n): 1 the kick-off kicker, 2 the punter, 3 the place kicker, 4 and 5
    // the kick-off returners, 6 and 7 the punt returners; 0 unused. Read as 16-bit whole
    // numbers and kept as they stand, whether or not they name a player.
    std::array<std::int16_t, specialistCount + 1> specialists{};
    float formation = 4;       // defensive formation: 4 = 4-3-5, 3 = 3-4-5, 8 = 4-2-6, 6 = 3-3-6
    float penaltyTendency = 0; // how often the team is flagged
    float runBias = 0;         // the computer coach's share of runs, a probability

    friend bool operator==(const Roster&, const Roster&) = default;
};

// The team file read from `in` in the file's order: the player count (1..maxPlayers), five
// texts a player, forty ratings a player, the seven specialists, the formation, the penalty
// tendency and the run bias; what follows is not read. Throws DataError naming the file for a
// short file, a count out of range, a malformed number or one out of its range.
Roster readRoster(DataReader& in);
// The same from a file, named in messages by its file name ("File not found X.TEM").
Roster readRoster(const std::filesystem::path& file);

// The team file's text as the shipped files lay it out, CR LF line ends: the count on a line,
// each text on a line of its own, a player's forty ratings on one line, the specialists on one
// line and the formation, penalty tendency and run bias on the last; items of a line separated
// by commas. A number is written in the fewest plain decimal digits that read back as the same
// 32-bit float ("5", "0.663"). readRoster gives back every roster that rosterFault accepts;
// any other throws std::invalid_argument with rosterFault's reason.
std::string rosterText(const Roster& roster);
// Why rosterText cannot write `roster` so that it reads back the same: a player count outside
// 1..maxPlayers, a text no item can carry, a number that is not finite. Empty when it can.
std::string rosterFault(const Roster& roster);

} // namespace duv
