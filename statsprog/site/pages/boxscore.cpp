// A game's box score from its record.
#include "statsprog/site/pages/pages.hpp"

#include "season/boxscore.hpp"
#include "season/playoffs.hpp"
#include "statsprog/site/charts.hpp"
#include "statsprog/site/pages/layout.hpp"
#include "statsprog/site/pages/rounds.hpp"
#include "statsprog/site/pages/scoring.hpp"
#include "statsprog/site/win_chart.hpp"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

namespace duv::site {

namespace {

using Json = nlohmann::json;

// Gives "" when the key is missing, holds something other than a string, or `j` is no object (find
// then returns end). A sparse record therefore leaves blank cells and does not throw.
std::string str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing or non-numeric value gives an empty text, not "0", so a reader can tell "not recorded"
// from a real zero.
std::string numText(const Json& j, const char* key, int decimals = 0) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return "";
    return figure(it->get<double>(), decimals);
}

std::string quarterName(long q) {
    return periodName(q);
}

std::string ordinal(long n) {
    switch (n) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return std::to_string(n) + "th";
    }
}

// Where the schedule has the game of record `name`, as a fan reads it: "Week 3: ", "East
// final: " or "".
std::string scheduledAs(const LeagueSite& ls, const std::string& name) {
    // The weeks are searched before the playoffs and the first game whose result names this record
    // wins. Weeks count from 0 here and from 1 on the page: w = 2 links to "#week3" and reads
    // "Week 3".
    if (!ls.schedule) return "";
    const Schedule& sc = *ls.schedule;
    for (std::size_t w = 0; w < sc.weeks.size(); ++w)
        for (const ScheduledGame& g : sc.weeks[w].games)
            if (g.result && g.result->record == name)
                return "<a href=\"../schedule.html#week" + std::to_string(w + 1) + "\">Week " +
                       std::to_string(w + 1) + "</a>: ";
    // The plan gives fanRoundName what it needs to name the round; it takes the playoff game's
    // number from 1, hence k + 1. The "../" leads from games/ back to the season's folder.
    const std::vector<PlayoffPlanGame> plan = playoffPlan(sc);
    for (std::size_t k = 0; k < sc.playoffs.size(); ++k)
        if (sc.playoffs[k].result && sc.playoffs[k].result->record == name)
            return "<a href=\"../" + std::string(bracketPageName) + "\">" +
                   fanRoundName(ls, plan, static_cast<int>(k) + 1) + "</a>: ";
    return "";
}

// What every section of a box score needs: the game, its record and the teams' names,
// linked to their pages when they are in the league. The page lies in games/ below the
// season's folder.
struct BoxScore {
    // The site, the game and its record are held by reference, so a BoxScore must not outlive
    // them.
    const LeagueSite& ls;
    const GameRef& ref;
    const GameRecord& g;
    // Members are initialised in the order they are declared: `g` and `up` must stay ahead of the
    // two names, which are built from them.
    std::string up, vName, hName;

    BoxScore(const LeagueSite& site, const GameRef& r)
        : ls(site), ref(r), g(*r.game), up("../"),
          vName(sideName(ls, g.visitors, ref.visitorsTeam, up)),
          hName(sideName(ls, g.home, ref.homeTeam, up)) {}

    // A side's colours: its team's, or derived from its name when it is not in the league.
    TeamColours colours(const RecordSide& side) const {
        // The side is told by its address, so callers must pass the record's own `visitors` or
        // `home`; a copy of the visitors would be taken for the home side.
        const int team = &side == &g.visitors ? ref.visitorsTeam : ref.homeTeam;
        return team >= 0 ? ls.teams[static_cast<std::size_t>(team)].colours
                         : derivedColours(side.name);
    }
    std::string colour(const RecordSide& side) const { return colourText(colours(side).first); }
};

// The game's header: each side in its colours with its name, title and score, the winner's
// score in bold.
std::string header(const BoxScore& b) {
    std::string s = "<div class=\"matchup\">\n";
    for (const auto* side : {&b.g.visitors, &b.g.home}) {
        const TeamColours c = b.colours(*side);
        // The other side is needed only to mark the winner. The comparison is strict, so a tie
        // marks neither score. A side without a title is shown by its name.
        const RecordSide& other = side == &b.g.visitors ? b.g.home : b.g.visitors;
        s += "<div class=\"side\" style=\"background:" + colourText(c.first) +
             ";color:" + colourText(chipTextColour(c)) + "\"><span class=\"where\">" +
             (side == &b.g.visitors ? "Visitors" : "Home") + "</span> <span class=\"name\">" +
             escape(side->title.empty() ? side->name : side->title) +
             "</span> <span class=\"score" + (side->score > other.score ? " won" : "") + "\">" +
             std::to_string(side->score) + "</span></div>\n";
    }
    return s + "</div>\n";
}

