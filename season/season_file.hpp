#pragma once
// The season statistics files (one per team) and the folding of a game's statistics
// (STATS.DAT, season/stats_dat.hpp) into them. A season file holds one item per line: texts
// run to the end of their line, numbers are written as a blank or minus sign, the digits and
// one blank.
#include "common/datareader.hpp"
#include "common/statcolumns.hpp"
#include "season/stats_dat.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace duv {

// One team's season statistics, as held in memory while a function works on it.
struct SeasonStatsFile {
    std::string seasonTeamName; // line 1: the display name, written back unchanged
    float seasonPlayerCount = 0;
    float seasonWins = 0;
    float seasonLosses = 0;
    float seasonTies = 0;
    float seasonPointsFor = 0;
    float seasonPointsAgainst = 0;
    std::array<std::string, maxStatPlayers + 1> seasonPlayerName; // players 1..m
    std::array<PlayerStatRow, maxStatPlayers + 1> seasonStats{};  // players 1..m

    int playerCount() const;
};

// The most readWholeFile reads: the largest limit of any kind of file (a game record's).
inline constexpr std::size_t maxLeagueFileBytes = std::size_t{64} << 20;

// The whole content of a file in the league directory (a link at its name followed). Throws
// DataError("File not found <name>") when it cannot be read, and names it when it is not a
// regular file or holds more than maxLeagueFileBytes (readLimitedFile).
std::string readWholeFile(const std::filesystem::path& path, const std::string& name);

// Read a whole season file (display name, counts, the m player records).
SeasonStatsFile readSeasonStats(DataReader& in);
// Only lines 1 to 7 (the standings need no player records).
SeasonStatsFile readSeasonHeader(DataReader& in);
// The file's text, every line ended with CR LF; texts quoted where the item format asks for
// it, numbers in plain digits. Throws DataError naming `fileName` when a value cannot be
// written so that it reads back the same (a count that is not whole or beyond 16777216, a
// name no item can carry): nothing is then written.
std::string seasonStatsText(const SeasonStatsFile& season,
                            const std::string& fileName = "the season file");

// Add a game's result to a season record: wins, losses or ties by the result letter, and
// the points for and against. Throws DataError (naming `fileName`) when a total would leave
// what a season file holds; the record is then unchanged.
void foldGameResult(SeasonStatsFile& season, const TeamGameBlock& game,
                    const std::string& fileName = "the season file");
// Throws as foldGameResult would, changing nothing.
void requireGameResultFits(const SeasonStatsFile& season, const TeamGameBlock& game,
                           const std::string& fileName = "the season file");

// The game player whose statistics a season player takes: the first of the block's players
// with exactly that name, or 0 when none has it.
int findGamePlayer(const TeamGameBlock& game, const std::string& name);

// Fold game player r's columns 1..59 into season player p: the longest-play columns keep
// the greater value, the others are summed; column 60 is left alone. Throws DataError (naming
// `fileName`) when a sum leaves the 16-bit range; the season record is then unchanged.
void foldPlayerStats(SeasonStatsFile& season, int p, const TeamGameBlock& game, int r,
                     const std::string& fileName);

} // namespace duv
