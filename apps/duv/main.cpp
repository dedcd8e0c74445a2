// The game program.
#include "common/terminal/terminal.hpp"
#include "game/flow/flow.hpp"

int main(int argc, char** argv) {
    return duv::runTerminalProgram("duv", argc, argv, [](duv::Platform& platform) {
        duv::Game g(platform);
        duv::runProgram(g);
    });
}
