/*
 * Builds one fixed list of table descriptions, each pairing a title with a test that decides
 * whether a line is listed and with the fields that work out its figures. Tests and fields are
 * closures that hold column numbers, not data, so one list serves a single player's line as well
 * as a summed one. A caller sums lines with addLine, then hands the result to the same closures.
 * Averages therefore come out of the summed columns and are not themselves summed.
 */
#include "statsprog/site/sections.hpp"

#include <algorithm>

namespace duv::site {

// The column number is captured by value, so the function stays usable after this call has
// returned. It is not range-checked: c must be a valid index of StatLine.
std::function<double(const StatLine&)> statColumn(int c) {
    return [c](const StatLine& l) { return static_cast<double>(l[static_cast<std::size_t>(c)]); };
}

// Both columns are read from the same line when the function is called, which makes averages of
// summed lines right: 100 yards on 10 carries and 1 yard on 1 carry give 101 / 11, about 9.2, not
// the mean of 10 and 1.
std::function<double(const StatLine&)> statAverage(int total, int count) {
    return [total, count](const StatLine& l) {
        const long n = l[static_cast<std::size_t>(count)];
        // The cast comes before the division to keep the fraction: 7 yards on 2 carries is 3.5,
        // where whole numbers would give 3.
        return n != 0 ? static_cast<double>(l[static_cast<std::size_t>(total)]) /
                            static_cast<double>(n)
                      : 0.0;
    };
}

namespace {

std::function<double(const StatLine&)> col(int c) {
    return statColumn(c);
}
std::function<double(const StatLine&)> avg(int total, int count) {
    return statAverage(total, count);
}

// A line with 0 in the column is left out of the table, whatever its other columns hold.
std::function<bool(const StatLine&)> positive(int c) {
    return [c](const StatLine& l) { return l[static_cast<std::size_t>(c)] > 0; };
}

// Takes any range of column numbers; an empty one sums to 0.
template <class Columns> long sumOf(const StatLine& l, const Columns& columns) {
    long s = 0;
    for (int c : columns) s += l[static_cast<std::size_t>(c)];
    return s;
}

} // namespace

void addLine(StatLine& total, const StatLine& row) {
    // Columns are numbered from 1, so element 0 is left as it was.
    for (int c = 1; c <= statColumnCount; ++c) {
        auto i = static_cast<std::size_t>(c);
        // With 40 in the total and 25 in the row, a longest-play column stays 40 and any other
        // becomes 65.
        total[i] = isMaxColumn(c) ? std::max(total[i], row[i]) : total[i] + row[i];
    }
}

// The list is built on the first call and kept until the program ends, so callers may hold the
// reference.
const std::vector<StatSection>& statSections() {
    using namespace stat;
    // Tries are spread over several columns, so they are summed here; the same function serves as
    // the TRIED figure and as the test for listing a line under Field Goals.
    auto fgTried = [](const StatLine& l) {
        return static_cast<double>(sumOf(l, fieldGoalsTriedColumns));
    };
    auto fgGood = [](const StatLine& l) {
        return static_cast<double>(sumOf(l, fieldGoalsGoodColumns));
    };
    // A field that names no decimals takes 0 and is no percentage. PCT stays a fraction here: 15
    // completions in 28 attempts give 0.5357, and the percent flag has it shown as 53.6 %.
    static const std::vector<StatSection> sections{
        {"Passing",
         positive(passAttempts),
         {{"ATT", col(passAttempts)},
          {"COMP", col(passCompletions)},
          {"PCT", avg(passCompletions, passAttempts), 1, true},
          {"YDS", col(passYards)},
          {"TD", col(passTouchdowns)},
          {"INT", col(passIntercepted)}}},
        {"Rushing",
         positive(rushCarries),
         {{"NO", col(rushCarries)},
          {"YDS", col(rushYards)},
          {"AVG", avg(rushYards, rushCarries), 1},
          {"LONG", col(rushLong)},
          {"TD", col(rushTouchdowns)}}},
        {"Receiving",
         positive(receptions),
         {{"NO", col(receptions)},
          {"YDS", col(receivingYards)},
          {"AVG", avg(receivingYards, receptions), 1},
          {"LONG", col(receivingLong)},
          {"TD", col(receivingTouchdowns)}}},
        {"Fumbles", positive(fumbles), {{"NO.", col(fumbles)}}},
        {"Kickoffs",
         positive(kickoffs),
         {{"NO", col(kickoffs)},
          {"YDS", col(kickoffYards)},
          {"LONG", col(kickoffLong)},
          {"S", col(kickoffSingles)},
          {"AVG.", avg(kickoffYards, kickoffs), 1}}},
        {"Punts",
         positive(punts),
         {{"NO", col(punts)},
          {"YDS", col(puntYards)},
          {"LONG", col(puntLong)},
          {"S", col(puntSingles)},
          {"AVG.", avg(puntYards, punts), 1}}},
        {"Field Goals",
         [fgTried](const StatLine& l) { return fgTried(l) > 0; },
         {{"TRIED", fgTried}, {"GOOD", fgGood}, {"LONG", col(fgLong)}, {"S", col(fgSingles)}}},
        {"FG Missed",
         positive(fgMissedKicks),
         {{"NO", col(fgMissedKicks)},
          {"YDS", col(fgMissedYards)},
          {"AVG.", avg(fgMissedYards, fgMissedKicks), 1}}},
        {"Converts",
         positive(convertAttempts),
         {{"TRIED", col(convertAttempts)}, {"GOOD", col(convertsGood)}}},
        {"KO Returns",
         positive(kickoffReturns),
         {{"NO", col(kickoffReturns)},
          {"YDS", col(kickoffReturnYards)},
          {"LONG", col(kickoffReturnLong)},
          {"TD", col(kickoffReturnTouchdowns)},
          {"AVG.", avg(kickoffReturnYards, kickoffReturns), 1}}},
        {"Punt Returns",
         positive(puntReturns),
         {{"NO", col(puntReturns)},
          {"YDS", col(puntReturnYards)},
          {"LONG", col(puntReturnLong)},
          {"TD", col(puntReturnTouchdowns)},
          {"AVG.", avg(puntReturnYards, puntReturns), 1}}},
        {"Tackles and Sacks",
         [](const StatLine& l) { return l[tackles] > 0 || l[sacks] > 0; },
         {{"TACKLES", col(tackles)}, {"SACKS", col(sacks)}}},
        {"Interceptions",
         positive(interceptions),
         {{"NO.", col(interceptions)},
          {"YDS", col(interceptionYards)},
          {"LONG", col(interceptionLong)},
          {"TD", col(interceptionTouchdowns)},
          {"AVG.", avg(interceptionYards, interceptions), 1}}},
        {"Fumble Rec.",
         positive(fumbleRecoveries),
         {{"NO.", col(fumbleRecoveries)},
          {"YDS", col(fumbleReturnYards)},
          {"LONG", col(fumbleReturnLong)},
          {"TD", col(fumbleReturnTouchdowns)}}},
    };
    return sections;
}

} // namespace duv::site
