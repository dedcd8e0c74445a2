#pragma once
// `duvstats new-season`: the league's finished season archived into the history folder
// (season/history.hpp), then every team's season file zeroed for the next season.
#include <filesystem>
#include <iosfwd>

namespace duv {

// League `league` (its number in DUV.DAT) of the league directory `dir`. Returns the exit
// status: 0, 1 with the message on `err` (a bad or missing file, an archive that cannot be
// written), 2 for a league DUV.DAT does not list.
int runNewSeason(const std::filesystem::path& dir, int league, std::ostream& out,
                 std::ostream& err);

} // namespace duv
