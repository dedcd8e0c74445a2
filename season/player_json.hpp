#pragma once
// One player's statistics as every JSON file of both programs writes them (the export, the
// batch games' lines and the game records):
//   {"name": "<the player's name in UTF-8>", "stats": {"passAttempts": 0, ... "spareStat": 0}}
// with all 60 statistics under their column names, in column order.
#include "season/season_file.hpp"

#include <nlohmann/json.hpp>
#include <string_view>

namespace duv {

nlohmann::ordered_json playerJson(std::string_view name, const PlayerStatRow& stats);

} // namespace duv
