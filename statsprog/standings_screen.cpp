// Menu choice (3): the standings, in two groups ordered by standings points.
#include "season/standings.hpp"
#include "statsprog/stats_program.hpp"

namespace duv {

void displayStandings(Platform& io, StatsProgram& sp) {
    if (!chooseLeague(io, sp)) return;
    std::array<StandingsGroup, 2> groups;
    std::optional<LeagueLock> lock;
    if (!lockForReading(io, lock)) return;
    try {
        groups = computeStandings(io.dir, sp.league,
                                  sp.leagueFileName[static_cast<std::size_t>(sp.leagueChoice - 1)]);
    } catch (const DataError& e) {
        reportFailure(io, e.what());
        return;
    }
    lock.reset();
    drawStandings(io.screen, groups);
    keyPause(io);
}

} // namespace duv
