/*
 * Builds a player's career card as plain text and runs the command that prints it. runPlayerCard
 * checks the league number, reads the league's history under a lock, lets findPlayer turn the
 * user's text into one career, and prints what careerCard makes of it. The card is five strings
 * joined in order: who he is, ratings, rating changes, statistics and career. The functions that
 * make them change nothing in the history or career they are given. Running text goes through
 * wrapped to stay within the card's width, while the tables rely on fixed column widths.
 */
#include "statsprog/player_card.hpp"

#include "common/app.hpp"
#include "common/errors.hpp"
#include "common/league_lock.hpp"
#include "common/statcolumns.hpp"
#include "statsprog/league_data.hpp"
#include "statsprog/stats_program.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>

namespace duv {

namespace {

constexpr std::size_t labelWidth = 22;   // the ratings table's labels
constexpr std::size_t seasonWidth = 9;   // a season's column of it
constexpr std::size_t seasonsABlock = 6; // 22 + 6 * 9 = 76 columns

// Cuts text that is too long, so a label cannot push the columns after it to the right. padLeft
// does not cut: a figure that is too wide is printed whole and shifts the rest of its line.
std::string padRight(std::string s, std::size_t width) {
    if (s.size() > width) s.resize(width);
    return s + std::string(width - s.size(), ' ');
}

std::string padLeft(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// `text` in lines of at most cardWidth columns: the first after `first` blanks, the rest after
// `next`, broken at blanks.
std::string wrapped(const std::string& text, std::size_t first, std::size_t next) {
    // Both indents must be below cardWidth, or there is no room for text and the loop would not
    // advance. Empty text gives an empty string, without a newline.
    std::string out;
    std::size_t indent = first, pos = 0;
    while (pos < text.size()) {
        const std::size_t room = cardWidth - indent;
        std::size_t end = text.size();
        if (end - pos > room) {
            // The search starts at pos + room, one past the last column that fits, because a blank
            // there means that the words before it fill the line exactly: with room 80 and a blank
            // at index 80, characters 0 to 79 go out. Where no blank lies after pos, the word is
            // cut at the full width.
            end = text.rfind(' ', pos + room);
            if (end == std::string::npos || end <= pos) end = pos + room;
        }
        out += std::string(indent, ' ') + text.substr(pos, end - pos) + '\n';
        pos = end;
        while (pos < text.size() && text[pos] == ' ') ++pos;
        // The blanks at the break were skipped above, so a continued line begins with a word right
        // after its indent.
        indent = next;
    }
    return out;
}

std::string ordinal(int n) {
    // 11, 12 and 13 are tested first because their last digit would mislead: 21 gives 21st, but 11
    // gives 11th and 112 gives 112th.
    const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th"
                         : n % 10 == 1                    ? "st"
                         : n % 10 == 2                    ? "nd"
                         : n % 10 == 3                    ? "rd"
                                                          : "th";
    return std::to_string(n) + suffix;
}

std::string capitalised(std::string s) {
    // Changes ASCII letters a to z and leaves any other first character as it is.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

std::string teamName(const LeagueHistory& h, int team) {
    // A number outside the league's teams is printed as a number, so a card can still be made and
    // the vector is not read out of range.
    if (team < 1 || team > h.league.teamCount) return "team " + std::to_string(team);
    return h.league.teams[static_cast<std::size_t>(team - 1)].name;
}

// A team's short name for a narrow column: its season file's stem.
std::string teamCode(const LeagueHistory& h, int team) {
    if (team < 1 || team > h.league.teamCount) return std::to_string(team);
    return fileStem(h.league.teams[static_cast<std::size_t>(team - 1)].statsFileName);
}

std::string bio(const LeagueHistory& h, const PlayerCareer& c) {
    const RegisteredPlayer& p = c.player;
    std::string s = c.player.name + " (player " + std::to_string(p.id) + ")\n";
    // `what` grows from the parts that are present: position, shirt number, team. A comma is put
    // before a part when something already stands there, so a player without a position begins
    // with "#" and his number.
    std::string what = c.position.empty()
                           ? std::string()
                           : capitalised(positionName(c.position)) + " (" + c.position + ")";
    if (c.active()) {
        if (!c.number().empty()) what += (what.empty() ? "#" : ", #") + c.number();
        what += (what.empty() ? "" : ", ") + teamName(h, p.team) + ".";
        s += wrapped(what, 0, 2);
        s += wrapped(
            "Age " + std::to_string(p.age) + ", in his " +
                (p.seasons <= 1 ? std::string("first season") : ordinal(p.seasons) + " season") +
                "; " + (p.import ? "import." : "national."),
            0, 2);
    } else {
        s += wrapped((what.empty() ? std::string() : what + ". ") + "Retired after season " +
                         std::to_string(p.retired) + ", last with " + teamName(h, p.team) + ".",
                     0, 2);
        // For a retired player the age and the count of seasons are worded as those of his last
        // season, where an active one gets his present age and the ordinal of his current season.
        s += wrapped("Age " + std::to_string(p.age) + " in his last season, " +
                         std::to_string(p.seasons) + (p.seasons == 1 ? " season" : " seasons") +
                         " in the league; " + (p.import ? "import." : "national."),
                     0, 2);
    }
    if (p.draft)
        s += wrapped("Joined: drafted before season " + std::to_string(p.draft->season) +
                         ", round " + std::to_string(p.draft->round) + ", pick " +
                         std::to_string(p.draft->pick) + ", by " + teamName(h, p.draft->team) + ".",
                     0, 2);
    else
        s += "Joined: with the league's team files (not drafted).\n";
    if (!c.retirementLine.empty()) s += wrapped("At retirement: " + c.retirementLine + ".", 0, 2);
    return s;
}

std::string ratingsTable(const LeagueHistory& h, const PlayerCareer& c) {
    if (c.seasons.empty()) return "";
    // Chosen once for the whole career, so the blocks below list the same ratings in the same
    // order.
    const std::vector<int> columns = careerRatingColumns(c);
    std::string s = "\nRatings by season\n";
    // A career longer than six seasons is split into blocks: with 8 seasons the first shows
    // indexes 0 to 5 and the second 6 and 7, with the heading rows repeated.
    for (std::size_t from = 0; from < c.seasons.size(); from += seasonsABlock) {
        const std::size_t to = std::min(c.seasons.size(), from + seasonsABlock);
        // Makes one line of the table by asking `cell` for the text of each season in this block.
        // Cells are cut to 8 characters in a column of 9, so at least one blank parts neighbouring
        // seasons.
        auto row = [&](const std::string& label,
                       const std::function<std::string(const CareerSeason&)>& cell) {
            std::string line = padRight(label, labelWidth);
            for (std::size_t k = from; k < to; ++k)
                line += padLeft(cell(c.seasons[k]).substr(0, seasonWidth - 1), seasonWidth);
            return line + '\n';
        };
        if (from > 0) s += '\n';
        s += row("season", [](const CareerSeason& cs) {
            return (cs.current ? "*" : "") + std::to_string(cs.season);
        });
        s += row("team", [&h](const CareerSeason& cs) { return teamCode(h, cs.team); });
        s += row("age", [](const CareerSeason& cs) { return std::to_string(cs.age); });
        s += row("position", [](const CareerSeason& cs) { return cs.position; });
        for (int col : columns)
            s += row(ratingLabel(col), [col](const CareerSeason& cs) {
                return ratingText(col, cs.ratings[static_cast<std::size_t>(col)]);
            });
    }
    // The last season alone is tested, so the note relies on a season under way standing at the
    // end of the list.
    if (c.seasons.back().current) s += "(* the season under way)\n";
    return s;
}

std::string changesText(const PlayerCareer& c) {
    std::string s;
    for (const CareerSeason& cs : c.seasons) {
        // The season under way has no offseason behind it yet, so there are no changes to tell.
        if (cs.current) continue;
        std::string lines;
        int unchanged = 0;
        for (const RatingChange& ch : cs.changes) {
            // Compared with a small limit rather than with 0, because parts that cancel on paper
            // can leave a rest in binary: 0.1 + 0.2 - 0.3 gives about 5.6e-17. Such ratings are
            // counted and not listed.
            if (std::fabs(ch.change) < 1e-9) {
                ++unchanged;
                continue;
            }
            lines += wrapped(breakdownText(ch), 4, 6);
        }
        if (cs.changes.empty()) {
            // True when a later season follows. An empty list of changes then means that none were
            // kept, and the card says so; after the last season it is passed over without a
            // heading.
            const bool played = cs.season < c.seasons.back().season;
            if (!played) continue; // his career ended with that season
            lines = "    none kept\n";
        } else if (lines.empty()) {
            lines = "    no rating moved\n";
        }
        // This can follow "no rating moved": when each change cancels out, `lines` was empty above
        // and the count still tells how many there were.
        if (unchanged > 0)
            lines += "    (" + std::to_string(unchanged) + " more " +
                     (unchanged == 1 ? "rating" : "ratings") + " with parts that cancel out)\n";
        s += "  After season " + std::to_string(cs.season) + " (age " + std::to_string(cs.age) +
             "):\n" + lines;
    }
    return s.empty() ? "" : "\nRating changes, each with its parts\n" + s;
}

// One statistics table of a card: its heading and columns.
struct CardStat {
    const char* heading;
    // Makes the text of one cell. It takes a CareerRow, so the same function serves a single
    // season and the career totals.
    std::function<std::string(const CareerRow&)> value;
};
struct CardSection {
    const char* title;
    // Tells whether a row has anything for this table. statisticsText asks it first of the totals,
    // to decide on the table, and then of each season, to decide on its line.
    std::function<bool(const CareerRow&)> lists;
    std::vector<CardStat> stats;
};

long at(const CareerRow& r, int c) {
    return r[static_cast<std::size_t>(c)];
}

std::function<std::string(const CareerRow&)> column(int c) {
    // `c` is captured by value because the function returned lives on in the static table, long
    // after this call has ended.
    return [c](const CareerRow& r) { return std::to_string(at(r, c)); };
}

template <class Columns> long sumOf(const CareerRow& r, const Columns& columns) {
    long s = 0;
    for (int c : columns) s += at(r, c);
    return s;
}

// a / b with one decimal, "-" without b.
std::string ratio(long a, long b, double scale = 1) {
    // An average without attempts has no value, so a dash stands in for it and the division by
    // zero is avoided.
    if (b == 0) return "-";
    char buf[32];
    // `scale` turns a share into a percentage: 13 completions in 20 attempts with scale 100 give
    // 65.0, while 47 yards on 9 carries with scale 1 give 5.2.
    const double v = scale * static_cast<double>(a) / static_cast<double>(b);
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    // to_chars writes no closing zero, so the string is built up to the end it reports.
    return std::string(buf, res.ptr);
}

// The tables are built on the first call and kept. Their order here is the order on the card. A
// new table needs a title, a test for having something to show and its columns; more columns must
// still fit the width worked out in statisticsText.
const std::vector<CardSection>& cardSections() {
    using namespace stat;
    auto positive = [](int c) { return [c](const CareerRow& r) { return at(r, c) > 0; }; };
    static const std::vector<CardSection> sections{
        {"PASSING",
         positive(passAttempts),
         {{"ATT", column(passAttempts)},
          {"COMP", column(passCompletions)},
          {"PCT",
           [](const CareerRow& r) {
               return ratio(at(r, passCompletions), at(r, passAttempts), 100);
           }},
          {"YDS", column(passYards)},
          {"TD", column(passTouchdowns)},
          {"INT", column(passIntercepted)}}},
        {"RUSHING",
         positive(rushCarries),
         {{"NO", column(rushCarries)},
          {"YDS", column(rushYards)},
          {"AVG", [](const CareerRow& r) { return ratio(at(r, rushYards), at(r, rushCarries)); }},
          {"LONG", column(rushLong)},
          {"TD", column(rushTouchdowns)},
          {"FUM", column(fumbles)}}},
        {"RECEIVING",
         positive(receptions),
         {{"NO", column(receptions)},
          {"YDS", column(receivingYards)},
          {"AVG",
           [](const CareerRow& r) { return ratio(at(r, receivingYards), at(r, receptions)); }},
          {"LONG", column(receivingLong)},
          {"TD", column(receivingTouchdowns)}}},
        {"DEFENCE",
         [](const CareerRow& r) {
             return at(r, tackles) + at(r, sacks) + at(r, interceptions) + at(r, fumbleRecoveries) >
                    0;
         },
         {{"TKL", column(tackles)},
          {"SACK", column(sacks)},
          {"INT", column(interceptions)},
          {"YDS", column(interceptionYards)},
          {"TD", column(interceptionTouchdowns)},
          {"FREC", column(fumbleRecoveries)}}},
        {"KICKING",
         [](const CareerRow& r) {
             // Field goals are kept in separate columns by distance, so attempts are added up over
             // them. A kicker with nothing but converts or kickoffs is listed as well.
             return sumOf(r, fieldGoalsTriedColumns) + at(r, convertAttempts) + at(r, kickoffs) > 0;
         },
         {{"FG",
           [](const CareerRow& r) { return std::to_string(sumOf(r, fieldGoalsGoodColumns)); }},
          {"FGA",
           [](const CareerRow& r) { return std::to_string(sumOf(r, fieldGoalsTriedColumns)); }},
          {"LONG", column(fgLong)},
          {"CONV", column(convertsGood)},
          {"CNVA", column(convertAttempts)},
          {"KO", column(kickoffs)}}},
        {"PUNTING",
         positive(punts),
         {{"NO", column(punts)},
          {"YDS", column(puntYards)},
          {"AVG", [](const CareerRow& r) { return ratio(at(r, puntYards), at(r, punts)); }},
          {"LONG", column(puntLong)},
          {"S", column(puntSingles)}}},
        {"RETURNS",
         [](const CareerRow& r) { return at(r, kickoffReturns) + at(r, puntReturns) > 0; },
         {{"KR", column(kickoffReturns)},
          {"YDS", column(kickoffReturnYards)},
          {"PR", column(puntReturns)},
          {"YDS", column(puntReturnYards)},
          {"TD",
           [](const CareerRow& r) {
               return std::to_string(at(r, kickoffReturnTouchdowns) + at(r, puntReturnTouchdowns));
           }}}},
    };
    return sections;
}

CareerRow wide(const PlayerStatRow& row) {
    // Starts from zeros and copies from column 1, so slot 0, which holds no statistic, stays 0.
    CareerRow r{};
    for (std::size_t c = 1; c <= statColumnCount; ++c) r[c] = row[c];
    return r;
}

std::string statisticsText(const LeagueHistory& h, const PlayerCareer& c) {
    // A line takes 16 + 8 columns per figure. The widest tables have six figures, 16 + 6 * 8 = 64;
    // eight would fill the card's 80 columns exactly.
    constexpr std::size_t rowLabel = 16, figure = 8;
    std::string s;
    for (const CardSection& sec : cardSections()) {
        // A table without anything in the totals is left out whole, so a player who never punted
        // has no punting heading.
        if (!sec.lists(c.totals)) continue;
        std::string head = padRight(std::string("  ") + sec.title, rowLabel);
        for (const CardStat& st : sec.stats) head += padLeft(st.heading, figure);
        s += head + '\n';
        for (const CareerSeason& cs : c.seasons) {
            const CareerRow row = wide(cs.stats);
            // Seasons missing from the season file, or with nothing for this table, get no line.
            // The career line below is printed from c.totals and is not added up from the lines
            // shown.
            if (!cs.inSeasonFile || !sec.lists(row)) continue;
            std::string line =
                padRight("  " + std::to_string(cs.season) + " " + teamCode(h, cs.team), rowLabel);
            for (const CardStat& st : sec.stats) line += padLeft(st.value(row), figure);
            s += line + '\n';
        }
        std::string line = padRight("  career", rowLabel);
        for (const CardStat& st : sec.stats) line += padLeft(st.value(c.totals), figure);
        s += line + '\n';
    }
    return s.empty() ? "\nStatistics: none yet.\n" : "\nStatistics by season\n" + s;
}

std::string careerText(const LeagueHistory& h, const PlayerCareer& c) {
    // A set, so that a team he came back to is named once. The names therefore follow the team
    // numbers and not the order in which he played for them.
    std::set<int> teams;
    for (const CareerSeason& cs : c.seasons) teams.insert(cs.team);
    std::string s = "\n";
    if (!c.seasons.empty()) {
        std::string line =
            "Career here: " + std::to_string(c.seasons.size()) +
            (c.seasons.size() == 1 ? " season" : " seasons") + " (" +
            (c.seasons.size() == 1 ? "season " + std::to_string(c.seasons.front().season)
                                   : "seasons " + std::to_string(c.seasons.front().season) + "-" +
                                         std::to_string(c.seasons.back().season)) +
            ") with ";
        std::string names;
        for (int t : teams) names += (names.empty() ? "" : ", ") + teamName(h, t);
        s += wrapped(line + names + ".", 0, 2);
    }
    std::string awards;
    for (const PlayerAward& a : c.awards)
        awards +=
            (awards.empty() ? "" : "; ") + a.award + " (season " + std::to_string(a.season) + ")";
    // Unlike the career line, this one is printed even for a player without seasons.
    s += wrapped("Awards: " + (awards.empty() ? std::string("none") : awards) + ".", 0, 2);
    return s;
}

// The player of `who`: his number, or the only player of that name.
struct Found {
    // Empty when no single player was found. Then `message` gives the reason, and `list` is filled
    // if several share the name.
    std::optional<PlayerCareer> career;
    std::string list;    // the players a name fits, a line each, when it fits several
    std::string message; // why there is none
    int status = 1;
};

Found findPlayer(const LeagueHistory& h, const std::string& who) {
    Found f;
    int id = 0;
    const auto res = std::from_chars(who.data(), who.data() + who.size(), id);
    // The whole text must be a number to count as one: "12" is looked up by number, while "12a"
    // stops at the a and is tried as a name. So is a number too large for an int. A number that
    // finds nobody does not fall back to the names.
    if (!who.empty() && res.ec == std::errc() && res.ptr == who.data() + who.size()) {
        f.career = playerCareer(h, id);
        if (!f.career)
            f.message = "No player " + who + " in " + h.leagueFile + " (" +
                        std::to_string(h.players.players.size()) + " players, numbered 1-" +
                        std::to_string(h.players.nextId() - 1) + ").";
        return f;
    }
    const std::vector<const RegisteredPlayer*> named = playersNamed(h, who);
    if (named.size() == 1) {
        // Goes through the number so that both ways of asking build the career with the same call.
        f.career = playerCareer(h, named.front()->id);
        return f;
    }
    if (named.empty()) {
        f.message = "No player named \"" + who + "\" in " + h.leagueFile + ".";
        return f;
    }
    for (const RegisteredPlayer* p : named)
        f.list += padLeft(std::to_string(p->id), 6) + "  " + p->name + ", " +
                  (p->active() ? teamName(h, p->team)
                               : "retired after season " + std::to_string(p->retired) + " (" +
                                     teamName(h, p->team) + ")") +
                  ", age " + std::to_string(p->age) + "\n";
    f.message = std::to_string(named.size()) + " players are named \"" + who + "\" in " +
                h.leagueFile + " (listed with their numbers): give his number, duvstats player ID";
    return f;
}

} // namespace

std::string careerCard(const LeagueHistory& h, const PlayerCareer& c) {
    return bio(h, c) + ratingsTable(h, c) + changesText(c) + statisticsText(h, c) +
           careerText(h, c);
}

int runPlayerCard(const std::filesystem::path& dir, const PlayerCardOptions& o, std::ostream& out,
                  std::ostream& err, int lockWaitSeconds) {
    const char* program = "duvstats player";
    try {
        const std::vector<std::pair<int, std::string>> leagues = chosenLeagues(dir, 0);
        // Checked before the lock is taken, so a wrong number is answered without waiting for
        // another program.
        if (o.league < 1 || o.league > static_cast<int>(leagues.size()))
            return usageError(program, "--league must be 1.." + std::to_string(leagues.size()),
                              err);
        const std::string& fileName = leagues[static_cast<std::size_t>(o.league - 1)].second;
        LeagueHistory h;
        {
            // The inner block holds the lock just while the files are read. `h` is declared
            // outside it and outlives it, so searching and printing do not keep other programs
            // waiting.
            const std::optional<LeagueLock> lock =
                lockLeagueForReading(dir, program, lockWaitSeconds, err);
            h = readLeagueHistory(dir, fileName);
        }
        const Found f = findPlayer(h, o.who);
        if (!f.career) {
            out << f.list;
            // Flushed before the message is written, so that on a shared terminal the list appears
            // above the line that refers to it.
            out.flush();
            err << f.message << '\n';
            return f.status;
        }
        out << careerCard(h, *f.career);
        out.flush();
        return 0;
    } catch (const std::exception& e) {
        // Errors thrown while the league is read or the card is built end here as one line and
        // status 1.
        err << program << ": " << e.what() << '\n';
        return 1;
    }
}

} // namespace duv
