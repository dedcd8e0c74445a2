// `duvstats site`: every page built in memory from what was read, then written as a whole.
#include "statsprog/site.hpp"

#include "common/cp437.hpp"
#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/league_lock.hpp"
#include "season/history.hpp"
#include "season/playoffs.hpp"
#include "season/schedule.hpp"
#include "statsprog/league_data.hpp"
#include "statsprog/site/charts.hpp"
#include "statsprog/site/html.hpp"
#include "statsprog/site/model.hpp"
#include "statsprog/site/records.hpp"
#include "statsprog/site/sections.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace duv {

using namespace site;

namespace {

using Json = nlohmann::json;

// ---------------------------------------------------------------------------------------
// Shared pieces

std::string teamLink(const LeagueSite& ls, int i, const std::string& up) {
    if (i < 0) return "";
    return link(up + ls.teams[static_cast<std::size_t>(i)].page, escape437(ls.team(i).name));
}

std::string playerLink(const LeagueSite& ls, int i, int p, const std::string& up,
                       const std::string& nameHtml) {
    if (i < 0 || p <= 0) return nameHtml;
    return link(
        up + ls.teams[static_cast<std::size_t>(i)].playerPages[static_cast<std::size_t>(p - 1)],
        nameHtml);
}

// A side of a record: linked team name when the team is in the league.
std::string sideName(const LeagueSite& ls, const RecordSide& side, int team,
                     const std::string& up) {
    return team >= 0 ? teamLink(ls, team, up) : escape(side.name);
}

std::string scoreText(long a, long b) {
    return std::to_string(a) + "&#8211;" + std::to_string(b);
}

// One statistics section as a table: a row per listed player, and an optional totals row.
struct SectionRow {
    std::string nameHtml;
    StatLine line;
};

std::string sectionTable(const StatSection& sec, const std::string& captionHtml,
                         const std::vector<SectionRow>& rows, const SectionRow* total,
                         bool listAll = false, const char* rowHeading = "NAME") {
    Table t;
    t.caption = captionHtml;
    t.headings.push_back(rowHeading);
    for (const StatField& f : sec.fields) t.headings.push_back(escape(f.heading));
    auto cells = [&](const SectionRow& r) {
        std::vector<TableCell> row{TableCell(r.nameHtml, true)};
        for (const StatField& f : sec.fields) row.emplace_back(figure(f.value(r.line), f.decimals));
        return row;
    };
    for (const SectionRow& r : rows)
        if (listAll || sec.lists(r.line)) t.rows.push_back(cells(r));
    if (t.rows.empty()) return "";
    if (total) t.foot.push_back(cells(*total));
    return render(t);
}

// Every section that lists somebody; `captionPrefix` (HTML) goes before the section's title,
// `rowHeading` heads the rows' names.
std::string sectionTables(const std::vector<SectionRow>& rows, const SectionRow* total,
                          const std::string& captionPrefix, const char* rowHeading = "NAME") {
    std::string s;
    for (const StatSection& sec : statSections())
        s += sectionTable(sec, captionPrefix + escape(sec.title), rows, total, false, rowHeading);
    return s;
}

// The games a team played, as records tell them.
struct TeamGame {
    const GameRef* ref;
    bool home;
    long own, opponent;
    int opponentTeam;
    const RecordSide* opponentSide;
};

std::vector<TeamGame> teamGames(const LeagueSite& ls, int i, bool playoffs) {
    std::vector<TeamGame> out;
    for (const GameRef& g : playoffs ? ls.playoffs : ls.games) {
        if (g.homeTeam == i)
            out.push_back({&g, true, g.game->home.score, g.game->visitors.score, g.visitorsTeam,
                           &g.game->visitors});
        else if (g.visitorsTeam == i)
            out.push_back(
                {&g, false, g.game->visitors.score, g.game->home.score, g.homeTeam, &g.game->home});
    }
    return out;
}

const char* resultLetter(long own, long opponent) {
    return own > opponent ? "W" : own < opponent ? "L" : "T";
}

// ---------------------------------------------------------------------------------------
// Index

std::string standingsTables(const LeagueSite& ls, const std::string& up);
std::string pointsChart(const LeagueSite& ls, const std::string& id);

std::string standingsLeaders(const LeagueSite& ls) {
    bool played = false;
    for (const SeasonStatsFile& s : ls.data.seasons)
        if (s.seasonWins + s.seasonLosses + s.seasonTies > 0) played = true;
    if (!played) return "No games played yet.";
    std::string s;
    for (const StandingsGroup& g : ls.data.standings) {
        if (g.rows.empty()) continue;
        if (!s.empty()) s += "; ";
        const StandingsRow& top = g.rows.front();
        s += "first in " + escape437(g.divisionName) + ": " + escape437(top.name) + " (" +
             figure(top.points) + " points)";
    }
    return "Leaders: " + s + ".";
}

// "seasons/<n>/" below the season's folder: an archived season's pages.
std::string archivedPrefix(const LeagueSite& archived) {
    return "seasons/" + std::to_string(archived.seasonNumber) + "/";
}

// The champion of a season with a schedule, linked (`up` leads to the season's folder), or "".
std::string championOf(const LeagueSite& ls, const std::string& up) {
    if (!ls.schedule || ls.schedule->champion == 0) return "";
    return teamLink(ls, ls.schedule->champion - 1, up);
}

// One line on a league: its champion, or the leaders so far and how far the season is;
// the last archived season's champion. `up` leads to the league's folder.
std::string leagueSummary(const LeagueSite& ls, const std::string& up) {
    std::string s;
    if (std::string champion = championOf(ls, up); !champion.empty()) {
        s = "Champion of season " + std::to_string(ls.currentNumber()) + ": " + champion + ".";
    } else {
        s = standingsLeaders(ls);
        if (ls.schedule) {
            const Schedule& sc = *ls.schedule;
            if (!sc.brackets.empty())
                s += " The playoffs are under way.";
            else if (sc.regularSeasonOver())
                s += " The regular season is over; the playoffs are not seeded yet.";
            else
                s += " " + std::to_string(sc.playedRegularGames()) + " of " +
                     std::to_string(sc.regularGames()) + " regular-season games played.";
        }
    }
    if (ls.seasonNumber == 0 && !ls.archived.empty()) {
        const LeagueSite& last = ls.archived.back();
        if (std::string champion = championOf(last, up + archivedPrefix(last)); !champion.empty())
            s += " Champion of season " + std::to_string(last.seasonNumber) + ": " + champion + ".";
    }
    return s;
}

std::string indexPage(const std::vector<LeagueSite>& leagues) {
    std::string body = "<p>Standings, results, box scores, teams, players and leaders of every "
                       "league in the league directory.</p>\n";
    for (const LeagueSite& ls : leagues) {
        body += "<h2>" + link(ls.dir + "/index.html", escape437(ls.data.league.name)) + "</h2>\n";
        body += "<p>" + leagueSummary(ls, ls.dir + "/") + " " +
                plural(ls.teamCount(), "team", "teams") + ", " +
                plural(static_cast<long>(ls.games.size()), "game recorded", "games recorded") +
                ".</p>\n";
        body += standingsTables(ls, ls.dir + "/");
        body += pointsChart(ls, "pfpa" + std::to_string(ls.number));
        body += "<ul class=\"links\"><li>" + link(ls.dir + "/index.html", "Standings and charts") +
                "</li><li>" + link(ls.dir + "/schedule.html", "Schedule and results") +
                "</li><li>" + link(ls.dir + "/leaders.html", "Leaders") + "</li><li>" +
                link(ls.dir + "/history.html", "History") + "</li></ul>\n";
    }
    if (leagues.empty()) body += note("DUV.DAT lists no leagues.");
    return page("DUV leagues", 0, {}, body);
}

// ---------------------------------------------------------------------------------------
// League page: standings and charts

// "../" once for each folder a page lies below the site's root.
std::string rootOf(int depth) {
    std::string up;
    for (int i = 0; i < depth; ++i) up += "../";
    return up;
}

// The links above a page `extra` folders below the season's folder: the league, and an
// archived season.
std::vector<std::string> leagueCrumbs(const LeagueSite& ls, int extra = 0) {
    const std::string root = rootOf(ls.depth + extra);
    std::vector<std::string> crumbs{
        link(root + ls.leagueDir + "/index.html", escape437(ls.data.league.name))};
    if (ls.seasonNumber > 0)
        crumbs.push_back(
            link(root + ls.dir + "/index.html", "Season " + std::to_string(ls.seasonNumber)));
    return crumbs;
}

// A page title with the archived season's number.
std::string seasonTitle(const LeagueSite& ls, const std::string& title) {
    return ls.seasonNumber > 0 ? title + ", season " + std::to_string(ls.seasonNumber) : title;
}

std::string standingsTables(const LeagueSite& ls, const std::string& up) {
    std::string s;
    std::vector<bool> used(static_cast<std::size_t>(ls.teamCount()), false);
    for (const StandingsGroup& g : ls.data.standings) {
        if (g.rows.empty()) continue;
        Table t;
        t.caption = escape437(g.divisionName);
        t.headings = {"Team", "W", "L", "T", "PF", "PA", "PTS"};
        for (const StandingsRow& r : g.rows) {
            // The row's team: the first not yet shown with this season record.
            int team = -1;
            for (int i = 0; i < ls.teamCount() && team < 0; ++i) {
                const SeasonStatsFile& se = ls.season(i);
                if (!used[static_cast<std::size_t>(i)] && se.seasonTeamName == r.name &&
                    se.seasonWins == r.wins && se.seasonLosses == r.losses &&
                    se.seasonTies == r.ties && se.seasonPointsFor == r.pointsFor &&
                    se.seasonPointsAgainst == r.pointsAgainst)
                    team = i;
            }
            std::string name = escape437(r.name);
            if (team >= 0) {
                used[static_cast<std::size_t>(team)] = true;
                name = link(up + ls.teams[static_cast<std::size_t>(team)].page, name);
            }
            t.rows.push_back({TableCell(name, true), figure(r.wins), figure(r.losses),
                              figure(r.ties), figure(r.pointsFor), figure(r.pointsAgainst),
                              figure(r.points)});
        }
        s += render(t);
    }
    return s;
}

std::string scoreDistribution(const LeagueSite& ls, const std::string& id) {
    std::vector<long> scores;
    if (ls.schedule) {
        auto add = [&](const std::optional<GameOutcome>& r) {
            if (!r) return;
            scores.push_back(r->visitorsScore);
            scores.push_back(r->homeScore);
        };
        for (const ScheduleWeek& w : ls.schedule->weeks)
            for (const ScheduledGame& g : w.games) add(g.result);
        for (const PlayoffGame& g : ls.schedule->playoffs) add(g.result);
        if (scores.empty())
            return note("No game played yet: the distribution of game scores follows the "
                        "results.");
    } else {
        for (const auto* list : {&ls.games, &ls.playoffs})
            for (const GameRef& g : *list) {
                scores.push_back(g.game->visitors.score);
                scores.push_back(g.game->home.score);
            }
        if (scores.empty())
            return note("No game records yet: the distribution of game scores is drawn from the "
                        "records of folded games.");
    }
    long max = std::max(0L, *std::max_element(scores.begin(), scores.end()));
    const long width = max >= 60 ? 10 : 5;
    std::vector<Bar> bins(static_cast<std::size_t>(max / width + 1));
    for (std::size_t b = 0; b < bins.size(); ++b) {
        long lo = static_cast<long>(b) * width;
        bins[b].label = std::to_string(lo) + "\xE2\x80\x93" + std::to_string(lo + width - 1);
    }
    for (long v : scores) bins[static_cast<std::size_t>(std::max(0L, v) / width)].value += 1;
    return histogram(id, "Distribution of game scores", "Points scored by a team in a game",
                     "Team games", bins);
}

std::string pointsChart(const LeagueSite& ls, const std::string& id) {
    bool any = false;
    for (const SeasonStatsFile& s : ls.data.seasons)
        if (s.seasonPointsFor != 0 || s.seasonPointsAgainst != 0) any = true;
    if (!any) return note("No points scored yet: the chart of points for and against follows.");
    std::vector<BarPair> pf;
    for (int i = 0; i < ls.teamCount(); ++i)
        pf.push_back({cp437ToUtf8(ls.team(i).name), ls.season(i).seasonPointsFor,
                      ls.season(i).seasonPointsAgainst});
    return pairedBarChart(id, "Points for and against: " + cp437ToUtf8(ls.data.league.name),
                          "Points for", "Points against", "Points", pf);
}

// The league's history page from a page `extra` folders below the season's folder.
std::string historyHref(const LeagueSite& ls, int extra = 0) {
    return ls.seasonNumber == 0 && extra == 0
               ? std::string("history.html")
               : rootOf(ls.depth + extra) + ls.leagueDir + "/history.html";
}

std::string leaguePage(const LeagueSite& ls) {
    std::string body = "<ul class=\"links\"><li>" + link("schedule.html", "Schedule and results") +
                       "</li><li>" + link("leaders.html", "Leaders") + "</li><li>" +
                       link(historyHref(ls), "History") + "</li></ul>\n";
    body += "<p>" + leagueSummary(ls, "") + "</p>\n";
    body += "<h2>Standings</h2>\n" + standingsTables(ls, "");
    body += "<h2>Charts</h2>\n";
    body += pointsChart(ls, "pfpa");
    body += scoreDistribution(ls, "dist");
    body += "<h2>Teams</h2>\n<ul class=\"links\">";
    for (int i = 0; i < ls.teamCount(); ++i) body += "<li>" + teamLink(ls, i, "") + "</li>";
    body += "</ul>\n";
    std::vector<std::string> crumbs = leagueCrumbs(ls);
    if (ls.seasonNumber == 0) crumbs.clear();
    return page(seasonTitle(ls, escape437(ls.data.league.name)), ls.depth, crumbs, body);
}

// ---------------------------------------------------------------------------------------
// Leaders

std::vector<std::string> leaderFieldHeadings(int category) {
    std::istringstream in(leaderHeading(category));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.size() >= 2) words.erase(words.begin(), words.begin() + 2); // Name, Team
    return words;
}

