#pragma once
// The league directory (DUV.DAT) and the league files, read by both programs.
#include <filesystem>
#include <string>
#include <vector>

namespace duv {

struct LeagueTeam {
    std::string name;          // teamName
    std::string title;         // teamTitle
    std::string fileName;      // teamFileName (team file)
    std::string statsFileName; // teamStatsFileName (season statistics file)
};

struct Division {
    std::string name;
    int teamCount = 0;
};

struct LeagueFile {
    std::string name;
    int teamCount = 0;
    std::vector<Division> divisions;
    float lineupCount = 0;
    float importQuota = 0;
    std::vector<LeagueTeam> teams; // teams[0] is team 1
};

// Read DUV.DAT in `dir`: the league file names in order. Throws DataError.
std::vector<std::string> readLeagueDirectory(const std::filesystem::path& dir);

// Read one league file named in DUV.DAT. Throws DataError (a missing or short file, a
// count out of range: more than `maxTeams` teams, more than 3 divisions, division counts
// not adding up, a file name that is not plain).
LeagueFile readLeagueFile(const std::filesystem::path& dir, const std::string& fileName,
                          int maxTeams);

} // namespace duv
