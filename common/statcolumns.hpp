/*
 * Gives the statistics columns their numbers and ties each number to a name and a kind. The
 * constants index the table that statColumn reads, so both must keep the same order. The column
 * lists name groups that make up one figure, and sumOfColumns adds such a group from whatever
 * source the caller's function reads.
 */
#pragma once
// The sixty per-player statistics columns, by number 1..60. Every table, file and screen
// uses these numbers.
#include <array>
#include <string_view>

namespace duv {

// The table gives Max to the columns ending in Long, and NotCredited to entry 0, timesSacked,
// sackYardsLost and spareStat.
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
// Fails the build when a constant is added or dropped; two swapped constants still pass.
static_assert(spareStat == 60);

// The columns that add up to one figure.
inline constexpr std::array<int, 6> touchdownColumns = {
    rushTouchdowns,         receivingTouchdowns,     fumbleReturnTouchdowns,
    interceptionTouchdowns, kickoffReturnTouchdowns, puntReturnTouchdowns};
// In the same distance order as fieldGoalsTriedColumns, so equal positions cover the same range.
inline constexpr std::array<int, 5> fieldGoalsGoodColumns = {
    fgGoodUnder20, fgGood20to29, fgGood30to39, fgGood40to49, fgGood50Plus};
inline constexpr std::array<int, 5> fieldGoalsTriedColumns = {
    fgAttemptsUnder20, fgAttempts20to29, fgAttempts30to39, fgAttempts40to49, fgAttempts50Plus};
inline constexpr std::array<int, 3> singleColumns = {kickoffSingles, puntSingles, fgSingles};
} // namespace stat

// The sum of `value(c)` over the columns c.
template <class Columns, class Value> auto sumOfColumns(const Columns& columns, Value&& value) {
    // The total has the type `value` returns and starts at zero, which is also the answer for an
    // empty list. decltype does not call `value`.
    decltype(value(0)) total{};
    for (int c : columns) total += value(c);
    return total;
}

// Column c (1..60); column 0 is unused.
const StatColumn& statColumn(int c);
// False for a number out of range, because statColumn answers it with entry 0.
inline bool isMaxColumn(int c) {
    return statColumn(c).kind == StatKind::Max;
}

} // namespace duv
