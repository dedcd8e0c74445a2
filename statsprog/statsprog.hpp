#pragma once
// The season statistics program.
#include "common/platform.hpp"
#include "season/stats_dat.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace duv {

// Runs the statistics program until the user leaves (ProgramExit) or starts the game
// (LaunchRequest).
void runStatsProgram(Platform& io);

// `duvstats update [--again] [--unscheduled]`: folds STATS.DAT into its teams' season files in
// the league directory `dir` and returns 0; 1 with a message on `err` when another program
// holds the league, the game is already folded (unless `again`), the game is not in its
// league's schedule (unless `unscheduled`: see unscheduledGame) or the fold fails.
int runUpdateCommand(const std::filesystem::path& dir, bool again, bool unscheduled,
                     std::ostream& out, std::ostream& err);

// When the saved `game`'s league (the first in DUV.DAT that holds both teams' season files)
// has a schedule and the game is not one of its unplayed games with these visitors and this
// home team: what it is ("Aville at Bton is not an unplayed game of ONE.SCH"), else "".
// Throws DataError when that league's schedule cannot be read.
std::string unscheduledGame(const std::filesystem::path& dir, const GameStatsFile& game);

} // namespace duv
