/*
 * Builds each data file in memory as a name and its text and returns the list, leaving the writing
 * to the caller. One Rng, seeded before the loop, is handed to buildTeam for team after team.
 */
#include "data/generator/datagen.hpp"

#include "common/team_file.hpp"
#include "data/generator/game_data.hpp"
#include "data/generator/leagues.hpp"
#include "data/generator/random.hpp"
#include "data/generator/teams.hpp"

namespace duv::datagen {

std::vector<DataFile> generateAll(std::uint64_t seed) {
    std::vector<DataFile> files;
    files.push_back({"DUV.DAT", leagueDirectoryFile()});
    files.push_back({"GAME.DAT", gameDataFile()});
    Rng rng(seed);
    for (const LeagueSpec& league : leagues()) {
        for (const TeamSpec& team : league.teams) {
            // Built once, since the team file and the season file both take it.
            const Roster roster = buildTeam(league, team, rng);
            files.push_back({teamFileName(team), rosterText(roster)});
            files.push_back({seasonFileName(team), seasonFile(team.name, roster)});
        }
        files.push_back({league.fileName, leagueFile(league)});
    }
    files.push_back({"COLOURS.DAT", coloursFile()});
    return files;
}

} // namespace duv::datagen
