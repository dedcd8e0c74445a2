#pragma once
// The fold log: FOLDS.LOG in the league directory, one line per game folded into the season
// files, so that no game is folded twice by mistake. A line holds, separated by tabs: the
// fold's number (1, 2, ...), the folded STATS.DAT's fingerprint, the visitors' season file and
// score, the home team's season file and score, and the time of the fold (UTC, ISO 8601):
//   3	0f1e2d3c4b5a6978	AV.SEA	24	BT.SEA	17	2026-05-01T19:04:11Z
// A league directory without the file has folded nothing yet. `duvstats new-season` moves the
// lines of the finished league's games into the season's archive folder
// (HISTORY/<STEM>-<n>/FOLDS.LOG, the same lines) and their fingerprints into the index of
// archived folds (season/fold_index), so the log holds the seasons under way only; the numbers
// go on rising across seasons (the index keeps the last one given).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

inline constexpr const char* foldLogName = "FOLDS.LOG";
// The largest fold number the log holds (twelve digits): a fold beyond it is refused before
// anything is written, with what to do.
inline constexpr long maxFoldNumber = 999999999999;

struct FoldLogEntry {
    long number = 0;
    std::string fingerprint; // statsFingerprint of the folded STATS.DAT
    std::string visitorFile, homeFile;
    long visitorScore = 0, homeScore = 0;
    std::string time;
};

// The log's entries from its text. Throws DataError naming the file (`shown`, FOLDS.LOG by
// default) and the line when a line is not a fold entry, or the numbers do not rise.
std::vector<FoldLogEntry> parseFoldLog(std::string_view text, std::string_view shown = {});
// The log of the league directory `dir` (empty when there is none). Throws DataError.
std::vector<FoldLogEntry> readFoldLog(const std::filesystem::path& dir);
// The log an archived season's folder `folder` keeps (empty when it has none: a folder of an
// earlier version), read as every file of the history is, a link at its name refused. Errors
// name it as `shown` ("HISTORY/MAPLE-3/FOLDS.LOG"). Throws DataError.
std::vector<FoldLogEntry> readArchivedFoldLog(const std::filesystem::path& folder,
                                              const std::string& shown);
// The entries as the log's text.
std::string foldLogText(const std::vector<FoldLogEntry>& entries);
// One entry as its line (ended by "\n"). The file names must be plain names.
std::string foldLogLine(const FoldLogEntry& entry);
// The current time as the log writes it.
std::string foldLogTime();

} // namespace duv
