#pragma once
// The game record of a finished game built as a JSON object by the JSON library, key by key as
// docs/game-record.md lists them: the oracle the record's text (written straight, without a
// JSON object) is held to byte for byte.
#include "game/state/game_state.hpp"

#include <nlohmann/json.hpp>

namespace duv::testing {

// The record of the finished game in g (its log made ready first), with the fingerprint of the
// game's STATS.DAT text.
nlohmann::ordered_json gameRecordJson(Game& g);

} // namespace duv::testing
