#pragma once
// The index of archived folds: HISTORY/FOLDS.IDX, the fingerprints of the games whose fold log
// lines `duvstats new-season` moved into a season's archive folder, so that a game of an
// archived season is still known as folded, and the last fold number given, so that the
// numbers go on rising when the fold log starts a season empty.
//
// Lines of 64 bytes each (63 characters and a line feed), so that a look-up reads a few lines
// by their place instead of the whole file, whatever the length of the history. Line 1:
//   DUV FOLDS.IDX 1<TAB>last 000000000723                       (spaces up to 63 characters)
// then one line a fold, sorted by fingerprint (byte order) then number:
//   <fingerprint, spaces up to 21><TAB><fold number, 12 digits><TAB><season folder, spaces up
//   to 28>
//   xxh3-0f1e2d3c4b5a6978	000000000003	MAPLE-1                     (spaces up to 63)
// The season folder is the archive folder the fold's line went into (HISTORY/<it>/FOLDS.LOG),
// or "-" when its name is longer than the field.
#include "season/fold_log.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

inline constexpr const char* foldIndexName = "FOLDS.IDX";
// Its name as messages show it.
inline constexpr const char* foldIndexShownName = "HISTORY/FOLDS.IDX";
inline constexpr std::size_t foldIndexLineBytes = 64;

struct ArchivedFold {
    std::string fingerprint;
    long number = 0;
    std::string season; // the archive folder ("MAPLE-3"), empty when not known
    bool operator==(const ArchivedFold&) const = default;
};

struct FoldIndex {
    long lastFold = 0;               // the highest fold number archived (0: none)
    std::vector<ArchivedFold> folds; // sorted by fingerprint, then number
    bool operator==(const FoldIndex&) const = default;
};

// The index's text; the folds are written in the index's order whatever their order here.
std::string foldIndexText(const FoldIndex& index);
// The index from its text. Throws DataError naming HISTORY/FOLDS.IDX and the line when a line
// is not one of the index's or the folds are not in order.
FoldIndex parseFoldIndex(std::string_view text);
// The index of the league directory `dir`, read whole (new-season adds to it); empty when
// there is none. A link at its name is refused. Throws DataError.
FoldIndex readFoldIndex(const std::filesystem::path& dir);
// Adds the log lines `entries`, moved into the archive folder `season`, to `index` (a fold
// already in it is not added twice) and raises lastFold to their highest number. Whether the
// index changed.
bool addArchivedFolds(FoldIndex& index, const std::vector<FoldLogEntry>& entries,
                      const std::string& season);

// The last fold number archived in the league directory `dir` (0 when there is no index):
// line 1 alone is read. Throws DataError.
long archivedLastFold(const std::filesystem::path& dir);
// The archived fold of the STATS.DAT whose bytes are `statsText` and whose fingerprint is
// `fingerprint` (either form of its fingerprint), if any: a binary search reading a few lines.
// Throws DataError naming the index and the line read when it is damaged.
std::optional<ArchivedFold> findArchivedFold(const std::filesystem::path& dir,
                                             std::string_view statsText,
                                             std::string_view fingerprint);

} // namespace duv
