#pragma once
// STATS.DAT: the statistics of one finished game, which the game leaves in the league
// directory for the season program to fold (the visitors' block, then the home team's). It
// holds one item per line, as the season files do: texts run to the end of their line,
// numbers are written as a blank or minus sign, the digits and one blank.
#include "common/datareader.hpp"
#include "common/statcolumns.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace duv {

constexpr int maxStatPlayers = 46;

// Statistic columns 1..60 of one player; column 0 is unused.
using PlayerStatRow = std::array<std::int16_t, statColumnCount + 1>;

// One team's half of STATS.DAT.
struct TeamGameBlock {
    std::string teamStatsFileName;
    std::string gameResult; // "W", "L" or "T"
    float ownPoints = 0;
    float opponentPoints = 0;
    int playerCount = 0;
    std::array<std::string, maxStatPlayers + 1> playerName;
    std::array<PlayerStatRow, maxStatPlayers + 1> stats{};
};

struct GameStatsFile {
    TeamGameBlock visitor;
    TeamGameBlock home;
};

GameStatsFile readGameStats(DataReader& in);
// STATS.DAT's text for `game` (readGameStats reads it back the same when every text passes
// textItemFault): every line ended with CR LF, texts as items, numbers in plain digits.
std::string gameStatsText(const GameStatsFile& game);

namespace detail {
// One player's record as both STATS.DAT and the season files hold it: the name, then the 60
// statistics.
void readPlayerRecord(DataReader& in, std::string& name, PlayerStatRow& row);
void addLine(std::string& out, std::string_view text);
} // namespace detail

} // namespace duv
