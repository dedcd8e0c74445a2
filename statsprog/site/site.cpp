// `duvstats site`: the leagues as a static web site (HTML, one stylesheet, no scripts), every
// page built in memory from what was read, then written as a whole.
//
// Where each part lives, below statsprog/site/:
//   model.cpp          what the pages are made of, read whole before any page: the chosen
//                      leagues, their schedules, their archived seasons and the game records
//                      (records.cpp), and the file name of every page
//   pages/index.cpp    index.html, every league in a few lines
//   pages/league.cpp   <season>/index.html: summary, standings, charts, teams
//   pages/leaders.cpp  <season>/leaders.html
//   pages/schedule.cpp <season>/schedule.html: weeks, playoffs, results
//   pages/weeks.cpp    <season>/week-*.html, round-*.html: a week's or a playoff stage's scores
//   pages/playoffs.cpp <season>/playoffs.html (the bracket), championship.html; rounds.cpp
//                      the weeks and rounds as fans name them
//   pages/players.cpp  <season>/players.html: every player by surname
//   pages/history.cpp  <STEM>/history.html: the archived seasons and their champions
//   pages/draft.cpp    <STEM>/draft.html: each season's draft, pick by pick
//   pages/awards.cpp   <STEM>/awards.html: every archived season's awards
//   pages/team_history.cpp the team page's past seasons: record, playoffs, awards
//   pages/league_records.cpp <STEM>/records.html: league and franchise records, all-time
//                      leaders; pages/hall_of_fame.cpp <STEM>/hall-of-fame.html
//   pages/team.cpp     <season>/team-*.html: game log, roster, season statistics
//   pages/player.cpp   <season>/player-*.html: the season and the career (its ratings by
//                      season in pages/player_career.cpp)
//   pages/boxscore.cpp <season>/games/*.html: line score, scoring, totals, players, plays
//   pages/layout.cpp   what the pages share: links, the navigation bar and line, statistics
//                      tables
//   html.cpp           escaping, tables, the page frame and the stylesheet; charts.cpp the
//                      SVG charts; sections.cpp the statistics sections; write.cpp the write
// (<season> is <STEM> for the current season, <STEM>/seasons/<n> for archived season n.)
//
// Every text a page shows is escaped where it is put on the page (escape(), escape437() for
// the data files' code page 437 names; the charts escape their own); every link is relative
// and leads to a page the site writes; nothing is written until every page is built, and the
// same league directory gives the same site, byte for byte.
#include "statsprog/site.hpp"

#include "common/league_lock.hpp"
#include "common/progress.hpp"
#include "statsprog/league_data.hpp"
#include "statsprog/site/html.hpp"
#include "statsprog/site/model.hpp"
#include "statsprog/site/pages/draft.hpp"
#include "statsprog/site/pages/pages.hpp"
#include "statsprog/site/pages/record_pages.hpp"
#include "statsprog/site/pages/rounds.hpp"

#include <functional>

namespace duv {

using namespace site;

std::vector<ExportFile> buildSite(const std::filesystem::path& leagueDir,
                                  const SiteOptions& options, Progress* progress) {
    const std::vector<LeagueSite> leagues = readLeagues(leagueDir, options.league);

    // Every page to build, in the site's order: the count is known before the first is built.
    struct PageToBuild {
        std::filesystem::path path;
        std::function<std::string()> build;
    };
    std::vector<PageToBuild> pages;
    pages.push_back({"style.css", [] { return std::string(styleSheet()); }});
    pages.push_back({"index.html", [&leagues] { return indexPage(leagues); }});
    for (const LeagueSite& current : leagues)
        if (hasDraftPage(current))
            pages.push_back({std::filesystem::path(current.dir) / "draft.html",
                             [&current] { return draftPage(current); }});
    for (const LeagueSite& current : leagues)
        if (current.leagueHasAwards)
            pages.push_back({std::filesystem::path(current.dir) / "awards.html",
                             [&current] { return awardsPage(current); }});
    for (const LeagueSite& current : leagues) {
        const std::filesystem::path dir = current.dir;
        pages.push_back({dir / "history.html", [&current] { return historyPage(current); }});
        if (hasRecordsPage(current))
            pages.push_back({dir / "records.html", [&current] { return recordsPage(current); }});
        if (hasHallOfFamePage(current))
            pages.push_back(
                {dir / "hall-of-fame.html", [&current] { return hallOfFamePage(current); }});
    }
    std::vector<const LeagueSite*> seasons;
    for (const LeagueSite& current : leagues) {
        seasons.push_back(&current);
        for (const LeagueSite& past : current.archived) seasons.push_back(&past);
    }
    for (const LeagueSite* season : seasons) {
        const LeagueSite& ls = *season;
        const std::filesystem::path dir = ls.dir;
        pages.push_back({dir / "index.html", [&ls] { return leaguePage(ls); }});
        pages.push_back({dir / "leaders.html", [&ls] { return leadersPage(ls); }});
        pages.push_back({dir / "schedule.html", [&ls] { return schedulePage(ls); }});
        pages.push_back({dir / "players.html", [&ls] { return playersPage(ls); }});
        if (ls.schedule) {
            pages.push_back({dir / bracketPageName, [&ls] { return bracketPage(ls); }});
            pages.push_back({dir / championshipPageName, [&ls] { return championshipPage(ls); }});
            const std::vector<Scoreboard> boards = scoreboards(ls);
            for (std::size_t b = 0; b < boards.size(); ++b)
                if (boards[b].page != championshipPageName)
                    pages.push_back(
                        {dir / boards[b].page, [&ls, b] { return scoreboardPage(ls, b); }});
        }
        for (int i = 0; i < ls.teamCount(); ++i) {
            const TeamInfo& info = ls.teams[static_cast<std::size_t>(i)];
            pages.push_back({dir / info.page, [&ls, i] { return teamPage(ls, i); }});
            for (int p = 1; p <= ls.season(i).playerCount(); ++p)
                pages.push_back({dir / info.playerPages[static_cast<std::size_t>(p - 1)],
                                 [&ls, i, p] { return playerPage(ls, i, p); }});
        }
        for (const auto* list : {&ls.games, &ls.playoffs})
            for (const GameRef& g : *list)
                pages.push_back({dir / g.page, [&ls, &g] { return boxScorePage(ls, g); }});
    }

    if (progress) progress->restart("pages built", pages.size());
    std::vector<ExportFile> files;
    files.reserve(pages.size());
    for (PageToBuild& page : pages) {
        files.push_back({std::move(page.path), page.build()});
        if (progress) progress->advance();
    }
    return files;
}

int runSite(const std::filesystem::path& leagueDir, const SiteOptions& options, std::ostream& out,
            std::ostream& err) {
    try {
        std::vector<ExportFile> files;
        // The pages built, then the files written, on a terminal; cleared before the last line.
        Progress progress(err, progressOnTerminal(err, options.progress), "pages built", 0);
        {
            // Read while no writer is halfway through a fold: a few seconds' wait at most.
            const auto lock =
                lockLeagueForReading(leagueDir, "duvstats site", options.lockWaitSeconds, out);
            files = buildSite(leagueDir, options, &progress);
        }
        progress.restart("files written", files.size());
        writeSite(options.out, files, &progress);
        progress.clear();
        out << "Wrote " << files.size() << " files to " << options.out.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace duv
