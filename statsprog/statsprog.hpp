#pragma once
// The season statistics program.
#include "common/platform.hpp"

namespace duv {

// Runs the statistics program until the user leaves (ProgramExit) or starts the game
// (LaunchRequest).
void runStatsProgram(Platform& io);

} // namespace duv
