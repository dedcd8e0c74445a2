#include "game/data/data_files.hpp"

#include "common/datareader.hpp"
#include "common/files.hpp"
#include "common/rounding.hpp"
#include "common/team_file.hpp"
#include "game/screen/game_screen.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace duv {

namespace {

// The cache's key of a data file: `kind` and the file's path in the directory, the text of
// (dir / file).string(), made without building the path for a plain relative name (a team
// or league file as a league names it), the case of every game of a batch run.
std::string fileKey(std::string_view kind, const std::filesystem::path& dir,
                    const std::string& file) {
    if (file.empty() || file.front() == '/') return std::string(kind) + (dir / file).string();
    const std::string& d = dir.native();
    std::string key;
    key.reserve(kind.size() + d.size() + 1 + file.size());
    key += kind;
    key += d;
    if (!d.empty() && d.back() != '/') key += '/';
    key += file;
    return key;
}

// The value a batch game met before under `name` in `met`, else the one `take()` gives,
// kept there for the next game.
template <class T, class Take>
std::shared_ptr<const T>
metBefore(std::vector<std::pair<std::string, std::shared_ptr<const T>>>& met,
          const std::string& name, Take&& take) {
    for (const auto& [metName, value] : met)
        if (metName == name) return value;
    std::shared_ptr<const T> value = std::forward<Take>(take)();
    met.emplace_back(name, value);
    return value;
}

} // namespace

PlayTables readPlayTables(const std::filesystem::path& file) {
    DataReader in(file, file.filename().string());
    return readPlayTables(in);
}

// The file is a plain sequence of values, so the order of these loops is the file format. Swapping
// two loops or changing a bound shifts every value read after it.
PlayTables readPlayTables(DataReader& in) {
    PlayTables t;
    for (int a = 1; a <= 84; ++a)
        for (int b = 1; b <= 10; ++b) t.gainTable[a][b] = in.readInt16();
    // The file runs through j fastest, then k, then m, although the table is indexed [k][j][m]:
    // the first twelve values go to [1][1..12][1], the next twelve to [2][1..12][1].
    for (int m = 1; m <= 2; ++m)
        for (int k = 1; k <= 8; ++k)
            for (int j = 1; j <= 12; ++j) t.runTable[k][j][m] = in.readInt16();
    // The two planes of passTable differ in width, 8 columns in the first and 9 in the second, so
    // they can't share one loop.
    for (int a = 1; a <= 13; ++a)
        for (int b = 1; b <= 8; ++b) t.passTable[a][b][1] = in.readInt16();
    for (int a = 1; a <= 13; ++a)
        for (int b = 1; b <= 9; ++b) t.passTable[a][b][2] = in.readInt16();
    // Name and yards alternate in the file, so both are read in the same pass.
    for (int i = 1; i <= 9; ++i) {
        t.penaltyName[i] = in.readText();
        t.penaltyYards[i] = in.readNumber();
    }
    for (int i = 0; i <= 22; ++i) t.playName[i] = in.readText();
    for (int k = 0; k <= 4; ++k)
        for (int s = 1; s <= 12; ++s) t.slotPositions[k][s] = in.readText();
    return t;
}

void readGameData(Game& g) {
    const std::filesystem::path& dir = g.io.dir;
    // Copied into the game's own tables, whose texts keep the room they had; a batch game
    // whose tables are already a copy of the cached ones keeps them (the cache would hand
    // back the same tables).
    if (g.io.cache != nullptr && g.tablesFrom != nullptr) return;
    std::shared_ptr<const PlayTables> shared =
        sharedThrough<PlayTables>(g.io.cache, "tables:" + dir.string(), [&dir] {
            return readPlayTables(resolveDataFile(dir, "GAME.DAT"));
        });
    if (g.io.cache != nullptr && shared == g.tablesFrom) return;
    g.tables = *shared;
    if (g.io.cache != nullptr) g.tablesFrom = std::move(shared);
}

// The key must stay the same as the one loadLeague builds, or the two would hold separate entries
// for one directory.
std::vector<std::string> leagueDirectory(const std::filesystem::path& dir, DataCache* cache) {
    return loadThrough<std::vector<std::string>>(cache, "leagues:" + dir.string(),
                                                 [&dir] { return readLeagueDirectory(dir); });
}

LeagueFile leagueFile(const std::filesystem::path& dir, const std::string& fileName,
                      DataCache* cache) {
    return loadThrough<LeagueFile>(cache, fileKey("league:", dir, fileName), [&dir, &fileName] {
        return readLeagueFile(dir, fileName, maxLeagueTeams);
    });
}

