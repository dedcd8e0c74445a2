/*
 * Builds three HTML sections of a player's page: the profile list, the ratings table and the game
 * log. A team is addressed by an index from 0 and a player by a number from 1; names are read at
 * that number, the roster and register lists one place lower. Either of those entries may be
 * absent, so the profile draws on both, the ratings need the roster entry, and the log needs
 * neither. The log finds a player's games by comparing his name with the names in the season's
 * game records.
 */
#include "statsprog/site/pages/player_parts.hpp"

#include "common/cp437.hpp"
#include "statsprog/site/pages/rounds.hpp"
#include "statsprog/site/positions.hpp"

#include <algorithm>

namespace duv::site {

namespace {

// Hands out a reference into ls, so ls must outlive its use. p has to be at least 1: with 0 the
// index would wrap round to a huge value.
const std::optional<RosterPlayer>& rosterOf(const LeagueSite& ls, int i, int p) {
    return ls.teams[static_cast<std::size_t>(i)].roster[static_cast<std::size_t>(p - 1)];
}
// Same indexing and lifetime as rosterOf, but the two entries are independent: one may be there
// without the other.
const std::optional<RegisteredPlayer>& registeredOf(const LeagueSite& ls, int i, int p) {
    return ls.teams[static_cast<std::size_t>(i)].registered[static_cast<std::size_t>(p - 1)];
}

// "1st", "2nd", "3rd", "4th", ...
std::string ordinal(int n) {
    // Here tens holds the last two digits, not the tens digit. Numbers ending in 11 to 13 take
    // "th" whatever their last digit: 112 gives 12 and "112th", while 22 gives 22 and 2, so
    // "22nd".
    const int tens = n % 100, ones = n % 10;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : ones == 1              ? "st"
                         : ones == 2              ? "nd"
                         : ones == 3              ? "rd"
                                                  : "th";
    return std::to_string(n) + suffix;
}

// Where the schedule has the game of record `name` ("Week 3", "East final"), else its number.
std::string gameLabel(const LeagueSite& ls, const GameRef& g) {
    // The weeks are searched before the playoffs, and a game is recognised by its record name. A
    // week's game becomes a link to the week's page, a playoff game only the name of its round.
    // Without a schedule, or without a match in it, the label falls back to the record's own
    // number.
    if (ls.schedule) {
        const Schedule& sc = *ls.schedule;
        for (std::size_t w = 0; w < sc.weeks.size(); ++w)
            for (const ScheduledGame& s : sc.weeks[w].games)
                if (s.result && s.result->record == g.game->recordName)
                    return link(weekPageName(static_cast<int>(w) + 1),
                                "Week " + std::to_string(w + 1));
        const std::vector<PlayoffPlanGame> plan = playoffPlan(sc);
        for (std::size_t k = 0; k < sc.playoffs.size(); ++k)
            if (sc.playoffs[k].result && sc.playoffs[k].result->record == g.game->recordName)
                return fanRoundName(ls, plan, static_cast<int>(k) + 1);
    }
    return (g.game->playoff ? "Playoff game " : "Game ") + std::to_string(g.game->number);
}

// The statistics of a player's group (the general ones when his position is not known).
const std::vector<StatField>& fieldsOf(const std::optional<RosterPlayer>& r) {
    // The last group doubles as the general one, so the order of positionGroups() matters: a group
    // appended after it would become the fallback.
    const auto& groups = positionGroups();
    return groups[r ? positionGroupOf(r->firstPosition) : groups.size() - 1].fields;
}

} // namespace

std::string playerProfile(const LeagueSite& ls, int i, int p) {
    const std::optional<RosterPlayer>& r = rosterOf(ls, i, p);
    const std::optional<RegisteredPlayer>& reg = registeredOf(ls, i, p);
    std::string s = "<ul class=\"profile\">";
    auto item = [&s](const char* term, const std::string& html) {
        s += std::string("<li><span class=\"term\">") + term + "</span> <span class=\"value\">" +
             html + "</span></li>";
    };
    item("Team", teamLink(ls, i, ""));
    if (r) {
        std::string number = r->jersey;
        // "#12" is shown as 12, and a lone "#" leaves nothing, so the item is left out.
        if (!number.empty() && number[0] == '#') number.erase(0, 1);
        if (!number.empty()) item("Number", escape437(number));
        std::string pos = escape437(r->firstPosition);
        if (!r->secondPosition.empty() && r->secondPosition != r->firstPosition)
            pos += " (also " + escape437(r->secondPosition) + ")";
        item("Position", pos);
    }
    // The career read from the roster remark is a fallback: age and seasons come from the register
    // whenever it has an entry for him.
    std::optional<RemarkCareer> career = r ? remarkCareer(r->remark) : std::nullopt;
    if (reg)
        item("Age", std::to_string(reg->age));
    else if (career)
        item("Age", std::to_string(career->age));
    if (reg)
        item("Status", reg->import ? "Import" : "National");
    else if (r)
        item("Status", r->ratings[rating::import] == 1 ? "Import" : "National");
    // 0 stands for an unknown count and drops the item; 1 reads "Rookie season" and 3 reads "3rd
    // season".
    const int seasons = reg ? reg->seasons : career ? career->seasons : 0;
    if (seasons > 0)
        item("In the league",
             seasons == 1 ? std::string("Rookie season") : ordinal(seasons) + " season");
    if (reg && reg->draft)
        item("Drafted", "Season " + std::to_string(reg->draft->season) + ", round " +
                            std::to_string(reg->draft->round) + ", pick " +
                            std::to_string(reg->draft->pick) + " by " +
                            teamLink(ls, reg->draft->team - 1, ""));
    s += "</ul>\n";
    if (!r && !reg)
        s += note(ls.seasonNumber > 0
                      ? "The archive of this season keeps no team file: his number, position and "
                        "age are not known."
                      : "The league directory keeps no team file with him: his number, position "
                        "and age are not known.");
    return s;
}

std::string playerRatings(const LeagueSite& ls, int i, int p) {
    std::string s = "<h2 id=\"ratings\">Ratings</h2>\n";
    const std::optional<RosterPlayer>& r = rosterOf(ls, i, p);
    if (!r)
        return s + note(ls.seasonNumber > 0
                            ? "The archive of this season keeps no team file, so no ratings."
                            : "No team file holds him, so no ratings.");
    // Only the first position picks the group; a second position adds no ratings.
    const PositionGroup& group = positionGroups()[positionGroupOf(r->firstPosition)];
    Table t;
    t.caption =
        "Ratings as " + escape437(r->firstPosition) +
        (ls.seasonNumber > 0 ? " in season " + std::to_string(ls.seasonNumber) : std::string());
    t.headings = {"Rating", "Value"};
    for (int c : group.ratings)
        t.rows.push_back({TableCell(escape437(ratingName(c, *r)), true),
                          ratingValue(c, r->ratings[static_cast<std::size_t>(c)])});
    return s + render(t);
}

std::string playerGameLog(const LeagueSite& ls, int i, int p) {
    std::string s = "<h2 id=\"games\">Game by game</h2>\n";
    // The season file holds the name in code page 437, the records in UTF-8. Without the
    // conversion a name with an accented letter would match no record.
    const std::string name =
        cp437ToUtf8(ls.season(i).seasonPlayerName[static_cast<std::size_t>(p)]);
    struct Line {
        const GameRef* ref;
        bool home;
        StatLine line;
    };
    std::vector<Line> lines;
    // Regular games come first, then playoffs, and the rows keep that order. Both sides of each
    // game are tested against the team index.
    for (const auto* list : {&ls.games, &ls.playoffs})
        for (const GameRef& g : *list)
            for (const bool home : {false, true}) {
                if ((home ? g.homeTeam : g.visitorsTeam) != i) continue;
                const RecordSide& side = home ? g.game->home : g.game->visitors;
                for (const auto& [n, l] : side.players)
                    if (n == name) {
                        lines.push_back({&g, home, l});
                        // Only the first line with his name on a side counts, so a game gives at
                        // most one row per side.
                        break;
                    }
            }
    if (lines.empty()) return s + note("No game record of this season holds a line of his.");
    // A column stays if at least one game has a value other than 0 in it; the headings and the
    // cells both walk this list, which keeps them aligned.
    std::vector<const StatField*> shown;
    for (const StatField& f : fieldsOf(rosterOf(ls, i, p)))
        if (std::any_of(lines.begin(), lines.end(),
                        [&](const Line& l) { return f.value(l.line) != 0; }))
            shown.push_back(&f);
    Table t;
    t.caption = "His games";
    t.headings = {"Game", "Opponent", "Result"};
    for (const StatField* f : shown) t.headings.push_back(escape(f->heading));
    for (const Line& l : lines) {
        const GameRecord& g = *l.ref->game;
        const RecordSide& other = l.home ? g.visitors : g.home;
        // Scores are turned to his team's view: a visitor in a game that ended 21 for the visitors
        // and 14 for the home side gets own 21 against 14, hence "W".
        const long own = l.home ? g.home.score : g.visitors.score;
        const int opponent = l.home ? l.ref->visitorsTeam : l.ref->homeTeam;
        std::vector<TableCell> row{
            TableCell(gameLabel(ls, *l.ref), true),
            TableCell((l.home ? "" : "at ") + sideName(ls, other, opponent, ""), true),
            TableCell(link(l.ref->page, std::string(own > other.score   ? "W "
                                                    : own < other.score ? "L "
                                                                        : "T ") +
                                            scoreText(own, other.score)),
                      true)};
        for (const StatField* f : shown)
            row.emplace_back(f->percent ? percentage(f->value(l.line))
                                        : figure(f->value(l.line), f->decimals));
        t.rows.push_back(std::move(row));
    }
    return s + render(t);
}

} // namespace duv::site
