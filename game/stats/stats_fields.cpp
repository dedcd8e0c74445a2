/*
 * Looks up the names, figures and colours of one side and builds text rows from them. Row appends
 * each piece to one string and returns itself, so the order of chained calls is the order of the
 * columns. Its figures come through statValue, so a player number outside the table yields a blank
 * name and zeros instead of a bad array access.
 */
#include "game/stats/stats_fields.hpp"

#include "common/rounding.hpp"
#include "common/statcolumns.hpp"
#include "game/screen/game_screen.hpp"

#include <algorithm>

namespace duv::statsout {

int statValue(const TeamSide& t, int p, int c) {
    if (p < 1 || p > maxPlayers || c < 1 || c > statColumnCount) return 0;
    return t.gameStats[p][c];
}

const std::string& playerNameOf(const TeamSide& t, int p) {
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    if (p < 1 || p > maxPlayers) return none;
    return t.playerText[p][1];
}

int teamRow(const GameState& g, int side) {
    float index = side == 2 ? g.homeTeamIndex : g.visitorTeamIndex;
    return std::clamp(roundInt(index), 1, maxLeagueTeams);
}

int teamColour(const GameState& g, int side) {
    return roundInt(side == 2 ? g.homeColour : g.visitorColour);
}

int headingColour(const GameState& g, int side) {
    return teamColour(g, side) == 15 ? 7 : 15;
}

void showProblem(Game& g, std::string_view message) {
    Screen& sc = g.io.screen;
    clearMessageLines(g);
    sc.color(colour::white);
    sc.print(message.substr(0, std::min<std::size_t>(message.size(), screenCols)));
    sc.locate(screenRows, 1);
    sc.color(colour::lightGreen);
    sc.print("Press Any Key");
    g.io.keyboard.getKey();
    sc.color(colour::yellow);
}

Row& Row::name(int width) {
    // The picture is exactly `width` characters long: 13 gives a backslash, 11 blanks and a
    // backslash. A width below 2 would make the blank count wrap to a huge size.
    std::string picture = "\\" + std::string(static_cast<std::size_t>(width - 2), ' ') + "\\";
    s_ += usingText(picture, playerNameOf(t_, p_));
    return *this;
}

Row& Row::name() {
    s_ += playerNameOf(t_, p_);
    return *this;
}

Row& Row::field(int c, std::string_view picture) {
    s_ += usingNumber(picture, stat(c));
    return *this;
}

Row& Row::average(int a, int b, std::string_view picture) {
    // Column b must not be zero: the float division would give infinity or NaN, so callers check b
    // first.
    float quotient = static_cast<float>(stat(a)) / static_cast<float>(stat(b));
    s_ += usingNumber(picture, quotient);
    return *this;
}

Row& Row::plain(int c) {
    s_ += numberText(stat(c));
    return *this;
}

Row& Row::text(std::string_view s) {
    s_ += s;
    return *this;
}

int Row::fieldGoalsTried() const {
    return sumOfColumns(duv::stat::fieldGoalsTriedColumns, [this](int c) { return stat(c); });
}

int Row::fieldGoalsGood() const {
    return sumOfColumns(duv::stat::fieldGoalsGoodColumns, [this](int c) { return stat(c); });
}

} // namespace duv::statsout
