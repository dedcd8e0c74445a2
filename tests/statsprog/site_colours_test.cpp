// The teams' colours: COLOURS.DAT read and written (bad lines named), the colours derived from
// a team's name, the contrast of every name chip, and the site using them.
#include "common/datareader.hpp"
#include "common/league.hpp"
#include "season/season_file.hpp"
#include "season/team_colours.hpp"
#include "statsprog/site.hpp"
#include "tests/statsprog/site_fixture.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace duv;
using namespace duv::testing;

namespace {

// A string that does not parse fails the test without stopping it: the message names the text and
// c is returned all the same.
Rgb rgb(const char* text) {
    Rgb c;
    EXPECT_TRUE(parseColour(text, c)) << text;
    return c;
}

// Paths are compared in generic form, so the expected path uses forward slashes on every platform.
// A missing page is reported here, and the empty string lets the caller carry on with searches
// that find nothing.
std::string pageOf(const std::vector<ExportFile>& files, const std::string& path) {
    for (const ExportFile& f : files)
        if (f.path.generic_string() == path) return f.content;
    ADD_FAILURE() << "no page " << path;
    return "";
}

} // namespace

TEST(TeamColours, ContrastFollowsTheWcagFormula) {
    // Black against white is (1 + 0.05) / (0 + 0.05) = 21, the largest ratio possible. The next
    // check swaps the arguments, since the lighter colour must go on top whichever comes first.
    EXPECT_DOUBLE_EQ(contrastRatio(rgb("#000000"), rgb("#FFFFFF")), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(rgb("#FFFFFF"), rgb("#000000")), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(rgb("#1D4E89"), rgb("#1D4E89")), 1.0);
    // #767676 on white is the lightest grey that reaches 4.5.
    EXPECT_GE(contrastRatio(rgb("#767676"), rgb("#FFFFFF")), 4.5);
    EXPECT_LT(contrastRatio(rgb("#777777"), rgb("#FFFFFF")), 4.5);
}

TEST(TeamColours, AChipKeepsItsSecondColourOnlyWhenItReads) {
    struct Case {
        const char *first, *second, *text;
    } cases[] = {{"#1D4E89", "#F4F1DE", "#F4F1DE"}, // reads: kept
                 {"#1D4E89", "#2A5E99", "#FFFFFF"}, // too close on a dark colour: white
                 {"#F2C14E", "#FFE066", "#000000"}, // too close on a light colour: black
                 {"#777777", "#888888", "#000000"}};
    for (const Case& c : cases) {
        const TeamColours tc{rgb(c.first), rgb(c.second)};
        EXPECT_EQ(colourText(chipTextColour(tc)), c.text) << c.first << " " << c.second;
        // One of the fallbacks can always meet this: a colour's ratios against white and black
        // multiply to 21, so the larger is at least 4.58. #777777 gives about 4.48 on white but
        // 4.69 on black, hence black in the last case.
        EXPECT_GE(contrastRatio(tc.first, chipTextColour(tc)), 4.5);
    }
}

TEST(TeamColours, DerivedColoursAreStableAndReadable) {
    const char* names[] = {
        "", "A", "TEAM1", "RAVENHOLT", "FOGHORN BAY", "Ren\x82 O'Hara", "ZZZZZZZZZZZZZ", "12345"};
    std::set<std::string> firsts;
    for (const char* name : names) {
        const TeamColours c = derivedColours(name);
        // A second call must give the same pair, so a team without an entry keeps its colours from
        // one build to the next.
        EXPECT_EQ(c, derivedColours(name)) << name;
        EXPECT_GE(contrastRatio(c.first, c.second), 4.5) << name;
        // The derived pair has to survive the chip rule unchanged; otherwise chips would show a
        // text colour other than the derived one.
        EXPECT_EQ(chipTextColour(c), c.second) << name;
        // The first colour is dark enough for white text and for bars on the white page.
        EXPECT_GE(contrastRatio(c.first, rgb("#FFFFFF")), 4.5) << name;
        firsts.insert(colourText(c.first));
    }
    // Of the eight names up to two may repeat a colour already taken; distinct colours for all
    // names are not promised.
    EXPECT_GE(firsts.size(), 6u) << "names should mostly get colours of their own";
}

TEST(TeamColours, FileRoundTripsAndAcceptsBlanksCaseAndLineEnds) {
    const std::map<std::string, TeamColours> colours{{"A.SEA", {rgb("#010203"), rgb("#FFFEFD")}},
                                                     {"B.SEA", {rgb("#ABCDEF"), rgb("#000000")}}};
    const std::string text = coloursFileText(colours);
    // Entries come out in the map's key order, with upper-case hex digits and CR LF after the last
    // line too.
    EXPECT_EQ(text, "A.SEA,#010203,#FFFEFD\r\nB.SEA,#ABCDEF,#000000\r\n");
    EXPECT_EQ(parseColoursFile(text), colours);
    // File names are trimmed and folded to upper case, hex digits may be lower case, lines may end
    // in LF or CR LF, blank lines are skipped and the last line needs no ending.
    EXPECT_EQ(parseColoursFile(" a.sea , #010203,#fffefd\n\n\r\nB.SEA,#abcdef, #000000"), colours);
    EXPECT_TRUE(parseColoursFile("").empty());
}

