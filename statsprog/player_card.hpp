#pragma once
// `duvstats player NAME|ID`: a player's career card as text within 80 columns: who he is, his
// ratings season by season with each offseason's changes and their breakdown, his statistics
// season by season and his career.
#include "statsprog/career.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace duv {

// The widest line of a card.
inline constexpr std::size_t cardWidth = 80;

struct PlayerCardOptions {
    std::string who; // his number in the register, or his name in any case
    int league = 1;  // the league's number in DUV.DAT
};

// The card of `career` in the league of `history`: lines of at most cardWidth columns.
std::string careerCard(const LeagueHistory& history, const PlayerCareer& career);

// `duvstats player NAME|ID [--league N]`, read under the league's lock after an interrupted
// write is finished (waiting up to `lockWaitSeconds` while another program holds it). A name
// several players share lists them with their numbers and asks for the number. Returns 0, 1
// when no player is found or a file cannot be read, 2 for a league DUV.DAT does not have.
int runPlayerCard(const std::filesystem::path& dir, const PlayerCardOptions& options,
                  std::ostream& out, std::ostream& err, int lockWaitSeconds = 15);

} // namespace duv
