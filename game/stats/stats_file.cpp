// STATS.DAT: one finished game for the season statistics program. Every value stands on a
// line of its own ended by CR LF; numbers are a blank or minus sign, the digits and a blank;
// texts are items, in double quotes when they hold a comma or begin or end with a blank.
#include "game/stats/stats_fields.hpp"
#include "game/stats/stats_output.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/statcolumns.hpp"
#include "game/record/game_record.hpp"
#include "season/fingerprint.hpp"

#include <array>
#include <charconv>
#include <cstring>

namespace duv {

namespace {

void putLine(std::string& out, std::string_view s) {
    out += s;
    out += "\r\n";
}

void teamBlock(std::string& out, const Game& g, int side) {
    const TeamSide& team = g.side(side);
    const float own = side == 2 ? g.homeScore : g.visitorScore;
    const float other = side == 2 ? g.visitorScore : g.homeScore;
    const int n = team.rosterSize();
    putLine(out, textItem(g.leagueTeams[statsout::teamRow(g, side)][3]));
    putLine(out, own > other ? "W" : own == other ? "T" : "L");
    appendNumberLine(out, own);
    appendNumberLine(out, other);
    appendNumberLine(out, n);
    out.reserve(out.size() + static_cast<std::size_t>(n) * (32 + 9 * statColumnCount));
    for (int p = 1; p <= n; ++p) {
        putLine(out, textItem(team.playerText[p][1]));
        appendStatLines(out, team.gameStats[static_cast<std::size_t>(p)].data() + 1,
                        statColumnCount);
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

std::string statsFileText(const Game& g) {
    std::string out;
    out.reserve(64 * 1024);
    teamBlock(out, g, 1);
    teamBlock(out, g, 2);
    return out;
}

bool writeStatsFile(Game& g, std::string& error) {
    error = refusedText(g);
    if (!error.empty()) return false;
    // The game's record goes first, naming the STATS.DAT it belongs to: a record left without
    // its STATS.DAT (a failure between the two) is told apart by its fingerprint.
    const std::string stats = statsFileText(g);
    if (writeOutputFile(g.io, g.io.dir / "STATS.JSON", gameRecordText(g, statsFingerprint(stats)),
                        error) &&
        writeOutputFile(g.io, g.io.dir / "STATS.DAT", stats, error))
        return true;
    error = "Not saved: " + error;
    return false;
}

} // namespace duv
