#pragma once
// Loading the game's data files: GAME.DAT, the league (with its screen output) and the team
// files. A missing or short file throws DataError naming the file.
#include "game/state/game_state.hpp"

namespace duv {

// Read GAME.DAT from the league directory into g.tables.
void readGameData(Game& g);
// Read the play tables from a given file (tests, tools).
PlayTables readPlayTables(const std::filesystem::path& file);

// Read DUV.DAT and league leagueNumber, show the league list and the teams by division.
void loadLeague(Game& g);

// Load the team file of teamIndex(side) into that side (1 visitors, 2 home).
void loadTeam(Game& g, int side);
inline void loadVisitorTeam(Game& g) {
    loadTeam(g, 1);
}
inline void loadHomeTeam(Game& g) {
    loadTeam(g, 2);
}
// Read a team file into a TeamSide (name left untouched; line-up set to the identity).
void readTeamFile(const std::filesystem::path& file, TeamSide& side);

} // namespace duv
