#pragma once
// The box score's win-probability chart: the home team's chance to win through the game as an
// inline SVG line (no script), the quarters marked by dashed lines and their names, each score
// marked on the line by a shape of its side (a filled triangle the home team's, an open circle
// the visitors'), with a title, axis labels, a legend and a caption, so it reads on paper and
// without colour; and beside it the same figures in words and a short table for a reader who
// cannot see the chart.
#include "statsprog/site/records.hpp"

#include <string>

namespace duv::site {

// The section, headed "Win probability" (id "chance"), when the record has the figures (its
// win-probability line and a chance on its plays), else "". `visitorsName` and `homeName` are
// HTML (links when the teams have pages).
// Whether the record has those figures (the section is not "").
bool hasWinProbabilityChart(const GameRecord& g);

std::string winProbabilitySection(const GameRecord& g, const std::string& visitorsName,
                                  const std::string& homeName);

} // namespace duv::site
