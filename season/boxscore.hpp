#pragma once
// The box score of a game record (docs/game-record.md) as newspaper-style text in at most 80
// columns: the line score, the scoring summary, the team totals side by side, then each team's
// passing, rushing, receiving, defence and kicking lines.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace duv {

// Reads a game record file. Throws DataError naming the file when it is missing, is not JSON
// or lacks a field the box score needs.
nlohmann::json readGameRecord(const std::filesystem::path& path);

// The box score's lines, each ended by a line feed. Throws DataError naming `source` when a
// field the box score needs is missing or of the wrong type.
std::string boxScoreText(const nlohmann::json& record, const std::string& source);

// "GAMES/game-0007.json" in the league directory `dir`: the record of fold number `n`.
std::filesystem::path foldedGameRecordPath(const std::filesystem::path& dir, long n);

} // namespace duv
