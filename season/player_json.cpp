/*
 * Builds one player's JSON object by walking the columns from 1 upwards; under nonZero, a row with
 * 0, 5, 0 in its first three columns lists just the second of them.
 */
#include "season/player_json.hpp"

#include "common/cp437.hpp"

#include <string>

namespace duv {

nlohmann::ordered_json playerJson(std::string_view name, const PlayerStatRow& stats,
                                  StatsListed listed) {
    nlohmann::ordered_json columns = nlohmann::ordered_json::object();
    for (int c = 1; c <= statColumnCount; ++c) {
        const int v = stats[static_cast<std::size_t>(c)];
        if (v != 0 || listed == StatsListed::all) columns[std::string(statColumn(c).name)] = v;
    }
    return {{"name", cp437ToUtf8(name)}, {"stats", std::move(columns)}};
}

} // namespace duv
