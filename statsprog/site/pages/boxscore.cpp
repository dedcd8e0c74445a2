// A game's box score from its record.
#include "statsprog/site/pages/pages.hpp"

#include "season/playoffs.hpp"
#include "statsprog/site/charts.hpp"
#include "statsprog/site/pages/layout.hpp"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

namespace duv::site {

namespace {

using Json = nlohmann::json;

std::string str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string numText(const Json& j, const char* key, int decimals = 0) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return "";
    return figure(it->get<double>(), decimals);
}

std::string quarterName(long q) {
    if (q <= 4) return std::to_string(q);
    return q == 5 ? "OT" : "OT" + std::to_string(q - 4);
}

std::string ordinal(long n) {
    switch (n) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return std::to_string(n) + "th";
    }
}

// Where the schedule has the game of record `name`: "Week 3: ", "EAST FINAL: " or "".
std::string scheduledAs(const LeagueSite& ls, const std::string& name) {
    if (!ls.schedule) return "";
    const Schedule& sc = *ls.schedule;
    for (std::size_t w = 0; w < sc.weeks.size(); ++w)
        for (const ScheduledGame& g : sc.weeks[w].games)
            if (g.result && g.result->record == name)
                return "<a href=\"../schedule.html#week" + std::to_string(w + 1) + "\">Week " +
                       std::to_string(w + 1) + "</a>: ";
    for (std::size_t k = 0; k < sc.playoffs.size(); ++k)
        if (sc.playoffs[k].result && sc.playoffs[k].result->record == name)
            return "<a href=\"../schedule.html#playoffs\">" +
                   escape437(playoffRoundName(sc, static_cast<int>(k) + 1)) + "</a>: ";
    return "";
}

} // namespace

