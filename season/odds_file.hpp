#pragma once
// The playoff chances of a league week by week, as `duv season` works them out after each week
// it plays: <LEAGUE FILE STEM>.ODD beside the schedule, a plain text file of CR LF lines
// (docs/formats.md). A first line names the format; then one line a team a week: the week
// after which the chances were found, the team (its number in the league file), how many times
// the rest of the season was played, the expected wins and the chances to make the playoffs,
// to finish first in the division, to play in the championship game and to win it.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

// The most bytes an odds file may hold before it is refused unread.
inline constexpr std::size_t maxOddsFileBytes = std::size_t{8} << 20;
// The most weeks and teams its lines may name.
inline constexpr int maxOddsWeeks = 1000, maxOddsTeams = 200;

struct WeekOdds {
    int week = 0; // 1: after the first week
    int team = 0; // 1.. in the league file
    long runs = 0;
    double expectedWins = 0;
    double playoffs = 0, firstPlace = 0, championshipGame = 0, champion = 0; // 0..1

    friend bool operator==(const WeekOdds&, const WeekOdds&) = default;
};

struct OddsHistory {
    std::vector<WeekOdds> lines; // by week, then team

    // The last week the file holds (0: none).
    int lastWeek() const;
    // Team `team`'s line of `week`, or null.
    const WeekOdds* find(int week, int team) const;
    // Puts a week's lines in place of what the file held for that week and every later one (a
    // week played again replaces what followed it).
    void replaceFrom(int week, std::vector<WeekOdds> weekLines);

    friend bool operator==(const OddsHistory&, const OddsHistory&) = default;
};

// MAPLE.LGE -> MAPLE.ODD
std::string oddsFileName(const std::string& leagueFileName);

// The file's text: chances with four decimals, expected wins with two.
std::string oddsText(const OddsHistory& odds);
// Reads the file's text. Throws DataError "<file>: line <n>: <why>" for a line that is not one.
OddsHistory parseOdds(std::string_view text, const std::string& fileName);
// The league's odds file in `dir`, or none when there is none. Throws DataError naming the file
// when it is a link, too large, unreadable or not well formed.
std::optional<OddsHistory> readOddsFile(const std::filesystem::path& dir,
                                        const std::string& leagueFileName);

} // namespace duv
