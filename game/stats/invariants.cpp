/*
 * Tests a game's statistics against rules that tie one figure to another and returns a line of
 * text for each mismatch, leaving the game itself unchanged. boxScoreViolations checks each side,
 * then the fumbles of both together, then a round trip of the STATS.DAT text. recordViolations
 * reads the game record and the same STATS.DAT text, and compares the record with itself, with the
 * game and with that text. The helpers append to one vector passed by reference, so the lines come
 * out in the order of the checks. STATS.DAT is built and read back in memory, so no saved file is
 * needed.
 */
#include "game/stats/invariants.hpp"

#include "common/cp437.hpp"
#include "common/rounding.hpp"
#include "common/statcolumns.hpp"
#include "game/stats/stats_output.hpp"
#include "season/game_record.hpp"
#include "season/season_file.hpp"

#include <string_view>

namespace duv {

namespace {

// Adds one column over the roster, leaving out row 0, which holds no player. The column is not
// range-checked here, so callers must pass a valid one.
int total(const TeamSide& team, int column) {
    int sum = 0;
    for (int p = 1; p <= team.rosterSize(); ++p)
        sum += team.gameStats[static_cast<std::size_t>(p)][static_cast<std::size_t>(column)];
    return sum;
}

// For columns listed at the call. The lambda passes a single int, so it reaches the one-column
// total above and not this overload again.
int total(const TeamSide& team, std::initializer_list<int> columns) {
    return sumOfColumns(columns, [&team](int c) { return total(team, c); });
}
// The same for the column groups that statcolumns.hpp keeps as arrays.
template <std::size_t N> int total(const TeamSide& team, const std::array<int, N>& columns) {
    return sumOfColumns(columns, [&team](int c) { return total(team, c); });
}

// Takes long so that the int totals and the long sums of the record checks share one format, such
// as "score 25, points credited to players 24".
std::string figures(std::string_view a, long x, std::string_view b, long y) {
    return std::string(a) + " " + std::to_string(x) + ", " + std::string(b) + " " +
           std::to_string(y);
}

// Runs once for each side. The tackle and kick-off rules compare this side with the other, so both
// directions are covered only after both calls.
void checkSide(const Game& g, int s, std::vector<std::string>& out) {
    const TeamSide& team = g.side(s);
    const TeamSide& other = g.side(s == 1 ? 2 : 1);
    const std::string who = (s == 1 ? "visitors " : "home ") + team.name + ": ";
    const int score = static_cast<int>(g.score(s));

    // Every point but a safety touch (2) and a two-point convert (2) is credited to a player.
    const int touchdowns = total(team, stat::touchdownColumns);
    const int fieldGoals = total(team, stat::fieldGoalsGoodColumns);
    const int singles = total(team, stat::singleColumns);
    const int credited =
        6 * touchdowns + 3 * fieldGoals + total(team, stat::convertsGood) + singles;
    // With 3 touchdowns, 1 field goal, 2 converts and 1 single, 18 + 3 + 2 + 1 = 24 points are
    // credited. A score of 26 leaves 2 and passes; 25 leaves 1 and is reported.
    const int rest = score - credited;
    // The sign needs its own test, since a rest of -2 is even and would pass the second one.
    if (rest < 0 || rest % 2 != 0)
        out.push_back(who + figures("score", score, "points credited to players", credited) +
                      " (the rest must be safety touches and two-point converts)");

    // A catch counts once for the passer and once for the receiver. Team totals are compared
    // because one passer's completions are spread over several receivers.
    if (total(team, stat::receptions) != total(team, stat::passCompletions))
        out.push_back(who + figures("receptions", total(team, stat::receptions), "completions",
                                    total(team, stat::passCompletions)));
    if (total(team, stat::receivingYards) != total(team, stat::passYards))
        out.push_back(who + figures("receiving yards", total(team, stat::receivingYards),
                                    "passing yards", total(team, stat::passYards)));
    if (total(team, stat::receivingTouchdowns) != total(team, stat::passTouchdowns))
        out.push_back(who + figures("receiving touchdowns", total(team, stat::receivingTouchdowns),
                                    "passing touchdowns", total(team, stat::passTouchdowns)));
    // Every carry and catch that does not score ends in a tackle by the other side.
    const int stopped = total(team, {stat::rushCarries, stat::receptions}) -
                        total(team, {stat::rushTouchdowns, stat::receivingTouchdowns});
    // For example, 30 carries and 15 catches with 4 touchdowns among them call for 41 tackles by
    // the other side.
    if (total(other, stat::tackles) != stopped)
        out.push_back(who + figures("carries and catches short of a touchdown", stopped,
                                    "tackles by the other side", total(other, stat::tackles)));
    // Every kick-off but an onside kick is either returned by the other side or goes through
    // the end zone for a single; a return tackled in the returner's own end zone is a single
    // as well: every kick-off not returned is a single, and no more singles than kick-offs.
    const int kickoffs = total(team, stat::kickoffs);
    const int returned = total(other, stat::kickoffReturns);
    const int kickoffSingles = total(team, stat::kickoffSingles);
    // A return that ends as a single counts in both figures, so the rule is a range and not an
    // equality. With 6 kick-offs and 4 returns, 2 singles pass; with 1 single, 6 exceeds 5 and is
    // reported.
    if (returned > kickoffs || kickoffs > returned + kickoffSingles || kickoffSingles > kickoffs)
        out.push_back(who + "kick-offs " + std::to_string(kickoffs) +
                      ", returned by the other side " + std::to_string(returned) +
                      ", kick-off singles " + std::to_string(kickoffSingles) +
                      " (returns <= kick-offs <= returns + singles, singles <= kick-offs)");
    for (int c = 1; c <= statColumnCount; ++c) {
        for (int p = 1; p <= team.rosterSize(); ++p) {
            const int v = team.gameStats[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)];
            // maxStat writes a value only when it is larger than the one held, so a maximum that
            // starts at zero cannot fall below it through play credits. Sum columns are left out
            // because yards lost can make them negative.
            if (isMaxColumn(c) && v < 0)
                out.push_back(who + team.playerText[static_cast<std::size_t>(p)][1] + " " +
                              std::string(statColumn(c).name) + " " + std::to_string(v));
        }
    }
}

// Runs the game through both the writer and the reader of STATS.DAT, so a value that either of
// them alters shows up as a difference.
void checkStatsFile(const Game& g, std::vector<std::string>& out) {
    GameStatsFile file;
    try {
        DataReader in = DataReader::fromText(statsFileText(g), "STATS.DAT");
        file = readGameStats(in);
    } catch (const DataError& e) {
        out.push_back(std::string("STATS.DAT cannot be read back: ") + e.what());
        // Without a parsed file there are no blocks to compare.
        return;
    }
    for (int s = 1; s <= 2; ++s) {
        const TeamSide& team = g.side(s);
        const TeamGameBlock& block = s == 1 ? file.visitor : file.home;
        const int n = team.rosterSize();
        const float own = g.score(s);
        // 3 - s names the opposite side: 2 for side 1, and 1 for side 2.
        const float other = g.score(3 - s);
        bool same =
            block.playerCount == n && block.ownPoints == own && block.opponentPoints == other;
        // The player counts were compared first, so n holds for both tables. The loops stop at the
        // first difference, and a side yields one line however many cells differ.
        for (int p = 1; same && p <= n; ++p) {
            same = block.playerName[static_cast<std::size_t>(p)] ==
                   team.playerText[static_cast<std::size_t>(p)][1];
            for (int c = 1; same && c <= statColumnCount; ++c)
                same = block.stats[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)] ==
                       team.gameStats[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)];
        }
        if (!same)
            out.push_back(std::string(s == 1 ? "visitors" : "home") +
                          " block of STATS.DAT read back differs from the game's table");
    }
}

} // namespace