std::string leadersPage(const LeagueSite& ls) {
    std::string body = "<p>The top " + std::to_string(leaderRowsShown) +
                       " of the league in each of the " + std::to_string(leaderCategoryCount) +
                       " categories, as the season program ranks them.</p>\n<ul class=\"links\">";
    for (int c = 1; c <= leaderCategoryCount; ++c)
        body += "<li>" + link("#cat" + std::to_string(c), escape(leaderCategoryName(c))) + "</li>";
    body += "</ul>\n";
    for (int c = 1; c <= leaderCategoryCount; ++c) {
        body +=
            "<h2 id=\"cat" + std::to_string(c) + "\">" + escape(leaderCategoryName(c)) + "</h2>\n";
        const LeaderTable& table = ls.data.leaders[static_cast<std::size_t>(c)];
        const std::vector<LeaderField> fields = leaderFields(c);
        const std::vector<std::string> heads = leaderFieldHeadings(c);
        Table t;
        t.caption = escape(leaderCategoryName(c)) + " leaders";
        t.headings = {"Rank", "Name", "Team"};
        for (std::size_t k = 0; k < fields.size(); ++k)
            t.headings.push_back(escape(k < heads.size() ? heads[k] : std::string(fields[k].name)));
        for (int r = 1; r <= leaderRowsShown; ++r) {
            const LeaderRow& row = table.rows[static_cast<std::size_t>(r)];
            if (row.leaderName.empty()) continue;
            int team = ls.teamByName(row.leaderTeam);
            int player = team >= 0 ? ls.playerByName(team, row.leaderName) : 0;
            std::vector<TableCell> cells{
                std::to_string(r),
                TableCell(playerLink(ls, team, player, "", escape437(row.leaderName)), true),
                TableCell(team >= 0 ? teamLink(ls, team, "") : escape437(row.leaderTeam), true)};
            for (const LeaderField& f : fields)
                cells.emplace_back(
                    leaderNumber(f, row.leaderValue[static_cast<std::size_t>(f.value)]));
            t.rows.push_back(std::move(cells));
        }
        body += t.rows.empty() ? note("No player qualifies yet.") : render(t);
    }
    return page(seasonTitle(ls, "Leaders: " + escape437(ls.data.league.name)), ls.depth,
                leagueCrumbs(ls), body);
}

