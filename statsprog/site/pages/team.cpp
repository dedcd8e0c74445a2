// A team's page: its record, the game log with its chart of margins, its streaks and its
// record against each opponent, the roster by position and the season statistics.
#include "statsprog/site/pages/pages.hpp"

#include "season/playoffs.hpp"
#include "statsprog/site/charts.hpp"
#include "statsprog/site/pages/layout.hpp"
#include "statsprog/site/pages/record_pages.hpp"
#include "statsprog/site/pages/rounds.hpp"
#include "statsprog/site/pages/team_parts.hpp"

namespace duv::site {

namespace {

// The games a team played, as records tell them.
struct TeamGame {
    // Points into the games held by the LeagueSite, so a TeamGame must not outlive it.
    const GameRef* ref;
    bool home;
    // Final scores seen from the team's side, whether it played at home or away.
    long own, opponent;
    // An index from 0, like the team index i, not a schedule's team number counted from 1.
    int opponentTeam;
    const RecordSide* opponentSide;
};

std::vector<TeamGame> teamGames(const LeagueSite& ls, int i, bool playoffs) {
    std::vector<TeamGame> out;
    // Both choices are vectors inside ls, so the loop runs over the original and the pointers
    // stored below stay valid after the return. Looping over a copy would leave them dangling.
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

// Equal scores are a tie, "T".
const char* resultLetter(long own, long opponent) {
    return own > opponent ? "W" : own < opponent ? "L" : "T";
}

// The game log from the records of folded games (a league without a schedule).
std::string recordedGameLog(const LeagueSite& ls, int i) {
    std::string body;
    std::vector<TeamGame> games = teamGames(ls, i, false);
    std::vector<TeamGame> playoffGames = teamGames(ls, i, true);
    // Playoff games go after the regular season, so table and chart both run in that order.
    games.insert(games.end(), playoffGames.begin(), playoffGames.end());
    if (games.empty()) {
        body += note("No game records yet: the game log lists the folded games whose records "
                     "the league directory keeps.");
    } else {
        Table t;
        t.caption = "Games of " + escape437(ls.team(i).name);
        t.headings = {"Game", "Opponent", "Where", "Score", "Result", "Box score"};
        std::vector<Bar> margins;
        // Counts on through the playoffs, unlike the game number in the table's label: after eight
        // regular games, the bars G1 to G8 are followed by P9.
        int n = 0;
        for (const TeamGame& g : games) {
            ++n;
            std::string label =
                (g.ref->game->playoff ? "Playoff " : "") + std::to_string(g.ref->game->number);
            t.rows.push_back({label,
                              TableCell(sideName(ls, *g.opponentSide, g.opponentTeam, ""), true),
                              g.home ? "Home" : "Away", scoreText(g.own, g.opponent),
                              resultLetter(g.own, g.opponent), link(g.ref->page, "Box score")});
            // The bar is own points minus the opponent's, so a 17 to 24 loss gives -7.
            margins.push_back({(g.ref->game->playoff ? "P" : "G") + std::to_string(n),
                               static_cast<double>(g.own - g.opponent)});
        }
        body += render(t);
        body += marginChart("margin", "Point margin game by game", "Game (in the order played)",
                            "Points ahead at the end", margins, teamColour(ls, i));
    }
    return body;
}

// The game log from the schedule: a row a week (byes included), then the playoff games, and
// the point margin of every played game.
std::string scheduledGameLog(const LeagueSite& ls, int i) {
    const Schedule& sc = *ls.schedule;
    // The schedule numbers teams from 1, so team index 0 is looked for as team 1 in weeks and
    // playoffs.
    const int team = i + 1;
    Table t;
    t.caption = "Games of " + escape437(ls.team(i).name);
    t.headings = {"Week", "Opponent", "Where", "Score", "Result", "Box score"};
    std::vector<Bar> margins;
    // Adds one game to the table and, once it has a result, to the chart as well. Future games
    // thus show as rows with blank score and result, without a false bar of zero, which would read
    // as a tie.
    auto add = [&](const std::string& label, const std::string& barLabel, int visitors, int home,
                   const std::optional<GameOutcome>& result) {
        // The team is taken to be the visitors when it is not at home, so add() must be called
        // only for games it plays in; both loops below check that first.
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
        // Set by any game of the team in this week. The loop does not stop at the first, so two
        // games in one week give two rows; a week with none gets a bye row with the same six
        // cells.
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
    const std::vector<PlayoffPlanGame> plan = playoffPlan(sc);
    // The bar's number is the game's place among all the league's playoff games, not the team's
    // own count: a team that plays the first and third games gets the bars P1 and P3.
    for (std::size_t k = 0; k < sc.playoffs.size(); ++k) {
        const PlayoffGame& g = sc.playoffs[k];
        if (g.visitors == team || g.home == team)
            add(fanRoundName(ls, plan, static_cast<int>(k) + 1), "P" + std::to_string(k + 1),
                g.visitors, g.home, g.result);
    }
    std::string body = render(t);
    // An empty list of margins means no result yet, so a note stands in for the chart.
    body += margins.empty()
                ? note("No game played yet: the chart of the point margin week by week appears "
                       "once games are played.")
                : marginChart("margin", "Point margin week by week",
                              "Week (P: playoff game in playing order)", "Points ahead at the end",
                              margins, teamColour(ls, i));
    return body;
}

} // namespace

// i is the team's index from 0 and must be valid, since it indexes the teams directly. The
// sections are appended in the order they appear on the page.
std::string teamPage(const LeagueSite& ls, int i) {
    const SeasonStatsFile& se = ls.season(i);
    const TeamInfo& info = ls.teams[static_cast<std::size_t>(i)];
    std::string body = "<p class=\"banner\" style=\"" + teamStyle(ls, i) + "\"><span>" +
                       escape437(ls.team(i).title.empty() ? ls.team(i).name : ls.team(i).title) +
                       "</span> <span class=\"record\">" + figure(se.seasonWins) + "&#8211;" +
                       figure(se.seasonLosses) + "&#8211;" + figure(se.seasonTies) +
                       "</span></p>\n";
    body += "<p>Record " + figure(se.seasonWins) + "&#8211;" + figure(se.seasonLosses) + "&#8211;" +
            figure(se.seasonTies) + " (won, lost, tied); points for " + figure(se.seasonPointsFor) +
            ", against " + figure(se.seasonPointsAgainst) + ".</p>\n";

    body += "<h2>Game log</h2>\n";
    // The schedule's log is preferred because it also shows byes and games still to come; the log
    // from records knows only folded games.
    body += "<div class=\"charts\">\n" +
            (ls.schedule ? scheduledGameLog(ls, i) : recordedGameLog(ls, i)) + "</div>\n";
    body += streaksAndRivals(ls, i);

    std::vector<SectionRow> rows;
    SectionRow total{"Team totals", {}};
    // Statistics and names are indexed from 1, player pages from 0, so player 1 has the page at
    // index 0. Each line goes into the totals as its row is made, so the total is the sum of
    // exactly the players listed.
    for (int p = 1; p <= se.playerCount(); ++p) {
        StatLine l = statLine(se.seasonStats[static_cast<std::size_t>(p)]);
        addLine(total.line, l);
        rows.push_back({link(info.playerPages[static_cast<std::size_t>(p - 1)],
                             escape437(se.seasonPlayerName[static_cast<std::size_t>(p)])),
                        l});
    }
    body += "<h2>Roster</h2>\n";
    // An empty roster skips the statistics too, as there would be no rows to show under the
    // totals.
    if (rows.empty()) {
        body += note("No players on the roster.");
    } else {
        body += rosterTables(ls, i, rows);
        body += "<h2>Season statistics</h2>\n" + sectionTables(rows, &total, "");
    }
    // Empty on an archived season's page, and on the current one until a season is archived.
    body += teamHistorySection(ls, i);
    body += franchiseRecordsSection(ls, i);
    return page(seasonTitle(ls, escape437(ls.team(i).name)), ls.depth, navBar(ls, Section::none),
                leagueCrumbs(ls), body);
}

} // namespace duv::site
