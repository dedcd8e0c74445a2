// A season's front page: how far the season is, the standings, the charts and the teams.
#include "statsprog/site/pages/pages.hpp"

#include "common/cp437.hpp"
#include "season/playoffs.hpp"
#include "statsprog/site/charts.hpp"
#include "statsprog/site/pages/layout.hpp"
#include "statsprog/site/pages/odds.hpp"
#include "statsprog/site/pages/rounds.hpp"

#include <algorithm>

namespace duv::site {

namespace {

// "Leaders: first in <division>: <team> (<n> points); ...", or that nobody has played.
std::string standingsLeaders(const LeagueSite& ls) {
    // Asked first because the standings have a top row even before the first game, and it would be
    // announced as a leader with no points.
    bool played = false;
    for (const SeasonStatsFile& s : ls.data.seasons)
        if (s.seasonWins + s.seasonLosses + s.seasonTies > 0) played = true;
    if (!played) return "No games played yet.";
    std::string s;
    for (const StandingsGroup& g : ls.data.standings) {
        if (g.rows.empty()) continue;
        if (!s.empty()) s += "; ";
        // Takes the group's first row as its leader, so this relies on the rows arriving in ranked
        // order.
        const StandingsRow& top = g.rows.front();
        s += "first in " + escape437(g.divisionName) + ": " + escape437(top.name) + " (" +
             figure(top.points) + " points)";
    }
    return "Leaders: " + s + ".";
}

// The histogram of the teams' scores in every game played (by the schedule's results, else
// by the records).
std::string scoreDistribution(const LeagueSite& ls, const std::string& id) {
    std::vector<long> scores;
    if (ls.schedule) {
        // A played game gives two entries, one for each team, which is why the chart counts team
        // games; an unplayed one gives none.
        auto add = [&](const std::optional<GameOutcome>& r) {
            if (!r) return;
            scores.push_back(r->visitorsScore);
            scores.push_back(r->homeScore);
        };
        for (const ScheduleWeek& w : ls.schedule->weeks)
            for (const ScheduledGame& g : w.games) add(g.result);
        for (const PlayoffGame& g : ls.schedule->playoffs) add(g.result);
        if (scores.empty())
            return note("No game played yet: the distribution of game scores appears once games "
                        "are played.");
    } else {
        // Runs over the addresses of the two lists, so regular and playoff records share one loop
        // without being copied.
        for (const auto* list : {&ls.games, &ls.playoffs})
            for (const GameRef& g : *list) {
                scores.push_back(g.game->visitors.score);
                scores.push_back(g.game->home.score);
            }
        if (scores.empty())
            return note("No game records yet: the distribution of game scores is drawn from the "
                        "records of folded games.");
    }
    // Both branches above return when there are no scores, which max_element needs here, as its
    // result is dereferenced. The floor of 0 keeps the number of bins at one or more.
    long max = std::max(0L, *std::max_element(scores.begin(), scores.end()));
    // The bins widen from 5 to 10 points once the highest score reaches 60. A highest score of 47
    // gives 47 / 5 + 1 = 10 bins, the last for 45 to 49; a highest score of 63 gives 63 / 10 + 1 =
    // 7 bins, the last for 60 to 69.
    const long width = max >= 60 ? 10 : 5;
    std::vector<Bar> bins(static_cast<std::size_t>(max / width + 1));
    for (std::size_t b = 0; b < bins.size(); ++b) {
        long lo = static_cast<long>(b) * width;
        bins[b].label = std::to_string(lo) + "\xE2\x80\x93" + std::to_string(lo + width - 1);
    }
    // Uses the same width as the bin count, so the highest score falls into the last bin: 47 goes
    // to index 9. A negative score is counted in the first bin.
    for (long v : scores) bins[static_cast<std::size_t>(std::max(0L, v) / width)].value += 1;
    return histogram(id, "Distribution of game scores", "Points scored by a team in a game",
                     "Team games", bins);
}

// One game of the scoreboard: each side's name (HTML) and score, and its box score.
struct ScoreCard {
    std::string visitors, home;
    // Empty for a game not yet played; scoreCard then shows a dash and marks no winner.
    std::optional<long> visitorsScore, homeScore;
    std::string box; // HTML: a link, or why there is none
};

std::string scoreCard(const ScoreCard& c) {
    // Called once for each side with the scores swapped. A side is marked as the winner only when
    // both scores are known and its own is higher, so 21 to 21 marks neither.
    auto line = [](const std::string& name, const std::optional<long>& own,
                   const std::optional<long>& other) {
        const bool won = own && other && *own > *other;
        return std::string("<div class=\"line") + (won ? " won" : "") + "\">" + name +
               "<span class=\"pts\">" + (own ? std::to_string(*own) : std::string("&#8211;")) +
               "</span></div>";
    };
    return "<li class=\"game\">" + line(c.visitors, c.visitorsScore, c.homeScore) +
           line(c.home, c.homeScore, c.visitorsScore) + "<div class=\"box\">" + c.box +
           "</div></li>\n";
}

// Takes team numbers as the schedule holds them, counted from 1, and lowers them for teamLink.
// Number 0 becomes -1 and leaves the name empty.
ScoreCard scheduledCard(const LeagueSite& ls, int visitors, int home,
                        const std::optional<GameOutcome>& result, const std::string& up) {
    ScoreCard c{teamLink(ls, visitors - 1, up), teamLink(ls, home - 1, up), std::nullopt,
                std::nullopt, ""};
    if (result) {
        c.visitorsScore = result->visitorsScore;
        c.homeScore = result->homeScore;
    }
    // Borrows only the cell's HTML, so a card and a schedule row say the same about a missing box
    // score.
    const TableCell box = boxScoreCell(ls, result, up);
    c.box = box.html;
    return c;
}

// The latest games: the last playoff round played, else the last week with a result (every
// game of it), else, without a schedule, the last games folded; "" when none is played.
std::pair<std::string, std::vector<ScoreCard>> latestGames(const LeagueSite& ls,
                                                           const std::string& up) {
    std::vector<ScoreCard> cards;
    if (ls.schedule) {
        const Schedule& sc = *ls.schedule;
        int lastPlayoff = -1;
        // Runs to the end without stopping, so the index of the last playoff game with a result
        // remains: results at 0, 1 and 3 leave 3.
        for (std::size_t k = 0; k < sc.playoffs.size(); ++k)
            if (sc.playoffs[k].result) lastPlayoff = static_cast<int>(k);
        const std::vector<PlayoffPlanGame> plan = playoffPlan(sc);
        // The plan is matched to the playoff games by position, so the index must lie inside it
        // too. If it does not, the weeks below are used instead.
        if (lastPlayoff >= 0 && static_cast<std::size_t>(lastPlayoff) < plan.size()) {
            // The stage of the last playoff game played, by its fans' name ("Division finals").
            const int stage = plan[static_cast<std::size_t>(lastPlayoff)].stage;
            // Only the played games of that stage are shown, unlike a regular week, which also
            // shows the ones still to come.
            for (std::size_t k = 0; k < sc.playoffs.size() && k < plan.size(); ++k) {
                const PlayoffGame& g = sc.playoffs[k];
                if (g.result && plan[k].stage == stage)
                    cards.push_back(scheduledCard(ls, g.visitors, g.home, g.result, up));
            }
            return {stageName(plan, stage), cards};
        }
        // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0
        // and an empty list is never entered. Weeks without a result are passed over until one
        // with a result is found.
        for (std::size_t w = sc.weeks.size(); w-- > 0;) {
            const auto& games = sc.weeks[w].games;
            if (std::none_of(games.begin(), games.end(),
                             [](const ScheduledGame& g) { return g.result.has_value(); }))
                continue;
            for (const ScheduledGame& g : games)
                cards.push_back(scheduledCard(ls, g.visitors, g.home, g.result, up));
            // The index counts from 0 and the weeks from 1: index 4 is titled "Week 5".
            return {"Week " + std::to_string(w + 1), cards};
        }
        // With a schedule the game records are not consulted, even when it has no result yet.
        return {"", cards};
    }
    // Half the number of teams is one full round when everybody plays: 28 teams give 14 games, and
    // at least one is always asked for. Of 100 recorded games the loop then starts at 86. The
    // comparison keeps the unsigned subtraction from wrapping when fewer games exist.
    const std::size_t shown = static_cast<std::size_t>(std::max(1, ls.teamCount() / 2));
    const std::size_t from = ls.games.size() > shown ? ls.games.size() - shown : 0;
    for (std::size_t k = from; k < ls.games.size(); ++k) {
        const GameRef& g = ls.games[k];
        // The names come through sideName, as a record may hold a team the league does not have. A
        // recorded game has its scores, so both are filled.
        cards.push_back({sideName(ls, g.game->visitors, g.visitorsTeam, up),
                         sideName(ls, g.game->home, g.homeTeam, up), g.game->visitors.score,
                         g.game->home.score, link(up + g.page, "Box score")});
    }
    return {cards.empty() ? "" : "Latest games", cards};
}

} // namespace

std::string scheduledScoreCard(const LeagueSite& ls, int visitors, int home,
                               const std::optional<GameOutcome>& result, const std::string& up) {
    // Goes through the same two steps as the front section's cards, so a single game drawn by this
    // call has the same markup.
    return scoreCard(scheduledCard(ls, visitors, home, result, up));
}

std::string frontSection(const LeagueSite& ls, const std::string& up, const std::string& id,
                         int level) {
    const std::string h = "h" + std::to_string(level);
    const auto [title, cards] = latestGames(ls, up);
    // Both sections are labelled by the ids of their headings, so each id has to be written alike
    // in the two places. The `id` prefix has to differ between sections on one page, and `level`
    // fits the headings to those around them.
    std::string s = "<div class=\"front\">\n<section class=\"scoreboard\" aria-labelledby=\"" + id +
                    "-scores\">\n<" + h + " id=\"" + id + "-scores\">" +
                    (title.empty() ? std::string("Scores") : "Scores: " + title) + "</" + h + ">\n";
    if (cards.empty()) {
        s += note("No game played yet.");
    } else {
        s += "<ul class=\"games\">\n";
        for (const ScoreCard& c : cards) s += scoreCard(c);
        s += "</ul>\n";
        s += "<p>" + link(up + "schedule.html", "Full schedule and results") + "</p>\n";
    }
    s += "</section>\n<section class=\"standings\" aria-labelledby=\"" + id + "-standings\">\n<" +
         h + " id=\"" + id + "-standings\">Standings</" + h + ">\n" + standingsTables(ls, up) +
         "</section>\n</div>\n";
    return s;
}

std::string leagueSummary(const LeagueSite& ls, const std::string& up) {
    std::string s;
    // Once there is a champion the standings and the progress of the season are left out, and only
    // his line remains.
    if (std::string champion = championOf(ls, up); !champion.empty()) {
        s = "Champion of season " + std::to_string(ls.currentNumber()) + ": " + champion + ".";
    } else {
        s = standingsLeaders(ls);
        if (ls.schedule) {
            const Schedule& sc = *ls.schedule;
            // The brackets are tested first: when they exist, the regular season's progress is no
            // longer of interest. Only a season without brackets is then split into finished and
            // still running.
            if (!sc.brackets.empty())
                s += " The playoffs are under way.";
            else if (sc.regularSeasonOver())
                s += " The regular season is over; the playoffs are not seeded yet.";
            else
                s += " " + std::to_string(sc.playedRegularGames()) + " of " +
                     std::to_string(sc.regularGames()) + " regular-season games played.";
        }
    }
    // Only the current season adds the last archived champion. The link goes through both folders:
    // an `up` of "x/" and season 4 give "x/seasons/4/".
    if (ls.seasonNumber == 0 && !ls.archived.empty()) {
        const LeagueSite& last = ls.archived.back();
        if (std::string champion = championOf(last, up + archivedPrefix(last)); !champion.empty())
            s += " Champion of season " + std::to_string(last.seasonNumber) + ": " + champion + ".";
    }
    return s;
}

std::string standingsTables(const LeagueSite& ls, const std::string& up) {
    std::string s;
    // Standings rows do not say which team they belong to, so each is matched by name and record.
    // Two teams alike in all of these would both match the first, so a team once shown is marked
    // as used. The marks are kept across the groups, so no team is linked twice on the page.
    std::vector<bool> used(static_cast<std::size_t>(ls.teamCount()), false);
    for (const StandingsGroup& g : ls.data.standings) {
        if (g.rows.empty()) continue;
        Table t;
        t.caption = escape437(g.divisionName);
        t.headings = {"Team", "W", "L", "T", "PF", "PA", "PTS"};
        for (const StandingsRow& r : g.rows) {
            // The row's team: the first not yet shown with this season record.
            int team = -1;
            // Stops at the first match through the `team < 0` condition; without a match the row
            // keeps its plain name.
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
                name = teamLink(ls, team, up);
            }
            // The cells have to follow the order of the headings above, with the points last.
            t.rows.push_back({TableCell(name, true), figure(r.wins), figure(r.losses),
                              figure(r.ties), figure(r.pointsFor), figure(r.pointsAgainst),
                              figure(r.points)});
        }
        s += render(t);
    }
    return s;
}