TEST(TeamColours, BadLinesAreNamed) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"A.SEA,#010203\r\n", "COLOURS.DAT line 1: expected a season file and two colours"},
        {"A.SEA,#010203,#010203,#010203", "line 1: expected a season file and two colours"},
        {",#010203,#010203", "line 1: expected a season file"},
        {"A.SEA,#010203,#FFF\r\n", "line 1: \"#FFF\" is not a colour written #RRGGBB"},
        {"\r\nA.SEA,red,#FFFFFF", "line 2: \"red\" is not a colour written #RRGGBB"},
        {"A.SEA,#01020G,#FFFFFF", "line 1: \"#01020G\" is not a colour"},
        {"A.SEA,#010203,#FFFFFF\r\na.sea,#010203,#FFFFFF", "line 2: \"a.sea\" is given twice"},
    };
    for (const Case& c : cases) {
        try {
            parseColoursFile(c.text);
            // Reached only when nothing was thrown; without it a bad line that parses would pass
            // unnoticed.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << ": " << e.what();
        }
    }
}

TEST(TeamColours, TheShippedFileNamesEveryTeamWithReadableColours) {
    const std::filesystem::path data = DUV_DATA_DIR;
    const auto colours = readColoursFile(data);
    std::size_t teams = 0;
    for (const std::string& file : readLeagueDirectory(data)) {
        const LeagueFile league = readLeagueFile(data, file, 40);
        for (const LeagueTeam& t : league.teams) {
            ++teams;
            auto it = colours.find(t.statsFileName);
            // This has to be an ASSERT, because the iterator is dereferenced just below.
            ASSERT_NE(it, colours.end()) << t.statsFileName;
            // The chip's text being the second colour means that the pair in the file reads as it
            // stands and no black or white replaced it.
            EXPECT_EQ(chipTextColour(it->second), it->second.second) << t.statsFileName;
            EXPECT_GE(contrastRatio(it->second.first, rgb("#FFFFFF")), 4.5) << t.statsFileName;
        }
    }
    // Each team was found above, so a larger map means an entry that belongs to no team.
    EXPECT_EQ(colours.size(), teams);
}

TEST(SiteColours, ChipsBoxScoreAndChartsTakeTheTeamsColours) {
    SiteFixture f;
    f.writeRecords();
    // Only TEAM1 gets an entry, so the same pages also show TEAM2 falling back to the colours
    // derived from its name.
    f.dir.write("colours.dat", "S1.SEA,#1D4E89,#F4F1DE\r\n"); // any case of the name
    const std::vector<ExportFile> files = buildSite(f.dir.path, {});
    const std::string team1 = "background:#1D4E89;color:#F4F1DE";
    const TeamColours two = derivedColours("TEAM2");
    const std::string team2 =
        "background:" + colourText(two.first) + ";color:" + colourText(chipTextColour(two));
    const std::string standings = pageOf(files, "TEST/index.html");
    EXPECT_NE(standings.find("<a class=\"team\" style=\"" + team1 + "\" href=\"team-S1.html\">"),
              std::string::npos);
    EXPECT_NE(standings.find("<a class=\"team\" style=\"" + team2 + "\" href=\"team-S2.html\">"),
              std::string::npos);
    EXPECT_NE(standings.find("fill=\"url(#pfpa-hatch-1D4E89)\""), std::string::npos);
    const std::string box = pageOf(files, "TEST/games/game-0001.html");
    EXPECT_NE(box.find("<div class=\"side\" style=\"" + team1 + "\">"), std::string::npos);
    EXPECT_NE(box.find("<div class=\"side\" style=\"" + team2 + "\">"), std::string::npos);
    // The pattern's id holds the hex digits alone, so substr(1) drops the leading # of the colour
    // text.
    EXPECT_NE(box.find("fill=\"url(#quarters-hatch-" + colourText(two.first).substr(1) + ")\""),
              std::string::npos);
    // The search text stops before the closing quote, so the banner's style may go on after the
    // two colours.
    EXPECT_NE(pageOf(files, "TEST/team-S1.html").find("<p class=\"banner\" style=\"" + team1),
              std::string::npos);

    // Every chip of every page reads.
    static const std::regex style(R"re(style="background:(#[0-9A-F]{6});color:(#[0-9A-F]{6})")re");
    int chips = 0;
    // The pattern takes upper-case digits and a style made of exactly these two colours; anything
    // else is passed over and not counted. The regex must outlive the iterators, which refer to
    // it.
    for (const ExportFile& file : files)
        for (std::sregex_iterator it(file.content.begin(), file.content.end(), style), end;
             it != end; ++it, ++chips)
            EXPECT_GE(contrastRatio(rgb((*it)[1].str().c_str()), rgb((*it)[2].str().c_str())), 4.5)
                << file.path << ": " << (*it)[0];
    // Guards the loop above, which would pass without checking anything if the markup changed and
    // the pattern matched nothing.
    EXPECT_GT(chips, 20);
}

TEST(SiteColours, ABadColoursFileIsNamed) {
    SiteFixture f;
    f.dir.write("COLOURS.DAT", "S1.SEA,#1D4E89,#F4F1DE\r\nS2.SEA,blue,#FFFFFF\r\n");
    try {
        buildSite(f.dir.path, {});
        ADD_FAILURE() << "built";
    } catch (const DataError& e) {
        // The first line is valid, so the error must carry the number of the second and name the
        // file even when it comes out of a whole site build.
        EXPECT_NE(std::string(e.what()).find("COLOURS.DAT line 2: \"blue\""), std::string::npos)
            << e.what();
    }
}
