#pragma once
// The league directory (DUV.DAT) and the league files, read by both programs.
#include <filesystem>
#include <string>
#include <string_view>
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

// Who reads a league file: the game uses every field; the season statistics program reads
// past the line-up count, the import quota, the team titles and the team-file names as
// plain items, so it never refuses a league over a value it does not use.
enum class LeagueReader { game, statistics };

// Read one league file named in DUV.DAT. Throws DataError (a missing or short file, a
// count out of range: more than `maxTeams` teams, more than 3 divisions, division counts
// not adding up, a file name that is not plain). For LeagueReader::statistics the fields it
// skips are left empty (0).
LeagueFile readLeagueFile(const std::filesystem::path& dir, const std::string& fileName,
                          int maxTeams, LeagueReader reader = LeagueReader::game);

// Team `text` of `league` as its number: its letter as the set-up screen reads it ("a", "B": A
// is team 1) or its name or title in either case. 0 when no team fits.
int findTeam(const LeagueFile& league, std::string_view text);

// "A Aville, B Bton, C Cford": the teams a findTeam can name, for messages.
std::string teamList(const LeagueFile& league);

} // namespace duv
