// STATS.DAT: one finished game for the season statistics program. Every value stands on a
// line of its own ended by CR LF; numbers are a blank or minus sign, the digits and a blank.
#include "game/stats/stats_fields.hpp"
#include "game/stats/stats_output.hpp"

#include "common/files.hpp"
#include "common/statcolumns.hpp"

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
    const int n = statsout::rosterSize(team);
    putLine(out, g.leagueTeams[statsout::teamRow(g, side)][3]);
    putLine(out, own > other ? "W" : own == other ? "T" : "L");
    putLine(out, numberText(own));
    putLine(out, numberText(other));
    putLine(out, numberText(n));
    for (int p = 1; p <= n; ++p) {
        putLine(out, team.playerText[p][1]);
        for (int c = 1; c <= statColumnCount; ++c) putLine(out, numberText(team.gameStats[p][c]));
    }
}

// The season statistics program reads each text as the rest of its line without leading
// blanks, and a comma or a double quote would split or quote it: such a text cannot make
// the trip. Returns what is wrong with a text, or nothing.
std::string_view statsFileFault(const std::string& s) {
    if (s.empty()) return "is empty";
    if (s.front() == ' ') return "begins with a blank";
    if (s.find_first_of(",\"") != std::string::npos) return "holds a comma or a double quote";
    if (s.find_first_of("\r\n") != std::string::npos) return "holds a line break";
    return {};
}

// The first text of either team that STATS.DAT cannot carry, as a message naming the team
// file; empty when every text is safe.
std::string refusedText(const Game& g) {
    for (int side = 1; side <= 2; ++side) {
        const auto& entry = g.leagueTeams[statsout::teamRow(g, side)];
        const std::string& teamFile = entry[2];
        if (auto fault = statsFileFault(entry[3]); !fault.empty())
            return "Not saved: season file name \"" + entry[3] + "\" of " + teamFile + " " +
                   std::string(fault);
        const TeamSide& team = g.side(side);
        for (int p = 1; p <= statsout::rosterSize(team); ++p) {
            const std::string& name = team.playerText[p][1];
            if (auto fault = statsFileFault(name); !fault.empty())
                return "Not saved: player name \"" + name + "\" in " + teamFile + " " +
                       std::string(fault);
        }
    }
    return {};
}

} // namespace

std::string statsFileText(const Game& g) {
    std::string out;
    teamBlock(out, g, 1);
    teamBlock(out, g, 2);
    return out;
}

bool writeStatsFile(Game& g, std::string& error) {
    error = refusedText(g);
    if (!error.empty()) return false;
    if (writeFileAtomically(g.io.dir / "STATS.DAT", statsFileText(g), error)) return true;
    error = "Not saved: " + error;
    return false;
}

} // namespace duv
