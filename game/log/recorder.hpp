#pragma once
// The game code's few calls that keep the game log (game/state/game_log.hpp). Each is made
// where the game does the thing it reports: a message line is written, a down or kick starts,
// points are scored, a flag is thrown, a player is hurt, the clock runs. None of them draws or
// changes what the screen shows; with the log off they only print (the say calls) or do
// nothing.
#include "game/state/game_state.hpp"

#include <string_view>

namespace duv {

// The work of the calls below once the log is on (or the screen watched, for the say calls):
// each call is made in line and returns at once with the log off, as most batch games play.
namespace detail {
void sayShown(Game& g, std::string_view text);
void sayNumberShown(Game& g, double value);
void recordMessageBreakLogged(Game& g);
void recordCallsLogged(Game& g);
void recordKickLogged(Game& g, int kickType);
void recordFirstDownLogged(Game& g, int team, bool byPenalty);
void recordRushingYardsLogged(Game& g, int team, int yards);
void recordPassingYardsLogged(Game& g, int team, int yards);
void recordGainLogged(Game& g, int yards);
void recordSecondsLogged(Game& g, int seconds);
void recordDownStartLogged(Game& g);
} // namespace detail

// A piece of a play-by-play message: printed where the cursor stands and kept in the log's
// message line. sayNumber prints a number as the screen does (" 7 "); sayLine ends the line.
// Nobody reads a piece on an unwatched screen with the log off: say and sayNumber do nothing
// then, and the piece's text need not be made.
inline void say(Game& g, std::string_view text) {
    if (g.log.on || !g.io.screen.unwatched()) detail::sayShown(g, text);
}
inline void sayNumber(Game& g, double value) {
    if (g.log.on || !g.io.screen.unwatched()) detail::sayNumberShown(g, value);
}
void sayLine(Game& g, std::string_view text);
// The message lines were cleared: the message being kept ends.
inline void recordMessageBreak(Game& g) {
    if (g.log.on) detail::recordMessageBreakLogged(g);
}

// A new game is about to kick off: the log starts empty.
void recordGameStart(Game& g);
// A down begins (before its play is called), and its calls once they are made.
inline void recordDownStart(Game& g) {
    if (g.log.on) detail::recordDownStartLogged(g);
}
inline void recordCalls(Game& g) {
    if (g.log.on) detail::recordCallsLogged(g);
}
// A kick begins: kickType 1 kick-off, 2 punt, 3 field goal, 4 convert. A punt or field goal
// called on a down is that down's play; any other kick is a play of its own.
inline void recordKick(Game& g, int kickType) {
    if (g.log.on) detail::recordKickLogged(g, kickType);
}
// What a fan is told of a score beyond its kind and scorer: how a touchdown came ("run",
// "pass", "interception return", "fumble return", "punt return", "kick-off return", "missed
// field goal return"), the passer of a touchdown pass, and the distance as a fan counts it
// (a run or pass from the line of scrimmage, a return from where the ball was taken, a field
// goal's kick; -1 when none).
struct ScoreDetail {
    std::string_view how, passer;
    int yards = -1;
};
// Points scored by side `team` (1 visitors, 2 home), after the score was added.
void recordScore(Game& g, int team, std::string_view kind, std::string_view scorer,
                 std::string_view text, const ScoreDetail& detail = {});
void recordPenalty(Game& g, std::string_view kind, int team, int yards, bool accepted);
// Side `team` earned a first down by the play (rushing or passing, as the play was called) or
// by a penalty.
inline void recordFirstDown(Game& g, int team, bool byPenalty) {
    if (g.log.on) detail::recordFirstDownLogged(g, team, byPenalty);
}
void recordInjury(Game& g, std::string_view name);
// Yards credited to side `team`'s rushing or passing statistics on the current play.
inline void recordRushingYards(Game& g, int team, int yards) {
    if (g.log.on) detail::recordRushingYardsLogged(g, team, yards);
}
inline void recordPassingYards(Game& g, int team, int yards) {
    if (g.log.on) detail::recordPassingYardsLogged(g, team, yards);
}
// The offence lost a fumble on the current play.
void recordFumbleLost(Game& g);
// The current play ended in a sack for a loss of `loss` yards.
void recordSack(Game& g, int loss);
// The yards the current play gained (kicks: their length).
inline void recordGain(Game& g, int yards) {
    if (g.log.on) detail::recordGainLogged(g, yards);
}
// Seconds the clock ran for the current play, rounded to whole seconds (only when logged).
inline void recordSeconds(Game& g, float seconds) {
    if (g.log.on) detail::recordSecondsLogged(g, roundInt(seconds));
}
// The log made ready to read: the message line in hand kept, the last play's score set.
void finishLog(Game& g);

} // namespace duv
