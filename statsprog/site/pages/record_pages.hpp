#pragma once
// The league's records and hall of fame on the site (statsprog/league_records.hpp computes
// them): <STEM>/records.html with the league records, the all-time leaders and every team's
// franchise records, <STEM>/hall-of-fame.html with the inductees and the thresholds, and the
// franchise records on the current season's team pages. Holders link to the player page of the
// season the figure was made in, single games to their box score.
#include "statsprog/site/model.hpp"

#include <string>

namespace duv::site {

// Whether the league has the records page (a record book was read with it).
bool hasRecordsPage(const LeagueSite& ls);
// Whether it has the hall-of-fame page: once a season is archived (the hall's first class
// comes the season after the first retirements).
bool hasHallOfFamePage(const LeagueSite& ls);

// <STEM>/records.html (the current season's `ls`).
std::string recordsPage(const LeagueSite& ls);
// <STEM>/hall-of-fame.html.
std::string hallOfFamePage(const LeagueSite& ls);
// A record holder's name linked to his player page of the season in `holder` (a career's:
// his last), from a page in the league's folder; his name alone when the site has no such page.
std::string holderLink(const LeagueSite& ls, const RecordHolder& holder);
// Team i's franchise records as a section of its page in the current season, "" elsewhere.
std::string franchiseRecordsSection(const LeagueSite& ls, int i);

} // namespace duv::site
