#pragma once
// One player's statistics as every JSON file of both programs writes them (the export, the
// batch games' lines and the game records):
//   {"name": "<the player's name in UTF-8>", "stats": {"passAttempts": 0, ... "spareStat": 0}}
// with the statistics under their column names, in column order. The export and the batch
// games' lines list all 60; a game record, where most of a dressed roster has no figure in most
// columns, lists only the statistics that are not 0 (a column not listed is 0).
#include "season/season_file.hpp"

#include <nlohmann/json.hpp>
#include <string_view>

namespace duv {

enum class StatsListed { all, nonZero };

nlohmann::ordered_json playerJson(std::string_view name, const PlayerStatRow& stats,
                                  StatsListed listed = StatsListed::all);

} // namespace duv
