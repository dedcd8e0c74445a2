// `duvstats site`: the leagues as a static web site (HTML, one stylesheet, no scripts), each
// page handed on as it is made (written into the new site, which takes the old one's place
// once every page is in).
//
// Where each part lives, below statsprog/site/:
//   model.cpp          what the pages are made of: the chosen leagues, their schedules and
//                      archived seasons, and the file name of every page, read before any
//                      page; then the game records (records.cpp) a season at a time, a record
//                      at a time, each box score made as its record is read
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
// and leads to a page the site writes; the new site takes the old one's place only once every
// page is written, and the same league directory gives the same site, byte for byte.
//
// The order keeps what is held small: an archived season's records are read one at a time
// (each box score made and handed on at once, its plays then dropped), then its pages are made
// and what only they read of the records is dropped; the current seasons' records follow, then
// the record books (which need every season's games), the current seasons' pages and the
// league pages.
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

namespace {

// A page to make: its path in the site and its builder.
struct PageToBuild {
    std::filesystem::path path;
    std::function<std::string()> build;
};

// The pages of one season, in the site's order, but for its box scores.
std::vector<PageToBuild> seasonPages(const LeagueSite& ls) {
    std::vector<PageToBuild> pages;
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
                pages.push_back({dir / boards[b].page, [&ls, b] { return scoreboardPage(ls, b); }});
    }
    for (int i = 0; i < ls.teamCount(); ++i) {
        const TeamInfo& info = ls.teams[static_cast<std::size_t>(i)];
        pages.push_back({dir / info.page, [&ls, i] { return teamPage(ls, i); }});
        for (int p = 1; p <= ls.season(i).playerCount(); ++p)
            pages.push_back({dir / info.playerPages[static_cast<std::size_t>(p - 1)],
                             [&ls, i, p] { return playerPage(ls, i, p); }});
    }
    return pages;
}

// The pages of the site as a whole and of each league's folder.
std::vector<PageToBuild> leaguePages(const std::vector<LeagueSite>& leagues) {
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
    return pages;
}

} // namespace

std::size_t buildSite(const std::filesystem::path& leagueDir, const SiteOptions& options,
                      const PageSink& sink, Progress* progress) {
    SiteLeagues site = readLeagues(leagueDir, options.league);
    std::vector<LeagueSite>& leagues = site.leagues;

    // The count is known before the first page: every record listed and every other page.
    std::uint64_t total = 0;
    for (const LeagueSite& current : leagues) {
        for (const LeagueSite& past : current.archived)
            total += listGameRecords(past.recordsDir, past.recordsShown).size() +
                     seasonPages(past).size();
        total += seasonPages(current).size();
    }
    total += listGameRecords(leagueDir).size() + leaguePages(leagues).size();
    if (progress) progress->restart("pages built", total);

    std::size_t made = 0;
    auto hand = [&](const std::filesystem::path& path, std::string content) {
        sink(path, std::move(content));
        ++made;
    };
    const auto boxScore = [&](const LeagueSite& ls, const GameRef& g) {
        hand(std::filesystem::path(ls.dir) / g.page, boxScorePage(ls, g));
    };
    auto build = [&](const std::vector<PageToBuild>& pages) {
        for (const PageToBuild& page : pages) {
            hand(page.path, page.build());
            if (progress) progress->advance();
        }
    };
    // Each archived season: its records (their box scores), its pages, then what only they
    // read of its records dropped.
    for (std::size_t l = 0; l < leagues.size(); ++l)
        for (LeagueSite& past : leagues[l].archived) {
            readSeasonRecords(past.recordsDir, past.recordsShown, {&past}, {&site.books[l]},
                              boxScore);
            if (progress)
                progress->advance(listGameRecords(past.recordsDir, past.recordsShown).size());
            build(seasonPages(past));
            dropRecordDetails(past);
        }
    // The league directory's records, which every league's current season shares.
    std::vector<LeagueSite*> seasons;
    std::vector<BookReading*> books;
    for (std::size_t l = 0; l < leagues.size(); ++l) {
        seasons.push_back(&leagues[l]);
        books.push_back(&site.books[l]);
    }
    readSeasonRecords(leagueDir, "", seasons, books, boxScore);
    if (progress) progress->advance(listGameRecords(leagueDir).size());
    for (BookReading& book : site.books) book.finish();
    for (const LeagueSite& current : leagues) build(seasonPages(current));
    build(leaguePages(leagues));
    return made;
}

std::vector<ExportFile> buildSite(const std::filesystem::path& leagueDir,
                                  const SiteOptions& options, Progress* progress) {
    std::vector<ExportFile> files;
    buildSite(
        leagueDir, options,
        [&files](const std::filesystem::path& path, std::string content) {
            files.push_back({path, std::move(content)});
        },
        progress);
    return files;
}

int runSite(const std::filesystem::path& leagueDir, const SiteOptions& options, std::ostream& out,
            std::ostream& err) {
    try {
        // The pages go into a new directory beside the output as they are made; it takes the
        // output's place once the last is in (a failure before leaves the output as it was).
        SiteWriter site(options.out);
        std::size_t files = 0;
        // The pages built and written, on a terminal; cleared before the last line.
        Progress progress(err, progressOnTerminal(err, options.progress), "pages built", 0);
        {
            // Read while no writer is halfway through a fold: a few seconds' wait at most.
            const auto lock =
                lockLeagueForReading(leagueDir, "duvstats site", options.lockWaitSeconds, out);
            files = buildSite(
                leagueDir, options,
                [&site](const std::filesystem::path& path, std::string content) {
                    site.write(path, content);
                },
                &progress);
        }
        site.finish();
        progress.clear();
        out << "Wrote " << files << " files to " << options.out.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace duv
