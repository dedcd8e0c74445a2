// Temporary stand-in until the season statistics program lands: shows its title and leaves.
#include "common/errors.hpp"
#include "statsprog/statsprog.hpp"

namespace duv {

void runStatsProgram(Platform& io) {
    io.screen.clear();
    io.screen.locate(12, 32);
    io.screen.color(14);
    io.screen.print("DUV Stats Program");
    io.keyboard.getKey();
    throw ProgramExit{0};
}

} // namespace duv
