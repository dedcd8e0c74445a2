// duv_balance: the measures of a league's history, season by season, for tools/balance. Reads
// every complete season folder HISTORY/<STEM>-<n> of a league directory (its season files, its
// team files as they stood that season, its OFFSEASON.TXT) and the player register, and
// prints:
//   - a table, one line a season: the league's figures a team and game (as duv seasons shows
//     them), the players' ages (mean, oldest, share over 33), the turnover (retired, drafted),
//     the career lengths of the players who retired after it (mean, median), the best and the
//     worst team's share of wins;
//   - each position's skill ratings (the columns the offseason develops for it): mean and
//     spread, every season, then the first season against the last;
//   - a summary of the targets.
//
//     duv_balance DIR [LEAGUE]
#include "common/league.hpp"
#include "common/team_file.hpp"
#include "league/offseason_development.hpp"
#include "league/seasons.hpp"
#include "season/history.hpp"
#include "season/offseason_file.hpp"
#include "season/players.hpp"
#include "season/schedule.hpp"
#include "season/season_file.hpp"
#include "statsprog/stats_program.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace duv;
namespace fs = std::filesystem;

// std::to_chars does not look at the locale, so the decimal point is a dot everywhere:
// fixed(12.34, 1) gives "12.3".
std::string fixed(double value, int decimals) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
}