std::string pointsChart(const LeagueSite& ls, const std::string& id) {
    // A chart of nothing but zeros is replaced by a note; one team with points for or against is
    // enough to draw it.
    bool any = false;
    for (const SeasonStatsFile& s : ls.data.seasons)
        if (s.seasonPointsFor != 0 || s.seasonPointsAgainst != 0) any = true;
    if (!any)
        return note("No points scored yet: the chart of points for and against appears once "
                    "games are played.");
    std::vector<BarPair> pf;
    // Names and the title are converted to UTF-8 text here, in place of the HTML made by escape437
    // elsewhere. The team's first colour goes along with its pair of figures.
    for (int i = 0; i < ls.teamCount(); ++i)
        pf.push_back({cp437ToUtf8(ls.team(i).name), ls.season(i).seasonPointsFor,
                      ls.season(i).seasonPointsAgainst, teamColour(ls, i)});
    return pairedBarChart(id, "Points for and against: " + cp437ToUtf8(ls.data.league.name),
                          "Points for", "Points against", "Points", pf, "#555555", "#555555");
}

std::string leaguePage(const LeagueSite& ls) {
    // The page lies in the season's own folder, so every `up` on it is empty.
    std::string body = "<p>" + leagueSummary(ls, "") + "</p>\n";
    body += frontSection(ls, "", "front", 2);
    body += chancesSection(ls, "", "chances") + excitingGames(ls, "", 2);
    body += "<h2>Charts</h2>\n<div class=\"charts\">\n";
    body += pointsChart(ls, "pfpa");
    body += scoreDistribution(ls, "dist");
    // The id "teams" is the target of the "Teams" link in the navigation bar, so the two have to
    // change together.
    body += "</div>\n<h2 id=\"teams\">Teams</h2>\n<ul class=\"teams\">";
    for (int i = 0; i < ls.teamCount(); ++i) body += "<li>" + teamLink(ls, i, "") + "</li>";
    body += "</ul>\n";
    std::vector<std::string> crumbs = leagueCrumbs(ls);
    // In the current season the only crumb would lead to this very page. An archived season keeps
    // its crumbs, as the first leads back to the league.
    if (ls.seasonNumber == 0) crumbs.clear();
    return page(seasonTitle(ls, escape437(ls.data.league.name)), ls.depth,
                navBar(ls, Section::standings), crumbs, body);
}

} // namespace duv::site
