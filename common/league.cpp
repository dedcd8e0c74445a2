/*
 * Reads the league directory and league files as a fixed sequence of items, then finds teams by
 * letter, name or title. Both readers take the same number of items from a league file; the
 * statistics reader discards those it does not need. Team numbers start at 1 while the vector
 * starts at 0, so lookups subtract 1.
 */
#include "common/league.hpp"

#include "common/datareader.hpp"
#include "common/files.hpp"
#include "common/keyboard.hpp"

#include <cctype>

namespace duv {

std::vector<std::string> readLeagueDirectory(const std::filesystem::path& dir) {
    DataReader in(resolveDataFile(dir, "DUV.DAT"), "DUV.DAT");
    int count = in.readInt(1, 99, "number of leagues");
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string name = in.readText();
        // One bad name rejects the whole directory, so callers get a complete list or an
        // exception.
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
    // Only an excess is refused. For a league of 10 teams, divisions of 6 and 5 throw, while 4 and
    // 5 pass and leave one team outside any division.
    if (sum > lf.teamCount)
        throw DataError("Division team counts in " + shownFileName(fileName) +
                        " add up to more than the " + std::to_string(lf.teamCount) +
                        " teams of the league");
    if (game) {
        lf.lineupCount = static_cast<float>(in.readInt(1, 46, "number of dressed players"));
        lf.importQuota = in.readNumber();
    } else {
        // These two reads stand for the line-up count and the import quota. Without them the first
        // team's name would be read from the wrong item.
        in.readText();
        in.readText();
    }
    // Adds exactly teamCount entries, which findTeam and teamList rely on when they index teams up
    // to that count.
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
        // The statistics reader has left fileName empty, so only the game checks it.
        if (game) requirePlainFileName(team.fileName, fileName);
        requirePlainFileName(team.statsFileName, fileName);
        lf.teams.push_back(team);
    }
    return lf;
}

int findTeam(const LeagueFile& league, std::string_view text) {
    const int count = league.teamCount;
    // A single letter is tried as a team letter before any name: "c" gives 'C' - 'A' + 1 = 3. With
    // only two teams that is out of range, and the text is compared with names and titles instead.
    if (text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0]))) {
        const int t = upperKey(static_cast<unsigned char>(text[0])) - 'A' + 1;
        if (t >= 1 && t <= count) return t;
    }
    const std::string wanted = upperText(text);
    for (int t = 1; t <= count; ++t) {
        const LeagueTeam& team = league.teams[static_cast<std::size_t>(t - 1)];
        // Titles are empty after a statistics read; without the empty test, an empty text would
        // match such a team.
        if (upperText(team.name) == wanted ||
            (!team.title.empty() && upperText(team.title) == wanted))
            return t;
    }
    return 0;
}

std::string teamList(const LeagueFile& league) {
    std::string known;
    for (int t = 1; t <= league.teamCount; ++t) {
        known += known.empty() ? "" : ", ";
        known += static_cast<char>('A' + t - 1);
        known += " " + league.teams[static_cast<std::size_t>(t - 1)].name;
    }
    return known;
}

} // namespace duv
