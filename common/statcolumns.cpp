/*
 * Holds the table behind statColumn, with a name and a kind for each column number; the position
 * in the array is the number. Entry 0 is a placeholder that also answers numbers out of range. The
 * order must match the enum in the header, since the names here are plain text.
 */
#include "common/statcolumns.hpp"

namespace duv {

namespace {
constexpr StatKind S = StatKind::Sum, M = StatKind::Max, N = StatKind::NotCredited;
// passAttempts is entry 1, rushLong entry 8 and spareStat entry 60. An entry put in the middle
// shifts every later number.
constexpr std::array<StatColumn, 61> columns{{
    {"", N},
    {"passAttempts", S},
    {"passCompletions", S},
    {"passYards", S},
    {"passTouchdowns", S},
    {"passIntercepted", S},
    {"rushCarries", S},
    {"rushYards", S},
    {"rushLong", M},
    {"rushTouchdowns", S},
    {"receptions", S},
    {"receivingYards", S},
    {"receivingLong", M},
    {"receivingTouchdowns", S},
    {"fumbles", S},
    {"fumbleRecoveries", S},
    {"fumbleReturnYards", S},
    {"interceptions", S},
    {"interceptionYards", S},
    {"kickoffs", S},
    {"kickoffYards", S},
    {"punts", S},
    {"puntYards", S},
    {"fgAttemptsUnder20", S},
    {"fgGoodUnder20", S},
    {"convertAttempts", S},
    {"convertsGood", S},
    {"kickoffReturns", S},
    {"kickoffReturnYards", S},
    {"puntReturns", S},
    {"puntReturnYards", S},
    {"sacks", S},
    {"tackles", S},
    {"fumbleReturnLong", M},
    {"fumbleReturnTouchdowns", S},
    {"interceptionLong", M},
    {"interceptionTouchdowns", S},
    {"kickoffLong", M},
    {"kickoffSingles", S},
    {"puntLong", M},
    {"puntSingles", S},
    {"fgAttempts20to29", S},
    {"fgGood20to29", S},
    {"fgAttempts30to39", S},
    {"fgGood30to39", S},
    {"fgAttempts40to49", S},
    {"fgGood40to49", S},
    {"fgAttempts50Plus", S},
    {"fgGood50Plus", S},
    {"kickoffReturnLong", M},
    {"kickoffReturnTouchdowns", S},
    {"puntReturnLong", M},
    {"puntReturnTouchdowns", S},
    {"fgYards", S},
    {"fgLong", M},
    {"fgSingles", S},
    {"timesSacked", N},
    {"sackYardsLost", N},
    {"fgMissedKicks", S},
    {"fgMissedYards", S},
    {"spareStat", N},
}};
} // namespace

// 61 or -1 is turned into 0 and gives the NotCredited placeholder instead of reading outside the
// array. The reference points into a constant table and stays valid.
const StatColumn& statColumn(int c) {
    if (c < 0 || c > statColumnCount) c = 0;
    return columns[static_cast<std::size_t>(c)];
}

} // namespace duv