// ---------------------------------------------------------------------------------------
// Schedule and results, history

std::string resultsTable(const LeagueSite& ls, const std::vector<GameRef>& games,
                         const std::string& caption) {
    Table t;
    t.caption = caption;
    t.headings = {"Game", "Visitors", "Score", "Home", "Score", "Box score"};
    for (const GameRef& g : games)
        t.rows.push_back({std::to_string(g.game->number),
                          TableCell(sideName(ls, g.game->visitors, g.visitorsTeam, ""), true),
                          std::to_string(g.game->visitors.score),
                          TableCell(sideName(ls, g.game->home, g.homeTeam, ""), true),
                          std::to_string(g.game->home.score), link(g.page, "Box score")});
    return render(t);
}

// The last cell of a scheduled game's row: its box score, or why there is none.
TableCell boxScoreCell(const LeagueSite& ls, const std::optional<GameOutcome>& result,
                       const std::string& up) {
    if (!result) return TableCell("Not played yet", true);
    if (const GameRef* ref = ls.recordRef(result->record)) return link(up + ref->page, "Box score");
    return TableCell("No record kept", true);
}

// Visitors, their score, home, its score and the box score of a scheduled game.
std::vector<TableCell> scheduledGameCells(const LeagueSite& ls, int visitors, int home,
                                          const std::optional<GameOutcome>& result) {
    return {TableCell(teamLink(ls, visitors - 1, ""), true),
            result ? std::to_string(result->visitorsScore) : std::string(),
            TableCell(teamLink(ls, home - 1, ""), true),
            result ? std::to_string(result->homeScore) : std::string(),
            boxScoreCell(ls, result, "")};
}

