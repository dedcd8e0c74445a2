// The season statistics program.
#include "common/terminal/terminal.hpp"
#include "statsprog/statsprog.hpp"

int main(int argc, char** argv) {
    return duv::runTerminalProgram("duvstats", argc, argv,
                                   [](duv::Platform& platform) { duv::runStatsProgram(platform); });
}
