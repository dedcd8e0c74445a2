#pragma once
// The player statistics tables of the team statistics screens (passing, rushing, ... fumble
// recoveries): which players a table lists and the figures it shows, under the screens' own
// headings. Used for a team's roster, a player's season and career lines and a game's player
// lines.
#include "common/statcolumns.hpp"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace duv::site {

// A player's (or a team's summed) statistics columns 1..60 in a wide integer.
using StatLine = std::array<long, statColumnCount + 1>;

template <class Row> StatLine statLine(const Row& row) {
    StatLine l{};
    for (int c = 1; c <= statColumnCount; ++c)
        l[static_cast<std::size_t>(c)] = static_cast<long>(row[static_cast<std::size_t>(c)]);
    return l;
}

// Adds `row` to `total` as a season fold does: the longest-play columns keep the greater
// value, the others add up.
void addLine(StatLine& total, const StatLine& row);

// A field's value: column `c` of the line; `total` / `count`, 0 when there is no count.
std::function<double(const StatLine&)> statColumn(int c);
std::function<double(const StatLine&)> statAverage(int total, int count);

struct StatField {
    std::string_view heading;
    std::function<double(const StatLine&)> value;
    int decimals = 0;
    bool percent = false; // a fraction shown as a percentage with one decimal ("53.6 %")
};

struct StatSection {
    std::string_view title;
    std::function<bool(const StatLine&)> lists; // the player appears in this table
    std::vector<StatField> fields;
};

const std::vector<StatSection>& statSections();

} // namespace duv::site
