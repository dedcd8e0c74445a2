// duvstats site: the pages of a small league (escaping, code page 437, a table's box, standings
// in the screen's order, box scores from records), what it says when nothing is recorded yet,
// and a site that is written whole or not at all.
#include "statsprog/site.hpp"

#include "common/files.hpp"
#include "common/league_lock.hpp"
#include "season/game_record.hpp"
#include "season/players.hpp"

#include "statsprog/site/charts.hpp"
#include "statsprog/site/html.hpp"
#include "statsprog/site/pages/pages.hpp"
#include "statsprog/site/pages/scoring.hpp"
#include "statsprog/site/pages/team_parts.hpp"
#include "statsprog/site/records.hpp"
#include "tests/statsprog/site_fixture.hpp"
#include "tests/support/planted.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>

using namespace duv;
using namespace duv::testing;

namespace {

// A linear search that hands back a pointer into the caller's vector, so the result is good only
// while that vector lives. Null stands for a page that was not built, which lets a test ask for
// absence without recording a failure, as pageOf would.
const ExportFile* find(const std::vector<ExportFile>& files, const std::string& path) {
    for (const ExportFile& f : files)
        if (f.path == path) return &f;
    return nullptr;
}

// The content is returned as a copy, so callers may pass the temporary from buildSite directly. A
// missing page records a failure here and yields an empty string, so a later check that some text
// is absent cannot let a missing page go by unnoticed.
std::string pageOf(const std::vector<ExportFile>& files, const std::string& path) {
    const ExportFile* f = find(files, path);
    EXPECT_NE(f, nullptr) << path;
    return f ? f->content : std::string();
}

// A page with its team chips as plain links (the colours are checked on their own).
std::string withoutChips(const std::string& html) {
    // The pattern is compiled once and shared by later calls. It takes the class and the style up
    // to the style's closing quote, so a match stays inside one tag, and the replacement keeps the
    // target and the link's text: what remains is "<a href=" followed by the original address.
    static const std::regex chip(R"re(<a class="team" style="[^"]*" href=)re");
    return std::regex_replace(html, chip, "<a href=");
}

// The search resumes one character after the last hit, not after its end, so overlapping hits
// count separately: "aa" is found twice in "aaa". The parts counted below, such as "<svg", cannot
// overlap themselves, so for them the result is the plain number of occurrences.
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Every file below `dir` by its relative path, with its bytes.
Files tree(const std::filesystem::path& dir) {
    // The map holds links and regular files but no entry for a plain directory, so two trees
    // compare equal when their names, bytes and link targets agree. An extra empty directory would
    // not show up as a difference.
    Files f;
    // A path that does not exist gives an empty map rather than an exception. A test comparing two
    // trees therefore has to make sure that the first one holds something, or two empty maps would
    // agree.
    if (!std::filesystem::exists(dir)) return f;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        std::string rel = std::filesystem::relative(e.path(), dir).string();
        // The link test comes first because is_regular_file follows links: in the other order a
        // link to a file would be read as if it were that file. Recording the target instead makes
        // a page that was turned into a link differ from the page itself.
        if (e.is_symlink())
            f[rel] = "-> " + std::filesystem::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            f[rel] = readWholeFile(e.path(), rel);
    }
    return f;
}

} // namespace

TEST(SiteHtml, TextIsEscapedAndCodePage437BecomesUtf8) {
    // The input and output with control characters are split into two literals on purpose. Written
    // as one, the hex escape would go on into the "de" of "del", since those are hex digits too.
    // The two control bytes each come out as the three UTF-8 bytes of the replacement character.
    struct Case {
        std::string in, out;
    } cases[] = {{"Plain", "Plain"},
                 {"<b>&amp;", "&lt;b&gt;&amp;amp;"},
                 {"Al \"Ace\" O'Hara", "Al &quot;Ace&quot; O&#39;Hara"},
                 {std::string("bell\x07"
                              "del\x7f"),
                  "bell\xEF\xBF\xBD"
                  "del\xEF\xBF\xBD"}};
    // Input counts as plain text, not as markup, so an ampersand that already begins an entity is
    // escaped again: "&amp;" becomes "&amp;amp;" and shows in the browser exactly as it was typed.
    // Text must therefore go through this function once.
    for (const Case& c : cases) EXPECT_EQ(site::escape(c.in), c.out) << c.in;
    // Byte 0x82 is e acute in code page 437 and becomes the two bytes C3 A9 in UTF-8. The same
    // call escapes the "<", so a name from a data file needs no second pass. The space after the
    // escape also ends the hex number.
    EXPECT_EQ(site::escape437("Ren\x82 <"), "Ren\xC3\xA9 &lt;");
}

TEST(SiteHtml, ATablesBoxIsARegionNamedByItsCaptionsText) {
    // The box scrolls sideways on a phone: the keyboard reaches it, and its name is the
    // caption's text, a plain quote of the caption escaped.
    site::Table t;
    // The caption is given as finished HTML: it holds a tag, an entity and two bare quotes, and
    // these three need different treatment once the text moves into an attribute.
    t.caption = "<a href=\"team-S1.html\">TEAM1</a> said \"go\" &amp; won";
    t.headings = {"Week"};
    t.rows = {{site::TableCell{"1", false}}};
    const std::string html = site::render(t);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "begins with". In the label the link's tags are gone, "&amp;" is kept without a second
    // escaping, and the bare quotes become "&quot;", as they would otherwise end the attribute.
    // The caption element itself keeps its HTML unchanged.
    EXPECT_EQ(html.rfind("<div class=\"wide\" role=\"region\" tabindex=\"0\" aria-label=\"TEAM1 "
                         "said &quot;go&quot; &amp; won\"><table>\n<caption>" +
                             t.caption + "</caption>",
                         0),
              0u)
        << html;
}

// The expected steps are 1, 2 or 5 times a power of ten, the smallest that reaches the maximum in
// at most five steps. For 47 a step of 5 would need ten, so 10 is right; for 1234 a step of 200
// would need seven, so it is 500.
TEST(SiteCharts, TickStepsAreRoundNumbers) {
    struct Case {
        double max;
        double step;
    } cases[] = {{0, 1}, {4, 1}, {9, 2}, {47, 10}, {440, 100}, {1234, 500}};
    // A maximum of 0 still gives a step of 1, so a chart without points has a usable scale and no
    // step of zero. The comparison is exact although the values are doubles, because the expected
    // steps are whole numbers.
    for (const Case& c : cases) EXPECT_EQ(site::tickStep(c.max), c.step) << c.max;
}

TEST(SiteCharts, BarChartDrawsTwoBarsARowAndEscapesLabels) {
    std::string svg = site::pairedBarChart("c", "Points <all>", "For", "Against", "Points",
                                           {{"A&B", 10, 20, ""}, {"C", 0, 5, ""}});
    EXPECT_EQ(count(svg, "<svg"), 1);
    // Seven rectangles in this chart: two in the legend, two for each of the two rows and one
    // inside the hatch pattern. The row with the value 0 still draws both of its bars, so the
    // count depends on the number of rows and not on their figures.
    EXPECT_EQ(count(svg, "<rect"), 2 + 2 * 2 + 1); // legend, bars, the pattern's background
    EXPECT_NE(svg.find("A&amp;B"), std::string::npos);
    EXPECT_NE(svg.find("Points &lt;all&gt;"), std::string::npos);
    // The escaped title was found above; this makes sure that no second, unescaped copy of it
    // stands elsewhere in the drawing, such as in a description or an axis label.
    EXPECT_EQ(svg.find("<all>"), std::string::npos);
}

TEST(SiteCharts, BarsTakeTheirTeamsColourSolidAndHatched) {
    // Each row's colour fills its first bar and hatches its second; the legend keeps the
    // chart's colours, so the two kinds of bar differ without colour too.
    std::string svg = site::pairedBarChart("c", "Points", "For", "Against", "Points",
                                           {{"A", 10, 20, "#1D4E89"}, {"B", 5, 5, "#8C1C13"}},
                                           "#555555", "#555555");
    // One hatch pattern for each distinct colour in use: the two teams' and the legend's grey. The
    // id is built from the chart's own id and the colour without its "#", so "c" and "#1D4E89"
    // give "c-hatch-1D4E89". Charts on one page need different ids, or their patterns would
    // collide.
    EXPECT_EQ(count(svg, "<pattern"), 3);
    for (const char* part : {"fill=\"#1D4E89\"", "fill=\"url(#c-hatch-1D4E89)\"",
                             "fill=\"#8C1C13\"", "fill=\"url(#c-hatch-8C1C13)\"",
                             "<pattern id=\"c-hatch-8C1C13\"", "fill=\"url(#c-hatch-555555)\""})
        EXPECT_EQ(count(svg, part), 1) << part;
    // A margin chart: gains solid, losses hatched, both in the team's colour.
    svg = site::marginChart("m", "Margin", "Game", "Points", {{"1", 7}, {"2", -3}}, "#0B3C5D");
    // One gain of 7 and one loss of 3 give one solid and one hatched bar, so each count is exactly
    // 1. The sign of the value picks the fill, while the colour stays that of the team.
    EXPECT_EQ(count(svg, "fill=\"#0B3C5D\""), 1);
    EXPECT_EQ(count(svg, "fill=\"url(#m-hatch-0B3C5D)\""), 1);
}

TEST(SiteBuild, PagesOfEveryKindWithEscapedNames) {
    SiteFixture f;
    f.writeRecords();
    // Default options are enough here, and the site comes back as a list of paths and contents.
    // The paths are relative to the site's root, which is why they can be compared with plain
    // strings such as "TEST/index.html".
    std::vector<ExportFile> files = buildSite(f.dir.path, {});
    for (const char* path :
         {"index.html", "style.css", "TEST/index.html", "TEST/leaders.html", "TEST/schedule.html",
          "TEST/history.html", "TEST/team-S1.html", "TEST/team-S3.html", "TEST/player-S1-1.html",
          "TEST/player-S2-1.html", "TEST/games/game-0001.html", "TEST/games/game-0002.html",
          "TEST/games/playoff-TEST-1.html"})
        EXPECT_NE(find(files, path), nullptr) << path;
    // The loop runs over what was really built instead of the list above, so a new kind of page
    // falls under the same rules without a change here. The style sheet is passed over, since the
    // rules are about HTML.
    for (const ExportFile& file : files) {
        if (file.path.extension() != ".html") continue;
        EXPECT_EQ(file.content.find("<Ray>"), std::string::npos) << file.path;
        EXPECT_EQ(file.content.find("<the>"), std::string::npos) << file.path;
        EXPECT_EQ(file.content.find("<script"), std::string::npos) << file.path;
        // Byte 0x82 is the code page 437 letter from the fixture's names, and left alone it would
        // be broken UTF-8. The check looks at single bytes, so a page text with a character whose
        // UTF-8 form contains 0x82, such as the euro sign, would trip it as well.
        EXPECT_EQ(file.content.find('\x82'), std::string::npos) << file.path;
        EXPECT_NE(file.content.find("<meta charset=\"utf-8\">"), std::string::npos);
    }
    // This is the fixture's awkward name in its escaped form, with quotes, angle brackets and an
    // ampersand together. It is looked for both as a heading and as a link's text, because the two
    // are put together by different pages.
    const std::string tricky = "Al &quot;Ace&quot; &lt;Ray&gt; &amp; Co";
    EXPECT_NE(pageOf(files, "TEST/player-S1-1.html").find("<h1>" + tricky + "</h1>"),
              std::string::npos);
    EXPECT_NE(pageOf(files, "TEST/player-S2-1.html").find("Ren\xC3\xA9 O&#39;Hara"),
              std::string::npos);
    // The passing leader links to his page.
    EXPECT_NE(
        pageOf(files, "TEST/leaders.html").find("<a href=\"player-S1-1.html\">" + tricky + "</a>"),
        std::string::npos);
}