// Which game this is and where the schedule has it, then the links to the sections.
std::string opening(const BoxScore& b) {
    const GameRecord& g = b.g;
    std::string body = "<p>" + scheduledAs(b.ls, g.recordName) +
                       std::string(g.playoff ? "Playoff game " : "Game ") +
                       std::to_string(g.number) + " of " + escape437(b.ls.data.league.name) + ": " +
                       escape(g.visitors.title) + " at " + escape(g.home.title) +
                       (g.quarters > 4 ? ", after overtime" : "") + ".</p>\n";
    // The links follow the order in which boxScorePage joins the sections, and their targets must
    // match the ids of the headings there. The win probability link appears only when the record
    // has that chart, so it never points at nothing.
    body += "<ul class=\"links\"><li>" + link("#line", "Line score") + "</li><li>" +
            (hasWinProbabilityChart(g) ? link("#chance", "Win probability") + "</li><li>" : "") +
            link("#scoring", "Scoring summary") + "</li><li>" + link("#totals", "Team totals") +
            "</li><li>" + link("#visitors", "Players: " + escape(g.visitors.name)) + "</li><li>" +
            link("#home", "Players: " + escape(g.home.name)) + "</li><li>" +
            link("#plays", "Play by play") + "</li></ul>\n";
    return body;
}

// The points of each period (every quarter, each overtime) and the total, as a table and a
// chart.
std::string lineScore(const BoxScore& b) {
    const GameRecord& g = b.g;
    Table line;
    line.caption = "Line score";
    line.headings.push_back("Team");
    // The longest of the three counts decides the columns, so no recorded period is cut off: with
    // `quarters` 4 but five entries in one side's line score, five columns are made.
    long periods = std::max<long>({g.quarters, static_cast<long>(g.visitors.lineScore.size()),
                                   static_cast<long>(g.home.lineScore.size())});
    for (long q = 1; q <= periods; ++q) line.headings.push_back(quarterName(q));
    line.headings.push_back("T");
    for (const auto* side : {&g.visitors, &g.home}) {
        std::vector<TableCell> row{TableCell(side == &g.visitors ? b.vName : b.hName, true)};
        // A side whose list is shorter gets blank cells for the rest, which keeps its total under
        // "T".
        for (long q = 1; q <= periods; ++q)
            row.emplace_back(static_cast<std::size_t>(q) <= side->lineScore.size()
                                 ? std::to_string(side->lineScore[static_cast<std::size_t>(q - 1)])
                                 : std::string());
        // The total is the record's own score, not a sum of the periods above.
        row.emplace_back("<strong>" + std::to_string(side->score) + "</strong>");
        line.rows.push_back(std::move(row));
    }
    std::string body = "<h2 id=\"line\">Line score</h2>\n" + render(line);
    std::vector<BarPair> byQuarter;
    for (long q = 1; q <= periods; ++q) {
        // The chart needs a number for each bar, so a period the side has no entry for counts as 0
        // here, where the table leaves it blank.
        auto at = [q](const RecordSide& side) {
            return static_cast<std::size_t>(q) <= side.lineScore.size()
                       ? static_cast<double>(side.lineScore[static_cast<std::size_t>(q - 1)])
                       : 0.0;
        };
        byQuarter.push_back({q <= 4 ? "Quarter " + std::to_string(q) : quarterName(q),
                             at(g.visitors), at(g.home), ""});
    }
    body += pairedBarChart("quarters", "Points by quarter", g.visitors.name, g.home.name, "Points",
                           byQuarter, b.colour(g.visitors), b.colour(g.home));
    return body;
}

// Every scoring play in a fan's words with its time, team and the score after it.
std::string scoringSummary(const BoxScore& b) {
    std::string body = "<h2 id=\"scoring\">Scoring summary</h2>\n";
    // The heading is written even without scores, because the link in the opening points to it.
    if (b.g.scoring.empty()) return body + note("Neither side scored.");
    return body + scoringTable(b.g.scoring, b.vName, b.hName);
}

