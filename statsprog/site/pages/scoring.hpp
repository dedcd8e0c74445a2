#pragma once
// The scoring summary as fans read it, for the box score and the championship page.
#include "statsprog/site/records.hpp"

#include <string>
#include <vector>

namespace duv::site {

// One line of the summary: the score it begins with, its words (HTML) and the score after
// it (after the convert that went with a touchdown).
struct ScoringLine {
    const ScoringPlay* score;
    std::string html;
    long visitorsScore = 0, homeScore = 0;
};

// The record's scores as lines, each convert (or two-point convert) that follows a touchdown
// of its side put with it: "L. YARSON 12-yard pass from V. PENLEY (V. MILHAM convert)".
std::vector<ScoringLine> scoringLines(const std::vector<ScoringPlay>& scoring);

// The table of the lines: time, team (`visitorsHtml`, `homeHtml`), play and score.
std::string scoringTable(const std::vector<ScoringPlay>& scoring, const std::string& visitorsHtml,
                         const std::string& homeHtml);

} // namespace duv::site
