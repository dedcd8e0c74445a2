#pragma once
// The season program from scripts: `duvstats zero` and `duvstats standings`, each the menu's
// own operation without the screen.
#include "common/league.hpp"
#include "season/season_file.hpp"
#include "season/season_files.hpp"
#include "season/standings.hpp"

#include <array>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace duv {

// The standings as text: per group the division's name, a line of column headings and a line
// a team, in the groups' order and with the standings screen's figures.
std::string standingsText(const std::array<StandingsGroup, 2>& groups);

struct ZeroOptions {
    int league = 1;   // the league's number in DUV.DAT
    std::string team; // a letter or a name; empty with `all`
    bool all = false;
};

// `duvstats zero --team T | --all [--league N]`. Returns the exit status: 0, 1 for a data file
// that cannot be read or written (or a league in use), 2 for a league or team that is not
// there.
int runZero(const std::filesystem::path& dir, const ZeroOptions& options, std::ostream& out,
            std::ostream& err);

// `duvstats standings [--league N]` (0: every league). Read under the league's lock after an
// interrupted update is finished, as the export and the site read; while another program
// holds the lock it waits up to `lockWaitSeconds`, saying so on `err`. Returns the exit status
// as runZero.
int runStandings(const std::filesystem::path& dir, int league, std::ostream& out, std::ostream& err,
                 int lockWaitSeconds = 15);

} // namespace duv