std::string teamList(const LeagueSite& ls, const std::vector<int>& teams) {
    std::string s;
    for (int t : teams) s += (s.empty() ? "" : ", ") + teamLink(ls, t - 1, "");
    return s;
}

std::string playoffsSection(const LeagueSite& ls) {
    const Schedule& sc = *ls.schedule;
    std::string body = "<h2 id=\"playoffs\">Playoffs</h2>\n";
    if (sc.brackets.empty())
        return body + note(sc.regularSeasonOver()
                               ? "The regular season is over; the playoffs are not seeded yet."
                               : "The playoffs follow the regular season.");
    for (const PlayoffBracket& b : sc.brackets) {
        Table t;
        t.caption =
            b.name.empty() ? std::string("Playoff seeds") : "Playoff seeds: " + escape437(b.name);
        t.headings = {"Seed", "Team"};
        int seed = 0;
        for (int team : b.seeds)
            t.rows.push_back({std::to_string(++seed), TableCell(teamLink(ls, team - 1, ""), true)});
        body += render(t);
    }
    if (!sc.playoffs.empty()) {
        Table t;
        t.caption = "Playoff games";
        t.headings = {"Round", "Visitors", "Score", "Home", "Score", "Box score"};
        for (std::size_t k = 0; k < sc.playoffs.size(); ++k) {
            const PlayoffGame& g = sc.playoffs[k];
            std::vector<TableCell> row{
                TableCell(escape437(playoffRoundName(sc, static_cast<int>(k) + 1)), true)};
            for (TableCell& c : scheduledGameCells(ls, g.visitors, g.home, g.result))
                row.push_back(std::move(c));
            t.rows.push_back(std::move(row));
        }
        body += render(t);
    }
    body += sc.champion != 0
                ? "<p><strong>Champion: " + teamLink(ls, sc.champion - 1, "") + "</strong></p>\n"
                : note("No champion yet.");
    return body;
}

