/*
 * Converts one finished game between text and its two team blocks, the visitors' first. A line has
 * no label, so its place alone says what it is: readBlock and blockText must go through the same
 * items in the same order.
 */
#include "season/stats_dat.hpp"

#include "common/files.hpp"

namespace duv {

namespace detail {

// The values read start at row[1]; row[0] is cleared so that a reused row keeps nothing there.
void readPlayerRecord(DataReader& in, std::string& name, PlayerStatRow& row) {
    name = in.readLine();
    row[0] = 0;
    in.readInt16s(row.data() + 1, statColumnCount, "a statistic");
}

void addLine(std::string& out, std::string_view text) {
    out += text;
    out += "\r\n";
}

} // namespace detail

using detail::addLine;
using detail::readPlayerRecord;

namespace {

void readBlock(DataReader& in, TeamGameBlock& b) {
    b.teamStatsFileName = in.readLine();
    b.gameResult = in.readLine();
    b.ownPoints = in.readNumber();
    b.opponentPoints = in.readNumber();
    // The count is bounded here because the loop below uses it as an index into arrays of
    // maxStatPlayers + 1 entries.
    b.playerCount = in.readInt(0, maxStatPlayers, "number of players");
    for (int p = 1; p <= b.playerCount; ++p) readPlayerRecord(in, b.playerName[p], b.stats[p]);
}

} // namespace

namespace {

void blockText(std::string& out, const TeamGameBlock& b) {
    addLine(out, textItem(b.teamStatsFileName));
    addLine(out, b.gameResult);
    appendNumberLine(out, b.ownPoints);
    appendNumberLine(out, b.opponentPoints);
    appendNumberLine(out, b.playerCount);
    // Only a size estimate: 32 + 9 * 60 = 572 bytes a player.
    out.reserve(out.size() + static_cast<std::size_t>(b.playerCount) * (32 + 9 * statColumnCount));
    for (int p = 1; p <= b.playerCount; ++p) {
        addLine(out, textItem(b.playerName[static_cast<std::size_t>(p)]));
        appendStatLines(out, b.stats[static_cast<std::size_t>(p)].data() + 1, statColumnCount);
    }
}

} // namespace

std::string gameStatsText(const GameStatsFile& game) {
    std::string out;
    out.reserve(64 * 1024);
    blockText(out, game.visitor);
    blockText(out, game.home);
    return out;
}

GameStatsFile readGameStats(DataReader& in) {
    GameStatsFile g;
    readBlock(in, g.visitor);
    readBlock(in, g.home);
    return g;
}

} // namespace duv
