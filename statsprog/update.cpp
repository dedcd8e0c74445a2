// Folding the last saved game (STATS.DAT) into both teams' season files. Both teams are
// read and updated in memory, and both files' new texts made, before either file is written,
// and the two files are written as one, so a failure or a kill anywhere leaves both files as
// they were or both updated. An update that wrote nothing can be tried again in the same run.
#include "common/files.hpp"
#include "statsprog/stats_program.hpp"

#include <system_error>

namespace duv {

namespace {

const char* const gameFileName = "STATS.DAT";

struct TeamUpdate {
    std::string name;                 // the file name as STATS.DAT gives it
    std::filesystem::path path;       // the file in the league directory
    SeasonStatsFile season;           // the updated record
    std::string text;                 // the updated file's bytes
    std::vector<std::string> skipped; // season players not found in the game
};

struct UpdateMessages {
    const char* reading;
    const char* updating;
    const char* writing;
};

const UpdateMessages visitorMessages{"Reading in Visitor Stat File", "Updating Visitor Stats",
                                     "Writing Updated Visitor Stats to Disk"};
const UpdateMessages homeMessages{"Reading in Home Stats", "Updating Home Stats",
                                  "Writing Updated Home Stats to Disk"};

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    bool same = std::filesystem::equivalent(a, b, ec);
    return ec ? a == b : same;
}

// Reads the team's season file (or takes `previous` when both blocks name the same file)
// and folds the team's half of the game into it. Throws DataError.
TeamUpdate updateTeam(Platform& io, const TeamGameBlock& game, const UpdateMessages& text,
                      const TeamUpdate* previous) {
    Screen& s = io.screen;
    s.printLine(text.reading);
    TeamUpdate u;
    u.name = game.teamStatsFileName;
    u.path = resolveDataFile(io.dir, u.name, gameFileName);
    if (previous && sameFile(previous->path, u.path)) {
        u.path = previous->path;
        u.season = previous->season;
    } else {
        DataReader in = DataReader::fromText(readWholeFile(u.path, u.name), u.name);
        u.season = readSeasonStats(in);
    }
    foldGameResult(u.season, game, u.name);
    s.printLine(text.updating);
    for (int p = 1; p <= u.season.playerCount(); ++p) {
        const std::string& name = u.season.seasonPlayerName[static_cast<std::size_t>(p)];
        int r = findGamePlayer(game, name);
        if (r == 0) {
            s.printLine(name + " - not in this game, skipped");
            u.skipped.push_back(name);
            continue;
        }
        s.printLine(name);
        foldPlayerStats(u.season, p, game, r, u.name);
    }
    return u;
}

} // namespace

bool updateStatistics(Platform& io, StatsProgram& sp) {
    Screen& s = io.screen;
    s.clear();
    s.printLine("Reading Game From Disk");
    TeamUpdate visitor, home;
    try {
        std::filesystem::path path = resolveDataFile(io.dir, gameFileName);
        DataReader in(path, gameFileName);
        GameStatsFile game = readGameStats(in);
        visitor = updateTeam(io, game.visitor, visitorMessages, nullptr);
        home = updateTeam(io, game.home, homeMessages, &visitor);
        visitor.text = seasonStatsText(visitor.season, visitor.name);
        home.text = seasonStatsText(home.season, home.name);
    } catch (const DataError& e) {
        sp.gameUpdatedFlag = 0; // nothing written: the update may be tried again
        reportFailure(io, std::string(e.what()) + " - no season file was changed");
        return false;
    }

    // Both files are replaced as one: a kill or power loss at any moment leaves the old pair or
    // (once the next start has finished the journal) the new pair.
    std::vector<FileReplacement> writes;
    if (visitor.path != home.path) writes.push_back({visitor.path, visitor.text});
    writes.push_back({home.path, home.text}); // with one file, it holds the visitors' update too
    s.printLine(visitorMessages.writing);
    s.printLine(homeMessages.writing);
    std::string error;
    switch (writeFilesTogether(io.dir, writes, error)) {
    case GroupWrite::written: break;
    case GroupWrite::unchanged:
        sp.gameUpdatedFlag = 0; // nothing written: the update may be tried again
        reportFailure(io, error + " - no season file was changed");
        return false;
    case GroupWrite::pending: reportFailure(io, error); return false;
    }

    std::vector<std::string> skipped;
    for (const TeamUpdate* u : {&visitor, &home})
        for (const std::string& name : u->skipped) skipped.push_back(u->name + ": " + name);
    if (!skipped.empty()) {
        s.clear();
        s.color(12);
        s.printLine("Players not in this game, so not updated:");
        for (const std::string& line : skipped) s.printLine("  " + line);
        keyPause(io);
    }
    return true;
}

} // namespace duv
