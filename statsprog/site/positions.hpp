#pragma once
// The positions of a roster as a fan groups them (quarterbacks, running backs, receivers, ...
// kickers and punters): which position codes each group holds, the statistics that matter for
// it and the ratings that tell about a player of it, under readable names.
#include "common/team_file.hpp"
#include "statsprog/site/sections.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace duv::site {

struct PositionGroup {
    std::string_view name;               // "Quarterbacks"
    std::vector<std::string_view> codes; // the team files' position codes ("QB"); none: the rest
    std::vector<StatField> fields;       // the statistics shown for the group
    std::vector<int> ratings;            // rating columns (common/rating_columns.hpp)
};

// The groups in a roster's order; the last one ("Other positions") takes every code no other
// group names.
const std::vector<PositionGroup>& positionGroups();
// The group of a position code (exactly as the team file holds it).
std::size_t positionGroupOf(std::string_view code);

// A rating column's readable name ("Completion", "Field goal 40-49"); the grades at a position
// read "Grade at <code>".
std::string ratingName(int column, const RosterPlayer& player);
// A rating as a fan reads it: a chance as a percentage ("62.0 %", HTML), a grade or a column of
// the gain table as its number.
std::string ratingValue(int column, float value);

} // namespace duv::site
