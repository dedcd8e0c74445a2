#pragma once
// Charts drawn as inline SVG, with a title, axis labels and a legend. Bars take a team's colour
// ("#RRGGBB"; black when none is given) and the two kinds of bar of a chart differ in pattern as
// well (solid and hatched), so a chart still reads on paper and without colour. Every text is
// UTF-8 and escaped here.
#include <string>
#include <vector>

namespace duv::site {

// Two bars a row (solid: the first value, hatched: the second), e.g. points for and against
// of every team. `id` makes the chart's pattern names unique on its page.
// `firstColour` and `secondColour` colour the bars of the two values (and the legend) unless a
// row gives its own colour (a team's row, e.g.).
struct BarPair {
    std::string label;
    double first = 0, second = 0;
    std::string colour; // both bars of this row, "" for the chart's colours
};
std::string pairedBarChart(const std::string& id, const std::string& title,
                           const std::string& firstName, const std::string& secondName,
                           const std::string& axisLabel, const std::vector<BarPair>& rows,
                           const std::string& firstColour = "",
                           const std::string& secondColour = "");

// One bar per game above (solid) or below (hatched) the zero line, e.g. a team's point margin
// game by game, in `colour`.
struct Bar {
    std::string label;
    double value = 0;
};
std::string marginChart(const std::string& id, const std::string& title, const std::string& xLabel,
                        const std::string& yLabel, const std::vector<Bar>& bars,
                        const std::string& colour = "");

// A histogram: one solid bar per bin with its count above it.
std::string histogram(const std::string& id, const std::string& title, const std::string& xLabel,
                      const std::string& yLabel, const std::vector<Bar>& bins);

// A coordinate or length as an SVG attribute takes it: one decimal at most, none when whole
// ("12", "12.5", never "-0").
std::string svgNumber(double v);

// The step between axis ticks (1, 2 or 5 times a power of ten) for values up to `max`.
double tickStep(double max, int ticks = 5);

} // namespace duv::site
