#pragma once
// `duvstats new-season`: the league's finished season archived into the history folder
// (season/history.hpp), the offseason run on its players (league/offseason.hpp) and the new
// team files and player register written, then every team's season file zeroed for the next
// season.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

namespace duv {

struct NewSeasonOptions {
    int league = 1;                    // its number in DUV.DAT
    bool keepRosters = false;          // no offseason: the team files stay as they are
    std::optional<std::uint64_t> seed; // the offseason's seed (none: drawn from the time)
    bool force = false;                // archive a season without a game too
};

// League `options.league` of the league directory `dir`. Returns the exit status: 0, 1 with the
// message on `err` (a bad or missing file, an archive that cannot be written, a season without
// a game and no `force`), 2 for a league DUV.DAT does not list.
int runNewSeason(const std::filesystem::path& dir, const NewSeasonOptions& options,
                 std::ostream& out, std::ostream& err);
// The same with the rosters kept (--keep-rosters): the season archived and the season files
// zeroed, nothing else.
int runNewSeason(const std::filesystem::path& dir, int league, std::ostream& out,
                 std::ostream& err);

} // namespace duv