// Right-aligns the text; one that is too long is kept whole and pushes the rest of the line along.
// The sizes are unsigned, so they are compared before they are subtracted.
std::string pad(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The zeros are what an empty list gives, so a printed 0 can mean that there was nothing to
// measure; `n` tells the two apart.
struct Stats {
    double mean = 0, sd = 0;
    int n = 0;
};

// The spread is taken over the whole group, dividing by n and not n - 1: for 4 and 8 the mean is 6
// and the spread is the root of (4 + 4) / 2, which is 2. An empty list returns before the
// division.
Stats statsOf(const std::vector<double>& v) {
    Stats s;
    s.n = static_cast<int>(v.size());
    if (v.empty()) return s;
    for (double x : v) s.mean += x;
    s.mean /= s.n;
    for (double x : v) s.sd += (x - s.mean) * (x - s.mean);
    s.sd = std::sqrt(s.sd / s.n);
    return s;
}

// Sorts its own copy, so the caller's list keeps its order. An even count takes the mean of the
// middle two: 3, 5, 8, 10 gives 6.5.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The positions in the order a depth chart shows them.
const std::vector<std::string> positionOrder = {"QB",  "RB", "F",  "WB", "SB", "TE", "SE",
                                                "WR",  "C",  "G",  "T",  "DE", "DT", "MLB",
                                                "OLB", "CB", "DH", "S",  "K",  "P"};

// The columns that matter for a position: every column the offseason develops for it.
std::vector<const SkillColumn*> columnsOf(const std::string& position) {
    // The order of this list, skill by skill, is also the index into Season::ratings. Both the
    // gathering and the printing call this function, so the order must depend on nothing but the
    // position.
    std::vector<const SkillColumn*> out;
    for (int s = 0; s < skillCount; ++s)
        for (const SkillColumn* c : skillColumnsOf(static_cast<Skill>(s), position))
            out.push_back(c);
    return out;
}

std::string columnLabel(const SkillColumn& c) {
    return c.column == rating::interception ? "interception margin" : ratingLabel(c.column);
}

// The interception column is measured as its distance above the completion column, so 42 beside a
// completion of 38 counts as 4. columnLabel names it a margin for that reason.
double columnValue(const RosterPlayer& p, const SkillColumn& c) {
    double v = p.ratings[static_cast<std::size_t>(c.column)];
    if (c.column == rating::interception) v -= p.ratings[rating::completion];
    return v;
}

// One digit more than the column itself has, because a mean moves in smaller steps than the
// ratings: 0 decimals give 1, 1 gives 2 and 2 gives 3.
int decimalsOf(const SkillColumn& c) {
    return std::max(c.decimals, 1) + (c.decimals > 0 ? 1 : 0);
}

// What one season folder yields, kept so that all reading is done before anything is printed. In
// `ratings` each player adds one value to every column of his position, so the columns of a
// position have equal lengths.
struct Season {
    SeasonSummary summary;
    std::vector<double> ages;
    std::vector<double> careers; // of those who retired after it
    // position -> column index of columnsOf -> values
    std::map<std::string, std::vector<std::vector<double>>> ratings;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: duv_balance DIR [LEAGUE]\n";
        return 2;
    }
    const fs::path dir = argv[1];
    // atoi gives 0 for text that is not a number, and the range check below then turns it down.
    // Leagues are counted from 1.
    const int number = argc == 3 ? std::atoi(argv[2]) : 1;
    try {
        const std::vector<std::string> leagues = readLeagueDirectory(dir);
        if (number < 1 || number > static_cast<int>(leagues.size())) {
            std::cerr << "duv_balance: no league " << number << " in DUV.DAT\n";
            return 2;
        }
        const std::string leagueFileName = leagues[static_cast<std::size_t>(number - 1)];
        const LeagueFile league = readLeagueFile(dir, leagueFileName, maxStatsTeams);
        // The register may be absent. Only the careers depend on it; they then stay empty and
        // print as 0.
        const std::optional<PlayerRegister> reg = readPlayers(dir, leagueFileName, league);
        std::vector<Season> seasons;
        for (const ArchivedSeason& a : archivedSeasons(dir, leagueFileName)) {
            // A season that is not complete would bring part of its figures into the means.
            if (!a.complete) continue;
            Season s;
            s.summary = archivedSeasonSummary(dir, league, leagueFileName, a.number);
            // The teams are those of the league file in DIR, while their rosters are read from the
            // season's own folder, so ages and ratings are those of that season.
            for (const LeagueTeam& t : league.teams) {
                const Roster roster = readRoster(a.dir / t.fileName);
                for (const RosterPlayer& p : roster.players) {
                    // A player whose remark holds no career adds no age but still counts in the
                    // ratings, so `ages` can be shorter than the rosters.
                    if (const std::optional<RemarkCareer> c = remarkCareer(p.remark))
                        s.ages.push_back(c->age);
                    auto& byColumn = s.ratings[p.firstPosition];
                    const std::vector<const SkillColumn*> columns = columnsOf(p.firstPosition);
                    // Does something only for the first player of a position; later ones find the
                    // size already right and their values are appended.
                    byColumn.resize(columns.size());
                    for (std::size_t c = 0; c < columns.size(); ++c)
                        byColumn[c].push_back(columnValue(p, *columns[c]));
                }
            }
            const fs::path report = a.dir / offseasonFileName;
            // With an error code, exists answers false instead of throwing, so a report that
            // cannot be looked up is treated like one that is not there.
            std::error_code ec;
            if (reg && fs::exists(report, ec)) {
                const OffseasonReport r =
                    parseOffseason(readWholeFile(report, offseasonFileName), offseasonFileName);
                // Someone who retired but is not in the register is passed over, so the careers
                // can be fewer than the retirements the table shows.
                for (const Retirement& gone : r.retirements)
                    if (const RegisteredPlayer* p = reg->find(gone.player))
                        s.careers.push_back(p->seasons);
            }
            seasons.push_back(std::move(s));
        }
        // Everything below relies on at least one season: front(), back() and the averages over
        // the seasons. This ends with 1, while a wrong call ends with 2.
        if (seasons.empty()) {
            std::cerr << "duv_balance: " << leagueFileName << " has no complete season in "
                      << historyFolderName << "/\n";
            return 1;
        }

        std::cout << "Seasons of " << leagueFileName
                  << ": the league a team and game; ages; turnover; careers of those who "
                     "retired; best and worst team\n\n";
        // The headings are spaced by hand to match the pad widths of the rows below, so a change
        // to one needs the same change in the other.
        std::cout << "season points  TD  pass  rush  cmp%   int  sack | age  max  >33 | ret  "
                     "new | career  med | best  worst\n";
        int bestOk = 0, worstOk = 0, over40 = 0;
        std::vector<double> careersLate, agesAll;
        // `s` must be a reference into `seasons`, because its index is worked out from its
        // address. With 10 seasons the cut is 10 / 3 = 3, so the careers of indices 3 to 9 go into
        // careersLate.
        for (const Season& s : seasons) {
            const SeasonSummary& m = s.summary;
            const Stats age = statsOf(s.ages);
            // On an empty list max_element returns the end, which must not be dereferenced.
            const double oldest =
                s.ages.empty() ? 0 : *std::max_element(s.ages.begin(), s.ages.end());
            // Beginning with 100.0 makes the whole sum floating point: 9 of 60 players over 33
            // gives 15. Somebody aged exactly 33 is not counted.
            const double over =
                s.ages.empty() ? 0
                               : 100.0 * std::count_if(s.ages.begin(), s.ages.end(), [](double a) {
                                     return a > 33;
                                 }) / s.ages.size();
            const Stats career = statsOf(s.careers);
            std::cout << pad(std::to_string(m.number), 6) << pad(fixed(m.points, 1), 7)
                      << pad(fixed(m.touchdowns, 2), 5) << pad(fixed(m.passingYards, 0), 6)
                      << pad(fixed(m.rushingYards, 0), 6) << pad(fixed(m.completionPct, 1), 6)
                      << pad(fixed(m.interceptions, 2), 6) << pad(fixed(m.sacks, 2), 6) << " |"
                      << pad(fixed(age.mean, 1), 5) << pad(fixed(oldest, 0), 5)
                      << pad(fixed(over, 0) + "%", 5) << " |"
                      << pad(std::to_string(m.retirements), 4) << pad(std::to_string(m.rookies), 5)
                      << " |" << pad(fixed(career.mean, 1), 7)
                      << pad(fixed(median(s.careers), 1), 5) << " |"
                      << pad(fixed(100 * m.best.percent(), 0) + "%", 5)
                      << pad(fixed(100 * m.worst.percent(), 0) + "%", 7) << '\n';
            // Each comparison adds 0 or 1. percent() is a fraction here, so 0.65 stands for the 65
            // % of the summary.
            bestOk += m.best.percent() >= 0.65;
            worstOk += m.worst.percent() <= 0.35;
            over40 += oldest > 40;
            // One mean for each season, so every season weighs the same in the summary however
            // many ages it has.
            agesAll.push_back(age.mean);
            // The careers once the shipped players have mostly gone: the last two thirds.
            if (&s - seasons.data() >= static_cast<std::ptrdiff_t>(seasons.size() / 3))
                careersLate.insert(careersLate.end(), s.careers.begin(), s.careers.end());
        }

        std::cout << "\nRatings by position, mean/spread (the columns the offseason develops)\n";
        for (const Season& s : seasons) {
            std::cout << "\nSeason " << s.summary.number << '\n';
            for (const std::string& pos : positionOrder) {
                const auto it = s.ratings.find(pos);
                // A position nobody played that season gets no line.
                if (it == s.ratings.end()) continue;
                const std::vector<const SkillColumn*> columns = columnsOf(pos);
                std::string line = "  " + pos + " (" + std::to_string(it->second[0].size()) + "):";
                // `width` follows the current output line only. Ratings are added whole, and one
                // that would pass 98 characters starts a new line behind five blanks, which is why
                // the count restarts at 5.
                std::size_t width = line.size();
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    const Stats st = statsOf(it->second[c]);
                    const int d = decimalsOf(*columns[c]);
                    std::string item = " " + columnLabel(*columns[c]) + " " + fixed(st.mean, d) +
                                       "/" + fixed(st.sd, d) + (c + 1 < columns.size() ? "," : "");
                    if (width + item.size() > 98) {
                        line += "\n     ";
                        width = 5;
                    }
                    line += item;
                    width += item.size();
                }
                std::cout << line << '\n';
            }
        }

        // With a single season both names refer to it, and every change comes out as 0.
        const Season& a = seasons.front();
        const Season& b = seasons.back();
        std::cout << "\nSeason " << a.summary.number << " against season " << b.summary.number
                  << ": each rating's mean, the change in % of the column's bounds\n";
        for (const std::string& pos : positionOrder) {
            const auto ia = a.ratings.find(pos), ib = b.ratings.find(pos);
            // A position is compared only if both seasons had players in it.
            if (ia == a.ratings.end() || ib == b.ratings.end()) continue;
            const std::vector<const SkillColumn*> columns = columnsOf(pos);
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const SkillColumn& col = *columns[c];
                const Stats x = statsOf(ia->second[c]), y = statsOf(ib->second[c]);
                const double range = col.hi - col.lo;
                // The change is measured against the width of the column's bounds, so columns of
                // different scales compare: with bounds 20 and 80, a mean going from 50 to 56 is
                // 10 %. Over 15 % either way is starred, and a column without width gives 0.
                const double shift = range > 0 ? 100 * (y.mean - x.mean) / range : 0;
                const int d = decimalsOf(col);
                std::cout << "  " << pos
                          << std::string(4 - std::min<std::size_t>(4, pos.size()), ' ')
                          << columnLabel(col)
                          << std::string(24 - std::min<std::size_t>(24, columnLabel(col).size()),
                                         ' ')
                          << pad(fixed(x.mean, d), 8) << "/" << fixed(x.sd, d) << " ->"
                          << pad(fixed(y.mean, d), 8) << "/" << fixed(y.sd, d)
                          << pad(fixed(shift, 0) + " %", 8) << (std::fabs(shift) > 15 ? "  *" : "")
                          << '\n';
            }
        }

        const Stats ages = statsOf(agesAll);
        // Taken over all the late careers together, so a season with many retirements weighs more,
        // unlike the mean age above.
        const Stats late = statsOf(careersLate);
        const int n = static_cast<int>(seasons.size());
        // The season named in the career line uses the same cut, size / 3, as the loop that filled
        // careersLate; the two must change together.
        std::cout << "\nTargets\n"
                  << "  mean age 25-29: " << fixed(ages.mean, 1) << " over the seasons (from "
                  << fixed(agesAll.front(), 1) << " to " << fixed(agesAll.back(), 1) << ")\n"
                  << "  nobody over 40: " << over40 << " season" << (over40 == 1 ? "" : "s")
                  << " with a player over 40\n"
                  << "  career 4-8 seasons: " << fixed(late.mean, 1) << " (median "
                  << fixed(median(careersLate), 1) << ") over the " << late.n
                  << " players who retired after season "
                  << seasons[seasons.size() / 3].summary.number << " or later\n"
                  << "  best team >= 65 %: " << bestOk << " of " << n << " seasons\n"
                  << "  worst team <= 35 %: " << worstOk << " of " << n << " seasons\n";
    } catch (const std::exception& e) {
        // The files are all read before the first line of the table, so one that cannot be read
        // ends here without a half-printed report.
        std::cerr << "duv_balance: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
