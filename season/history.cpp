/*
 * Finds a league's archived seasons by folder name and supplies the pieces for starting a season
 * and adding up careers. teamPlayerNames reads a roster whose names zeroedSeason can place in an
 * empty season file, while addSeasonRow merges one season's row into a running total.
 */
#include "season/history.hpp"

#include "common/datareader.hpp"
#include "common/statcolumns.hpp"
#include "season/schedule.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace duv {

std::vector<ArchivedSeason> archivedSeasons(const std::filesystem::path& leagueDir,
                                            const std::string& leagueFileName) {
    std::vector<ArchivedSeason> seasons;
    const std::filesystem::path history = leagueDir / historyFolderName;
    std::error_code ec;
    // The status is taken without following links, so a HISTORY that is a link gives an empty
    // list, just as a missing one does.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(history, ec)))
        return seasons;
    const std::string prefix = leagueStem(leagueFileName) + "-";
    for (const auto& entry : std::filesystem::directory_iterator(history, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string digits = name.substr(prefix.size());
        int n = 0;
        auto res = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // Only the plain spelling of a number counts: after the prefix "2" is taken, while "02",
        // "2a" and "0" are passed over. Two folders can therefore not claim the same season.
        if (digits.empty() || digits[0] == '0' || res.ec != std::errc() ||
            res.ptr != digits.data() + digits.size() || n < 1)
            continue;
        // A real folder, not a link planted there.
        if (!std::filesystem::is_directory(entry.symlink_status(ec))) continue;
        seasons.push_back(ArchivedSeason{
            n, entry.path(),
            std::filesystem::is_regular_file(entry.path() / archiveCompleteName, ec)});
    }
    std::sort(seasons.begin(), seasons.end(),
              [](const ArchivedSeason& a, const ArchivedSeason& b) { return a.number < b.number; });
    return seasons;
}

std::vector<std::string> teamPlayerNames(const std::filesystem::path& path,
                                         const std::string& fileName) {
    DataReader in(path, fileName);
    const int n = in.readInt(1, maxStatPlayers, "number of players");
    std::vector<std::string> names;
    // Each player takes five texts. All five must be read, or the next player's name would come
    // from the wrong place.
    for (int p = 1; p <= n; ++p) {
        in.readText(); // jersey
        names.push_back(in.readText());
        for (int k = 0; k < 3; ++k) in.readText(); // positions and remark
    }
    return names;
}

SeasonStatsFile zeroedSeason(const std::string& displayName,
                             const std::vector<std::string>& names) {
    SeasonStatsFile s;
    s.seasonTeamName = displayName;
    // Names past maxStatPlayers are dropped. Players are stored from index 1, so names[0] goes to
    // slot 1.
    const std::size_t m = std::min<std::size_t>(names.size(), maxStatPlayers);
    s.seasonPlayerCount = static_cast<float>(m);
    for (std::size_t p = 1; p <= m; ++p) s.seasonPlayerName[p] = names[p - 1];
    return s;
}

// With 40 in the total and 35 in the new row, a longest-play column stays 40 and any other becomes
// 75. Index 0 is not touched.
void addSeasonRow(CareerRow& total, const PlayerStatRow& add) {
    for (std::size_t c = 1; c <= statColumnCount; ++c) {
        if (isMaxColumn(static_cast<int>(c)))
            total[c] = std::max(total[c], static_cast<long>(add[c]));
        else
            total[c] += add[c];
    }
}

} // namespace duv
