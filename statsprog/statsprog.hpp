#pragma once
// The season statistics program.
#include "common/platform.hpp"

#include <filesystem>
#include <iosfwd>

namespace duv {

// Runs the statistics program until the user leaves (ProgramExit) or starts the game
// (LaunchRequest).
void runStatsProgram(Platform& io);

// `duvstats update [--again]`: folds STATS.DAT into its teams' season files in the league
// directory `dir` and returns 0; 1 with a message on `err` when another program holds the
// league, the game is already folded (unless `again`) or the fold fails.
int runUpdateCommand(const std::filesystem::path& dir, bool again, std::ostream& out,
                     std::ostream& err);

} // namespace duv