// The games of the records the schedule does not name (folded outside it).
std::vector<GameRef> unscheduledGames(const LeagueSite& ls, const std::vector<GameRef>& games) {
    std::set<std::string> named;
    for (const ScheduleWeek& w : ls.schedule->weeks)
        for (const ScheduledGame& g : w.games)
            if (g.result) named.insert(g.result->record);
    for (const PlayoffGame& g : ls.schedule->playoffs)
        if (g.result) named.insert(g.result->record);
    std::vector<GameRef> out;
    for (const GameRef& g : games)
        if (!named.contains(g.game->recordName)) out.push_back(g);
    return out;
}

std::string schedulePage(const LeagueSite& ls) {
    std::string body;
    if (!ls.schedule) {
        body = "<h2>Schedule</h2>\n" +
               note("This league has no schedule file yet, so there is no schedule by week to "
                    "show.");
        body += "<h2>Results</h2>\n";
        if (ls.games.empty())
            body += note("No game records yet: a game appears here once it is folded into the "
                         "season files with its record.");
        else
            body += resultsTable(ls, ls.games, "Games in the order they were folded");
        if (!ls.playoffs.empty())
            body += "<h2>Playoffs</h2>\n" + resultsTable(ls, ls.playoffs, "Playoff games");
    } else {
        const Schedule& sc = *ls.schedule;
        body = "<p>" + std::to_string(sc.playedRegularGames()) + " of " +
               std::to_string(sc.regularGames()) + " regular-season games played, " +
               plural(sc.gamesPerTeam, "game", "games") +
               " a team.</p>\n<ul class=\"links weeks\">";
        for (std::size_t w = 1; w <= sc.weeks.size(); ++w)
            body +=
                "<li>" + link("#week" + std::to_string(w), "Week " + std::to_string(w)) + "</li>";
        body += "<li>" + link("#playoffs", "Playoffs") + "</li></ul>\n";
        for (std::size_t w = 1; w <= sc.weeks.size(); ++w) {
            const std::string week = "Week " + std::to_string(w);
            body += "<h2 id=\"week" + std::to_string(w) + "\">" + week + "</h2>\n";
            Table t;
            t.caption = "Games of week " + std::to_string(w);
            t.headings = {"Visitors", "Score", "Home", "Score", "Box score"};
            for (const ScheduledGame& g : sc.weeks[w - 1].games)
                t.rows.push_back(scheduledGameCells(ls, g.visitors, g.home, g.result));
            if (!t.rows.empty()) body += render(t);
            const std::vector<int> byes = byesOf(sc, static_cast<int>(w));
            if (!byes.empty()) body += "<p class=\"note\">Bye: " + teamList(ls, byes) + ".</p>\n";
        }
        body += playoffsSection(ls);
        const std::vector<GameRef> others = unscheduledGames(ls, ls.games);
        const std::vector<GameRef> otherPlayoffs = unscheduledGames(ls, ls.playoffs);
        if (!others.empty() || !otherPlayoffs.empty()) {
            body += "<h2>Other games</h2>\n" +
                    note("Games folded with a record the schedule does not name.");
            if (!others.empty()) body += resultsTable(ls, others, "Other folded games");
            if (!otherPlayoffs.empty())
                body += resultsTable(ls, otherPlayoffs, "Other playoff games");
        }
    }
    return page(seasonTitle(ls, "Schedule and results: " + escape437(ls.data.league.name)),
                ls.depth, leagueCrumbs(ls), body);
}