std::string boxScorePage(const LeagueSite& ls, const GameRef& ref) {
    const GameRecord& g = *ref.game;
    const std::string up = "../";
    const std::string vName = sideName(ls, g.visitors, ref.visitorsTeam, up);
    const std::string hName = sideName(ls, g.home, ref.homeTeam, up);
    const std::string title = escape(g.visitors.name) + " " + std::to_string(g.visitors.score) +
                              " at " + escape(g.home.name) + " " + std::to_string(g.home.score);
    std::string body = "<p>" + scheduledAs(ls, g.recordName) +
                       std::string(g.playoff ? "Playoff game " : "Game ") +
                       std::to_string(g.number) + " of " + escape437(ls.data.league.name) + ": " +
                       escape(g.visitors.title) + " at " + escape(g.home.title) +
                       (g.quarters > 4 ? ", after overtime" : "") + ".</p>\n";
    body += "<ul class=\"links\"><li>" + link("#line", "Line score") + "</li><li>" +
            link("#scoring", "Scoring summary") + "</li><li>" + link("#totals", "Team totals") +
            "</li><li>" + link("#visitors", "Players: " + escape(g.visitors.name)) + "</li><li>" +
            link("#home", "Players: " + escape(g.home.name)) + "</li><li>" +
            link("#plays", "Play by play") + "</li></ul>\n";

    // Line score.
    Table line;
    line.caption = "Line score";
    line.headings.push_back("Team");
    long periods = std::max<long>({g.quarters, static_cast<long>(g.visitors.lineScore.size()),
                                   static_cast<long>(g.home.lineScore.size())});
    for (long q = 1; q <= periods; ++q) line.headings.push_back(quarterName(q));
    line.headings.push_back("T");
    for (const auto* side : {&g.visitors, &g.home}) {
        std::vector<TableCell> row{TableCell(side == &g.visitors ? vName : hName, true)};
        for (long q = 1; q <= periods; ++q)
            row.emplace_back(static_cast<std::size_t>(q) <= side->lineScore.size()
                                 ? std::to_string(side->lineScore[static_cast<std::size_t>(q - 1)])
                                 : std::string());
        row.emplace_back("<strong>" + std::to_string(side->score) + "</strong>");
        line.rows.push_back(std::move(row));
    }
    body += "<h2 id=\"line\">Line score</h2>\n" + render(line);
    {
        std::vector<BarPair> byQuarter;
        for (long q = 1; q <= periods; ++q) {
            auto at = [q](const RecordSide& side) {
                return static_cast<std::size_t>(q) <= side.lineScore.size()
                           ? static_cast<double>(side.lineScore[static_cast<std::size_t>(q - 1)])
                           : 0.0;
            };
            byQuarter.push_back({q <= 4 ? "Quarter " + std::to_string(q) : quarterName(q),
                                 at(g.visitors), at(g.home)});
        }
        body += pairedBarChart("quarters", "Points by quarter", g.visitors.name, g.home.name,
                               "Points", byQuarter);
    }

    // Scoring summary.
    body += "<h2 id=\"scoring\">Scoring summary</h2>\n";
    if (g.scoring.empty()) {
        body += note("Neither side scored.");
    } else {
        Table t;
        t.caption = "Scoring plays";
        t.cssClass = "plays";
        t.headings = {"Time", "Team", "Play", "Score"};
        for (const ScoringPlay& s : g.scoring) {
            std::string play = escape(s.kind);
            if (!s.scorer.empty()) play += ", " + escape(s.scorer);
            if (!s.text.empty() && s.text != s.kind) play += " (" + escape(s.text) + ")";
            t.rows.push_back({"Q" + quarterName(s.quarter) + " " + escape(s.clock),
                              TableCell(s.team == "home" ? hName : vName, true),
                              TableCell(play, true), scoreText(s.visitorsScore, s.homeScore)});
        }
        body += render(t);
    }

    // Team totals side by side.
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
    body += "<h2 id=\"totals\">Team totals</h2>\n";
    if (!g.visitors.totals.is_object() || !g.home.totals.is_object()) {
        body += note("The record holds no team totals.");
    } else {
        Table t;
        t.caption = "Team totals";
        t.headings = {"", vName, hName};
        for (const auto& [key, label, decimals] : totals)
            if (g.visitors.totals.contains(key) || g.home.totals.contains(key))
                t.rows.push_back({TableCell(label, true), numText(g.visitors.totals, key, decimals),
                                  numText(g.home.totals, key, decimals)});
        t.rows.push_back({TableCell("Time of possession", true),
                          escape(str(g.visitors.totals, "timeOfPossession")),
                          escape(str(g.home.totals, "timeOfPossession"))});
        body += render(t);
        std::vector<BarPair> yards;
        for (const auto& [key, label] :
             {std::pair{"totalYards", "Total yards"}, std::pair{"passingYards", "Passing yards"},
              std::pair{"rushingYards", "Rushing yards"}}) {
            auto v = [key](const Json& j) {
                auto it = j.find(key);
                return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
            };
            yards.push_back({label, v(g.visitors.totals), v(g.home.totals)});
        }
        body +=
            pairedBarChart("yards", "Yards gained", g.visitors.name, g.home.name, "Yards", yards);
    }

    // Player lines.
    for (const auto* side : {&g.visitors, &g.home}) {
        const int team = side == &g.visitors ? ref.visitorsTeam : ref.homeTeam;
        body += std::string("<h2 id=\"") + (side == &g.visitors ? "visitors" : "home") +
                "\">Players: " + escape(side->name) + "</h2>\n";
        std::vector<SectionRow> rows;
        for (const auto& [name, stats] : side->players) {
            int p = team >= 0 ? ls.playerByUtf8Name(team, name) : 0;
            rows.push_back({playerLink(ls, team, p, up, escape(name)), stats});
        }
        std::string tables = sectionTables(rows, nullptr, escape(side->name) + ": ");
        body += tables.empty() ? note("The record holds no player lines.") : tables;
    }

    // Play by play, a table a quarter.
    body += "<h2 id=\"plays\">Play by play</h2>\n";
    std::map<long, Table> quarters;
    for (const Json& play : g.plays) {
        if (!play.is_object()) continue;
        long q = play.contains("quarter") && play["quarter"].is_number_integer()
                     ? play["quarter"].get<long>()
                     : 0;
        Table& t = quarters[q];
        if (t.headings.empty()) {
            t.caption =
                q > 0 ? (q <= 4 ? "Quarter " + std::to_string(q) : quarterName(q)) : "Plays";
            t.headings = {"Clock", "Ball", "Play", "Gain"};
        }
        std::string down;
        if (play.contains("down") && play["down"].is_number_integer() &&
            play["down"].get<long>() > 0)
            down = ordinal(play["down"].get<long>()) + " &amp; " + numText(play, "distance");
        std::string call = escape(str(play, "offence"));
        if (!str(play, "defence").empty()) call += " v " + escape(str(play, "defence"));
        std::string text;
        if (auto m = play.find("messages"); m != play.end() && m->is_array())
            for (const Json& msg : *m)
                if (msg.is_string() && !msg.get<std::string>().empty())
                    text += (text.empty() ? "" : " ") + escape(msg.get<std::string>());
        if (auto pen = play.find("penalties"); pen != play.end() && pen->is_array())
            for (const Json& pj : *pen)
                if (pj.is_object())
                    text += (text.empty() ? "" : " ") + std::string("Penalty: ") +
                            escape(str(pj, "kind")) + " (" +
                            escape(str(pj, "team") == "home" ? g.home.name : g.visitors.name) +
                            ", " + numText(pj, "yards") + " yards, " +
                            (pj.value("accepted", false) ? "accepted" : "declined") + ").";
        if (auto inj = play.find("injuries"); inj != play.end() && inj->is_array())
            for (const Json& ij : *inj)
                if (ij.is_string())
                    text += (text.empty() ? "" : " ") +
                            ("Injured: " + escape(ij.get<std::string>()) + ".");
        std::string poss = str(play, "possession");
        std::string ball = poss == "home"       ? escape(g.home.name)
                           : poss == "visitors" ? escape(g.visitors.name)
                                                : std::string();
        for (const std::string& part : {down, escape(str(play, "spot"))})
            if (!part.empty()) ball += (ball.empty() ? "" : "<br>") + part;
        if (!call.empty()) text = "<span class=\"small\">" + call + "</span><br>" + text;
        t.rows.push_back({escape(str(play, "clock")), TableCell(ball, true), TableCell(text, true),
                          numText(play, "gain")});
    }
    if (quarters.empty()) body += note("The record holds no plays.");
    for (auto& [q, t] : quarters) {
        t.cssClass = "plays";
        body += render(t);
    }

    std::vector<std::string> crumbs = leagueCrumbs(ls, 1);
    crumbs.push_back(link("../schedule.html", "Schedule and results"));
    return page(title, ls.depth + 1, crumbs, body);
}

} // namespace duv::site
