#pragma once
// The league's draft page (<STEM>/draft.html): each season's draft, pick by pick.
#include "statsprog/site/model.hpp"

#include <string>

namespace duv::site {

// The page of the current season `ls`: every draft its league has held, the latest first,
// each pick with its round, number, team, player (linked to his latest page), position and
// age. Only for a league that has held a draft (LeagueHistory::hasDraft).
std::string draftPage(const LeagueSite& ls);
// Whether the site writes a draft page for the league of `ls`.
bool hasDraftPage(const LeagueSite& ls);

} // namespace duv::site
