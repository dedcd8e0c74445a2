// The schedule and results: the weeks, the playoffs and the games folded outside them.
#include "statsprog/site/pages/pages.hpp"

#include "season/playoffs.hpp"
#include "statsprog/site/pages/layout.hpp"
#include "statsprog/site/pages/odds.hpp"
#include "statsprog/site/pages/rounds.hpp"

#include <set>

namespace duv::site {

namespace {

// Lists games from their records alone, in the order given, so it serves leagues without a
// schedule as well as games the schedule does not name.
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

// Visitors, their score, home, its score and the box score of a scheduled game.
std::vector<TableCell> scheduledGameCells(const LeagueSite& ls, int visitors, int home,
                                          const std::optional<GameOutcome>& result) {
    // The schedule numbers teams from 1 while teamLink() takes an index from 0, hence the - 1. An
    // unplayed game keeps its five cells with blank scores, so the columns of the callers' tables
    // still line up.
    return {TableCell(teamLink(ls, visitors - 1, ""), true),
            result ? std::to_string(result->visitorsScore) : std::string(),
            TableCell(teamLink(ls, home - 1, ""), true),
            result ? std::to_string(result->homeScore) : std::string(),
            boxScoreCell(ls, result, "")};
}

// Takes team numbers counted from 1, as the schedule holds them, and joins their links with
// commas; an empty list gives an empty string.
std::string teamList(const LeagueSite& ls, const std::vector<int>& teams) {
    std::string s;
    for (int t : teams) s += (s.empty() ? "" : ", ") + teamLink(ls, t - 1, "");
    return s;
}

// Needs ls.schedule to be set; schedulePage() calls it only in its branch for scheduled leagues.
// The id on the heading is the target of the "#playoffs" link at the top of that page.
std::string playoffsSection(const LeagueSite& ls) {
    const Schedule& sc = *ls.schedule;
    std::string body = "<h2 id=\"playoffs\">Playoffs</h2>\n<p>" +
                       link(bracketPageName, "The playoff bracket") + " &#183; " +
                       link(championshipPageName, "The championship") + "</p>\n";
    // Without brackets there are no seeds, games or champion to show, so the section ends with a
    // note that depends on whether the regular season is over.
    if (sc.brackets.empty())
        return body + note(sc.regularSeasonOver()
                               ? "The regular season is over; the playoffs are not seeded yet."
                               : "The playoffs follow the regular season.");
    for (const PlayoffBracket& b : sc.brackets) {
        Table t;
        t.caption =
            b.name.empty() ? std::string("Playoff seeds") : "Playoff seeds: " + escape437(b.name);
        t.headings = {"Seed", "Team"};
        // The seed is the team's place in the bracket's list: the first team listed is seed 1, the
        // second seed 2.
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
            // The round's name leads the row and the five shared cells follow, which makes the six
            // columns of the headings.
            for (TableCell& c : scheduledGameCells(ls, g.visitors, g.home, g.result))
                row.push_back(std::move(c));
            t.rows.push_back(std::move(row));
        }
        body += render(t);
    }
    // Champion 0 means none yet; any other value is a team number counted from 1.
    body += sc.champion != 0
                ? "<p><strong>Champion: " + teamLink(ls, sc.champion - 1, "") + "</strong></p>\n"
                : note("No champion yet.");
    return body;
}

// The games of the records the schedule does not name (folded outside it).
std::vector<GameRef> unscheduledGames(const LeagueSite& ls, const std::vector<GameRef>& games) {
    // Games are matched by the name of their record. Weeks and playoffs go into one set, so a
    // folded game counts as scheduled wherever the schedule names it, whichever list the caller
    // passes in. Scheduled games without a result name no record and add nothing.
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

} // namespace

std::string schedulePage(const LeagueSite& ls) {
    std::string body;
    // Without a schedule the page can only list the folded games in their own order; the playoff
    // heading appears only when there are playoff games, while an empty regular season gets a
    // note.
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
        // Each "#weekN" link needs the matching id on the week's heading in the loop below; change
        // both together.
        for (std::size_t w = 1; w <= sc.weeks.size(); ++w)
            body +=
                "<li>" + link("#week" + std::to_string(w), "Week " + std::to_string(w)) + "</li>";
        body += "<li>" + link("#playoffs", "Playoffs") + "</li></ul>\n";
        for (std::size_t w = 1; w <= sc.weeks.size(); ++w) {
            const std::string week = "Week " + std::to_string(w);
            body += "<h2 id=\"week" + std::to_string(w) + "\">" + week + "</h2>\n<p>" +
                    link(weekPageName(static_cast<int>(w)), "Scoreboard of " + week) + "</p>\n";
            Table t;
            t.caption = "Games of week " + std::to_string(w);
            t.headings = {"Visitors", "Score", "Home", "Score", "Box score"};
            // The home team's chance before each game, when a record of the week has it.
            std::vector<TableCell> chances;
            // The chances are gathered beside the rows because the extra column is decided only
            // after the whole week is seen: one game with a chance adds the heading and a cell to
            // every row, and a week with none keeps five columns. Rows and chances are pushed in
            // pairs, so index k means the same game in both.
            bool anyChance = false;
            for (const ScheduledGame& g : sc.weeks[w - 1].games) {
                t.rows.push_back(scheduledGameCells(ls, g.visitors, g.home, g.result));
                chances.push_back(preGameCell(ls, g.result));
                anyChance = anyChance || !chances.back().html.empty();
            }
            if (anyChance) {
                t.headings.push_back("Home&#8217;s chance before");
                for (std::size_t k = 0; k < t.rows.size(); ++k)
                    t.rows[k].push_back(std::move(chances[k]));
            }
            // A week without games gets no empty table, but its heading, scoreboard link and byes
            // still appear.
            if (!t.rows.empty()) body += render(t);
            const std::vector<int> byes = byesOf(sc, static_cast<int>(w));
            if (!byes.empty()) body += "<p class=\"note\">Bye: " + teamList(ls, byes) + ".</p>\n";
        }
        body += playoffsSection(ls);
        // Both lists of folded games are checked against the schedule, so a game whose record it
        // does not name still shows up at the end of the page.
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
                ls.depth, navBar(ls, Section::schedule), leagueCrumbs(ls), body);
}

} // namespace duv::site
