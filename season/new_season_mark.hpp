#pragma once
// The mark of a new-season under way: <LEAGUE FILE STEM>.NEWSEASON in the league directory
// (docs/formats.md). `duvstats new-season` writes it before it changes anything and removes it
// last; while it stands, the season is between two states, and every program that writes the
// league's season (duv schedule, season, next, playoffs, simulate --save, duvstats update and
// zero) refuses under the league's lock with the hint to finish the run. It keeps what a rerun
// needs to finish the same way: the season archived, the seed, the options, the next season's
// schedule (its length and its human-coached teams) and the draft picks made on the draft
// screen so far.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace duv {

struct NewSeasonMark {
    // Where the run stands: at a human-coached team's pick (nothing but the mark written yet),
    // or writing the archive and the next season's files.
    enum class Step { draft, writing };
    int season = 1; // the season archived
    std::uint64_t seed = 0;
    bool keepRosters = false;
    // The next season's schedule drawn with this length (0: none is drawn, as with
    // --no-schedule or after a season without a schedule).
    int gamesPerTeam = 0;
    // The human-coached teams of the finished season's schedule, ascending: they pick on the
    // draft screen, and the next schedule names them again.
    std::vector<int> humans;
    Step step = Step::writing;
    std::vector<int> picks; // the human picks made, in draft order: an index into the class

    friend bool operator==(const NewSeasonMark&, const NewSeasonMark&) = default;
};

// "MAPLE.NEWSEASON" for MAPLE.LGE.
std::string newSeasonMarkFileName(const std::string& leagueFileName);

std::string newSeasonMarkText(const NewSeasonMark& mark);
// Throws DataError naming `fileName` for anything but what newSeasonMarkText writes.
NewSeasonMark parseNewSeasonMark(const std::string& text, const std::string& fileName);

// The mark of league file `leagueFileName`, or none. Throws DataError for a damaged one.
std::optional<NewSeasonMark> readNewSeasonMark(const std::filesystem::path& dir,
                                               const std::string& leagueFileName);

// What a writer says when the mark stands (empty when it does not): "MAPLE.LGE is between two
// seasons: duvstats new-season --league 1 stopped before it finished (MAPLE.NEWSEASON); run
// duvstats new-season --league 1, which finishes it", or at a draft pick "… its new-season
// stopped at the draft (MAPLE.NEWSEASON); run duvstats draft --league 1 …". `league` is the
// league's number in DUV.DAT. A damaged mark counts as one standing.
std::string unfinishedNewSeason(const std::filesystem::path& dir, const std::string& leagueFileName,
                                int league);
// The same for every league DUV.DAT lists (the first one found), for a writer that does not yet
// know its league. Empty when DUV.DAT cannot be read.
std::string unfinishedNewSeasonOfAny(const std::filesystem::path& dir);
// The same only for a run stopped while it wrote (not at a draft pick, when nothing but the
// mark is written yet): what a reader of the season refuses, rather than show half a turn.
std::string halfWrittenNewSeasonOfAny(const std::filesystem::path& dir);

} // namespace duv