// The history page of the current season: every archived season with its champion.
std::string historyPage(const LeagueSite& ls) {
    std::string body;
    if (ls.archived.empty()) {
        body = note("No past seasons are kept for this league yet: the history lists each "
                    "finished season and its champion once seasons are archived.");
    } else {
        Table t;
        t.caption = "Seasons and champions";
        t.headings = {"Season", "Champion", "Champion's record", "Pages"};
        auto row = [&](const LeagueSite& season, const std::string& up) {
            std::string champion = championOf(season, up);
            std::string record;
            if (!champion.empty()) {
                const SeasonStatsFile& se = season.season(season.schedule->champion - 1);
                record = figure(se.seasonWins) + "&#8211;" + figure(se.seasonLosses) + "&#8211;" +
                         figure(se.seasonTies);
            } else {
                champion = !season.schedule           ? "No schedule kept"
                           : season.seasonNumber == 0 ? "Not decided yet"
                                                      : "The playoffs were not finished";
            }
            const std::string number = std::to_string(season.currentNumber());
            t.rows.push_back(
                {link(up + "index.html",
                      "Season " + number + (season.seasonNumber == 0 ? " (this season)" : "")),
                 TableCell(champion, true), record,
                 TableCell(link(up + "schedule.html", "Schedule") + " &#183; " +
                               link(up + "leaders.html", "Leaders"),
                           true)});
        };
        for (const LeagueSite& a : ls.archived) row(a, archivedPrefix(a));
        row(ls, "");
        body = render(t);
    }
    return page("History: " + escape437(ls.data.league.name), ls.depth, leagueCrumbs(ls), body);
}

// ---------------------------------------------------------------------------------------
// Team and player pages

// The game log from the records of folded games (a league without a schedule).
std::string recordedGameLog(const LeagueSite& ls, int i) {
    std::string body;
    std::vector<TeamGame> games = teamGames(ls, i, false);
    std::vector<TeamGame> playoffGames = teamGames(ls, i, true);
    games.insert(games.end(), playoffGames.begin(), playoffGames.end());
    if (games.empty()) {
        body += note("No game records yet: the game log lists the folded games whose records "
                     "the league directory keeps.");
    } else {
        Table t;
        t.caption = "Games of " + escape437(ls.team(i).name);
        t.headings = {"Game", "Opponent", "Where", "Score", "Result", "Box score"};
        std::vector<Bar> margins;
        int n = 0;
        for (const TeamGame& g : games) {
            ++n;
            std::string label =
                (g.ref->game->playoff ? "Playoff " : "") + std::to_string(g.ref->game->number);
            t.rows.push_back({label,
                              TableCell(sideName(ls, *g.opponentSide, g.opponentTeam, ""), true),
                              g.home ? "Home" : "Away", scoreText(g.own, g.opponent),
                              resultLetter(g.own, g.opponent), link(g.ref->page, "Box score")});
            margins.push_back({(g.ref->game->playoff ? "P" : "G") + std::to_string(n),
                               static_cast<double>(g.own - g.opponent)});
        }
        body += render(t);
        body += marginChart("margin", "Point margin game by game", "Game (in the order played)",
                            "Points ahead at the end", margins);
    }
    return body;
}

