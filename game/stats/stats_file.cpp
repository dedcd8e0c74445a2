// STATS.DAT: one finished game for the season statistics program, as the game holds it
// (gameStatsOf) written by the season files' own writer (gameStatsText).
#include "game/stats/stats_fields.hpp"
#include "game/stats/stats_output.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/statcolumns.hpp"

#include <array>
#include <charconv>
#include <cstring>

namespace duv {

namespace {

// One team's half of STATS.DAT as the game holds it.
void fillBlock(TeamGameBlock& b, const Game& g, int side) {
    const TeamSide& team = g.side(side);
    const float own = side == 2 ? g.homeScore : g.visitorScore;
    const float other = side == 2 ? g.visitorScore : g.homeScore;
    b.teamStatsFileName = g.leagueTeams[statsout::teamRow(g, side)][3];
    b.gameResult = own > other ? "W" : own == other ? "T" : "L";
    b.ownPoints = own;
    b.opponentPoints = other;
    b.playerCount = team.rosterSize();
    for (int p = 1; p <= b.playerCount; ++p) {
        const auto at = static_cast<std::size_t>(p);
        b.playerName[at] = team.playerText[at][1];
        b.stats[at] = team.gameStats[at];
    }
}

// Texts are written as items (quoted when they hold a comma or an outer blank), so the
// season statistics program reads them back unchanged; only a text that no item can carry
// is refused. Returns the first such text of either team as a message naming the team
// file; empty when every text can be written.
std::string refusedText(const Game& g) {
    for (int side = 1; side <= 2; ++side) {
        const auto& entry = g.leagueTeams[statsout::teamRow(g, side)];
        const std::string& teamFile = entry[2];
        if (auto fault = textItemFault(entry[3]); !fault.empty())
            return "Not saved: season file name " + quotedItem(entry[3]) + " of " + teamFile + " " +
                   std::string(fault);
        const TeamSide& team = g.side(side);
        for (int p = 1; p <= team.rosterSize(); ++p) {
            const std::string& name = team.playerText[p][1];
            if (auto fault = textItemFault(name); !fault.empty())
                return "Not saved: player name " + quotedItem(name) + " in " + teamFile + " " +
                       std::string(fault);
        }
    }
    return {};
}

} // namespace

std::string statsFileRefusal(const Game& g) {
    return refusedText(g);
}

GameStatsFile gameStatsOf(const Game& g) {
    GameStatsFile f;
    fillBlock(f.visitor, g, 1);
    fillBlock(f.home, g, 2);
    return f;
}

std::string statsFileText(const Game& g) {
    return gameStatsText(gameStatsOf(g));
}

} // namespace duv