std::vector<std::string> boxScoreViolations(const Game& g) {
    std::vector<std::string> out;
    for (int s = 1; s <= 2; ++s) checkSide(g, s, out);
    // A fumble is recovered by one side or the other.
    const int fumbles = total(g.visitor, stat::fumbles) + total(g.home, stat::fumbles);
    const int recoveries =
        total(g.visitor, stat::fumbleRecoveries) + total(g.home, stat::fumbleRecoveries);
    // Summed over both teams because a side may recover its own fumble: a fumble by the visitors
    // can be balanced by a recovery in either column.
    if (fumbles != recoveries)
        out.push_back("both teams: " + figures("fumbles", fumbles, "recoveries", recoveries));
    checkStatsFile(g, out);
    return out;
}

} // namespace duv

namespace duv {

namespace {

// Checks one side of the record from the inside out: line score, scoring summary, yards, then
// players. The side number s is turned into the record's own key, while the STATS.DAT block is
// still chosen by s.
void checkRecordSide(const GameRecord& record, const GameStatsFile& file, int s,
                     std::vector<std::string>& out) {
    const GameRecord::Side key = s == 1 ? GameRecord::visitors : GameRecord::home;
    const std::string team = "record, " + std::string(sideName(key)) + ": ";
    const GameRecord::Team& side = record.teams[key];
    long lineTotal = 0;
    for (int q : side.lineScore) lineTotal += q;
    if (lineTotal != side.score)
        out.push_back(team + figures("line score", lineTotal, "score", side.score));

    // The scoring summary, quarter by quarter, against the line score.
    std::vector<long> byQuarter(side.lineScore.size(), 0);
    for (const GameRecord::Score& entry : record.scoring) {
        if (entry.team != key) continue;
        // Such an entry is reported and skipped, because quarter - 1 would index outside
        // byQuarter.
        if (entry.quarter < 1 || entry.quarter > static_cast<int>(byQuarter.size())) {
            out.push_back(team + "a score in quarter " + std::to_string(entry.quarter) + " of " +
                          std::to_string(byQuarter.size()));
            continue;
        }
        byQuarter[static_cast<std::size_t>(entry.quarter - 1)] += entry.points;
    }
    // Comparing quarter by quarter catches points booked in the wrong one, which the sum above
    // cannot: 7 and 0 add up to the same as 0 and 7.
    for (std::size_t q = 0; q < byQuarter.size(); ++q)
        if (byQuarter[q] != side.lineScore[q])
            out.push_back(
                team + "quarter " + std::to_string(q + 1) + " " +
                figures("scoring summary", byQuarter[q], "line score", side.lineScore[q]));

    // The plays' yards against the team totals.
    long rushing = 0, passing = 0;
    for (const GameRecord::Play& play : record.plays) {
        // A play's yards count for the side the record names as in possession.
        if (play.possession != key) continue;
        rushing += play.rushingYards;
        passing += play.passingYards;
    }
    // The totals are optional in the record. Their absence is a finding in itself, and the
    // comparisons that would dereference them are skipped.
    if (!record.teamTotals) {
        out.push_back(team + "no team totals");
    } else {
        const GameRecord::Totals& totals = (*record.teamTotals)[key];
        if (rushing != totals.rushingYards)
            out.push_back(team + figures("plays' rushing yards", rushing, "rushingYards",
                                         totals.rushingYards));
        if (passing != totals.passingYards)
            out.push_back(team + figures("plays' passing yards", passing, "passingYards",
                                         totals.passingYards));
        const long rushingAndPassing = long{totals.rushingYards} + totals.passingYards;
        if (totals.totalYards != rushingAndPassing)
            out.push_back(team + figures("totalYards", totals.totalYards, "rushing and passing",
                                         rushingAndPassing));
    }

    // The players against STATS.DAT.
    const TeamGameBlock& block = s == 1 ? file.visitor : file.home;
    const std::vector<GameRecord::Player>& players = record.players[key];
    // Equal sizes are what keep players[p - 1] in range below. The record's list starts at 0 and
    // the block at 1, so player 1 is players[0].
    bool same = static_cast<int>(players.size()) == block.playerCount;
    for (int p = 1; same && p <= block.playerCount; ++p) {
        const GameRecord::Player& player = players[static_cast<std::size_t>(p - 1)];
        // The record holds names in UTF-8 and STATS.DAT in code page 437, so an accented letter
        // would differ if the bytes were compared directly.
        same = player.name == cp437ToUtf8(block.playerName[static_cast<std::size_t>(p)]);
        for (int c = 1; same && c <= statColumnCount; ++c)
            same = player.stats[static_cast<std::size_t>(c)] ==
                   block.stats[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)];
    }
    if (!same) out.push_back(team + "players' statistics differ from STATS.DAT");
}

} // namespace

