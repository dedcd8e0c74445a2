// The season statistics program: its command table (league/stats_commands.hpp) on the
// terminal.
#include "common/app.hpp"
#include "common/terminal/terminal.hpp"
#include "league/stats_commands.hpp"

int main(int argc, char** argv) {
    duv::StatsOptions options;
    return duv::programMain(duv::duvstatsProgram(options), argc, argv, duv::runTerminalProgram);
}
