#pragma once
// The draft screen of `duvstats draft`: a human-coached team's turn in the draft of
// new-season's transaction, on the screen buffer and keyboard as the season program's other
// screens use them. The class left to it, by rating or by position (R and P switch), a page at
// a time (N and B); Enter asks for a number and then whether to take him (Y); Q leaves the
// draft, which goes on from there the next time.
#include "common/platform.hpp"
#include "league/new_season.hpp"

#include <optional>
#include <string>

namespace duv {

// The turn shown on `io` until a pick is confirmed (the prospect's index in the class) or the
// user leaves (none).
std::optional<std::size_t> showDraftTurn(Platform& io, const DraftTurn& turn);

// A prospect's line of the screen (at most 76 columns): "K. GARBURN      QB  22 IMP  4  COMP
// .58 INT .06 ..." (his name, position, age, import or not, his rating at the position, then
// the ratings that position's rules read, as many as fit).
std::string prospectLine(const Prospect& p);

} // namespace duv