// The vector lives outside the try block, so lines found before an exception are still returned,
// followed by the reason for stopping.
std::vector<std::string> recordViolations(const Game& g, const std::string& recordText) {
    std::vector<std::string> out;
    GameStatsFile file;
    try {
        DataReader in = DataReader::fromText(statsFileText(g), "STATS.DAT");
        file = readGameStats(in);
        const GameRecord record = readGameRecord(recordText, "(this game)");
        for (int s = 1; s <= 2; ++s) {
            const int own = record.teams[static_cast<std::size_t>(s - 1)].score;
            // The game keeps its score as a float and the record as a whole number, hence the
            // rounding.
            if (own != roundInt(g.score(s)))
                out.push_back(std::string("record, ") + (s == 1 ? "visitors" : "home") + ": " +
                              figures("score", own, "game's score", roundInt(g.score(s))));
            checkRecordSide(record, file, s, out);
        }
        // Every second of every quarter played was charged to a play.
        long seconds = 0;
        for (const GameRecord::Play& play : record.plays) seconds += play.seconds;
        // A quarter has 900 seconds, so a record of 4 quarters needs plays adding up to 3600.
        if (seconds != 900L * record.quarters)
            out.push_back("record: " + figures("plays' seconds", seconds, "quarters' seconds",
                                               900L * record.quarters));
    } catch (const std::exception& e) {
        out.push_back(std::string("record cannot be read: ") + e.what());
    }
    return out;
}

} // namespace duv
