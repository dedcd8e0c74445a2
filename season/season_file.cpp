/*
 * Turns season statistics into memory records and back into text, and adds one game's result and
 * player statistics to them. Reading goes through a DataReader strictly in line order: the team
 * name, six counts, then one record per player. The text writer emits that same order, so both
 * sides have to change together. Folding works out and checks new values apart from the season
 * record and stores them only once they all fit, so a thrown DataError leaves the record as it
 * was. Saving the text is left to the caller.
 */
#include "season/season_file.hpp"

#include "common/files.hpp"
#include "common/rounding.hpp"
#include "common/screen.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <system_error>

namespace duv {

using detail::addLine;
using detail::readPlayerRecord;

// The count is kept as a float like the other header values; the loops over players use this
// whole-number form.
int SeasonStatsFile::playerCount() const {
    return roundInt(seasonPlayerCount);
}

std::string readWholeFile(const std::filesystem::path& path, const std::string& name) {
    return readLimitedFile(path, shownFileName(name), maxLeagueFileBytes, "a file of the league",
                           Links::followed);
}

namespace {

void readHeader(DataReader& in, SeasonStatsFile& s) {
    s.seasonTeamName = in.readLine();
    // The upper bound protects the loops that follow: the player arrays hold maxStatPlayers + 1
    // elements, so a larger count would index past their end.
    s.seasonPlayerCount = static_cast<float>(in.readInt(0, maxStatPlayers, "number of players"));
    s.seasonWins = in.readNumber();
    s.seasonLosses = in.readNumber();
    s.seasonTies = in.readNumber();
    s.seasonPointsFor = in.readNumber();
    s.seasonPointsAgainst = in.readNumber();
}

} // namespace

SeasonStatsFile readSeasonStats(DataReader& in) {
    SeasonStatsFile s;
    readHeader(in, s);
    // Players are numbered from 1 and element 0 stays unused; a count of 0 reads no records.
    for (int p = 1; p <= s.playerCount(); ++p)
        readPlayerRecord(in, s.seasonPlayerName[p], s.seasonStats[p]);
    return s;
}

// The result is a header only. Its seasonPlayerCount stays 0, so passing it to seasonStatsText
// would give a file without players.
SeasonStatsFile readSeasonHeader(DataReader& in) {
    SeasonStatsFile s;
    s.seasonTeamName = in.readLine();
    // The item still has to be consumed, or the wins would be taken from the count's line.
    in.readNumber(); // the player count is not needed
    s.seasonWins = in.readNumber();
    s.seasonLosses = in.readNumber();
    s.seasonTies = in.readNumber();
    s.seasonPointsFor = in.readNumber();
    s.seasonPointsAgainst = in.readNumber();
    return s;
}

std::string seasonStatsText(const SeasonStatsFile& s, const std::string& fileName) {
    std::string out;
    auto text = [&](const std::string& t, const char* what) {
        if (auto fault = textItemFault(t); !fault.empty())
            throw DataError("Cannot write " + shownFileName(fileName) + ": " + what + " " +
                            quotedItem(t) + " " + std::string(fault));
        addLine(out, textItem(t));
    };
    text(s.seasonTeamName, "the display name");
    const std::pair<float, const char*> counts[] = {{s.seasonPlayerCount, "the player count"},
                                                    {s.seasonWins, "wins"},
                                                    {s.seasonLosses, "losses"},
                                                    {s.seasonTies, "ties"},
                                                    {s.seasonPointsFor, "points for"},
                                                    {s.seasonPointsAgainst, "points against"}};
    // The array lists the counts in the order readHeader takes them back.
    for (const auto& [v, what] : counts) {
        auto item = wholeNumberItem(v);
        if (!item)
            throw DataError("Cannot write " + shownFileName(fileName) + ": " + what + " " +
                            numberText(v) + "is not a whole number within -16777216..16777216");
        addLine(out, *item);
    }
    // Only a size estimate to spare reallocations: 32 characters for a name and 8 for a statistic,
    // enough for -32768 with its CR LF. A longer name merely makes the string grow.
    out.reserve(out.size() +
                static_cast<std::size_t>(s.playerCount()) * (32 + 8 * statColumnCount));
    for (int p = 1; p <= s.playerCount(); ++p) {
        text(s.seasonPlayerName[p], "the player name");
        // 16-bit statistics: every one is a whole number the file can hold.
        appendStatLines(out, s.seasonStats[p].data() + 1, statColumnCount);
    }
    return out;
}

namespace {

// The season's result counts and points with the game's added, checked: a total a season file
// cannot hold (beyond the whole numbers of single precision) is refused.
struct ResultTotals {
    float wins, losses, ties, pointsFor, pointsAgainst;
};

ResultTotals resultTotals(const SeasonStatsFile& s, const TeamGameBlock& game,
                          const std::string& fileName) {
    // The sum is made in double because single precision cannot show the overflow: 16777216 + 1 as
    // floats rounds back to 16777216 and would pass the check.
    auto add = [&](float total, double value, const char* what) {
        const double sum = static_cast<double>(total) + value;
        // Written as a negated comparison so that a NaN, which compares false with everything, is
        // refused too.
        if (!(std::fabs(sum) <= maxExactWhole))
            throw DataError("Total out of range in " + shownFileName(fileName) + ": " + what +
                            " would be " + numberText(sum) +
                            "(a season file holds -16777216..16777216)");
        return static_cast<float>(sum);
    };
    // Wins, losses and ties start from the season's values since at most one of them is replaced
    // below; both point totals are always replaced.
    ResultTotals r{s.seasonWins, s.seasonLosses, s.seasonTies, 0, 0};
    // A result other than W, L or T leaves the three counts alone, yet the points are still added.
    if (game.gameResult == "W") r.wins = add(s.seasonWins, 1, "wins");
    if (game.gameResult == "L") r.losses = add(s.seasonLosses, 1, "losses");
    if (game.gameResult == "T") r.ties = add(s.seasonTies, 1, "ties");
    r.pointsFor = add(s.seasonPointsFor, game.ownPoints, "points for");
    r.pointsAgainst = add(s.seasonPointsAgainst, game.opponentPoints, "points against");
    return r;
}

} // namespace

void requireGameResultFits(const SeasonStatsFile& s, const TeamGameBlock& game,
                           const std::string& fileName) {
    // The totals are dropped; only the exception matters. Sharing the calculation with
    // foldGameResult keeps the two from disagreeing.
    resultTotals(s, game, fileName);
}

void foldGameResult(SeasonStatsFile& s, const TeamGameBlock& game, const std::string& fileName) {
    // Summed and checked before anything is stored.
    const ResultTotals r = resultTotals(s, game, fileName);
    s.seasonWins = r.wins;
    s.seasonLosses = r.losses;
    s.seasonTies = r.ties;
    s.seasonPointsFor = r.pointsFor;
    s.seasonPointsAgainst = r.pointsAgainst;
}

int findGamePlayer(const TeamGameBlock& game, const std::string& name) {
    for (int r = 1; r <= game.playerCount; ++r)
        if (game.playerName[r] == name) return r;
    // Players count from 1, which leaves 0 free to mean that none matched.
    return 0;
}

void foldPlayerStats(SeasonStatsFile& s, int p, const TeamGameBlock& game, int r,
                     const std::string& fileName) {
    // A working copy: a column that overflows halfway through must not leave the earlier columns
    // already added to the season.
    PlayerStatRow row = s.seasonStats[p];
    const PlayerStatRow& add = game.stats[r];
    // Built once, on the first call, and indexed by column number, so element 0 is unused.
    static const std::array<bool, statColumnCount + 1> maxColumn = [] {
        std::array<bool, statColumnCount + 1> m{};
        for (int c = 1; c <= statColumnCount; ++c) m[static_cast<std::size_t>(c)] = isMaxColumn(c);
        return m;
    }();
    // The bound stops short of the last column, so the copy carries the season's own value there
    // back unchanged.
    for (int c = 1; c < statColumnCount; ++c) {
        if (maxColumn[static_cast<std::size_t>(c)]) {
            if (row[c] < add[c]) row[c] = add[c];
            continue;
        }
        // The 16-bit operands are added as int, so 32000 + 1000 is seen as 33000 and refused
        // instead of wrapping to a negative number.
        int sum = row[c] + add[c];
        if (sum < INT16_MIN || sum > INT16_MAX)
            throw DataError("Total out of range in " + shownFileName(fileName) + ": " +
                            quotedItem(s.seasonPlayerName[p]) + ", statistic " + std::to_string(c) +
                            " (" + std::string(statColumn(c).name) + ") would be " +
                            std::to_string(sum));
        row[c] = static_cast<std::int16_t>(sum);
    }
    s.seasonStats[p] = row;
}

} // namespace duv
