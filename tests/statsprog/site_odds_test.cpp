// The chances on the site: the box score's win-probability chart only when the record has the
// figures, the pre-game chance beside each week's game, the most exciting games, and the
// standings page's playoff chances from the odds file (a bad one named).
#include "common/datareader.hpp"
#include "season/odds_file.hpp"
#include "statsprog/site.hpp"
#include "tests/statsprog/site_fixture.hpp"

#include <gtest/gtest.h>

using namespace duv;
using namespace duv::testing;

namespace {

std::string pageOf(const std::vector<ExportFile>& files, const std::string& path) {
    for (const ExportFile& f : files)
        if (f.path == path) return f.content;
    ADD_FAILURE() << "no page " << path;
    return "";
}

bool holds(const std::string& page, const std::string& part) {
    return page.find(part) != std::string::npos;
}

// game-0001 (TEAM1 24 at TEAM2 17) again with the win-probability line: TEAM2's chance at
// each of its four plays, 0.55 before the game.
void writeChances(const SiteFixture& f) {
    nlohmann::json r = SiteFixture::record(24, 17, {7, 3, 7, 7}, {0, 10, 0, 7});
    const double chances[] = {0.55, 0.31, 0.42, 0.12};
    for (std::size_t i = 0; i < r["plays"].size(); ++i)
        r["plays"][i]["winProbability"] = chances[i];
    r["winProbability"] = {{"rollouts", 200}, {"preGame", 0.55}, {"excitement", 1.37}};
    f.writeRecord("game-0001.json", r);
}

} // namespace

TEST(SiteOdds, TheChartIsOnABoxScoreWithTheFiguresAndNotWithout) {
    SiteFixture f;
    f.writeRecords();
    f.writeSchedule();
    writeChances(f);
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    const std::string box = pageOf(files, "TEST/games/game-0001.html");
    EXPECT_TRUE(holds(box, "<h2 id=\"chance\">Win probability</h2>"));
    EXPECT_TRUE(holds(box, "<a href=\"#chance\">Win probability</a>"));
    EXPECT_TRUE(holds(box, "<title id=\"chance-title\">Chance to win: TEAM2 (home)</title>"));
    // A dashed line and a name for each new quarter, a mark for the visitors' two scores.
    EXPECT_TRUE(holds(box, ">Q2</text>"));
    EXPECT_TRUE(holds(box, ">Q4</text>"));
    EXPECT_TRUE(holds(box, "<title>TEAM1 touchdown</title></circle>"));
    // The text beside it: before the game, the lowest and the table by period to the result.
    EXPECT_TRUE(holds(box, "had a chance of 55&#160;%"));
    EXPECT_TRUE(holds(box, "at its lowest 12&#160;%"));
    EXPECT_TRUE(holds(box, "<caption>Chance to win at the start of each period</caption>"));
    EXPECT_TRUE(holds(box, "Final</th><td>0&#160;%</td><td>100&#160;%</td>"));
    // Neither a record without the line nor the pages about it promise a chart.
    for (const char* other : {"TEST/games/game-0002.html", "TEST/games/playoff-TEST-1.html"})
        EXPECT_FALSE(holds(pageOf(files, other), "Win probability")) << other;
    // The week's game shows its chance before kick-off; the league page the exciting games.
    // Only week 1's record has the figure: the other weeks' tables have no such column.
    const std::string schedule = pageOf(files, "TEST/schedule.html");
    EXPECT_TRUE(
        holds(schedule, "href=\"games/game-0001.html\">Box score</a></td><td>55&#160;%</td>"));
    EXPECT_EQ(schedule.find("Home&#8217;s chance before"),
              schedule.rfind("Home&#8217;s chance before"));
    const std::string league = pageOf(files, "TEST/index.html");
    EXPECT_TRUE(holds(league, "Most exciting games"));
    EXPECT_TRUE(holds(league, "<a href=\"games/game-0001.html\">TEAM1 24 at TEAM2 17</a> "
                              "(week 1): excitement 1.37"));
}

TEST(SiteOdds, WithoutFiguresNoChancesAreShown) {
    SiteFixture f;
    f.writeRecords();
    f.writeSchedule();
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    const std::string league = pageOf(files, "TEST/index.html");
    EXPECT_FALSE(holds(league, "Most exciting games"));
    EXPECT_FALSE(holds(league, "Playoff chances"));
    EXPECT_FALSE(holds(pageOf(files, "TEST/games/game-0001.html"), "id=\"chance\""));
    EXPECT_FALSE(holds(pageOf(files, "TEST/schedule.html"), "chance before"));
}

TEST(SiteOdds, TheStandingsShowThePlayoffChancesAndHowTheyMoved) {
    SiteFixture f;
    f.writeSchedule();
    OddsHistory odds;
    odds.lines = {{1, 1, 2000, 1, 0.5, 0.25, 0.3, 0.1},  {1, 2, 2000, 0, 0.25, 0.5, 0.4, 0.2},
                  {1, 3, 2000, 1, 0.75, 0.25, 0.3, 0.7}, {2, 1, 2000, 2, 0.6, 0.5, 0.3, 0.25},
                  {2, 2, 2000, 1, 0.002, 0, 0.1, 0},     {2, 3, 2000, 1, 1, 0.5, 0.6, 0.75}};
    f.dir.write("TEST.ODD", oddsText(odds));
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    const std::string league = pageOf(files, "TEST/index.html");
    EXPECT_TRUE(holds(league, "<h2 id=\"chances\">Playoff chances</h2>"));
    EXPECT_TRUE(holds(league, "<caption>Chances after week 2</caption>"));
    EXPECT_TRUE(holds(league, "played 2000 times"));
    EXPECT_TRUE(holds(league, "TEAM1</a></th><td>2.0</td><td>60&#160;%</td><td>50&#160;%</td>"));
    EXPECT_TRUE(holds(league, "<td>&lt;1&#160;%</td>")); // TEAM2's 0.2 %: neither 0 nor out
    EXPECT_TRUE(holds(league, "Playoff chances week by week: TEST LEAGUE"));
    EXPECT_TRUE(holds(league, "<caption>Chance to make the playoffs after each week</caption>"));
    EXPECT_TRUE(holds(league, "<th scope=\"col\">Wk 2</th>"));
}

TEST(SiteOdds, ABadOddsFileIsNamed) {
    struct Case {
        std::string text, message;
    } cases[] = {
        {"DUV ODDS 1\r\n1,1,5,1,0,0,0\r\n", "TEST.ODD: line 2"},
        {"DUV ODDS 1\r\n1,4,5,1,0,0,0,0\r\n", "TEST.ODD names team 4"},
    };
    for (const Case& c : cases) {
        SiteFixture f;
        f.writeSchedule();
        f.dir.write("TEST.ODD", c.text);
        try {
            buildSite(f.dir.path, {});
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
