// The game program: its command table (league/commands.hpp) on the terminal.
#include "common/app.hpp"
#include "common/terminal/terminal.hpp"
#include "league/commands.hpp"

int main(int argc, char** argv) {
    duv::BatchOptions options;
    return duv::programMain(duv::duvProgram(options), argc, argv, duv::runTerminalProgram);
}