void loadLeague(Game& g) {
    Screen& sc = g.io.screen;
    const std::filesystem::path& dir = g.io.dir;
    // Shared with the cache in batch play: read once per run, never copied whole.
    if (g.leagueNamesFrom == nullptr || g.io.cache == nullptr)
        g.leagueNamesFrom = sharedThrough<std::vector<std::string>>(
            g.io.cache, "leagues:" + dir.string(), [&dir] { return readLeagueDirectory(dir); });
    const auto namesHeld = g.leagueNamesFrom;
    const std::vector<std::string>& names = *namesHeld;
    g.leagueFileNames = names;
    g.leagueCount = static_cast<float>(names.size());

    sc.color(colour::white);
    sc.locate(1, 1);
    sc.printLine("Leagues Present");
    for (std::size_t n = 1; n <= names.size(); ++n) {
        sc.color(colour::white);
        sc.printNumber(static_cast<double>(n));
        sc.color(colour::yellow);
        sc.printLine(names[n - 1]);
    }

    int number = std::clamp(roundInt(g.leagueNumber), 1, static_cast<int>(names.size()));
    const std::string& fileName = names[static_cast<std::size_t>(number - 1)];
    const auto readThrough = [&] {
        return sharedThrough<LeagueFile>(
            g.io.cache, fileKey("league:", dir, fileName),
            [&dir, &fileName] { return readLeagueFile(dir, fileName, maxLeagueTeams); });
    };
    const auto lfHeld =
        g.io.cache == nullptr ? readThrough() : metBefore(g.leagueFilesMet, fileName, readThrough);
    const LeagueFile& lf = *lfHeld;
    g.leagueName = lf.name;
    g.teamCount = static_cast<float>(lf.teamCount);
    g.lineupCount = lf.lineupCount;
    g.importQuota = lf.importQuota;
    // Text by text, into the room the texts have.
    for (auto& row : g.leagueTeams)
        for (std::string& text : row) text.clear();
    for (int t = 1; t <= lf.teamCount; ++t) {
        const LeagueTeam& team = lf.teams[static_cast<std::size_t>(t - 1)];
        auto& row = g.leagueTeams[static_cast<std::size_t>(t)];
        row[0] = team.name;
        row[1] = team.title;
        row[2] = team.fileName;
        row[3] = team.statsFileName;
    }

    int k = 1;
    for (std::size_t d = 1; d <= lf.divisions.size(); ++d) {
        int col = 23 * static_cast<int>(d);
        sc.locate(1, col);
        sc.color(colour::white);
        sc.print(std::string_view(lf.divisions[d - 1].name).substr(0, 22));
        for (int i = 1; i <= lf.divisions[d - 1].teamCount; ++i) {
            sc.locate(i + 1, col);
            sc.color(colour::white);
            const char letter[] = {static_cast<char>(64 + k), ' '};
            sc.print(std::string_view(letter, 2));
            sc.color(colour::yellow);
            // Within the division's 23 columns, letter and blank included.
            sc.printLine(
                std::string_view(g.leagueTeams[std::min(k, maxLeagueTeams)][0]).substr(0, 20));
            ++k;
        }
    }
}

// A team file's roster with its texts as a side takes them, cached together.
struct LoadedTeam {
    std::shared_ptr<const Roster> roster;
    std::shared_ptr<const PlayerTexts::Rows> texts;
};

namespace {

// A roster's texts as a side holds them: rows 1..n, every other text empty.
std::shared_ptr<const PlayerTexts::Rows> rosterTexts(const Roster& roster) {
    auto rows = std::make_shared<PlayerTexts::Rows>();
    std::size_t p = 1;
    for (const RosterPlayer& player : roster.players) {
        PlayerTexts::Row& text = (*rows)[p++];
        text[0] = player.jersey;
        text[1] = player.name;
        text[2] = player.firstPosition;
        text[3] = player.secondPosition;
        text[4] = player.remark;
    }
    return rows;
}

void applyRoster(const Roster& roster, std::shared_ptr<const PlayerTexts::Rows> texts,
                 TeamSide& side) {
    const int n = static_cast<int>(roster.players.size());
    side.playerCount = static_cast<float>(n);
    side.playerText.put(std::move(texts), n);
    const RosterPlayer* player = roster.players.data();
    for (int p = 1; p <= n; ++p, ++player) {
        // The whole row at once; column 0, the injury the game keeps, stays the side's own.
        const float injury = side.ratings[p][rating::injury];
        side.ratings[p] = player->ratings;
        side.ratings[p][rating::injury] = injury;
    }
    side.specialists = roster.specialists;
    side.formation = roster.formation;
    side.penaltyFactor = roster.penaltyTendency;
    side.runBias = roster.runBias;
    for (int s = 1; s <= n; ++s) side.lineup[s] = static_cast<i16>(s);
    side.cachedRoster = nullptr;
}

} // namespace

void applyRoster(const Roster& roster, TeamSide& side) {
    applyRoster(roster, rosterTexts(roster), side);
}

void readTeamFile(const std::filesystem::path& file, TeamSide& side) {
    applyRoster(readRoster(file), side);
}

void loadTeam(Game& g, int s) {
    int t = std::clamp(roundInt(g.teamIndex(s)), 1, maxLeagueTeams);
    const auto& entry = g.leagueTeams[t];
    const std::filesystem::path& dir = g.io.dir;
    const std::string& teamFile = entry[2];
    const auto read = [&dir, &teamFile] {
        return readRoster(resolveDataFile(dir, teamFile, "the league file"));
    };
    if (g.io.cache == nullptr) {
        applyRoster(read(), g.side(s));
    } else {
        // Read once per run; every game puts the same roster and the same texts on its side.
        const auto team = metBefore(g.teamsMet, teamFile, [&] {
            return g.io.cache->get<LoadedTeam>(fileKey("side:", dir, teamFile), [&] {
                std::shared_ptr<const Roster> roster =
                    g.io.cache->get<Roster>(fileKey("team:", dir, teamFile), read);
                return LoadedTeam{roster, rosterTexts(*roster)};
            });
        });
        applyRoster(*team->roster, team->texts, g.side(s));
        g.side(s).cachedRoster = team->roster.get();
    }
    g.side(s).name = entry[0];
}

} // namespace duv
