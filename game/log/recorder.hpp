#pragma once
// The game code's few calls that keep the game log (game/state/game_log.hpp). Each is made
// where the game does the thing it reports: a message line is written, a down or kick starts,
// points are scored, a flag is thrown, a player is hurt, the clock runs. None of them draws or
// changes what the screen shows; with the log off they only print (the say calls) or do
// nothing.
#include "game/state/game_state.hpp"

#include <string_view>

namespace duv {

// A piece of a play-by-play message: printed where the cursor stands and kept in the log's
// message line. sayNumber prints a number as the screen does (" 7 "); sayLine ends the line.
void say(Game& g, std::string_view text);
void sayNumber(Game& g, double value);
void sayLine(Game& g, std::string_view text);
// The message lines were cleared: the message being kept ends.
void recordMessageBreak(Game& g);

// A new game is about to kick off: the log starts empty.
void recordGameStart(Game& g);
// A down begins (before its play is called), and its calls once they are made.
void recordDownStart(Game& g);
void recordCalls(Game& g);
// A kick begins: kickType 1 kick-off, 2 punt, 3 field goal, 4 convert. A punt or field goal
// called on a down is that down's play; any other kick is a play of its own.
void recordKick(Game& g, int kickType);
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
void recordFirstDown(Game& g, int team, bool byPenalty);
void recordInjury(Game& g, std::string_view name);
// Yards credited to side `team`'s rushing or passing statistics on the current play.
void recordRushingYards(Game& g, int team, int yards);
void recordPassingYards(Game& g, int team, int yards);
// The offence lost a fumble on the current play.
void recordFumbleLost(Game& g);
// The current play ended in a sack for a loss of `loss` yards.
void recordSack(Game& g, int loss);
// The yards the current play gained (kicks: their length).
void recordGain(Game& g, int yards);
// Seconds the clock ran for the current play.
void recordSeconds(Game& g, int seconds);
// The log made ready to read: the message line in hand kept, the last play's score set.
void finishLog(Game& g);

} // namespace duv
