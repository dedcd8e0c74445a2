#pragma once
// Loading the game's data files: GAME.DAT, the league (with its screen output) and the team
// files (read as common/team_file.hpp reads them). A missing or short file throws DataError naming
// the file.
#include "game/state/game_state.hpp"

namespace duv {

class DataReader;

// Read GAME.DAT from the league directory into g.tables.
void readGameData(Game& g);
// Read the play tables from a given file (tests, tools).
PlayTables readPlayTables(const std::filesystem::path& file);
PlayTables readPlayTables(DataReader& in); // the same from a reader (text in memory)

// Read DUV.DAT and league leagueNumber, show the league list and the teams by division.
void loadLeague(Game& g);
// DUV.DAT's league file names and one league file, through the cache when there is one (the
// same reads loadLeague makes).
std::vector<std::string> leagueDirectory(const std::filesystem::path& dir, DataCache* cache);
LeagueFile leagueFile(const std::filesystem::path& dir, const std::string& fileName,
                      DataCache* cache);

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
// Put a team file's roster on a side: the player count, players 1..n (texts and ratings
// 1..40), the specialists, formation and tendencies, and the identity line-up of slots 1..n;
// everything else of the side stays (the injuries of column 0 among it).
void applyRoster(const Roster& roster, TeamSide& side);

} // namespace duv