// The game log from the schedule: a row a week (byes included), then the playoff games, and
// the point margin of every played game.
std::string scheduledGameLog(const LeagueSite& ls, int i) {
    const Schedule& sc = *ls.schedule;
    const int team = i + 1;
    Table t;
    t.caption = "Games of " + escape437(ls.team(i).name);
    t.headings = {"Week", "Opponent", "Where", "Score", "Result", "Box score"};
    std::vector<Bar> margins;
    auto add = [&](const std::string& label, const std::string& barLabel, int visitors, int home,
                   const std::optional<GameOutcome>& result) {
        const bool atHome = home == team;
        const int opponent = atHome ? visitors : home;
        std::string score, letter;
        if (result) {
            const long own = atHome ? result->homeScore : result->visitorsScore;
            const long other = atHome ? result->visitorsScore : result->homeScore;
            score = scoreText(own, other);
            letter = resultLetter(own, other);
            margins.push_back({barLabel, static_cast<double>(own - other)});
        }
        t.rows.push_back({TableCell(label, true), TableCell(teamLink(ls, opponent - 1, ""), true),
                          atHome ? "Home" : "Away", score, letter, boxScoreCell(ls, result, "")});
    };
    for (std::size_t w = 0; w < sc.weeks.size(); ++w) {
        const std::string week = std::to_string(w + 1);
        bool plays = false;
        for (const ScheduledGame& g : sc.weeks[w].games)
            if (g.visitors == team || g.home == team) {
                add("Week " + week, week, g.visitors, g.home, g.result);
                plays = true;
            }
        if (!plays)
            t.rows.push_back(
                {TableCell("Week " + week, true), TableCell("Bye", true), "", "", "", ""});
    }
    for (std::size_t k = 0; k < sc.playoffs.size(); ++k) {
        const PlayoffGame& g = sc.playoffs[k];
        if (g.visitors == team || g.home == team)
            add(escape437(playoffRoundName(sc, static_cast<int>(k) + 1)),
                "P" + std::to_string(k + 1), g.visitors, g.home, g.result);
    }
    std::string body = render(t);
    body += margins.empty()
                ? note("No game played yet: the chart of the point margin week by week follows "
                       "the results.")
                : marginChart("margin", "Point margin week by week",
                              "Week (P: playoff game in playing order)", "Points ahead at the end",
                              margins);
    return body;
}

std::string teamPage(const LeagueSite& ls, int i) {
    const SeasonStatsFile& se = ls.season(i);
    const TeamInfo& info = ls.teams[static_cast<std::size_t>(i)];
    std::string body = "<p>Season file " + escape437(ls.team(i).statsFileName) + ". Record " +
                       figure(se.seasonWins) + "&#8211;" + figure(se.seasonLosses) + "&#8211;" +
                       figure(se.seasonTies) + " (won, lost, tied); points for " +
                       figure(se.seasonPointsFor) + ", against " + figure(se.seasonPointsAgainst) +
                       ".</p>\n";

    body += "<h2>Game log</h2>\n";
    body += ls.schedule ? scheduledGameLog(ls, i) : recordedGameLog(ls, i);

    std::vector<SectionRow> rows;
    SectionRow total{"Team totals", {}};
    for (int p = 1; p <= se.playerCount(); ++p) {
        StatLine l = statLine(se.seasonStats[static_cast<std::size_t>(p)]);
        addLine(total.line, l);
        rows.push_back({link(info.playerPages[static_cast<std::size_t>(p - 1)],
                             escape437(se.seasonPlayerName[static_cast<std::size_t>(p)])),
                        l});
    }
    body += "<h2>Roster</h2>\n";
    if (rows.empty()) {
        body += note("The season file lists no players.");
    } else {
        using namespace stat;
        StatSection roster{
            "Roster",
            [](const StatLine&) { return true; },
            {{"PASS YDS", [](const StatLine& l) { return double(l[passYards]); }},
             {"RUSH YDS", [](const StatLine& l) { return double(l[rushYards]); }},
             {"REC YDS", [](const StatLine& l) { return double(l[receivingYards]); }},
             {"TD",
              [](const StatLine& l) {
                  return double(sumOfColumns(
                      touchdownColumns, [&](int c) { return l[static_cast<std::size_t>(c)]; }));
              }},
             {"TACKLES", [](const StatLine& l) { return double(l[tackles]); }},
             {"SACKS", [](const StatLine& l) { return double(l[sacks]); }},
             {"INT", [](const StatLine& l) { return double(l[interceptions]); }}}};
        body += sectionTable(roster, "Every player of " + escape437(ls.team(i).name), rows, &total,
                             true);
        body += "<h2>Season statistics</h2>\n" + sectionTables(rows, &total, "");
    }
    return page(seasonTitle(ls, escape437(ls.team(i).name)), ls.depth, leagueCrumbs(ls), body);
}

