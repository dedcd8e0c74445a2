#pragma once
// The box score of a game record (docs/game-record.md) as newspaper-style text in at most 80
// columns: the line score, the scoring summary, the team totals side by side, then each team's
// passing, rushing, receiving, defence and kicking lines.
#include "season/game_record.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace duv {

// The box score's lines, each ended by a line feed. Throws DataError naming `source` (as
// readGameRecord names a record) when the record holds no team totals.
std::string boxScoreText(const GameRecord& record, const std::string& source);

// A period of a game by its number in a record (1..4 the quarters, 5 on the overtimes) as a
// line score heads it: "1".."4", then "OT", "OT2", "OT3", ...
std::string periodName(long quarter);

// The same where a time is given in it (the scoring summary, a play): "Q1".."Q4", "OT", "OT2".
std::string periodLabel(long quarter);

// "GAMES/game-0007.json" in the league directory `dir`: the record of fold number `n`.
std::filesystem::path foldedGameRecordPath(const std::filesystem::path& dir, long n);

// The same record of season `season` of the league `leagueFileName`, in its archive:
// "HISTORY/ONE-2/GAMES/game-0007.json".
std::filesystem::path archivedGameRecordPath(const std::filesystem::path& dir,
                                             const std::string& leagueFileName, int season, long n);

// Where the archived seasons of the leagues `leagueFileNames` hold a record of game `n`, as
// "season 1 of ONE.LGE (--league 1 --season 1)", in the order of the leagues and seasons.
std::vector<std::string> archivedGameRecords(const std::filesystem::path& dir,
                                             const std::vector<std::string>& leagueFileNames,
                                             long n);

} // namespace duv
