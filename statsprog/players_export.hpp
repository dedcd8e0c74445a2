#pragma once
// The export's players.json: every player the league has had, with his career season by
// season (docs/formats.md, "players.json").
#include "statsprog/career.hpp"

#include <string>

namespace duv {

// players.json of the league of `history`, the export's schema version `schemaVersion`.
std::string playersJson(const LeagueHistory& history, int schemaVersion);

} // namespace duv
