// The game program.
#include "common/app.hpp"
#include "common/terminal/terminal.hpp"
#include "game/batch/commands.hpp"
#include "game/flow/flow.hpp"

#include <iostream>

int main(int argc, char** argv) {
    duv::CommandLineParser parser(
        "duv", "DUV football: plays games in the league directory (the current directory).");
    duv::BatchOptions batch;
    duv::addBatchCommands(parser, batch);
    const duv::CommandLine cl = parser.parse(std::vector<std::string>(argv + 1, argv + argc));
    if (auto status = duv::answerCommandLine(cl, "duv", std::cout, std::cerr)) return *status;
    if (!cl.subcommand.empty()) return duv::runBatchCommand(cl, batch, ".", std::cout, std::cerr);
    return duv::runTerminalProgram(cl, argc > 0 ? argv[0] : nullptr, [](duv::Platform& platform) {
        duv::Game g(platform);
        duv::runProgram(g);
    });
}