TEST(SiteBuild, StandingsHaveHeadingsAndTheScreensOrder) {
    SiteFixture f;
    // The bare fixture has season files but neither records nor a schedule, so the order and the
    // figures of the standings can come only from the season files.
    std::string index = pageOf(buildSite(f.dir.path, {}), "TEST/index.html");
    EXPECT_NE(index.find("<th scope=\"col\" class=\"t\">Team</th><th scope=\"col\">W</th><th "
                         "scope=\"col\">L</th><th scope=\"col\">T</th><th scope=\"col\">PF</th>"
                         "<th scope=\"col\">PA</th><th scope=\"col\">PTS</th>"),
              std::string::npos);
    // EAST holds teams 1 and 2 (2 points each: team 1 stays first), WEST team 3.
    std::size_t east = index.find("<caption>EAST</caption>");
    // Each team is looked for from its division's caption onwards, because the team names also
    // occur elsewhere on the page, for instance in a chart or a menu, and an earlier hit would say
    // nothing about the order in the table.
    std::size_t one = index.find(">TEAM1</a>", east);
    std::size_t two = index.find(">TEAM2</a>", east);
    std::size_t west = index.find("<caption>WEST</caption>");
    std::size_t three = index.find(">TEAM3</a>", west);
    ASSERT_NE(east, std::string::npos);
    // The chain also catches a missing team: a failed search gives the largest possible position,
    // which is not less than anything. TEAM2 must come before the WEST caption, which proves that
    // it stands in the EAST table and not merely somewhere below it.
    EXPECT_LT(one, two);
    EXPECT_LT(two, west);
    EXPECT_NE(three, std::string::npos);
    EXPECT_EQ(count(index, "<svg"), 1); // points for and against; no records: no distribution
    EXPECT_NE(index.find("No game records yet"), std::string::npos);
}

TEST(SiteBuild, BoxScoreHoldsEveryPartOfTheRecord) {
    SiteFixture f;
    f.writeRecords();
    std::vector<ExportFile> files = buildSite(f.dir.path, {});
    // The team links carry inline colours, and taking these out first lets the expected strings
    // show only structure and text. A change to a team's colour then leaves this test alone.
    std::string box = withoutChips(pageOf(files, "TEST/games/game-0001.html"));
    EXPECT_NE(box.find("<title>TEAM1 24 at TEAM2 17</title>"), std::string::npos);
    // Line score: a cell a quarter and the total, the teams linked to their pages.
    EXPECT_NE(box.find("<a href=\"../team-S1.html\">TEAM1</a></th><td>7</td><td>3</td><td>7</"
                       "td><td>7</td><td><strong>24</strong></td>"),
              std::string::npos);
    EXPECT_NE(box.find("Touchdown by " + std::string("Al &quot;Ace&quot; &lt;Ray&gt; &amp; Co")),
              std::string::npos);
    EXPECT_NE(box.find("<td>7&#8211;0</td>"), std::string::npos); // score after the convert
    // Game totals stand with the visitors' figure first and the home side's second, in the same
    // order as the line score. The two punt averages are equal in the fixture, so they say nothing
    // about the order; the total yards do.
    EXPECT_NE(box.find("Total yards</th><td>351</td><td>288</td>"), std::string::npos);
    EXPECT_NE(box.find("Punt average</th><td>42.5</td><td>42.5</td>"), std::string::npos);
    EXPECT_NE(box.find("<caption>TEAM1: Passing</caption>"), std::string::npos);
    EXPECT_NE(box.find("<caption>TEAM2: Tackles and Sacks</caption>"), std::string::npos);
    EXPECT_NE(box.find("Pass to &lt;the&gt; end &amp; back"), std::string::npos);
    EXPECT_NE(box.find("Penalty: OFFSIDE (TEAM2, 5 yards, accepted)."), std::string::npos);
    EXPECT_NE(box.find("Injured: Runner One."), std::string::npos);
    // The caption text ends in a space so that it matches the numbered quarters and no other
    // caption beginning with the same word. The drawings are counted with a lower bound instead,
    // which leaves room for another chart.
    EXPECT_EQ(count(box, "<caption>Quarter "), 4);
    EXPECT_GE(count(box, "<svg"), 2);
    // Overtime: a fifth period named OT.
    std::string ot = pageOf(files, "TEST/games/game-0002.html");
    EXPECT_NE(ot.find("<th scope=\"col\">OT</th><th scope=\"col\">T</th>"), std::string::npos);
    EXPECT_NE(ot.find("<caption>OT</caption>"), std::string::npos);
    // The results link the box scores; the team's game log and margin chart use the records.
    std::string schedule = pageOf(files, "TEST/schedule.html");
    EXPECT_NE(schedule.find("href=\"games/game-0002.html\""), std::string::npos);
    EXPECT_NE(schedule.find("href=\"games/playoff-TEST-1.html\""), std::string::npos);
    std::string team = pageOf(files, "TEST/team-S1.html");
    // Three records name TEAM1: two regular games and one playoff game. The link's closing tag is
    // part of the search, so plain text that mentions a box score does not count.
    EXPECT_EQ(count(team, "Box score</a>"), 3);
    // The team page puts its own score first whoever was at home. In the first game TEAM1 was the
    // visitor and won 24 to 17; in the second it was at home and the record has 17 to 20, which
    // reads as 20 to 17 on this page.
    EXPECT_NE(team.find("<td>24&#8211;17</td><td>W</td>"), std::string::npos);
    EXPECT_NE(team.find("<td>Home</td><td>20&#8211;17</td><td>W</td>"), std::string::npos);
    EXPECT_NE(team.find("Point margin game by game"), std::string::npos);
    EXPECT_NE(pageOf(files, "TEST/index.html").find("Distribution of game scores"),
              std::string::npos);
}

TEST(SiteBuild, TeamPageTotalsAddUpTheRoster) {
    SiteFixture f;
    std::string team = pageOf(buildSite(f.dir.path, {}), "TEST/team-S1.html");
    // No records are written in this test, so the totals come from the season file's players. The
    // average is worked out from the sums: 97 yards over 20 carries is 4.85, shown as 4.9.
    EXPECT_NE(team.find("<caption>Passing</caption>"), std::string::npos);
    // Rushing: 20 carries for 97 yards, average 4.9, long 31.
    EXPECT_NE(team.find("<td>20</td><td>97</td><td>4.9</td><td>31</td><td>0</td>"),
              std::string::npos);
    // The totals belong in the table's foot, apart from the players' rows. The note about missing
    // records stands on the same page: season totals do not depend on game records, while the game
    // log does.
    EXPECT_NE(team.find("<tfoot>"), std::string::npos);
    EXPECT_NE(team.find("Team totals"), std::string::npos);
    EXPECT_NE(team.find("No game records yet"), std::string::npos);
}

