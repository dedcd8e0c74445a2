#pragma once
// The game records a league directory keeps in GAMES/ (one JSON object per game), read for
// the box score pages and the results through readGameRecord (season/game_record.hpp) and
// handed to the pages in the shapes they read. Names in records are UTF-8 already.
#include "statsprog/site/sections.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace duv {
struct GameRecord;
}

namespace duv::site {

struct RecordSide {
    std::string name, title, statsFile;
    long score = 0;
    std::vector<long> lineScore;
    nlohmann::json totals; // the record's teamTotals object of this side (empty without them)
    std::vector<std::pair<std::string, StatLine>> players;
};

struct ScoringPlay {
    long quarter = 0;
    std::string clock, team, kind, scorer, text;
    long visitorsScore = 0, homeScore = 0;
    // How a touchdown came, its passer and the distance a fan counts ("" and -1 in records
    // that do not say).
    std::string how = {}, passer = {};
    long yards = -1;
};

struct GameRecord {
    std::string fileName;   // as messages name it: "GAMES/game-0007.json"
    std::string recordName; // the name in GAMES/ ("game-0007.json"), as the schedule names it
    std::string league;     // the league file, as in DUV.DAT
    long number = 0;        // the fold's number (game-NNNN) or the playoff game's k
    bool playoff = false;   // playoff-<STEM>-<k>.json
    long quarters = 4;
    bool overtime = false;
    RecordSide visitors, home;
    std::vector<ScoringPlay> scoring;
    nlohmann::json plays; // the record's plays, each with every key a play has
    // The record's win-probability line as a whole (the plays then carry "winProbability", the
    // home team's chance at the play's start), or none.
    struct WinLine {
        long rollouts = 0;
        double preGame = 0, excitement = 0;
    };
    std::optional<WinLine> winProbability;
};

// Parses one record (readGameRecord); throws its DataError naming `fileName` and the field
// when it is not one.
GameRecord parseGameRecord(const std::string& text, const std::string& fileName);
// The same from a record read already (`fileName` as above).
GameRecord siteRecord(const duv::GameRecord& record, const std::string& fileName);

// A record file of a GAMES folder, named but not read yet.
struct RecordFile {
    std::filesystem::path path;
    std::string shownName; // "HISTORY/MAPLE-1/GAMES/game-0003.json"
    std::string name;      // "game-0003.json"
    long number = 0;       // as GameRecord::number
    bool playoff = false;
};

// The records of `dir`/GAMES in the order readGameRecords gives them, named in messages as
// there; none for a missing folder.
std::vector<RecordFile> listGameRecords(const std::filesystem::path& dir,
                                        const std::string& shownDir = "");
// The record of a listed file, with its number and kind (DataError as parseGameRecord's, or
// naming a file that cannot be read or is too large).
duv::GameRecord readRecordFile(const RecordFile& file);
// The record as the pages read it.
GameRecord siteRecord(const duv::GameRecord& record, const RecordFile& file);

// Every record of `dir`/GAMES (game-NNNN.json in fold order, then playoff-*.json by name and
// number). A missing folder gives none. Throws DataError naming a bad record as
// `shownDir`/GAMES/<name> (GAMES/<name> when `shownDir` is empty).
std::vector<GameRecord> readGameRecords(const std::filesystem::path& dir,
                                        const std::string& shownDir = "");

} // namespace duv::site
