#pragma once
// The sixty per-player statistics columns, by number 1..60. Every table, file and screen
// uses these numbers.
#include <array>
#include <string_view>

namespace duv {

enum class StatKind { Sum, Max, NotCredited };

struct StatColumn {
    std::string_view name;
    StatKind kind;
};

constexpr int statColumnCount = 60;

namespace stat {
enum : int {
    passAttempts = 1,
    passCompletions,
    passYards,
    passTouchdowns,
    passIntercepted,
    rushCarries,
    rushYards,
    rushLong,
    rushTouchdowns,
    receptions,
    receivingYards,
    receivingLong,
    receivingTouchdowns,
    fumbles,
    fumbleRecoveries,
    fumbleReturnYards,
    interceptions,
    interceptionYards,
    kickoffs,
    kickoffYards,
    punts,
    puntYards,
    fgAttemptsUnder20,
    fgGoodUnder20,
    convertAttempts,
    convertsGood,
    kickoffReturns,
    kickoffReturnYards,
    puntReturns,
    puntReturnYards,
    sacks,
    tackles,
    fumbleReturnLong,
    fumbleReturnTouchdowns,
    interceptionLong,
    interceptionTouchdowns,
    kickoffLong,
    kickoffSingles,
    puntLong,
    puntSingles,
    fgAttempts20to29,
    fgGood20to29,
    fgAttempts30to39,
    fgGood30to39,
    fgAttempts40to49,
    fgGood40to49,
    fgAttempts50Plus,
    fgGood50Plus,
    kickoffReturnLong,
    kickoffReturnTouchdowns,
    puntReturnLong,
    puntReturnTouchdowns,
    fgYards,
    fgLong,
    fgSingles,
    timesSacked,
    sackYardsLost,
    fgMissedKicks,
    fgMissedYards,
    spareStat
};
static_assert(spareStat == 60);
} // namespace stat

// Column c (1..60); column 0 is unused.
const StatColumn& statColumn(int c);
inline bool isMaxColumn(int c) {
    return statColumn(c).kind == StatKind::Max;
}

} // namespace duv