// The team totals side by side (the rows the record holds), and a chart of the yards gained.
std::string teamTotals(const BoxScore& b) {
    // The record's key, the row's label (HTML) and its decimals.
    static const std::vector<std::tuple<const char*, const char*, int>> totals{
        {"firstDowns", "First downs", 0},
        {"firstDownsRushing", "&#8230; rushing", 0},
        {"firstDownsPassing", "&#8230; passing", 0},
        {"firstDownsPenalty", "&#8230; by penalty", 0},
        {"plays", "Plays", 0},
        {"totalYards", "Total yards", 0},
        {"passingYards", "Passing yards", 0},
        {"rushingYards", "Rushing yards", 0},
        {"sacks", "Sacked", 0},
        {"sackYardsLost", "Yards lost to sacks", 0},
        {"fumblesLost", "Fumbles lost", 0},
        {"interceptionsThrown", "Interceptions thrown", 0},
        {"penalties", "Penalties", 0},
        {"penaltyYards", "Penalty yards", 0},
        {"punts", "Punts", 0},
        {"puntAverage", "Punt average", 1},
        {"secondDownConversions", "Second downs converted", 0},
        {"secondDownAttempts", "Second downs", 0},
    };
    const RecordSide& visitors = b.g.visitors;
    const RecordSide& home = b.g.home;
    std::string body = "<h2 id=\"totals\">Team totals</h2>\n";
    // Both sides must hold totals as an object; if either does not, the note replaces both table
    // and chart.
    if (!visitors.totals.is_object() || !home.totals.is_object())
        return body + note("The record holds no team totals.");
    Table t;
    t.caption = "Team totals";
    t.headings = {"", b.vName, b.hName};
    // A row appears when at least one side has the key; the side without it gets an empty cell.
    // Keys neither side has are left out, so a sparse record gives a shorter table.
    for (const auto& [key, label, decimals] : totals)
        if (visitors.totals.contains(key) || home.totals.contains(key))
            t.rows.push_back({TableCell(label, true), numText(visitors.totals, key, decimals),
                              numText(home.totals, key, decimals)});
    // This value is a text, not a number, so it is read with str outside the loop. Its row is
    // always there, blank for a side that lacks it.
    t.rows.push_back({TableCell("Time of possession", true),
                      escape(str(visitors.totals, "timeOfPossession")),
                      escape(str(home.totals, "timeOfPossession"))});
    body += render(t);
    std::vector<BarPair> yards;
    for (const auto& [key, label] :
         {std::pair{"totalYards", "Total yards"}, std::pair{"passingYards", "Passing yards"},
          std::pair{"rushingYards", "Rushing yards"}}) {
        // As in the chart by quarter, a missing figure is drawn as 0, though its table cell is
        // blank or its row absent.
        auto v = [key](const Json& j) {
            auto it = j.find(key);
            return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
        };
        yards.push_back({label, v(visitors.totals), v(home.totals), ""});
    }
    body += pairedBarChart("yards", "Yards gained", visitors.name, home.name, "Yards", yards,
                           b.colour(visitors), b.colour(home));
    return body;
}

// Each side's player lines in the statistics sections, a player linked to his page when his
// team is in the league.
std::string playerLines(const BoxScore& b) {
    std::string body;
    for (const auto* side : {&b.g.visitors, &b.g.home}) {
        // -1 when the side is not in the league; its players are then listed without a lookup.
        const int team = side == &b.g.visitors ? b.ref.visitorsTeam : b.ref.homeTeam;
        body += std::string("<h2 id=\"") + (side == &b.g.visitors ? "visitors" : "home") +
                "\">Players: " + escape(side->name) + "</h2>\n";
        std::vector<SectionRow> rows;
        for (const auto& [name, stats] : side->players) {
            // The test of `team` must come first, as playerByUtf8Name uses it as an index. The
            // record's names are UTF-8, hence this lookup and not playerByName. Player 0 means no
            // player of that name was found.
            int p = team >= 0 ? b.ls.playerByUtf8Name(team, name) : 0;
            rows.push_back({playerLink(b.ls, team, p, b.up, escape(name)), stats});
        }
        // The side's name is put before the tables' captions, which tells the two sides' otherwise
        // equal tables apart.
        std::string tables = sectionTables(rows, nullptr, escape(side->name) + ": ");
        body += tables.empty() ? note("The record holds no player lines.") : tables;
    }
    return body;
}

// The "Ball" cell of a play: the side that has the ball, the down and distance, the spot.
std::string ballCell(const GameRecord& g, const Json& play) {
    // Only a whole number above 0 counts as a down, so plays without one, such as those recorded
    // with down 0, show just the side and the spot. Down 2 with distance 7 gives "2nd &amp; 7".
    std::string down;
    if (play.contains("down") && play["down"].is_number_integer() && play["down"].get<long>() > 0)
        down = ordinal(play["down"].get<long>()) + " &amp; " + numText(play, "distance");
    // A possession that is neither "home" nor "visitors" names no side.
    std::string poss = str(play, "possession");
    std::string ball = poss == "home"       ? escape(g.home.name)
                       : poss == "visitors" ? escape(g.visitors.name)
                                            : std::string();
    // Empty parts are skipped, and the break is put in only when something already stands before
    // it, so the cell neither starts with an empty line nor holds one in the middle.
    for (const std::string& part : {down, escape(str(play, "spot"))})
        if (!part.empty()) ball += (ball.empty() ? "" : "<br>") + part;
    return ball;
}

