#pragma once
// The generator's teams: a roster drawn for a team of a league (players in depth-chart order,
// the import quota kept, the specialists chosen, the tendencies drawn) and its empty season.
#include "common/team_file.hpp"
#include "data/generator/leagues.hpp"
#include "data/generator/random.hpp"

#include <string>

namespace duv::datagen {

// The roster of `team`, a team of `league`, from the draws of `rng`.
Roster buildTeam(const LeagueSpec& league, const TeamSpec& team, Rng& rng);

// An empty season: display name, the player count, the record and points all 0, then one
// record per player (name and 60 statistics, all 0).
std::string seasonFile(const std::string& displayName, const Roster& roster);

} // namespace duv::datagen