TEST(SiteBuild, BadFilesAreNamed) {
    {
        SiteFixture f;
        // Only a name and one line of figures, far fewer lines than a season file needs. It
        // replaces the good file the fixture wrote, and the rest of the league stays valid, so the
        // error can only be about this file.
        f.dir.write("S2.SEA", crlf({"TEAM2", " 1 "}));
        try {
            buildSite(f.dir.path, {});
            // This failure ends the whole test function, which is fine for a single case. The
            // loops below use the form that records the failure and goes on, so that one accepted
            // file does not hide the results of the others.
            FAIL() << "a short season file was accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("S2.SEA"), std::string::npos) << e.what();
        }
    }
    {
        // A team file the season's folder keeps is read for the roster: a bad one is named,
        // the archive's with its folder.
        for (const char* bad : {"T2.TM", "HISTORY/TEST-1/T2.TM"}) {
            // A new fixture for each bad file, because a spoilt file left over from the round
            // before would stop the build first and the wrong name would be reported.
            SiteFixture f;
            f.writeArchive();
            f.writeTeamFiles();
            // The bad text is written last, over what the helpers have put there, so it must stay
            // below them. The second path lies in the archive, and the message has to hold the
            // folder as well, as both seasons can have a file called T2.TM.
            f.dir.write(bad, crlf({"2", "#1", "ONLY ONE"}));
            try {
                buildSite(f.dir.path, {});
                ADD_FAILURE() << "a short team file was accepted: " << bad;
            } catch (const DataError& e) {
                // The search is for the full relative path. For the archive's file a message with
                // only the bare file name would fail, since the reader of the message could not
                // tell which season is meant.
                EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
            }
        }
    }
    // The cases go from text that cannot be parsed, through valid JSON of the wrong shape, to an
    // object with a missing or mistyped field. The last one also lacks the visitors, yet the
    // complaint is about the quarters, so the quarters are examined before the visitors.
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {{"{not json", "is not JSON"},
                 {"[1]", "is not a JSON object"},
                 {R"({"league": "TEST.LGE", "quarters": 4})", "visitors is missing"},
                 {R"({"league": "TEST.LGE", "quarters": "four"})", "quarters is not a whole"}};
    for (const Case& c : cases) {
        SiteFixture f;
        // The folder is made by hand because the text is written raw, without the fixture's record
        // helper, which takes a JSON value and could not produce the unparsable case.
        std::filesystem::create_directories(f.dir.path / "GAMES");
        f.dir.write("GAMES/game-0003.json", c.text);
        try {
            buildSite(f.dir.path, {});
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const DataError& e) {
            // The path and the reason are checked separately, so the wording between them may
            // change. Both are needed: the path tells the user which file to look at, and the
            // reason what is wrong in it.
            EXPECT_NE(std::string(e.what()).find("GAMES/game-0003.json"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(SiteWrite, ABadSeasonFileChangesNothing) {
    SiteFixture f;
    const std::filesystem::path out = f.dir.path / "out";
    std::ostringstream o, e;
    ASSERT_EQ(runSite(f.dir.path, {0, out}, o, e), 0) << e.str();
    const Files before = tree(out);
    // Stops the test if the first run wrote nothing, because the final comparison would then hold
    // for two empty trees and prove nothing about the old site being kept.
    ASSERT_FALSE(before.empty());
    // The file is spoilt after a good run, so there is an old site to lose. The second run has to
    // fail with status 1, name the file in its error stream and leave the old site as it was, down
    // to the bytes.
    f.dir.write("S3.SEA", "TEAM3\r\n x \r\n");
    EXPECT_EQ(runSite(f.dir.path, {0, out}, o, e), 1);
    EXPECT_NE(e.str().find("S3.SEA"), std::string::npos) << e.str();
    // The comparison covers names, bytes and link targets, so it would notice a page that was
    // removed, added or half rewritten. The loop after it looks for the working directory, whose
    // name contains ".out." and which lies beside the output.
    EXPECT_EQ(tree(out), before);
    // Nothing left beside the output either.
    for (const auto& entry : std::filesystem::directory_iterator(f.dir.path))
        EXPECT_EQ(entry.path().filename().string().find(".out."), std::string::npos);
}

TEST(SiteWrite, AnEarlierSiteIsReplacedWholeWithoutFollowingLinks) {
    SiteFixture f;
    TempDir elsewhere("site-target");
    // This file stands for data that belongs to someone else. It is reachable from the old site
    // through the two links, so both deleting the old site and writing the new one would touch it
    // if links were followed.
    elsewhere.write("keep.txt", "mine");
    const std::filesystem::path out = f.dir.path / "out";
    std::ostringstream o, e;
    // The first site is built without records and so has no "games" directory; that leaves the
    // name free for the planted link. With records written before this run, creating the link
    // would fail because the name is taken.
    ASSERT_EQ(runSite(f.dir.path, {0, out}, o, e), 0) << e.str();
    // A link planted in the old site, and a page of the old site made a link.
    std::filesystem::create_directory_symlink(elsewhere.path, out / "TEST" / "games");
    // The page has to go before a link can take its name, since creating a link does not replace
    // an existing file. A plain write to this path would then go through the link and into the
    // other directory's file.
    std::filesystem::remove(out / "TEST" / "history.html");
    std::filesystem::create_symlink(elsewhere.path / "keep.txt", out / "TEST" / "history.html");
    // Records are added now so that the second site does have box scores. They belong under
    // "TEST/games", exactly where the planted link points elsewhere, which makes the second run a
    // real trial of the directory link.
    f.writeRecords();
    ASSERT_EQ(runSite(f.dir.path, {0, out}, o, e), 0) << e.str();
    // The text checks that nothing was written through the file link, and the name after it that
    // the linked directory still holds its file. Replacing the site has to remove the links
    // themselves and not what they lead to.
    EXPECT_EQ(elsewhere.read("keep.txt"), "mine");
    EXPECT_EQ(std::filesystem::directory_iterator(elsewhere.path)->path().filename(), "keep.txt");
    EXPECT_FALSE(std::filesystem::is_symlink(out / "TEST" / "games"));
    // The new "games" must be a real directory with the box score in it. Together with the test
    // above this shows that the old tree was replaced as a whole and that new pages were not
    // merged into it.
    EXPECT_TRUE(std::filesystem::exists(out / "TEST" / "games" / "game-0001.html"));
    EXPECT_FALSE(std::filesystem::is_symlink(out / "TEST" / "history.html"));
    // No temporary directory left behind.
    for (const auto& entry : std::filesystem::directory_iterator(f.dir.path))
        EXPECT_NE(entry.path().filename().string().rfind(".out.", 0), 0u) << entry.path();
}

TEST(SiteWrite, RefusesALinkAFileOrAForeignDirectory) {
    SiteFixture f;
    TempDir elsewhere("site-foreign");
    // The third target is an ordinary directory with somebody's file in it. A directory holding an
    // earlier site is replaced, as the test before this one shows, but this one must be refused.
    elsewhere.write("notes.txt", "keep me");
    std::filesystem::create_directory_symlink(elsewhere.path, f.dir.path / "linked");
    f.dir.write("afile", "x");
    for (const std::filesystem::path& out :
         {f.dir.path / "linked", f.dir.path / "afile", elsewhere.path}) {
        std::ostringstream o, e;
        // Each target is tried with its own pair of streams, so a message from an earlier refusal
        // cannot satisfy the check for a later one. A refusal is an ordinary failure with status 1
        // and a message, not an exception that leaves runSite.
        EXPECT_EQ(runSite(f.dir.path, {0, out}, o, e), 1) << out;
        EXPECT_NE(e.str().find("Not written"), std::string::npos) << e.str();
    }
    // The refusal has to come before anything is written: the notes keep their text, no index page
    // appears beside them, and the plain file still has its one character. The first target is a
    // link to the same directory, so these checks cover it too.
    EXPECT_EQ(elsewhere.read("notes.txt"), "keep me");
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path / "index.html"));
    EXPECT_EQ(f.dir.read("afile"), "x");
}

TEST(SiteBuild, LeagueNumberIsChecked) {
    SiteFixture f;
    // The fixture has one league, so 1 is the highest number accepted and 2 is just past the end.
    // The error is of another type than the one for bad files, because here the request is wrong
    // and not the data.
    EXPECT_THROW(buildSite(f.dir.path, {2, "out"}), FatalError);
    EXPECT_NO_THROW(buildSite(f.dir.path, {1, "out"}));
}

TEST(SiteWrite, WaitsForAWriterOfTheLeagueAndThenGivesUp) {
    SiteFixture f;
    std::string holder;
    // The lock is held by this same process, so it has to exclude a second holder within one
    // process as well as between two. The program name given here is what the waiting side must
    // report as the user of the league.
    std::optional<LeagueLock> lock = LeagueLock::tryAcquire(f.dir.path, "duv season", holder);
    ASSERT_TRUE(lock);
    SiteOptions options;
    options.out = f.dir.path / "out";
    // The wait is cut to a second so that the test does not sit through a longer one. It still
    // goes through the waiting and giving up, with the lock held the whole time.
    options.lockWaitSeconds = 1;
    std::ostringstream o, e;
    EXPECT_EQ(runSite(f.dir.path, options, o, e), 1);
    EXPECT_NE(e.str().find("in use by duv season"), std::string::npos) << e.str();
    // Giving up must leave no trace, not even an empty output directory.
    EXPECT_FALSE(std::filesystem::exists(options.out));
    // Destroying the lock releases it. The very same options then succeed, which shows that the
    // refusal came from the lock and not from the directory or the options.
    lock.reset();
    EXPECT_EQ(runSite(f.dir.path, options, o, e), 0) << e.str();
}

TEST(SiteSchedule, WeeksPlayoffsHistoryAndCareerFromTheScheduleAndTheArchive) {
    SiteFixture f;
    f.writeRecords();
    f.writeSchedule();
    f.writeArchive();
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    // Runner One is the second player of TEAM1 now but the first in the archived season, so his
    // career is joined by who he is and not by his place in the roster. The total's average is
    // worked out anew from the sums, 157 over 32 is 4.9, and is not an average of the two seasons'
    // averages.
    struct Case {
        const char* page;
        std::string holds;
    } cases[] = {
        // Each week's game, linked to its record's box score; a game played without a record;
        // one not played yet; the byes.
        {"TEST/schedule.html",
         "<a href=\"team-S1.html\">TEAM1</a></th><td>24</td><td class=\"t\"><a "
         "href=\"team-S2.html\">TEAM2</a></td><td>17</td><td><a "
         "href=\"games/game-0001.html\">Box score</a></td>"},
        {"TEST/schedule.html", "<td>10</td><td class=\"t\"><a href=\"team-S1.html\">TEAM1</a></"
                               "td><td>14</td><td class=\"t\">No record kept</td>"},
        {"TEST/schedule.html", "<td></td><td class=\"t\">Not played yet</td>"},
        {"TEST/schedule.html", "<h2 id=\"week1\">Week 1</h2>"},
        {"TEST/schedule.html", "Bye: <a href=\"team-S3.html\">TEAM3</a>."},
        {"TEST/schedule.html", "3 of 6 regular-season games played"},
        // The playoffs: seeds, the rounds with their records, the champion.
        {"TEST/schedule.html", "<caption>Playoff seeds: EAST</caption>"},
        {"TEST/schedule.html", "EAST FINAL</th><td class=\"t\"><a href=\"team-S1.html\">TEAM1</"
                               "a></td><td>21</td>"},
        {"TEST/schedule.html", "href=\"games/playoff-TEST-1.html\">Box score</a>"},
        {"TEST/schedule.html", "Champion: <a href=\"team-S1.html\">TEAM1</a>"},
        // The index: this season's champion and the last archived season's.
        {"index.html", "Champion of season 2: <a href=\"TEST/team-S1.html\">TEAM1</a>."},
        {"index.html", "Champion of season 1: <a href=\"TEST/seasons/1/team-S3.html\">TEAM3</a>."},
        // The game log by week: a bye, an unplayed game, a playoff round; the margin by week.
        {"TEST/team-S3.html", "Week 1</th><td class=\"t\">Bye</td>"},
        {"TEST/team-S3.html", "Week 4</th><td class=\"t\"><a href=\"team-S1.html\">TEAM1</a></"
                              "td><td>Home</td><td></td><td></td><td class=\"t\">Not played"},
        {"TEST/team-S1.html", "Week 2</th><td class=\"t\"><a href=\"team-S2.html\">TEAM2</a></"
                              "td><td>Home</td><td>20&#8211;17</td><td>W</td>"},
        {"TEST/team-S1.html", "Championship</th><td class=\"t\"><a "
                              "href=\"team-S3.html\">TEAM3</a></td><td>Home</td><td>27&#8211;10</"
                              "td><td>W</td>"},
        {"TEST/team-S1.html", "Point margin week by week"},
        // History: the archived season linked, its champion and record; this season.
        {"TEST/history.html", "<a href=\"seasons/1/index.html\">Season 1</a></th><td "
                              "class=\"t\"><a href=\"seasons/1/team-S3.html\">TEAM3</a></"
                              "td><td>2&#8211;0&#8211;0</td>"},
        {"TEST/history.html", "Season 2 (this season)"},
        // Runner One's career: 12 carries for 60 (long 44) in season 1, 20 for 97 (long 31)
        // now: 32 for 157, the long the greater.
        {"TEST/player-S1-2.html",
         "<a href=\"seasons/1/player-S1-1.html\">Season 1</a></th><td>12</td><td>60</td>"},
        {"TEST/player-S1-2.html", "Season 2 (this season)</th><td>20</td><td>97</td>"},
        {"TEST/player-S1-2.html", "Career</th><td>32</td><td>157</td><td>4.9</td><td>44</td>"},
        // The archived season's own pages, built from its files.
        {"TEST/seasons/1/schedule.html", "Champion: <a href=\"team-S3.html\">TEAM3</a>"},
        {"TEST/seasons/1/schedule.html", "href=\"games/game-0001.html\">Box score</a>"},
        {"TEST/seasons/1/index.html", "<a href=\"../../../TEST/history.html\">History</a>"},
        {"TEST/seasons/1/team-S1.html", "<td>Away</td><td>30&#8211;3</td><td>W</td>"},
        {"TEST/seasons/1/games/game-0001.html", "<title>TEAM1 30 at TEAM2 3</title>"},
        // A box score says where the schedule has its game.
        {"TEST/games/game-0002.html", "<p><a href=\"../schedule.html#week2\">Week 2</a>: Game 2"},
        {"TEST/games/playoff-TEST-1.html",
         "<p><a href=\"../playoffs.html\">East final</a>: Playoff game 1"},
        {"TEST/seasons/1/player-S1-2.html", "<h1>Gone Since, season 1</h1>"},
    };
    // The pages are compared after the chips are taken out, so the expected strings hold plain
    // links. A page that is missing fails twice, once in pageOf and once for the text, and the
    // message names both.
    for (const Case& c : cases)
        EXPECT_NE(withoutChips(pageOf(files, c.page)).find(c.holds), std::string::npos)
            << c.page << " lacks " << c.holds;
    // Every record is named by the schedule: no other games; an archived player page keeps
    // to its season.
    EXPECT_EQ(pageOf(files, "TEST/schedule.html").find("Other games"), std::string::npos);
    // Another page for the same man, in the archive: the career belongs to his page of the current
    // season, and the archived page tells of its own season alone.
    EXPECT_EQ(pageOf(files, "TEST/seasons/1/player-S1-1.html").find("Career"), std::string::npos);
}

TEST(SiteSchedule, ARecordTheScheduleDoesNotNameIsStillListed) {
    SiteFixture f;
    f.writeRecords();
    f.writeSchedule();
    // A game folded outside the schedule; its record lists a player's non-zero figures only.
    SiteFixture::Json extra = SiteFixture::record(3, 6, {0, 3, 0, 0}, {3, 0, 3, 0});
    // The whole player list of the visitors is replaced by one man with two figures. Figures that
    // are left out have to count as zero when the record is read, and the average is not stored: 9
    // yards on 2 carries gives the 4.5 looked for below.
    extra["players"]["visitors"] = SiteFixture::Json::array({SiteFixture::Json{
        {"name", "Runner One"}, {"stats", {{"rushCarries", 2}, {"rushYards", 9}}}}});
    // The number 3 is free in the fixture's records, and the schedule written above does not name
    // this file. Such a game still needs a link, or its box score would be built without any page
    // leading to it.
    f.writeRecord("game-0003.json", extra);
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    const std::string schedule = pageOf(files, "TEST/schedule.html");
    EXPECT_NE(schedule.find("<caption>Other folded games</caption>"), std::string::npos);
    EXPECT_NE(schedule.find("href=\"games/game-0003.html\""), std::string::npos);
    EXPECT_NE(pageOf(files, "TEST/games/game-0003.html").find("<td>2</td><td>9</td><td>4.5</td>"),
              std::string::npos);
}

TEST(SiteSchedule, ABadScheduleOrArchiveIsNamedAndNothingIsWritten) {
    struct Case {
        const char* file;
        std::string text;
        const char* named;
    } cases[] = {
        {"TEST.SCH", "not a schedule\r\n", "TEST.SCH"},
        {"HISTORY/TEST-1/TEST.SCH", "not a schedule\r\n", "HISTORY/TEST-1/TEST.SCH"},
        {"HISTORY/TEST-1/TEST.SCH", scheduleText([] {
             // Starting from a good schedule and taking away the last team gives text that has the
             // right form but does not fit the league. This tells apart a reader that checks only
             // the form from one that also compares the schedule with its league.
             Schedule s = SiteFixture::schedule(2);
             s.teams.pop_back();
             return s;
         }()),
         "HISTORY/TEST-1/TEST.SCH"},
        {"HISTORY/TEST-1/S2.SEA", "TEAM2\r\n x \r\n", "HISTORY/TEST-1/S2.SEA"},
        {"HISTORY/TEST-1/GAMES/game-0001.json", "{not json", "HISTORY/TEST-1/GAMES/game-0001.json"},
    };
    for (const Case& c : cases) {
        SiteFixture f;
        f.writeSchedule();
        f.writeArchive();
        const std::filesystem::path out = f.dir.path / "out";
        std::ostringstream o, e;
        // Each case first makes a good site from the same fixture. That proves that the fixture is
        // valid before it is spoilt, so the failure that follows can be put down to the one file
        // that was changed.
        ASSERT_EQ(runSite(f.dir.path, {0, out}, o, e), 0) << e.str();
        const Files before = tree(out);
        f.dir.write(c.file, c.text);
        EXPECT_EQ(runSite(f.dir.path, {0, out}, o, e), 1) << c.file;
        // For the archive's files the expected name includes the folder. The current season has
        // files with the same names, and without the folder the user could be sent to the wrong
        // one.
        EXPECT_NE(e.str().find(c.named), std::string::npos) << c.file << ": " << e.str();
        EXPECT_EQ(tree(out), before) << c.file;
    }
}

TEST(SiteSchedule, AnUnfinishedArchiveIsLeftOut) {
    SiteFixture f;
    f.writeArchive();
    // The archive keeps its season files, schedule and records; only the marker of completion is
    // removed. An archive is therefore judged by that marker, and one without it is treated as
    // absent rather than as an error.
    std::filesystem::remove(f.dir.path / "HISTORY/TEST-1" / archiveCompleteName);
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    // Two sides of the same rule: the season's pages are not built, and the history page says that
    // there are none, so no link leads to pages that do not exist.
    EXPECT_EQ(find(files, "TEST/seasons/1/index.html"), nullptr);
    EXPECT_NE(pageOf(files, "TEST/history.html").find("No past seasons"), std::string::npos);
}

TEST(SiteSchedule, ATeamTheArchiveDoesNotHoldHasAnEmptySeasonThere) {
    // The archive lacks TEAM3's season file (as for a team the league took in later): the
    // season's pages still build, TEAM3 with an empty season.
    SiteFixture f;
    f.writeArchive();
    // In contrast to a damaged season file, which stops the build, a missing one in an archive is
    // allowed and counts as a season without games and without players.
    std::filesystem::remove(f.dir.path / "HISTORY/TEST-1/S3.SEA");
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    EXPECT_NE(pageOf(files, "TEST/seasons/1/team-S3.html").find("Record 0&#8211;0&#8211;0"),
              std::string::npos);
    EXPECT_NE(pageOf(files, "TEST/seasons/1/team-S3.html").find("No players on the roster"),
              std::string::npos);
    // The archived schedule still has TEAM3 as its champion, and the history page links the
    // champion's page of that season. The page with the empty season is what keeps this link from
    // leading nowhere.
    EXPECT_NE(pageOf(files, "TEST/history.html").find("seasons/1/team-S3.html\">TEAM3</a>"),
              std::string::npos);
}

TEST(SiteFront, TheLatestScoresOpenTheIndexAndTheLeaguePage) {
    // The scoreboard: the last week with a result (every game of it), else the last playoff
    // round played; without a schedule the last games folded; nothing played: a note.
    struct Case {
        // The name of the case ends up in the trace of a failure, next to the page. Two pages are
        // checked in one loop, so without it a failure would not tell which league state or which
        // page was meant.
        const char* what;
        std::function<void(SiteFixture&)> setUp;
        std::string title;
        std::vector<std::string> cards; // the cards' text, links and chips left out
    };
    const Case cases[] = {
        {"nothing played", [](SiteFixture&) {}, "Scores", {}},
        {"records, no schedule",
         [](SiteFixture& f) { f.writeRecords(); },
         "Scores: Latest games",
         {"TEAM2 17 TEAM1 20 Box score"}},
        {"two weeks of a schedule",
         [](SiteFixture& f) {
             // Two played weeks and one open one: the board must show week 2, the last with a
             // result, and not week 3, which is last in the schedule. The first game is left out
             // of the expected cards because it belongs to week 1.
             f.writeRecords();
             Schedule s = f.schedule(4);
             s.weeks = {ScheduleWeek{{ScheduledGame{1, 2, f.played(24, 17, "game-0001.json")}}},
                        ScheduleWeek{{ScheduledGame{2, 1, f.played(17, 20, "game-0002.json")}}},
                        ScheduleWeek{{ScheduledGame{3, 1, std::nullopt}}}};
             f.dir.write("TEST.SCH", scheduleText(s));
         },
         "Scores: Week 2",
         {"TEAM2 17 TEAM1 20 Box score"}},
        {"the playoffs played",
         [](SiteFixture& f) {
             // The schedule now includes finished playoffs, so the board passes over the regular
             // weeks and shows the championship. The fixture keeps no record of that game, and its
             // card says so where the others link to a box score.
             f.writeRecords();
             f.writeSchedule();
         },
         "Scores: Championship",
         {"TEAM3 10 TEAM1 27 No record kept"}},
    };
    for (const Case& c : cases) {
        SiteFixture f;
        c.setUp(f);
        const std::vector<ExportFile> files = buildSite(f.dir.path, {});
        for (const char* page : {"index.html", "TEST/index.html"}) {
            const std::string html = pageOf(files, page);
            SCOPED_TRACE(std::string(c.what) + ", " + page);
            // The board is cut out as the text between the start of the scores and the start of
            // the standings. This keeps the search for cards from picking up lists elsewhere on
            // the page, and it relies on the scores coming before the standings.
            const std::size_t from = html.find("<section class=\"scoreboard\"");
            const std::size_t standings = html.find("<section class=\"standings\"");
            // Both positions must be known before the cut is made, as taking a part from a
            // position that was not found would throw and end the test without a useful message.
            ASSERT_NE(from, std::string::npos);
            ASSERT_NE(standings, std::string::npos);
            const std::string board = html.substr(from, standings - from);
            EXPECT_NE(board.find(">" + c.title + "</h"), std::string::npos) << board;
            std::vector<std::string> cards;
            // The match stops at the first closing tag, so two cards in a row do not run together
            // into one. A dot in this kind of pattern does not match a line break, so a card has
            // to be written on a single line to be found.
            static const std::regex card(R"re(<li class="game">(.*?)</li>)re"), tag("<[^>]*>"),
                blanks("\\s+");
            for (std::sregex_iterator it(board.begin(), board.end(), card), end; it != end; ++it) {
                // Tags become a space and not nothing, because a name and a score stand in
                // neighbouring elements: without the space "TEAM2" and "17" would be read as
                // "TEAM217". The next step squeezes the runs of blanks that this leaves.
                std::string text = std::regex_replace((*it)[1].str(), tag, " ");
                text = std::regex_replace(text, blanks, " ");
                // Trims both ends: the length is the last non-blank position plus one, less the
                // first. A card is expected to hold some text; with nothing but tags there would
                // be no first position to cut from.
                cards.push_back(
                    text.substr(text.find_first_not_of(' '),
                                text.find_last_not_of(' ') + 1 - text.find_first_not_of(' ')));
            }
            EXPECT_EQ(cards, c.cards);
            // With no cards expected, the comparison above would also pass for a board that is
            // simply blank, so the note that nothing has been played is asked for as well.
            if (c.cards.empty()) {
                EXPECT_NE(board.find("No game played yet."), std::string::npos);
            }
            // The standings stand beside the scores: the first division's table is in its box.
            EXPECT_NE(html.find("<caption>EAST</caption>", standings), std::string::npos);
        }
    }
}

TEST(SitePlayers, EveryPlayerByHisSurnameWithHisTeam) {
    SiteFixture f;
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    const std::string html = withoutChips(pageOf(files, "TEST/players.html"));
    // Surnames: Co, Idle, O'Hara, One (twice: Kicker before Runner), Two.
    std::vector<std::size_t> at;
    // The rows are listed in the order the page should have, and the positions are collected as
    // they are found. The tricky name is filed under its last word, Co, so neither the first name
    // nor the nickname decides.
    for (const std::string& row :
         {std::string("<a href=\"player-S1-1.html\">Al &quot;Ace&quot; &lt;Ray&gt; &amp; Co</a>"),
          std::string("<a href=\"player-S3-1.html\">Idle</a>"),
          std::string("<a href=\"player-S2-1.html\">Ren\xC3\xA9 O&#39;Hara</a>"),
          std::string("<a href=\"player-S1-3.html\">Kicker One</a>"),
          std::string("<a href=\"player-S1-2.html\">Runner One</a>"),
          std::string("<a href=\"player-S2-2.html\">Tackler Two</a>")}) {
        at.push_back(html.find(row));
        EXPECT_NE(at.back(), std::string::npos) << row;
    }
    // Growing positions prove the order in one go. The two players called One share a surname, so
    // the first name has to settle it: Kicker before Runner, although Runner comes first on the
    // team's roster.
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    EXPECT_NE(html.find("<a href=\"player-S2-1.html\">Ren\xC3\xA9 O&#39;Hara</a></th><td "
                        "class=\"t\"><a href=\"team-S2.html\">TEAM2</a>"),
              std::string::npos);
    // Six players fall under four letters, as O'Hara and both men called One share the O. A letter
    // without a player gets no heading, which the check for A shows.
    for (const char* letter : {"C", "I", "O", "T"})
        EXPECT_NE(html.find("<h2 id=\"letter-" + std::string(letter) + "\">"), std::string::npos)
            << letter;
    EXPECT_EQ(html.find("id=\"letter-A\""), std::string::npos);
}

// The site reads every record, schedule and season file without waiting on a FIFO or a
// device, never through a link in the archive or GAMES/, and none larger than its kind's
// limit: each is refused by name and nothing is written.
TEST(SiteSchedule, ASpecialLinkedOrOversizedFileIsRefusedByName) {
    // The limit belongs to the kind of file and goes to the planting helper, so that an oversized
    // file is measured against the limit of its own kind and not against a common one.
    struct File {
        const char* name;
        std::size_t limit;
    } files[] = {
        {"GAMES/game-0001.json", maxGameRecordBytes},
        {"HISTORY/TEST-1/GAMES/game-0001.json", maxGameRecordBytes},
        {"HISTORY/TEST-1/TEST.SCH", maxScheduleBytes},
        {"HISTORY/TEST-1/S2.SEA", maxDataFileBytes},
    };
    for (const File& file : files)
        for (const duv::testing::Planted& kind : duv::testing::plantedKinds()) {
            // Every combination of file and kind gets its own league, because a planted pipe or
            // link would stay in the way of the next one. The good run first gives an old site to
            // compare with.
            SiteFixture f;
            f.writeSchedule();
            f.writeArchive();
            const std::filesystem::path out = f.dir.path / "out";
            std::ostringstream o, e;
            ASSERT_EQ(runSite(f.dir.path, {0, out}, o, e), 0) << e.str();
            const Files before = tree(out);
            // The planted thing takes the place of a file that the site has to read. For a pipe
            // the danger is a wait without end, so coming back from the call below is itself part
            // of what is tested.
            duv::testing::plant(kind.what, f.dir.path / file.name, file.limit);
            const std::string shown = std::string(file.name) + " " + kind.what;
            EXPECT_EQ(runSite(f.dir.path, {0, out}, o, e), 1) << shown;
            // The path and the reason are checked apart, and the reason comes from the kind that
            // was planted. A refusal for another cause, such as a link reported as bad JSON, would
            // therefore fail.
            EXPECT_NE(e.str().find(file.name), std::string::npos) << shown << ": " << e.str();
            EXPECT_NE(e.str().find(kind.says), std::string::npos) << shown << ": " << e.str();
            EXPECT_EQ(tree(out), before) << shown;
        }
}

TEST(SiteText, EachKindOfScoreIsNamedCalmlyWithItsScorer) {
    // The kind decides the wording and the text of the game is ignored when there is a kind:
    // "TOUCHDOWN!!!!!" leaves no trace. Only the last case has no kind, and there the text is
    // used, calmed from "SCORE!" to "Score".
    struct Case {
        const char* kind;
        const char* scorer;
        const char* text;
        const char* shown;
    } cases[] = {
        {"touchdown", "L. Yarson", "TOUCHDOWN!!!!!", "Touchdown by L. Yarson"},
        {"convert", "V. Milham", "CONVERT GOOD", "Convert by V. Milham"},
        {"two-point convert", "", "TWO POINT CONVERT GOOD!", "Two-point convert"},
        {"field goal", "V. Milham", "FIELD GOAL GOOD!", "Field goal by V. Milham"},
        {"single", "P. Unter", "ROUGE!", "Single by P. Unter"},
        {"safety touch", "", "SAFETY!!", "Safety touch"},
        {"touchdown", "O'Brien <Jr>", "", "Touchdown by O&#39;Brien &lt;Jr&gt;"},
        {"", "", "SCORE!", "Score"},
    };
    for (const Case& c : cases) {
        // The fields for how the score came, the passer and the yards are left at their defaults,
        // which stand for unknown, so these cases go down the plain path of kind and scorer.
        site::ScoringPlay s;
        s.kind = c.kind;
        s.scorer = c.scorer;
        s.text = c.text;
        // The function returns HTML, which is why the scorer's name is expected in escaped form. A
        // caller that escaped the result again would show the entities to the reader.
        EXPECT_EQ(site::scoringPlayText(s), c.shown) << c.kind;
    }
    // The box score's summary keeps none of the game's shouting.
    SiteFixture f;
    f.writeRecords();
    const std::string box = pageOf(buildSite(f.dir.path, {}), "TEST/games/game-0001.html");
    const std::size_t from = box.find("<h2 id=\"scoring\">");
    // The summary runs from its own heading to the next one; the search starts one character later
    // so that it does not find the same heading again. Without a following heading the part would
    // reach to the end of the page.
    const std::string summary = box.substr(from, box.find("<h2", from + 1) - from);
    EXPECT_NE(summary.find("Touchdown by Al &quot;Ace&quot; &lt;Ray&gt; &amp; Co (Kicker One "
                           "convert)"),
              std::string::npos)
        << summary;
    // The check for capitals looks at the summary alone, since the calm wording is a promise of
    // that section and not of whatever else the box score quotes from the record.
    EXPECT_EQ(summary.find("TOUCHDOWN"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("CONVERT GOOD"), std::string::npos) << summary;
}

TEST(SiteText, EachKindOfScoreReadsAsAFanSaysIt) {
    // A record's score with how a touchdown came, its passer and the distance; a record
    // without them (older ones) falls back to the kind and the scorer.
    struct Case {
        // Yards of -1 mean that the distance is not known. A touchdown needs to know how it came
        // for the long form, while a field goal needs only its distance: 34 gives "34-yard field
        // goal", and -1 falls back to "Field goal by" and the name.
        const char* kind;
        const char* scorer;
        const char* how;
        const char* passer;
        long yards;
        const char* shown;
    } cases[] = {
        {"touchdown", "R. UNNER", "run", "", 3, "R. UNNER 3-yard run"},
        {"touchdown", "L. YARSON", "pass", "V. PENLEY", 12,
         "L. YARSON 12-yard pass from V. PENLEY"},
        {"touchdown", "D. BACK", "interception return", "", 45,
         "D. BACK 45-yard interception return"},
        {"touchdown", "L. INEMAN", "fumble return", "", 8, "L. INEMAN 8-yard fumble return"},
        {"touchdown", "K. RETURNER", "punt return", "", 71, "K. RETURNER 71-yard punt return"},
        {"touchdown", "K. RETURNER", "kick-off return", "", 104,
         "K. RETURNER 104-yard kick-off return"},
        {"touchdown", "K. RETURNER", "missed field goal return", "", 115,
         "K. RETURNER 115-yard missed field goal return"},
        {"field goal", "V. MILHAM", "", "", 34, "V. MILHAM 34-yard field goal"},
        {"single", "P. UNTER", "", "", -1, "Single by P. UNTER"},
        {"safety touch", "", "", "", -1, "Safety touch"},
        {"convert", "V. MILHAM", "", "", -1, "Convert by V. MILHAM"},
        {"two-point convert", "", "", "", -1, "Two-point convert"},
        // An older record: no how, passer or distance.
        {"touchdown", "L. YARSON", "", "", -1, "Touchdown by L. YARSON"},
        {"field goal", "V. MILHAM", "", "", -1, "Field goal by V. MILHAM"},
        {"touchdown", "O'Brien <Jr>", "pass", "A&B", 5,
         "O&#39;Brien &lt;Jr&gt; 5-yard pass from A&amp;B"},
    };
    for (const Case& c : cases) {
        // A fresh value for each case, with all five fields set, so nothing is carried over from
        // the case before. The expected text serves as the failure's label because several cases
        // share a kind and a scorer.
        site::ScoringPlay s;
        s.kind = c.kind;
        s.scorer = c.scorer;
        s.how = c.how;
        s.passer = c.passer;
        s.yards = c.yards;
        EXPECT_EQ(site::scoringPlayText(s), c.shown) << c.shown;
    }

    // A convert goes with the touchdown of its side before it, the line showing the score
    // after the convert; a convert of the other side, or with nothing before it, stands alone.
    auto score = [](const char* team, const char* kind, const char* scorer, long v, long h) {
        // The two numbers are the score after the play, visitors first. How the score came, the
        // passer and the distance stay unknown, so lines made from these plays use the short
        // wording unless a test fills them in.
        site::ScoringPlay s;
        s.team = team;
        s.kind = kind;
        s.scorer = scorer;
        s.visitorsScore = v;
        s.homeScore = h;
        return s;
    };
    std::vector<site::ScoringPlay> plays{
        score("visitors", "touchdown", "L. YARSON", 6, 0),
        score("visitors", "convert", "V. MILHAM", 7, 0),
        score("home", "touchdown", "R. UNNER", 7, 6),
        score("home", "two-point convert", "", 7, 8),
        score("visitors", "touchdown", "L. YARSON", 13, 8),
        score("home", "convert", "K. ICKER", 13, 9),
        score("visitors", "single", "P. UNTER", 14, 9),
    };
    // Only the first touchdown gets the details, so one list covers both wordings: the long form
    // with its convert in brackets and the short form for the others.
    plays[0].how = "pass";
    plays[0].passer = "V. PENLEY";
    plays[0].yards = 12;
    // Seven plays become five lines, as two converts are joined to the touchdowns before them. The
    // third convert belongs to the home side but follows a touchdown by the visitors, so it keeps
    // its own line and the touchdown stays without one.
    const std::vector<site::ScoringLine> lines = site::scoringLines(plays);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].html, "L. YARSON 12-yard pass from V. PENLEY (V. MILHAM convert)");
    // The touchdown alone made it 6; the line takes the 7 of the convert that was joined to it.
    // Keeping the 6 would leave the convert's point out of the summary until the next score.
    EXPECT_EQ(lines[0].visitorsScore, 7);
    // This convert has no scorer, so the brackets hold just its kind, in small letters as it
    // stands inside a sentence. The home score is then 8: 6 for the touchdown and 2 for the
    // convert.
    EXPECT_EQ(lines[1].html, "Touchdown by R. UNNER (two-point convert)");
    EXPECT_EQ(lines[1].homeScore, 8);
    EXPECT_EQ(lines[2].html, "Touchdown by L. YARSON");
    EXPECT_EQ(lines[3].html, "Convert by K. ICKER");
    EXPECT_EQ(lines[4].html, "Single by P. UNTER");
}

TEST(SiteText, NoPageShowsAFileName) {
    SiteFixture f;
    f.writeRecords();
    f.writeSchedule();
    f.writeArchive();
    // Schedule, records and archive are all present, so the kinds of page that draw on them are
    // built and looked through. The names are mostly endings, which catches a file of any team or
    // league without listing them.
    for (const ExportFile& file : buildSite(f.dir.path, {})) {
        if (file.path.extension() != ".html") continue;
        for (const char* name : {".SEA", ".LGE", ".SCH", ".DAT", ".json", "Season file"})
            EXPECT_EQ(file.content.find(name), std::string::npos) << file.path << ": " << name;
    }
    // These figures are the season file's own. By the schedule TEAM1 has won its three weeks, so a
    // line counted from the games would read differently; the sentence on the page follows the
    // standings.
    EXPECT_NE(pageOf(buildSite(f.dir.path, {}), "TEST/team-S1.html")
                  .find("<p>Record 1&#8211;1&#8211;0 (won, lost, tied); points for 41, against "
                        "37.</p>"),
              std::string::npos);
}

TEST(SiteText, ANewSeasonPromisesNoChartThatIsNotThere) {
    // Just after new-season: every team 0-0-0 without points, the schedule not played yet.
    SiteFixture f;
    // This replaces the fixture's season files, which hold results and points. All three have to
    // be reset: one team with points left would be enough to give the league page a chart.
    for (int t = 1; t <= 3; ++t)
        f.writeSeason(t, SeasonSpec{"TEAM" + std::to_string(t), 0, 0, 0, 0, 0, {{"Idle", {}}}});
    Schedule s = SiteFixture::schedule(2);
    // Three weeks with one open game each. There is a schedule and thus something to list, but not
    // one result, which is the state that a new season leaves behind.
    s.weeks = {ScheduleWeek{{ScheduledGame{1, 2, std::nullopt}}},
               ScheduleWeek{{ScheduledGame{2, 3, std::nullopt}}},
               ScheduleWeek{{ScheduledGame{3, 1, std::nullopt}}}};
    f.dir.write("TEST.SCH", scheduleText(s));
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    for (const char* path : {"index.html", "TEST/index.html", "TEST/team-S1.html"}) {
        const std::string html = pageOf(files, path);
        // The three checks belong together: no drawing, no word announcing one below, and a note
        // saying when it will come. Removing the chart but leaving the sentence that leads to it
        // would fail on the second.
        EXPECT_EQ(count(html, "<svg"), 0) << path;
        EXPECT_EQ(html.find("follows"), std::string::npos) << path;
        EXPECT_NE(html.find("appears once games are played"), std::string::npos) << path;
    }
}

TEST(SiteText, ACareerCountsTheSeasonsInWhichHisTeamPlayed) {
    namespace st = duv::stat;
    // The number of wins serves for everything at once: the team's games, 7 points for each and
    // Runner One's carries. With 0 the season has no games at all, so it must not count for either
    // player.
    struct Case {
        long wins; // TEAM1's games this season (0: the season has just begun)
        const char* player;
        const char* says;
    } cases[] = {
        {1, "TEST/player-S1-1.html", "<p>2 seasons with TEAM1.</p>"},
        {0, "TEST/player-S1-1.html", "<p>1 season with TEAM1.</p>"},
        {1, "TEST/player-S1-2.html", "<p>1 season with TEAM1.</p>"},
        {0, "TEST/player-S1-2.html", "<p>No games yet with TEAM1.</p>"},
    };
    for (const Case& c : cases) {
        SiteFixture f;
        f.writeArchive();
        // Runner One played in the archived season too; the rookie did not.
        SeasonSpec one{"TEAM1", c.wins, 0, 0, 7 * c.wins, 0, {}};
        // The order decides the page numbers: Runner One is player 1 here and the rookie player 2.
        // The rookie has no figures even when the team has played, and he still gets his season,
        // because the count goes by the team's games and not by his own.
        one.players = {{"Runner One", {{st::rushCarries, c.wins}}}, {"Rookie", {}}};
        f.writeSeason(1, one);
        EXPECT_NE(pageOf(buildSite(f.dir.path, {}), c.player).find(c.says), std::string::npos)
            << c.player << " with " << c.wins << " wins lacks " << c.says;
    }
}

TEST(SiteText, PercentagesReadAsPercentagesOnEveryPage) {
    SiteFixture f;
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    // 20 of 30 passes; 4 of 4 converts.
    const std::string team = pageOf(files, "TEST/team-S1.html");
    // The heading and the cells are checked apart. In the row, 20 completions of 30 attempts are
    // 66.7 %, with a no-break space before the sign so that the number and the sign stay on one
    // line.
    EXPECT_NE(team.find("<th scope=\"col\">PCT</th>"), std::string::npos);
    EXPECT_NE(team.find("<td>30</td><td>20</td><td>66.7&#160;%</td><td>301</td>"),
              std::string::npos);
    EXPECT_NE(pageOf(files, "TEST/player-S1-1.html").find("<td>66.7&#160;%</td>"),
              std::string::npos);
    const std::string leaders = pageOf(files, "TEST/leaders.html");
    EXPECT_NE(leaders.find("<td>30</td><td>20</td><td>66.7&#160;%</td><td>301</td>"),
              std::string::npos);
    // The whole range is shown with one decimal, so 4 of 4 is "100.0" and not "100". The bare "%"
    // must not come back as a heading, because the sign now stands in each cell.
    EXPECT_NE(leaders.find("<td>4</td><td>4</td><td>100.0&#160;%</td>"), std::string::npos);
    EXPECT_EQ(leaders.find("<th scope=\"col\">%</th>"), std::string::npos);
    for (const ExportFile& file : files) {
        if (file.path.extension() != ".html") continue;
        // Looks for a cell with a zero, a point and three digits, as in "0.667", the form a share
        // takes when it is not turned into a percentage. The brackets on both sides keep it to
        // whole cells, so longer numbers do not match.
        EXPECT_FALSE(std::regex_search(file.content, std::regex(">0\\.[0-9]{3}<"))) << file.path;
    }
}

TEST(SitePlayoffs, TheBracketDrawsEveryGameWithSeedsScoresAndTheChampion) {
    SiteFixture f;
    f.writeRecords();
    f.writeSchedule();
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    const std::string bracket = withoutChips(pageOf(files, "TEST/playoffs.html"));
    // A column a stage (EAST has two seeds: its final; WEST's one seed goes straight to the
    // championship), then the champion.
    const std::size_t finals = bracket.find("<h2 id=\"stage2\">Division finals</h2>");
    const std::size_t title = bracket.find("<h2 id=\"stage3\">Championship</h2>");
    const std::size_t champion = bracket.find("<h2 id=\"champion\">Champion</h2>");
    // The first heading is required with the whole page as the message, for without it the order
    // checks below would say little. A missing championship heading would fail the second of them.
    ASSERT_NE(finals, std::string::npos) << bracket;
    EXPECT_LT(finals, title);
    EXPECT_LT(title, champion);
    // Stages are numbered by their place before the championship and not counted from the first
    // one played. With two seeds at most in a division there is no semi-final, so the numbers
    // start at 2.
    EXPECT_EQ(bracket.find("id=\"stage1\""), std::string::npos);
    // The East final: TEAM1 (seed 2) won at TEAM2 (seed 1), 21-20, with its box score; the
    // championship: TEAM3 (WEST's seed 1) at TEAM1, 10-27, without a record.
    for (const std::string& holds : {
             // The card is compared as one long string, so the order inside it counts: visitors
             // above, the home side below, each with seed, name and points. The winner's line is
             // marked by its class, here the lower seed that won away.
             std::string("<p class=\"round-name\">East final</p><div class=\"line won\"><span "
                         "class=\"seed\">2</span><a href=\"team-S1.html\">TEAM1</a><span "
                         "class=\"pts\">21</span></div><div class=\"line\"><span "
                         "class=\"seed\">1</span><a href=\"team-S2.html\">TEAM2</a><span "
                         "class=\"pts\">20</span></div><div class=\"box\"><a "
                         "href=\"games/playoff-TEST-1.html\">Box score</a></div>"),
             std::string("<p class=\"round-name\">Championship</p><div class=\"line\"><span "
                         "class=\"seed\">1</span><a href=\"team-S3.html\">TEAM3</a><span "
                         "class=\"pts\">10</span></div><div class=\"line won\"><span "
                         "class=\"seed\">2</span><a href=\"team-S1.html\">TEAM1</a><span "
                         "class=\"pts\">27</span></div><div class=\"box\">No record kept</div>"),
             std::string("<p class=\"trophy\"><a href=\"team-S1.html\">TEAM1</a></p>"),
         })
        EXPECT_NE(bracket.find(holds), std::string::npos) << holds << "\n" << bracket;

    // Before the championship is set, its box names who will play it.
    Schedule s = parseSchedule(f.dir.read("TEST.SCH"), "TEST.SCH");
    // The championship is the last playoff game and goes first; then the East final loses its
    // result and the champion is set to 0, for none. The three changes belong together, as a
    // champion or a finalist cannot exist before the East final is decided.
    s.playoffs.pop_back();
    s.playoffs[0].result.reset();
    s.champion = 0;
    f.dir.write("TEST.SCH", scheduleText(s));
    const std::vector<ExportFile> early = buildSite(f.dir.path, {});
    const std::string open = withoutChips(pageOf(early, "TEST/playoffs.html"));
    // The open place is described by the game that fills it. WEST's only seed has its place
    // already, so one side of the championship is known while the other still waits.
    EXPECT_NE(open.find("<span class=\"tbd\">Winner of the East final</span>"), std::string::npos)
        << open;
    EXPECT_NE(open.find("<div class=\"box\">Not set yet</div>"), std::string::npos);
    EXPECT_NE(open.find("<p class=\"trophy\">To be decided</p>"), std::string::npos);
    EXPECT_NE(open.find("<div class=\"box\">Not played yet</div>"), std::string::npos);
    // The championship has its page even before its teams are known, so links to it from the
    // bracket and the rounds hold at this stage too.
    EXPECT_NE(pageOf(early, "TEST/championship.html").find("Not set yet"), std::string::npos);

    // Not seeded yet: the page says so, and there is no round page.
    s.brackets.clear();
    // With the brackets and the games both empty the playoffs are not seeded at all, which differs
    // from seeded and not played. The bracket page is still built and explains itself, but the
    // pages of single rounds are not.
    s.playoffs.clear();
    f.dir.write("TEST.SCH", scheduleText(s));
    const std::vector<ExportFile> unseeded = buildSite(f.dir.path, {});
    EXPECT_NE(pageOf(unseeded, "TEST/playoffs.html").find("once they are seeded"),
              std::string::npos);
    EXPECT_EQ(find(unseeded, "TEST/round-2.html"), nullptr);
}

TEST(SitePlayoffs, WeekPagesAreScoreboardsAsFansReadThem) {
    SiteFixture f;
    f.writeRecords();
    f.writeSchedule();
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    // The chain of links runs through the whole season: week 6 leads to the division finals, these
    // to the championship, and each back again. No semi-finals are played here, so the step from
    // the weeks goes straight to round 2.
    struct Case {
        const char* page;
        std::string holds;
    } cases[] = {
        {"TEST/week-1.html", "<title>Week 1: TEST LEAGUE</title>"},
        // A card a game: the winner's line marked, the box score linked.
        {"TEST/week-1.html",
         "<li class=\"game\"><div class=\"line won\"><a href=\"team-S1.html\">TEAM1</a><span "
         "class=\"pts\">24</span></div><div class=\"line\"><a href=\"team-S2.html\">TEAM2</"
         "a><span class=\"pts\">17</span></div><div class=\"box\"><a "
         "href=\"games/game-0001.html\">Box score</a></div></li>"},
        {"TEST/week-1.html", "<p>Bye: <a href=\"team-S3.html\">TEAM3</a>.</p>"},
        // The way to the other weeks and rounds, the page's own marked.
        {"TEST/week-1.html", "<li><strong>Week 1</strong></li>"},
        {"TEST/week-1.html", "<a href=\"week-2.html\">Week 2 &#8594;</a>"},
        {"TEST/week-3.html", "<div class=\"box\">No record kept</div>"},
        {"TEST/week-4.html", "<div class=\"box\">Not played yet</div>"},
        {"TEST/week-6.html", "<a href=\"round-2.html\">Division finals &#8594;</a>"},
        // The playoffs' rounds by their fan names.
        {"TEST/round-2.html", "<title>Division finals: TEST LEAGUE</title>"},
        {"TEST/round-2.html", "<h2>East final</h2>"},
        {"TEST/round-2.html", "href=\"games/playoff-TEST-1.html\">Box score</a>"},
        {"TEST/round-2.html", "<a href=\"championship.html\">Championship &#8594;</a>"},
        {"TEST/championship.html", "<a href=\"round-2.html\">&#8592; Division finals</a>"},
        // The schedule leads to them.
        {"TEST/schedule.html", "<a href=\"week-3.html\">Scoreboard of Week 3</a>"},
        {"TEST/schedule.html", "<a href=\"playoffs.html\">The playoff bracket</a>"},
        {"TEST/schedule.html", "<a href=\"championship.html\">The championship</a>"},
    };
    for (const Case& c : cases)
        EXPECT_NE(withoutChips(pageOf(files, c.page)).find(c.holds), std::string::npos)
            << c.page << " lacks " << c.holds;
    // Six weeks and a round below the championship: a page each.
    for (int w = 1; w <= 6; ++w)
        EXPECT_NE(find(files, "TEST/week-" + std::to_string(w) + ".html"), nullptr) << w;
    // One past the end on both counts. There is no round 3, although the championship is the third
    // stage in the bracket, because that game has a page under its own name.
    EXPECT_EQ(find(files, "TEST/week-7.html"), nullptr);
    EXPECT_EQ(find(files, "TEST/round-3.html"), nullptr);
    // A league without a schedule has none of these pages.
    SiteFixture plain;
    // Records alone do not say which week a game belongs to, so no week pages can be made from
    // them. The paths are relative to the site, so the name of the temporary directory cannot
    // cause a false hit.
    plain.writeRecords();
    for (const ExportFile& file : buildSite(plain.dir.path, {}))
        for (const char* name : {"week-", "round-", "playoffs.html", "championship.html"})
            EXPECT_EQ(file.path.string().find(name), std::string::npos) << file.path;
}

TEST(SitePlayoffs, TheChampionshipPageTellsTheFinal) {
    SiteFixture f;
    f.writeRecords();
    f.writeSchedule();
    // Without its record: the teams and the score, and what is not known.
    const std::string bare =
        withoutChips(pageOf(buildSite(f.dir.path, {}), "TEST/championship.html"));
    // The fixture's schedule has the result but no record of this game. The page must then show
    // what the schedule knows, the champion and the score, and say plainly that the rest was not
    // kept.
    EXPECT_NE(bare.find("Champion: TEAM1"), std::string::npos) << bare;
    EXPECT_NE(bare.find("<span class=\"name\">TEAM3</span> <span class=\"score\">10</span>"),
              std::string::npos)
        << bare;
    EXPECT_NE(bare.find("No record was kept of this game"), std::string::npos);
    // With it: the box score, the line score, the scoring in a fan's words, the leaders.
    f.writeChampionshipRecord();
    // The site is built a second time from the same league with one record more. The page changes
    // from the bare form to the full one without a change to the schedule's result.
    const std::string page =
        withoutChips(pageOf(buildSite(f.dir.path, {}), "TEST/championship.html"));
    // The visible quarters 10, 3 and 7 add up with the first one's 7 to TEAM1's 27. In the passing
    // row the visitors' cell is empty, as TEAM3 has no passer in the record, and the row is kept
    // for the side that does.
    for (const std::string& holds : {
             std::string("<a href=\"games/playoff-TEST-2.html\">The box score of the "
                         "championship</a>"),
             std::string("<caption>Line score</caption>"),
             std::string("<td>10</td><td>3</td><td>7</td><td><strong>27</strong></td>"),
             // A word with a hyphen is kept on one line.
             std::string(
                 "Al &quot;Ace&quot; &lt;Ray&gt; &amp; Co <span class=\"nw\">12-yard</span> "
                 "pass from Runner One (Kicker One convert)</td><td>0&#8211;7</td>"),
             std::string("<caption>Leaders of the game</caption>"),
             std::string("Passing</th><td class=\"t\"></td><td class=\"t\"><a "
                         "href=\"player-S1-1.html\">Al &quot;Ace&quot; &lt;Ray&gt; &amp; "
                         "Co</a><br><span class=\"small\">20 of 30, 301 yards, 3 TD</span></td>"),
             std::string(
                 "Tackles</th><td class=\"t\"><a href=\"player-S3-1.html\">Idle</a><br><span "
                 "class=\"small\">4 tackles, 0 sacks</span></td>"),
         })
        EXPECT_NE(page.find(holds), std::string::npos) << holds << "\n" << page;
}

TEST(SiteTeam, TheRosterIsGroupedByPositionWithoutColumnsOfZeros) {
    SiteFixture f;
    f.writeTeamFiles();
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    // The chips are left in, as the roster's rows hold links to players and not to teams. The page
    // of TEAM2 below is taken without them.
    const std::string one = pageOf(files, "TEST/team-S1.html");
    // Cuts out the part between the two headings. The season statistics below have tables and
    // headings of their own, and a search over the whole page could find a column there that the
    // roster rightly leaves out.
    const std::string roster =
        one.substr(one.find("<h2>Roster</h2>"),
                   one.find("<h2>Season statistics</h2>") - one.find("<h2>Roster</h2>"));
    // The caption and headings of each group's table, in the roster's order.
    auto headings = [&roster](const std::string& caption) {
        // An absent group gives "(none)" instead of a failure, so a test can also ask that a group
        // is not there. The head of the table is looked for after the caption, which ties the
        // headings to that group.
        const std::size_t at = roster.find("<caption>" + caption + "</caption>");
        if (at == std::string::npos) return std::string("(none)");
        const std::size_t from = roster.find("<thead>", at);
        std::string row = roster.substr(from, roster.find("</thead>", from) - from);
        return std::regex_replace(row, std::regex("<[^>]*>"), " ");
    };
    // Removing tags leaves spaces between the headings; these are squeezed to one and then cut
    // from both ends, so the expected text can be written as a plain line.
    auto squeezed = [](std::string s) {
        return std::regex_replace(std::regex_replace(s, std::regex(" +"), " "), std::regex("^ | $"),
                                  "");
    };
    // The quarterback threw no interception and ran for nothing: no INT, no RUSH YDS.
    EXPECT_EQ(squeezed(headings("Quarterbacks")), "NAME NO. POS AGE N/I COMP ATT PCT YDS TD");
    // The first five columns are common to the groups and what follows depends on the position and
    // on the figures. A column appears when someone in the group has a figure for it, so a back
    // without a touchdown gets no TD column.
    EXPECT_EQ(squeezed(headings("Running backs")), "NAME NO. POS AGE N/I CAR YDS AVG LONG");
    EXPECT_EQ(squeezed(headings("Kickers and punters")), "NAME NO. POS AGE N/I CONV");
    // A group in which the team has no player gives no table, not an empty one.
    EXPECT_EQ(headings("Receivers"), "(none)");
    EXPECT_LT(roster.find("Quarterbacks"), roster.find("Running backs"));
    EXPECT_LT(roster.find("Running backs"), roster.find("Kickers and punters"));
    // A row: the name linked, number, position, age, national or import, the figures.
    EXPECT_NE(roster.find("Runner One</a></th><td>33</td><td class=\"t\">RB</td><td>23</td><td "
                          "class=\"t\">I</td><td>20</td><td>97</td><td>4.9</td><td>31</td></tr>"),
              std::string::npos)
        << roster;
    EXPECT_NE(
        withoutChips(pageOf(files, "TEST/team-S2.html")).find("<caption>Linebackers</caption>"),
        std::string::npos);
    // TEAM3's player has no figures, and his group's table is shown all the same: leaving out
    // columns of zeros must not take away the player with them.
    const std::string three = pageOf(files, "TEST/team-S3.html");
    EXPECT_NE(three.find("<caption>Offensive line</caption>"), std::string::npos);

    // Without team files: one table, still without a column of zeros.
    SiteFixture plain;
    // Without a team file there are no positions to group by, so everybody stands in one table.
    // The columns then follow the figures of the whole team, here catches, tackles and sacks.
    const std::string two = pageOf(buildSite(plain.dir.path, {}), "TEST/team-S2.html");
    const std::size_t at = two.find("<caption>Every player of TEAM2</caption>");
    ASSERT_NE(at, std::string::npos) << two;
    const std::string head = two.substr(at, two.find("</thead>", at) - at);
    for (const char* shown : {"REC YDS", "TACKLES", "SACKS"})
        EXPECT_NE(head.find(shown), std::string::npos) << shown;
    for (const char* hidden : {"PASS YDS", "RUSH YDS", "INT", "CONV"})
        EXPECT_EQ(head.find(hidden), std::string::npos) << hidden;
}

TEST(SiteTeam, StreaksAndTheRecordAgainstEachOpponent) {
    // Streaks from runs of results: a tie ends a run of wins or losses.
    struct Case {
        // The current streak is a signed count: 3 for three wins, -1 for one loss. Ties count
        // upwards too and are told from wins by the flag alone, so a caller has to look at both.
        // In "WWWTWW" the tie splits the wins, which gives a longest run of 3 and not 5.
        const char* results; // W, L, T in the order played
        int current;
        bool tied;
        int won, lost;
    } cases[] = {
        {"WWLWWW", 3, false, 3, 1}, {"LLLWL", -1, false, 1, 3}, {"WWTT", 2, true, 2, 0},
        {"WWWTWW", 2, false, 3, 0}, {"", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<site::PlayedGame> games;
        // Each letter becomes a score that yields it: W is 2 to 1, L is 1 to 2, and T is 1 to 1,
        // as neither test is met. The streaks are thus worked out from scores, in the order of the
        // list.
        for (const char* r = c.results; *r; ++r)
            games.push_back({0, "", *r == 'W' ? 2 : 1, *r == 'L' ? 2 : 1, false});
        const site::Streaks s = site::streaksOf(games);
        EXPECT_EQ(s.current, c.current) << c.results;
        EXPECT_EQ(s.currentTied, c.tied) << c.results;
        EXPECT_EQ(s.longestWon, c.won) << c.results;
        EXPECT_EQ(s.longestLost, c.lost) << c.results;
    }

    // The fixture's schedule: TEAM1 won its three weeks, the East final and the championship.
    SiteFixture f;
    f.writeRecords();
    f.writeSchedule();
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    // Playoff games count as well: three weeks, the East final and the championship make five wins
    // in a row. Four of these games have different margins and sites, so the streak cannot come
    // from the home games alone.
    const std::string one = withoutChips(pageOf(files, "TEST/team-S1.html"));
    EXPECT_NE(one.find("Current streak: <strong>Won 5</strong></li><li>Longest winning streak: "
                       "<strong>5</strong></li><li>Longest losing streak: <strong>0</strong>"),
              std::string::npos)
        << one;
    // Against TEAM2: 24-17, 20-17 and 21-20 in the East final; against TEAM3: 14-10, 27-10.
    EXPECT_NE(one.find("<a href=\"team-S2.html\">TEAM2</a></th><td>3</td><td>0</td><td>0</"
                       "td><td>65</td><td>54</td>"),
              std::string::npos);
    // The sums take in the playoffs: 14 and 27 make 41 for TEAM1, 10 and 10 make 20 against. The
    // figures are seen from the page's own team, whichever side it was in the game.
    EXPECT_NE(one.find("<a href=\"team-S3.html\">TEAM3</a></th><td>2</td><td>0</td><td>0</"
                       "td><td>41</td><td>20</td>"),
              std::string::npos);
    EXPECT_NE(withoutChips(pageOf(files, "TEST/team-S2.html"))
                  .find("Current streak: <strong>Lost 3</strong>"),
              std::string::npos);
    // A team that has not played: nothing to count.
    SiteFixture fresh;
    // The bare fixture has wins and points in its season files but no single games. A streak needs
    // an order of games, so the page gives the note and does not guess one from the totals.
    EXPECT_NE(pageOf(buildSite(fresh.dir.path, {}), "TEST/team-S3.html")
                  .find("<h2 id=\"streaks\">Streaks and head to head</h2>\n<p class=\"note\">No "
                        "game played yet."),
              std::string::npos);
}

TEST(SitePlayer, NumberPositionAgeRatingsAndHisGames) {
    SiteFixture f;
    f.writeRecords();
    f.writeSchedule();
    f.writeArchive();
    f.writeTeamFiles();
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    const std::string qb = withoutChips(pageOf(files, "TEST/player-S1-1.html"));
    // Builds one entry of the list of facts at the top of a player's page. Because the term and
    // its value are matched together, a "25" or "12" elsewhere on the page cannot pass for his age
    // or number.
    auto item = [](const char* term, const std::string& value) {
        return std::string("<li><span class=\"term\">") + term + "</span> <span class=\"value\">" +
               value + "</span></li>";
    };
    // Scores in the list of games are seen from his team: at TEAM2 it reads "W 24-17" and at home
    // against a visitor's 17 it is "W 20-17". The word "at" marks the games away.
    for (const std::string& holds : {
             item("Number", "12"),
             item("Position", "QB (also RB)"),
             item("Age", "25"),
             item("Status", "National"),
             item("In the league", "3rd season"),
             // The ratings of a quarterback under readable names, chances as percentages.
             std::string("<caption>Ratings as QB</caption>"),
             std::string("Grade at QB</th><td>4</td>"),
             std::string("Completion</th><td>62.0&#160;%</td>"),
             std::string("Mobility</th><td>3</td>"),
             // His games: the week or round, the opponent, the result with its box score, his
             // figures (no interception, no rushing: no such column).
             std::string("<th scope=\"col\" class=\"t\">Result</th><th scope=\"col\">COMP</th><th "
                         "scope=\"col\">ATT</th><th scope=\"col\">PCT</th><th "
                         "scope=\"col\">YDS</th><th scope=\"col\">TD</th></tr>"),
             std::string("<a href=\"week-1.html\">Week 1</a></th><td class=\"t\">at <a "
                         "href=\"team-S2.html\">TEAM2</a></td><td class=\"t\"><a "
                         "href=\"games/game-0001.html\">W 24&#8211;17</a></td><td>20</td><td>30</"
                         "td><td>66.7&#160;%</td><td>301</td><td>3</td></tr>"),
             std::string("<a href=\"week-2.html\">Week 2</a></th><td class=\"t\"><a "
                         "href=\"team-S2.html\">TEAM2</a></td><td class=\"t\"><a "
                         "href=\"games/game-0002.html\">W 20&#8211;17</a></td>"),
             std::string("East final</th><td class=\"t\">at <a href=\"team-S2.html\">TEAM2</a></"
                         "td><td class=\"t\"><a href=\"games/playoff-TEST-1.html\">W "
                         "21&#8211;20</a></td>"),
         })
        EXPECT_NE(qb.find(holds), std::string::npos) << holds << "\n" << qb;
    // The section is cut off at the career heading, as the career table after it has its own
    // columns and may show interceptions there. In his games he threw none, so the list must not
    // have that column.
    const std::size_t games = qb.find("id=\"games\"");
    EXPECT_EQ(qb.substr(games, qb.find("<h2>Career</h2>") - games).find(">INT<"),
              std::string::npos);
    // The ratings come before the season's lines, the games after them.
    EXPECT_LT(qb.find("id=\"ratings\""), qb.find("<h2>This season</h2>"));
    EXPECT_LT(qb.find("<h2>This season</h2>"), qb.find("id=\"games\""));
    // An import; a kicker's ratings are his kicks.
    EXPECT_NE(pageOf(files, "TEST/player-S1-2.html").find(item("Status", "Import")),
              std::string::npos);
    // The kicker's page shows which ratings go with a position: his has field goals by distance
    // and nothing about passing. He has ratings from the team file but no line in a record, so his
    // list of games is a note.
    const std::string kicker = pageOf(files, "TEST/player-S1-3.html");
    EXPECT_NE(kicker.find("Field goal 40-49</th><td>70.0&#160;%</td>"), std::string::npos);
    EXPECT_EQ(kicker.find("Completion"), std::string::npos);
    EXPECT_NE(kicker.find("No game record of this season holds a line of his."), std::string::npos);
    // An archived season shows what its archive holds: here no team file.
    EXPECT_NE(pageOf(files, "TEST/seasons/1/player-S1-1.html")
                  .find("The archive of this season keeps no team file, so no ratings."),
              std::string::npos);
    // The register, when the league keeps one, gives his age and status.
    PlayerRegister reg;
    // The register is added last, with figures that differ from the team file on purpose: age 26
    // against 25, a fourth season against the third, and import against national. Only then can
    // the test tell which of the two sources was used.
    reg.leagueFile = "TEST.LGE";
    reg.players = {RegisteredPlayer{7, SiteFixture::trickyName, 1, 26, 4, true, std::nullopt, 0}};
    f.dir.write("TEST.PLY", playersText(reg));
    const std::string registered = pageOf(buildSite(f.dir.path, {}), "TEST/player-S1-1.html");
    // The register goes before the team file for these three facts. The ending of the number
    // follows it too: "3rd" earlier and "4th" now.
    EXPECT_NE(registered.find(item("Age", "26")), std::string::npos);
    EXPECT_NE(registered.find(item("Status", "Import")), std::string::npos);
    EXPECT_NE(registered.find(item("In the league", "4th season")), std::string::npos);
}

TEST(SitePlayoffs, OneDivisionPlaysSemiFinalsAndAFinal) {
    // One division: the top three, 3 at 2 in the semi-final, its winner at 1 in the final
    // (the championship page's game); an archived season's player pages show its archive's
    // team file.
    SiteFixture f;
    f.writeRecords();
    f.writeSchedule();
    Schedule s = parseSchedule(f.dir.read("TEST.SCH"), "TEST.SCH");
    // The list is in the order of the seeds: TEAM2 is seed 1, TEAM1 seed 2 and TEAM3 seed 3. The
    // semi-final is then TEAM3 at TEAM1, and TEAM2 waits in the final.
    s.brackets = {PlayoffBracket{"", {2, 1, 3}}};
    s.playoffs = {PlayoffGame{3, 1, SiteFixture::played(13, 22)}};
    // The final is neither in the list of games nor decided, so the champion the fixture had set
    // must be cleared, or the schedule would contradict itself.
    s.champion = 0;
    f.dir.write("TEST.SCH", scheduleText(s));
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    const std::string bracket = withoutChips(pageOf(files, "TEST/playoffs.html"));
    EXPECT_NE(bracket.find("<h2 id=\"stage1\">Semi-finals</h2>"), std::string::npos) << bracket;
    EXPECT_NE(bracket.find("<h2 id=\"stage2\">Final</h2>"), std::string::npos);
    EXPECT_NE(bracket.find("<p class=\"round-name\">Semi-final</p>"), std::string::npos);
    // The top seed stands in the bracket without having played, and the winner of the semi-final,
    // TEAM1 by 22 to 13, joins it with its seed 2. TEAM1 is the lower seed of the two and is
    // therefore written first, as the visitor.
    EXPECT_NE(bracket.find("<span class=\"seed\">1</span><a href=\"team-S2.html\">TEAM2</a>"),
              std::string::npos);
    // The semi-final decided who plays the final, not set yet.
    EXPECT_NE(bracket.find("<p class=\"round-name\">Final</p><div class=\"line\"><span "
                           "class=\"seed\">2</span><a href=\"team-S1.html\">TEAM1</a>"),
              std::string::npos);
    EXPECT_NE(bracket.find("<div class=\"box\">Not set yet</div>"), std::string::npos);
    // With one division the semi-final is round 1 and the stage after it is already the last,
    // which has the championship's page. So there is no page for round 2, although the bracket
    // shows a second stage.
    EXPECT_NE(find(files, "TEST/round-1.html"), nullptr);
    EXPECT_EQ(find(files, "TEST/round-2.html"), nullptr);
    EXPECT_NE(pageOf(files, "TEST/round-1.html")
                  .find("<a href=\"championship.html\">Final "
                        "&#8594;</a>"),
              std::string::npos);

    f.writeArchive();
    f.writeTeamFiles();
    // The archive helper writes no team file, so the current one is copied in. In the archived
    // season Runner One is the first player, while the team file begins with the quarterback: the
    // ratings must come out as RB, which shows that they are found by the player and not by his
    // place.
    std::filesystem::copy_file(f.dir.path / "T1.TM", f.dir.path / "HISTORY/TEST-1/T1.TM");
    const std::string archived =
        pageOf(buildSite(f.dir.path, {}), "TEST/seasons/1/player-S1-1.html");
    EXPECT_NE(archived.find("<caption>Ratings as RB in season 1</caption>"), std::string::npos)
        << archived;
}
