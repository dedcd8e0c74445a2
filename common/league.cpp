#include "common/league.hpp"

#include "common/datareader.hpp"
#include "common/files.hpp"

namespace duv {

std::vector<std::string> readLeagueDirectory(const std::filesystem::path& dir) {
    DataReader in(resolveDataFile(dir, "DUV.DAT"), "DUV.DAT");
    int count = in.readInt(1, 99, "number of leagues");
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string name = in.readText();
        requirePlainFileName(name, "DUV.DAT");
        names.push_back(name);
    }
    return names;
}

LeagueFile readLeagueFile(const std::filesystem::path& dir, const std::string& fileName,
                          int maxTeams, LeagueReader reader) {
    const bool game = reader == LeagueReader::game;
    DataReader in(resolveDataFile(dir, fileName, "DUV.DAT"), fileName);
    LeagueFile lf;
    lf.name = in.readText();
    lf.teamCount = in.readInt(0, maxTeams, "number of teams");
    int divisions = in.readInt(0, 3, "number of divisions");
    int sum = 0;
    for (int d = 0; d < divisions; ++d) {
        Division div;
        div.name = in.readText();
        div.teamCount = in.readInt(0, maxTeams, "teams in a division");
        sum += div.teamCount;
        lf.divisions.push_back(div);
    }
    if (sum > lf.teamCount)
        throw DataError("Division team counts in " + shownFileName(fileName) +
                        " add up to more than the " + std::to_string(lf.teamCount) +
                        " teams of the league");
    if (game) {
        lf.lineupCount = static_cast<float>(in.readInt(1, 46, "number of dressed players"));
        lf.importQuota = in.readNumber();
    } else {
        in.readText();
        in.readText();
    }
    for (int t = 0; t < lf.teamCount; ++t) {
        LeagueTeam team;
        team.name = in.readText();
        if (game) {
            team.title = in.readText();
            team.fileName = in.readText();
        } else {
            in.readText();
            in.readText();
        }
        team.statsFileName = in.readText();
        if (game) requirePlainFileName(team.fileName, fileName);
        requirePlainFileName(team.statsFileName, fileName);
        lf.teams.push_back(team);
    }
    return lf;
}

} // namespace duv