// The "Play" cell: the calls in small type, then what the play's messages tell, its penalties
// and its injuries.
std::string playCell(const GameRecord& g, const Json& play) {
    // The result goes into the table as HTML, so each text taken from the record is escaped here,
    // piece by piece.
    std::string call = escape(str(play, "offence"));
    if (!str(play, "defence").empty()) call += " v " + escape(str(play, "defence"));
    std::string text;
    // Messages, penalties and injuries are each optional: a missing list, or an entry of the wrong
    // type, is passed over. The pieces are joined by single spaces in that order.
    if (auto m = play.find("messages"); m != play.end() && m->is_array())
        for (const Json& msg : *m)
            if (msg.is_string() && !msg.get<std::string>().empty())
                text += (text.empty() ? "" : " ") + escape(msg.get<std::string>());
    if (auto pen = play.find("penalties"); pen != play.end() && pen->is_array())
        for (const Json& pj : *pen)
            if (pj.is_object())
                text += (text.empty() ? "" : " ") + std::string("Penalty: ") +
                        escape(str(pj, "kind")) + " (" +
                        escape(str(pj, "team") == "home" ? g.home.name : g.visitors.name) + ", " +
                        numText(pj, "yards") + " yards, " +
                        (pj.value("accepted", false) ? "accepted" : "declined") + ").";
    if (auto inj = play.find("injuries"); inj != play.end() && inj->is_array())
        for (const Json& ij : *inj)
            if (ij.is_string())
                text +=
                    (text.empty() ? "" : " ") + ("Injured: " + escape(ij.get<std::string>()) + ".");
    // The calls are put in front last, so the tests for an empty `text` above see only the
    // messages, penalties and injuries and add no leading space.
    if (!call.empty()) text = "<span class=\"small\">" + call + "</span><br>" + text;
    return text;
}

// Every play of the record, a table a quarter (each overtime its own; plays that name no
// quarter in one table first).
std::string playByPlay(const BoxScore& b) {
    std::string body = "<h2 id=\"plays\">Play by play</h2>\n";
    // The map keeps its keys in ascending order, which puts the tables in playing order however
    // the plays are met. Key 0 collects plays without a whole-number quarter and so comes first.
    std::map<long, Table> quarters;
    for (const Json& play : b.g.plays) {
        if (!play.is_object()) continue;
        long q = play.contains("quarter") && play["quarter"].is_number_integer()
                     ? play["quarter"].get<long>()
                     : 0;
        // Indexing makes an empty table at a quarter's first play; missing headings mark it as
        // new, so caption and headings are set once. Quarters 1 to 4 are captioned "Quarter 1" and
        // so on, later ones by periodName.
        Table& t = quarters[q];
        if (t.headings.empty()) {
            t.caption =
                q > 0 ? (q <= 4 ? "Quarter " + std::to_string(q) : quarterName(q)) : "Plays";
            t.headings = {"Clock", "Ball", "Play", "Gain"};
        }
        t.rows.push_back({escape(str(play, "clock")), TableCell(ballCell(b.g, play), true),
                          TableCell(playCell(b.g, play), true), numText(play, "gain")});
    }
    // The map stays empty when the record has no plays or none of them is an object.
    if (quarters.empty()) body += note("The record holds no plays.");
    for (auto& [q, t] : quarters) {
        t.cssClass = "plays";
        body += render(t);
    }
    return body;
}

} // namespace

// The record's plays must still be held when this runs: readSeasonRecords drops them after its
// `made` call, and a page made later would say that the record holds no plays.
std::string boxScorePage(const LeagueSite& ls, const GameRef& ref) {
    const BoxScore b(ls, ref);
    const GameRecord& g = b.g;
    const std::string title = escape(g.visitors.name) + " " + std::to_string(g.visitors.score) +
                              " at " + escape(g.home.name) + " " + std::to_string(g.home.score);
    const std::string body = header(b) + opening(b) + lineScore(b) +
                             winProbabilitySection(g, b.vName, b.hName) + scoringSummary(b) +
                             teamTotals(b) + playerLines(b) + playByPlay(b);
    // The page lies in games/, one folder below the season's, so the crumbs, the navigation bar
    // and the depth each count one more: for a season at depth 1 the page is at depth 2.
    std::vector<std::string> crumbs = leagueCrumbs(ls, 1);
    crumbs.push_back(link("../schedule.html", "Schedule and results"));
    return page(title, ls.depth + 1, navBar(ls, Section::none, 1), crumbs, body);
}

} // namespace duv::site