// A player's career season by season: the archived seasons of his team in which a player of
// his name appears, then this season, and the career's totals.
std::string careerTables(const LeagueSite& ls, int i, int p) {
    if (ls.archived.empty())
        return note("No past seasons are kept for this league yet: the career line grows a row "
                    "for each archived season.");
    const std::string& name = ls.season(i).seasonPlayerName[static_cast<std::size_t>(p)];
    std::vector<SectionRow> rows;
    SectionRow total{"Career", {}};
    for (const LeagueSite& a : ls.archived) {
        const int q = a.playerByName(i, name);
        if (q == 0) continue;
        StatLine l = statLine(a.season(i).seasonStats[static_cast<std::size_t>(q)]);
        addLine(total.line, l);
        rows.push_back({link(archivedPrefix(a) + a.teams[static_cast<std::size_t>(i)]
                                                     .playerPages[static_cast<std::size_t>(q - 1)],
                             "Season " + std::to_string(a.seasonNumber)),
                        l});
    }
    StatLine now = statLine(ls.season(i).seasonStats[static_cast<std::size_t>(p)]);
    addLine(total.line, now);
    rows.push_back({"Season " + std::to_string(ls.currentNumber()) + " (this season)", now});
    std::string tables = sectionTables(rows, &total, "Career: ", "SEASON");
    return "<p>" + plural(static_cast<long>(rows.size()), "season", "seasons") + " with " +
           escape437(ls.team(i).name) + ".</p>\n" +
           (tables.empty() ? note("No statistics in any season.") : tables);
}

std::string playerPage(const LeagueSite& ls, int i, int p) {
    const SeasonStatsFile& se = ls.season(i);
    const std::string name = escape437(se.seasonPlayerName[static_cast<std::size_t>(p)]);
    std::string body = "<p>" + teamLink(ls, i, "") + ", " + escape437(ls.data.league.name) +
                       ".</p>\n<h2>This season</h2>\n";
    std::vector<SectionRow> rows{
        {"This season", statLine(se.seasonStats[static_cast<std::size_t>(p)])}};
    std::string tables = sectionTables(rows, nullptr, "", "SEASON");
    body += tables.empty() ? note("No statistics this season.") : tables;
    if (ls.seasonNumber == 0) body += "<h2>Career</h2>\n" + careerTables(ls, i, p);
    std::vector<std::string> crumbs = leagueCrumbs(ls);
    crumbs.push_back(teamLink(ls, i, ""));
    return page(seasonTitle(ls, name), ls.depth, crumbs, body);
}

// ---------------------------------------------------------------------------------------
// Box score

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

} // namespace

std::vector<ExportFile> buildSite(const std::filesystem::path& leagueDir,
                                  const SiteOptions& options) {
    const std::vector<LeagueSite> leagues = readLeagues(leagueDir, options.league);

    std::vector<ExportFile> files;
    files.push_back({"style.css", std::string(styleSheet())});
    files.push_back({"index.html", indexPage(leagues)});
    for (const LeagueSite& current : leagues)
        files.push_back(
            {std::filesystem::path(current.dir) / "history.html", historyPage(current)});
    std::vector<const LeagueSite*> seasons;
    for (const LeagueSite& current : leagues) {
        seasons.push_back(&current);
        for (const LeagueSite& past : current.archived) seasons.push_back(&past);
    }
    for (const LeagueSite* season : seasons) {
        const LeagueSite& ls = *season;
        const std::filesystem::path dir = ls.dir;
        files.push_back({dir / "index.html", leaguePage(ls)});
        files.push_back({dir / "leaders.html", leadersPage(ls)});
        files.push_back({dir / "schedule.html", schedulePage(ls)});
        for (int i = 0; i < ls.teamCount(); ++i) {
            const TeamInfo& info = ls.teams[static_cast<std::size_t>(i)];
            files.push_back({dir / info.page, teamPage(ls, i)});
            for (int p = 1; p <= ls.season(i).playerCount(); ++p)
                files.push_back({dir / info.playerPages[static_cast<std::size_t>(p - 1)],
                                 playerPage(ls, i, p)});
        }
        for (const auto* list : {&ls.games, &ls.playoffs})
            for (const GameRef& g : *list) files.push_back({dir / g.page, boxScorePage(ls, g)});
    }
    return files;
}

int runSite(const std::filesystem::path& leagueDir, const SiteOptions& options, std::ostream& out,
            std::ostream& err) {
    try {
        std::vector<ExportFile> files;
        {
            // Read while no writer is halfway through a fold: a few seconds' wait at most.
            const auto lock =
                lockLeagueForReading(leagueDir, "duvstats site", options.lockWaitSeconds, out);
            files = buildSite(leagueDir, options);
        }
        writeSite(options.out, files);
        out << "Wrote " << files.size() << " files to " << options.out.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace duv
