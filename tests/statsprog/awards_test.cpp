// `duvstats awards` and the site's awards: a league with one archived season and its
// AWARDS.TXT printed within 80 columns, the seasons it has none for named, and the awards page,
// the navigation bar's link and each team's history on the site.
#include "season/awards.hpp"
#include "statsprog/awards.hpp"
#include "statsprog/site.hpp"
#include "tests/statsprog/site_fixture.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using namespace duv;
using namespace duv::testing;

namespace {

struct AwardsRun {
    int status = 0;
    std::string out, err;
};

// Runs the command in-process with both streams captured, so that status, output and errors can be
// checked separately. Leagues count from 1, and season 0 asks for the latest archived one.
AwardsRun awards(const SiteFixture& f, int league, int season) {
    std::ostringstream out, err;
    AwardsRun r;
    r.status = runAwards(f.dir.path, league, season, out, err, 0);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Season 1's awards: Runner One (TEAM1) the most outstanding player, Tackler Two (TEAM2) the
// defence's and an all-league DT, a winner whose name the season file does not hold.
SeasonAwards seasonOne() {
    // Figures are whole hundredths: 600 is printed as 6.00 and 50000 as 500.00. A player number of
    // 0 marks a winner who is not in the season file, so the stored name is all there is to show.
    SeasonAwards a;
    a.leagueFile = "TEST.LGE";
    a.season = 1;
    a.winners = {
        {Award::outstandingPlayer, 2, 1, "RB", 600, AwardUnit::points, "Runner One"},
        {Award::defensivePlayer, 5, 2, "DT", 500, AwardUnit::points, "Tackler Two"},
        {Award::championshipGame, 0, 3, "-", 1234567, AwardUnit::points, "A Very Long Name Indeed"},
        {Award::allLeague, 2, 1, "RB", 600, AwardUnit::points, "Runner One"},
        {Award::allLeague, 0, 1, "C", 50000, AwardUnit::yards, "Centre Gone"},
        {Award::allLeague, 5, 2, "DT", 500, AwardUnit::points, "Tackler Two"},
    };
    return a;
}

// A page with its team chips as plain links.
std::string withoutChips(const std::string& html) {
    // The chips carry a class and an inline style. Taking both out lets the expected links below
    // be written without any team's colours. The pattern is static so that it is compiled once.
    static const std::regex chip(R"re(<a class="team" style="[^"]*" href=)re");
    return std::regex_replace(html, chip, "<a href=");
}

// The pointer leads into the given vector and is null for a path not there. It dangles once that
// vector is replaced, so look pages up again after another build.
const std::string* pageOf(const std::vector<ExportFile>& files, const std::string& path) {
    for (const ExportFile& f : files)
        if (f.path == path) return &f.content;
    return nullptr;
}

} // namespace

// The same call is made in three states: nothing archived, an archive without awards, and one with
// them. The first two are normal situations, so they explain themselves on standard output with
// status 0.
TEST(AwardsCommand, PrintsTheLatestArchivedSeasonsAwardsWithin80Columns) {
    SiteFixture f;
    f.writeSchedule();
    AwardsRun r = awards(f, 1, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "TEST.LGE has no finished season yet: a season's awards are given when "
                     "duvstats new-season archives it.\n");

    f.writeArchive();
    r = awards(f, 1, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Season 1 of TEST.LGE has no awards: it was archived before awards were "
                     "kept (HISTORY/TEST-1 has no AWARDS.TXT).\n");

    // Season 1 has winners for three of the six single awards, so the table must say "nobody" for
    // the other three. All-league places without a winner are not listed. The long name is cut to
    // its column's 20 characters, "A Very Long Name Ind", which keeps the following columns
    // aligned.
    f.dir.write("HISTORY/TEST-1/AWARDS.TXT", awardsText(seasonOne()));
    r = awards(f, 1, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Awards of season 1, TEST LEAGUE (TEST.LGE)\n"
              "\n"
              "AWARD                PLAYER               TEAM         POS  FIGURE\n"
              "Most outstanding     Runner One           TEAM1        RB   6.00 points\n"
              "Defensive player     Tackler Two          TEAM2        DT   5.00 points\n"
              "Rookie               nobody (no player with a figure above 0)\n"
              "National player      nobody (no player with a figure above 0)\n"
              "Special teams        nobody (no player with a figure above 0)\n"
              "Championship game    A Very Long Name Ind TEAM3        -    12345.67 points\n"
              "\n"
              "All-league team\n"
              "  RB                 Runner One           TEAM1        RB   6.00 points\n"
              "  C                  Centre Gone          TEAM1        C    500.00 yards a game\n"
              "  DT                 Tackler Two          TEAM2        DT   5.00 points\n");
    // Checks the width line by line, so a failure shows the line that is too long.
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    // Season 1 asked for by number must give the same text as season 0, since it is the latest
    // archived.
    EXPECT_EQ(awards(f, 1, 1).out, r.out);
}

TEST(AwardsCommand, ASeasonWithoutAwardsIsNamed) {
    SiteFixture f;
    f.writeSchedule();
    f.writeArchive();
    // Status 2 is for arguments that do not fit the league: a season still under way, one that was
    // never archived, or a league that does not exist. Damaged or incomplete data gives status 1
    // further down.
    struct Case {
        int league, season, status;
        const char* message;
    } cases[] = {
        {1, 2, 2, "--season 2: season 2 of TEST.LGE is under way: its awards are given when"},
        {1, 7, 2,
         "--season 7: season 7 of TEST.LGE is not archived (the archived seasons are "
         "1..1)"},
        {2, 0, 2, "--league"},
    };
    for (const Case& c : cases) {
        const AwardsRun r = awards(f, c.league, c.season);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A refused call prints nothing on standard output, so a script reading it gets no half
        // answer.
        EXPECT_EQ(r.out, "");
    }
    // A folder still being archived, and a bad file named with its line.
    f.dir.write("HISTORY/TEST-1/AWARDS.TXT", "DUV AWARDS 1\r\nLEAGUE,TEST.LGE\r\nSEASON,x\r\n");
    AwardsRun r = awards(f, 1, 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("HISTORY/TEST-1/AWARDS.TXT: line 3: the season must be"),
              std::string::npos)
        << r.err;
    // The damaged AWARDS.TXT is still in place, yet the message is now about the archiving. The
    // completion marker is therefore checked before the awards file is read.
    std::filesystem::remove(f.dir.path / "HISTORY/TEST-1" / archiveCompleteName);
    r = awards(f, 1, 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("season 1 of TEST.LGE is still being archived"), std::string::npos)
        << r.err;
}

// The site is built twice, without and with AWARDS.TXT, because the file's presence decides
// whether the page and the links to it exist.
TEST(AwardsSite, TheAwardsPageTheBarsLinkAndEachTeamsHistory) {
    SiteFixture f;
    f.writeSchedule();
    f.writeArchive();
    // Archived before awards were kept: no page, no link; the team history says so.
    std::vector<ExportFile> files = buildSite(f.dir.path, {});
    EXPECT_EQ(pageOf(files, "TEST/awards.html"), nullptr);
    // The page must be there before it is searched, both to avoid a null pointer and because a
    // missing page would also lack the link.
    ASSERT_NE(pageOf(files, "TEST/index.html"), nullptr);
    EXPECT_EQ(pageOf(files, "TEST/index.html")->find("awards.html"), std::string::npos);
    ASSERT_NE(pageOf(files, "TEST/team-S1.html"), nullptr);
    EXPECT_NE(withoutChips(*pageOf(files, "TEST/team-S1.html")).find("Not kept"),
              std::string::npos);

    f.dir.write("HISTORY/TEST-1/AWARDS.TXT", awardsText(seasonOne()));
    // A second build replaces the first one's pages, so the archive's new file is picked up
    // without any other change.
    files = buildSite(f.dir.path, {});
    // The bar's link depends on the depth of the page: plain from the league's own pages, three
    // levels up from a season's index and four from a game page. The awards page marks its own
    // link as current. Winners in the season file link to their page there, while Centre Gone, who
    // has no player number, stays plain text.
    struct Case {
        const char* page;
        std::string holds;
    } cases[] = {
        {"TEST/index.html", "<li><a href=\"awards.html\">Awards</a></li>"},
        {"TEST/seasons/1/index.html", "<a href=\"../../../TEST/awards.html\">Awards</a>"},
        {"TEST/seasons/1/games/game-0001.html",
         "<a href=\"../../../../TEST/awards.html\">Awards</a>"},
        {"TEST/awards.html", "<a class=\"current\" href=\"awards.html\">Awards</a>"},
        {"TEST/awards.html", "<h2 id=\"season-1\"><a href=\"seasons/1/index.html\">Season 1</a>"},
        {"TEST/awards.html", "Most outstanding player</th><td class=\"t\"><a "
                             "href=\"seasons/1/player-S1-1.html\">Runner One</a></td><td "
                             "class=\"t\"><a href=\"seasons/1/team-S1.html\">TEAM1</a></td><td "
                             "class=\"t\">RB</td><td>6.00 points</td>"},
        {"TEST/awards.html", "Most outstanding rookie</th><td class=\"t\">Nobody</td>"},
        {"TEST/awards.html", "<td class=\"t\">Centre Gone</td>"},
        {"TEST/awards.html", "500.00 yards a game"},
        // Each team's seasons: record, points, playoffs, title, award winners.
        {"TEST/team-S1.html",
         "<a href=\"seasons/1/team-S1.html\">Season "
         "1</a></th><td>1&#8211;1&#8211;0</td><td>50&#8211;"
         "30</td><td class=\"t\">Lost the CHAMPIONSHIP</td><td class=\"t\"></td><td "
         "class=\"t\">Most outstanding player: <a href=\"seasons/1/player-S1-1.html\">Runner "
         "One</a>; All-league RB: <a href=\"seasons/1/player-S1-1.html\">Runner One</a>; "
         "All-league C: Centre Gone</td>"},
        {"TEST/team-S2.html", "Lost the EAST FINAL"},
        {"TEST/team-S3.html", "Won the CHAMPIONSHIP</td><td class=\"t\">Champion</td>"},
    };
    // A missing page ends the test, since there is nothing to search, while a missing fragment
    // only fails and lets the remaining cases run.
    for (const Case& c : cases) {
        const std::string* page = pageOf(files, c.page);
        ASSERT_NE(page, nullptr) << c.page;
        EXPECT_NE(withoutChips(*page).find(c.holds), std::string::npos)
            << c.page << " lacks " << c.holds;
    }
}
