// The season statistics program.
#include "common/app.hpp"
#include "common/terminal/terminal.hpp"
#include "statsprog/statsprog.hpp"

#include <iostream>

int main(int argc, char** argv) {
    duv::CommandLineParser parser("duvstats",
                                  "DUV season statistics: folds the last saved game into the "
                                  "season files and shows standings and leaders.");
    const duv::CommandLine cl = parser.parse(std::vector<std::string>(argv + 1, argv + argc));
    if (auto status = duv::answerCommandLine(cl, "duvstats", std::cout, std::cerr)) return *status;
    return duv::runTerminalProgram(cl, argc > 0 ? argv[0] : nullptr,
                                   [](duv::Platform& platform) { duv::runStatsProgram(platform); });
}
