#pragma once
// The offseason's draft: a class of generated prospects at the data generator's scales, the
// order of the picks by the finished season, and the computer's picks by need and value within
// the import quota. docs/formats.md ("The offseason") gives the rules.
#include "common/random.hpp"
#include "common/team_file.hpp"
#include "league/offseason_depth.hpp"
#include "season/players.hpp"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace duv {

// A whole number 0..n-1 from one draw.
int drawBelow(Random& rng, int n);

// A team's finished season as the draft order reads it.
struct DraftStanding {
    int team = 0;         // its number in the league file
    float points = 0;     // standings points: 2 a win, 1 a tie
    float difference = 0; // points for less points against
};

// The teams in the order they pick, first pick first: the worst first (fewest standings points,
// then the smaller points difference, then a draw: one for each team, in league order, the
// lower first), the champion last and the final's loser just before him (0: none).
std::vector<int> draftOrder(const std::vector<DraftStanding>& standings, int champion, int finalist,
                            Random& rng);

// A prospect: a player for a team file (no jersey until he is drafted) and his age.
struct Prospect {
    RosterPlayer player;
    int age = 21;
};

// The generator's name form ("K. GARBURN"), one not yet in `taken` (which gets it).
std::string drawProspectName(Random& rng, std::set<std::string>& taken);
// A jersey ("#17") not yet in `taken` (which gets it): in the generator's range for the
// position while one of its numbers is free, else any of 1..99.
std::string drawJersey(const std::string& position, Random& rng, std::set<int>& taken);
// A prospect of first position `position`: his rating at it drawn by the generator's weights for
// a reserve of that position, every skill column of it at the same place between its bounds
// (one step either way by a draw), the other columns at the position's placeholder values, the
// injury proneness by the generator's weights, an import one time in four, age 21..23, and the
// remark "AGE 22  ROOKIE" ("  IMPORT" after it for an import).
Prospect drawProspect(const std::string& position, Random& rng, std::set<std::string>& names);

// A team as the draft sees it: its roster after the retirements, the size it is refilled to and
// what its depth chart expects.
struct DraftTeam {
    int team = 0;
    Roster roster;
    int size = 0;                      // the roster's size before the offseason
    std::array<std::string, 25> codes; // the position of each starting slot
    int picks() const { return std::max(0, size - static_cast<int>(roster.players.size())); }
};

// The nationals a team must still take so that its dressed players can hold no more imports
// than the quota: the dressed places (of a roster of `size`) less the quota, less the nationals
// it has; never more than its picks.
int nationalsNeeded(const DraftTeam& team, int dressed, int importQuota);
// Whether a team lacks a player of `position`: fewer than the starting slots of that code and
// one more (a kicker and a punter: one).
bool lacks(const DraftTeam& team, const std::string& position);

// Chooses the prospect a team takes from `available` (indices into the class, never empty);
// `nationalsOnly` when it must take a national. The computer's choice is computerPick; a team a
// human coaches can be given another.
using DraftChooser =
    std::function<std::size_t(const DraftTeam& team, const std::vector<Prospect>& draftClass,
                              const std::vector<std::size_t>& available)>;
// The computer's pick: the best by playerValue, two more for a position the team lacks; the
// first in the class among equals.
std::size_t computerPick(const DraftTeam& team, const std::vector<Prospect>& draftClass,
                         const std::vector<std::size_t>& available);

struct DraftedProspect {
    DraftPick pick;       // season left to the caller
    std::size_t prospect; // index into the class
};

// The draft: round after round, each team in `order` that still has a pick takes a prospect
// (the pick's number counts the teams picking in that round). A team whose remaining picks are
// no more than the nationals it needs is offered only nationals (everyone when the class has
// none left). The taken prospects join the teams' rosters (with a jersey drawn for each).
std::vector<DraftedProspect> holdDraft(std::vector<DraftTeam>& teams, const std::vector<int>& order,
                                       const std::vector<Prospect>& draftClass, int dressed,
                                       int importQuota, Random& rng,
                                       const DraftChooser& choose = computerPick);

// The class: first a prospect of each position in `vacated` (the positions the retirements
// left), then `extra` more of positions drawn from `mix` (every first position on the league's
// rosters); then imports made nationals from the last prospect back while the class holds fewer
// nationals than `nationals`. Names are new to `names`.
std::vector<Prospect> draftClass(const std::vector<std::string>& vacated, int extra,
                                 const std::vector<std::string>& mix, int nationals, Random& rng,
                                 std::set<std::string>& names);

} // namespace duv
