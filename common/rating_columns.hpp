#pragma once
// The forty rating columns of a player, by number 1..40, as the team files hold them in order
// (docs/formats.md lists them with the scales of the shipped files). Every reader of a rating
// names its column here. Column 0 is no column of the file: it is the injury state the game
// keeps for the player while it is played.
namespace duv {

constexpr int ratingColumns = 40;

namespace rating {
// Not in the file: 0 for a healthy player, else the games an injury keeps him out.
inline constexpr int injury = 0;

inline constexpr int firstPosition = 1;  // rating at the first position (1..5, 5 best)
inline constexpr int secondPosition = 2; // rating at the second position
inline constexpr int completion = 3;     // quarterback: base completion chance
inline constexpr int interception = 4;   // quarterback: second pass value (interceptions)
inline constexpr int sackLoss = 5;       // quarterback: gain-table column of a sack's loss
inline constexpr int insideRun = 6;      // runner: base value B inside
inline constexpr int outsideRun = 7;     // runner: base value B on sweeps
inline constexpr int longestRun = 8;     // runner: the longest gain
// Receiver: the gain-table column for each kind of pass.
inline constexpr int hook = 9;
inline constexpr int out = 10;
inline constexpr int dump = 11;
inline constexpr int screen = 12; // screens and the option
inline constexpr int post = 13;
inline constexpr int flag = 14;
inline constexpr int bomb = 15;
inline constexpr int longestReception = 16;
inline constexpr int fumble = 17;               // ball carrier: fumble chance a touch
inline constexpr int fumbleReturn = 18;         // recoverer: return column
inline constexpr int longestFumbleReturn = 19;  // recoverer: the longest return
inline constexpr int kickoffReturn = 20;        // returner: kick-off return column
inline constexpr int longestKickoffReturn = 21; // returner: the longest kick-off return
inline constexpr int puntReturn = 22;           // returner: return column after punts
inline constexpr int longestPuntReturn = 23;    // returner: the longest such return
inline constexpr int hands = 24;                // interceptor: hands
inline constexpr int interceptionReturn = 25;   // interceptor: return column
inline constexpr int unused = 26;               // read and kept, used by nothing
// Place kicker: chances of a convert and of a field goal by distance.
inline constexpr int convert = 27;
inline constexpr int fieldGoalUnder20 = 28;
inline constexpr int fieldGoal20to29 = 29;
inline constexpr int fieldGoal30to39 = 30;
inline constexpr int fieldGoal40to49 = 31;
inline constexpr int fieldGoal50Plus = 32;
inline constexpr int punting = 33;         // punter: gain-table column of the punt's length
inline constexpr int kickoff = 34;         // kicker: gain-table column of the kick-off's length
inline constexpr int passRush = 35;        // defender: pass rush
inline constexpr int injuryProneness = 36; // how easily hurt, and the most games out
inline constexpr int import = 37;          // 1 for an import (counted by the quota), else 0
inline constexpr int mobility = 38;        // quarterback: mobility, the option's grade
inline constexpr int leadBlocking = 39;    // back: lead blocking
inline constexpr int backReceiving = 40;   // back: receiving grade
static_assert(backReceiving == ratingColumns);
} // namespace rating

} // namespace duv
