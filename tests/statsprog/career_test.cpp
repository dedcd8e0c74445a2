// Careers across seasons on the shipped COASTAL LEAGUE turned once by new-season (no game
// played, one player given a season's statistics): the career model's ratings by season and
// the changes with parts that add up, the card within 80 columns (a number, a name in another
// case, a name two players share, a name nobody has), players.json for a shipped, a drafted
// and a retired player, the site's draft page and ratings by season, and a season archived
// without its team files.
#include "common/datareader.hpp"
#include "league/new_season.hpp"
#include "season/offseason_file.hpp"
#include "season/players.hpp"
#include "season/season_file.hpp"
#include "statsprog/career.hpp"
#include "statsprog/export.hpp"
#include "statsprog/player_card.hpp"
#include "statsprog/site.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace duv;
using duv::testing::Files;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// The figures are written into the season file by turnedLeague() and expected back by the career
// test, so both sides read these constants and a new value needs no second edit.
constexpr int passes = 212, completions = 140, yards = 1810;

// Writes a snapshot back to disk. Names can hold folders, such as HISTORY/COASTAL-1/OFFSEASON.TXT,
// so the parent is made before the file; for a plain name the parent is the directory itself, and
// making it again does no harm.
void restore(const TempDir& dir, const Files& files) {
    for (const auto& [name, text] : files) {
        fs::create_directories((dir.path / name).parent_path());
        dir.write(name, text);
    }
}

// The shipped files, GULLHAVN's first player given passing figures, and COASTAL turned to its
// second season with the offseason of seed 5; made once.
const Files& turnedLeague() {
    // A static local runs its lambda at the first call and keeps the result, so the costly turn of
    // the season happens once per process. What is kept is the files' text, not the directory, and
    // callers get a reference to it that they must not expect to change.
    static const Files files = [] {
        TempDir dir("career-turned");
        for (const auto& entry : fs::directory_iterator(DUV_DATA_DIR))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dir.path / entry.path().filename());
        // The season file is read, edited and written back through the program's own reader and
        // writer, so it stays a file new-season can read. This has to come before runNewSeason(),
        // which makes the season with these figures the past one.
        DataReader in(dir.path / "GULLHAVN.SEA", "GULLHAVN.SEA");
        SeasonStatsFile s = readSeasonStats(in);
        // Players are counted from 1 here: slot 1 is the player kindsOf() finds as ids[0][0].
        s.seasonStats[1][stat::passAttempts] = passes;
        s.seasonStats[1][stat::passCompletions] = completions;
        s.seasonStats[1][stat::passYards] = yards;
        dir.write("GULLHAVN.SEA", seasonStatsText(s, "GULLHAVN.SEA"));
        // League 2 is COASTAL. The fixed seed keeps the draft, the retirements and the rating
        // changes the same from run to run, so the tests can take the first of each.
        NewSeasonOptions o;
        o.league = 2;
        o.seed = 5;
        o.force = true;
        std::ostringstream out, err;
        // An EXPECT, since an ASSERT returns without a value and can't stand in a lambda that
        // returns the files. A failure is reported in whichever test asks first, and the others
        // still get the snapshot.
        EXPECT_EQ(runNewSeason(dir.path, o, out, err), 0) << err.str();
        return duv::testing::snapshot(dir.path);
    }();
    return files;
}

// One turned league on disk for each test. A test may rename players or turn another season in its
// own directory without the others seeing it.
struct Turned {
    TempDir dir{"career"};
    // dir is declared as a member, so it is constructed before this body runs and restore() has a
    // directory to fill.
    Turned() { restore(dir, turnedLeague()); }
    OffseasonReport report() const {
        // The offseason between seasons 1 and 2 is filed with the season it follows, hence
        // COASTAL-1. Turning the league again leaves this report the one for the first offseason.
        return parseOffseason(dir.read("HISTORY/COASTAL-1/OFFSEASON.TXT"), "OFFSEASON.TXT");
    }
    // Read from disk at each call, so a test that changes the files must call it again; a history
    // taken earlier keeps the old names and seasons.
    LeagueHistory history() const { return readLeagueHistory(dir.path, "COASTAL.LGE"); }
};

// The three kinds of player the tests look at.
struct Kinds {
    int passer = 0;  // GULLHAVN's first player, given the passing figures
    int shipped = 0; // GULLHAVN's first player who plays on with a rating changed
    int drafted = 0; // the first pick
    int retired = 0; // the first to retire
};
// Picks the players by what happened to them instead of by fixed numbers, so other shipped data or
// another seed still gives usable ones. The report must be that of the first offseason. at(0)
// throws if nobody was drafted or retired, while shipped stays 0 if no player fits.
Kinds kindsOf(const LeagueHistory& h, const OffseasonReport& r) {
    Kinds k;
    k.passer = h.seasons.front().ids[0][0];
    // ids[0] is the first team's list in its file order, and the first player who fits is taken.
    for (int id : h.seasons.front().ids[0]) {
        const bool changed = std::any_of(r.changes.begin(), r.changes.end(),
                                         [id](const RatingChange& c) { return c.player == id; });
        // Both halves are needed: a rating change to compare, and a place in the second season
        // where its effect can be read.
        if (changed && h.players.find(id)->active()) {
            k.shipped = id;
            break;
        }
    }
    k.drafted = r.draft.at(0).player;
    k.retired = r.retirements.at(0).player;
    return k;
}

// What one run of the card command gave. Output and errors are kept apart so that a test can tell
// on which stream a message came.
struct CardRun {
    int status = 0;
    std::string out, err;
};
CardRun card(const Turned& t, const std::string& who) {
    std::ostringstream out, err;
    CardRun r;
    // The 2 is the league, COASTAL. who is passed as typed, a number or a name, and the command
    // decides which it is.
    r.status = runPlayerCard(t.dir.path, {who, 2}, out, err, 0);
    r.out = out.str();
    r.err = err.str();
    return r;
}

} // namespace

// Checks the career model against two independent sources: the team files of both seasons for the
// ratings, and the offseason report for the changes between them. It then follows a passer, a
// draftee and a retired player, whose careers start or end at different seasons.
TEST(Career, RatingsBySeasonWithTheChangesThatMadeThem) {
    const Turned t;
    const LeagueHistory h = t.history();
    const OffseasonReport report = t.report();
    // These are ASSERTs because the lines below index both seasons; with fewer the test must stop
    // here.
    ASSERT_EQ(h.currentSeason, 2);
    ASSERT_EQ(h.seasons.size(), 2u);
    const Kinds k = kindsOf(h, report);

    const std::optional<PlayerCareer> c = playerCareer(h, k.shipped);
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->active());
    ASSERT_EQ(c->seasons.size(), 2u);
    const CareerSeason& first = c->seasons[0];
    const CareerSeason& second = c->seasons[1];
    EXPECT_EQ(first.season, 1);
    EXPECT_FALSE(first.current);
    EXPECT_TRUE(second.current);
    EXPECT_EQ(second.age, first.age + 1);
    // The ratings as each season's team file held them.
    const Roster before = readRoster(t.dir.path / "HISTORY" / "COASTAL-1" / "GULLHAVN.TEM");
    // place is counted from 1 and the roster from 0, so place 1 is players[0]. The name is checked
    // next to it, so that equal ratings can't come from another man's row.
    EXPECT_EQ(first.ratings, before.players[static_cast<std::size_t>(first.place - 1)].ratings);
    EXPECT_EQ(before.players[static_cast<std::size_t>(first.place - 1)].name, c->player.name);
    EXPECT_EQ(first.team, 1);
    const Roster now = readRoster(t.dir.path / "GULLHAVN.TEM");
    // His place may differ between the seasons, so the second season's own place is used with the
    // current team file.
    const RosterPlayer& him = now.players[static_cast<std::size_t>(second.place - 1)];
    EXPECT_EQ(him.name, c->player.name);
    EXPECT_EQ(second.ratings, him.ratings);
    // The career's own ratings are those of the latest season, not of the first.
    EXPECT_EQ(c->ratings, him.ratings);
    // The changes are the report's for him, each moving the rating by its amount, the parts
    // adding up.
    std::vector<RatingChange> his;
    // Gathered in the report's order, since comparing the two vectors below is sensitive to order
    // as well as content.
    for (const RatingChange& ch : report.changes)
        if (ch.player == k.shipped) his.push_back(ch);
    ASSERT_FALSE(his.empty());
    EXPECT_EQ(first.changes, his);
    // A change belongs to the season it follows. The current season has had no offseason yet, so
    // its list is empty.
    EXPECT_TRUE(second.changes.empty());
    for (const RatingChange& ch : first.changes) {
        SCOPED_TRACE(ratingLabel(ch.column));
        // Ratings are indexed by the column number itself, without subtracting 1.
        const auto col = static_cast<std::size_t>(ch.column);
        // For example, a rating going from 60 to 59.25 has a change of -0.75, which age -1.5, play
        // +0.5, luck +0.25 and limit 0 add up to. The ratings come from team files and get the
        // wider tolerance; the parts and their sum come from the report alone and must agree to
        // 1e-9.
        EXPECT_NEAR(second.ratings[col] - first.ratings[col], ch.change, 1e-4);
        EXPECT_NEAR(ch.age + ch.play + ch.luck + ch.limit, ch.change, 1e-9);
    }
    EXPECT_FALSE(c->player.draft);

    // A season's statistics, and the career's.
    const std::optional<PlayerCareer> passer = playerCareer(h, k.passer);
    ASSERT_TRUE(passer);
    // The passer is chosen by place, not by whether he played on, so one season or two is accepted
    // here.
    ASSERT_FALSE(passer->seasons.empty());
    EXPECT_TRUE(passer->seasons[0].inSeasonFile);
    EXPECT_EQ(passer->seasons[0].stats[stat::passAttempts], passes);
    // No game was played after the turn, so the total is the first season's figure whether or not
    // he has a second: 1810 + 0 = 1810.
    EXPECT_EQ(passer->totals[stat::passYards], yards);
    EXPECT_EQ(passer->totals[stat::passCompletions], completions);

    const std::optional<PlayerCareer> rookie = playerCareer(h, k.drafted);
    ASSERT_TRUE(rookie);
    // A draftee has no entry for the season before he joined, so his list starts at season 2
    // instead of holding an empty season 1.
    ASSERT_EQ(rookie->seasons.size(), 1u);
    EXPECT_EQ(rookie->seasons[0].season, 2);
    ASSERT_TRUE(rookie->player.draft);
    EXPECT_EQ(*rookie->player.draft, report.draft[0].pick);
    EXPECT_EQ(rookie->seasons[0].team, report.draft[0].pick.team);

    const std::optional<PlayerCareer> gone = playerCareer(h, k.retired);
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->active());
    // retired holds the last season he played, here 1, and his career has no season after it.
    EXPECT_EQ(gone->player.retired, 1);
    ASSERT_EQ(gone->seasons.size(), 1u);
    EXPECT_EQ(gone->retirementLine, report.retirements[0].career);

    // nextId() is the number the next new player would get, so nobody holds it yet and the result
    // must be empty.
    EXPECT_FALSE(playerCareer(h, h.players.nextId()));
    const std::vector<SeasonDraft> drafts = h.drafts();
    ASSERT_EQ(drafts.size(), 1u);
    // A draft is numbered by the season it comes before, although its report is filed with the
    // season it follows.
    EXPECT_EQ(drafts[0].season, 2);
    EXPECT_EQ(drafts[0].picks, report.draft);

    // Awards reach each career through the history's list.
    LeagueHistory withAwards = h;
    // Two awards in the same season go to different players, so the single award found below
    // proves that the list is filtered by player and not just by season.
    withAwards.awards = {{1, k.shipped, "most outstanding player"}, {1, k.retired, "all-league"}};
    const std::optional<PlayerCareer> star = playerCareer(withAwards, k.shipped);
    ASSERT_EQ(star->awards.size(), 1u);
    EXPECT_EQ(star->awards[0].award, "most outstanding player");
}

// Turns the league a second time with the rosters kept, which archives season 2 without team
// files. The model then has to take that season's ratings from the season after it, while season 1
// still has an archive of its own.
TEST(Career, ASeasonKeptWithoutItsTeamFilesHadTheRostersOfTheNext) {
    const Turned t;
    NewSeasonOptions o;
    o.league = 2;
    o.keepRosters = true;
    o.force = true;
    std::ostringstream out, err;
    ASSERT_EQ(runNewSeason(t.dir.path, o, out, err), 0) << err.str();
    // The premise of the test: if the team file were archived, the ratings below would agree
    // without the fallback being used.
    ASSERT_FALSE(fs::exists(t.dir.path / "HISTORY" / "COASTAL-2" / "GULLHAVN.TEM"));
    // Read after the second turn, so that it holds three seasons: two past and the current one.
    const LeagueHistory h = t.history();
    ASSERT_EQ(h.seasons.size(), 3u);
    const std::optional<PlayerCareer> c = playerCareer(h, kindsOf(h, t.report()).shipped);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->seasons.size(), 3u);
    EXPECT_EQ(c->seasons[1].ratings, c->seasons[2].ratings);
    // Guards against the fallback reaching too far back: season 1 must keep its own ratings, which
    // the first offseason changed for this player.
    EXPECT_NE(c->seasons[0].ratings, c->seasons[1].ratings);
}

TEST(Career, TheCardFitsEightyColumnsAndFindsItsPlayer) {
    const Turned t;
    const LeagueHistory h = t.history();
    const Kinds k = kindsOf(h, t.report());
    const std::optional<PlayerCareer> c = playerCareer(h, k.shipped);
    ASSERT_TRUE(c);

    std::string lower = c->player.name;
    // The cast matters: tolower() is undefined for a negative char, which a letter outside ASCII
    // can be where char is signed.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The same card must come out for the number and for the lowercased name, so both are held to
    // the text of careerCard().
    for (const std::string& who : {std::to_string(k.shipped), lower}) {
        SCOPED_TRACE(who);
        const CardRun r = card(t, who);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, careerCard(h, *c));
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), cardWidth) << line;
        // rfind() with position 0 can match at the very start or not at all, so this checks the
        // heading line without searching the rest of the card.
        EXPECT_EQ(r.out.rfind(c->player.name + " (player " + std::to_string(k.shipped) + ")\n", 0),
                  0u);
        EXPECT_NE(r.out.find("Joined: with the league's team files"), std::string::npos);
        // Each change that moved a rating, with the start of its breakdown.
        for (const RatingChange& ch : c->seasons[0].changes)
            if (std::fabs(ch.change) > 1e-9) {
                const std::string text = breakdownText(ch);
                // The text is looked for up to its first comma, so the check doesn't depend on how
                // the card sets out the rest. Changes of practically zero are passed over: play
                // +0.5 held back by limit -0.5 moves nothing, and the card need not show it.
                EXPECT_NE(r.out.find(text.substr(0, text.find(',') + 1)), std::string::npos)
                    << text;
            }
        EXPECT_NE(r.out.find("Awards: none."), std::string::npos);
    }

    // The passer's statistics by season.
    const CardRun passer = card(t, std::to_string(k.passer));
    EXPECT_NE(passer.out.find("  PASSING "), std::string::npos) << passer.out;
    EXPECT_NE(passer.out.find("  1 GULLHAVN"), std::string::npos) << passer.out;

    // The drafted and the retired player say how they joined and left.
    const CardRun rookie = card(t, std::to_string(k.drafted));
    ASSERT_EQ(rookie.status, 0) << rookie.err;
    EXPECT_NE(rookie.out.find("Joined: drafted before season 2, round 1, pick 1, by "),
              std::string::npos)
        << rookie.out;
    const CardRun gone = card(t, std::to_string(k.retired));
    ASSERT_EQ(gone.status, 0) << gone.err;
    EXPECT_NE(gone.out.find("Retired after season 1, last with "), std::string::npos) << gone.out;

    // Nobody of that name or number.
    const CardRun none = card(t, "Z. NOBODY");
    // A failed search gives status 1 and leaves the output empty; the reason goes to the error
    // stream.
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("No player named \"Z. NOBODY\" in COASTAL.LGE"), std::string::npos);
    // Digits are taken as a player's number, so the message speaks of a number and not of a name.
    const CardRun noNumber = card(t, "99999");
    EXPECT_EQ(noNumber.status, 1);
    EXPECT_NE(noNumber.err.find("No player 99999 in COASTAL.LGE"), std::string::npos);

    // A name two players share: both listed with their numbers, the number asked for.
    const RegisteredPlayer* other = nullptr;
    // Somebody on the second team, so that he can't be the shipped player of the first. The
    // pointer leads into h, which must stay alive and unchanged while other is used.
    for (const RegisteredPlayer& p : h.players.players)
        if (p.active() && p.team == 2 && !other) other = &p;
    ASSERT_TRUE(other);
    // His name stands in the team file, the season file and the players file. It is changed in all
    // three so that they still agree on who he is, and the command meets two namesakes instead of
    // files at odds.
    for (const char* file : {"SALTMRSH.TEM", "SALTMRSH.SEA", "COASTAL.PLY"}) {
        std::string text = t.dir.read(file);
        const std::size_t at = text.find(other->name);
        ASSERT_NE(at, std::string::npos) << file;
        // Replaces the first occurrence, which may change the length of the text. other->name
        // keeps the old name, as h was read before the files were rewritten.
        text.replace(at, other->name.size(), c->player.name);
        t.dir.write(file, text);
    }
    const CardRun twice = card(t, c->player.name);
    // An ambiguous name counts as a failure, yet the candidates are printed as output, with just
    // the request for a number on the error stream.
    EXPECT_EQ(twice.status, 1);
    EXPECT_NE(twice.out.find(std::to_string(k.shipped) + "  " + c->player.name), std::string::npos)
        << twice.out;
    EXPECT_NE(twice.out.find(std::to_string(other->id) + "  " + c->player.name), std::string::npos)
        << twice.out;
    EXPECT_NE(twice.err.find("2 players are named"), std::string::npos) << twice.err;
    EXPECT_NE(twice.err.find("give his number"), std::string::npos) << twice.err;

    std::ostringstream out, err;
    // League 9 doesn't exist. A wrong argument gives 2, as distinct from 1 for a player who can't
    // be found.
    EXPECT_EQ(runPlayerCard(t.dir.path, {"1", 9}, out, err, 0), 2);
}

// Compares the exported JSON with the career model field by field, for one player of each kind.
// The model is tested on its own above, so a failure here alone points to the export.
TEST(Career, PlayersJsonHoldsEveryPlayerOfTheLeague) {
    const Turned t;
    const LeagueHistory h = t.history();
    const OffseasonReport report = t.report();
    const Kinds k = kindsOf(h, report);
    ExportOptions o;
    o.league = 2;
    o.format = ExportFormat::json;
    const std::vector<ExportFile> files = buildExport(t.dir.path, o);
    const auto it = std::find_if(files.begin(), files.end(), [](const ExportFile& f) {
        // Compared as paths, not as strings, so the platform's separator doesn't matter.
        return f.path == fs::path("COASTAL") / "players.json";
    });
    ASSERT_NE(it, files.end());
    const nlohmann::json j = nlohmann::json::parse(it->content);
    EXPECT_EQ(j["schemaVersion"], exportSchemaVersion);
    // The count is that of the whole register, retired players included, and not of the current
    // rosters.
    ASSERT_EQ(j["players"].size(), h.players.players.size());
    // Finds a player by id, so that no order of the array is assumed, and returns a copy of his
    // object.
    auto player = [&j](int id) {
        for (const auto& p : j["players"])
            if (p["id"] == id) return p;
        return nlohmann::json();
    };
    const LeagueFile league = readLeagueFile(t.dir.path, "COASTAL.LGE", 14);

    const nlohmann::json shipped = player(k.shipped);
    const PlayerCareer c = *playerCareer(h, k.shipped);
    EXPECT_EQ(shipped["name"], c.player.name);
    EXPECT_EQ(shipped["team"], league.teams[0].name);
    EXPECT_EQ(shipped["status"], "active");
    EXPECT_EQ(shipped["age"], c.player.age);
    EXPECT_EQ(shipped["position"], c.position);
    EXPECT_EQ(shipped["import"], c.player.import);
    EXPECT_TRUE(shipped["draft"].is_null());
    ASSERT_EQ(shipped["ratings"].size(), 40u);
    // The JSON array starts at 0 and the columns at 1: column 1 is element 0 and column 40 is
    // element 39.
    for (int col = 1; col <= 40; ++col)
        EXPECT_FLOAT_EQ(shipped["ratings"][static_cast<std::size_t>(col - 1)].get<float>(),
                        c.ratings[static_cast<std::size_t>(col)])
            << col;
    ASSERT_EQ(shipped["seasons"].size(), 2u);
    const nlohmann::json& s1 = shipped["seasons"][0];
    EXPECT_EQ(s1["season"], 1);
    EXPECT_EQ(s1["team"], league.teams[0].name);
    EXPECT_EQ(s1["age"], c.seasons[0].age);
    ASSERT_EQ(s1["changes"].size(), c.seasons[0].changes.size());
    // Changes are matched by position, so the export has to keep the model's order. Their doubles
    // must survive the trip through text, where the ratings are compared as floats.
    for (std::size_t n = 0; n < c.seasons[0].changes.size(); ++n) {
        const RatingChange& ch = c.seasons[0].changes[n];
        const nlohmann::json& x = s1["changes"][n];
        EXPECT_EQ(x["column"], ch.column);
        EXPECT_DOUBLE_EQ(x["change"].get<double>(), ch.change);
        EXPECT_DOUBLE_EQ(x["age"].get<double>(), ch.age);
        EXPECT_DOUBLE_EQ(x["play"].get<double>(), ch.play);
        EXPECT_DOUBLE_EQ(x["luck"].get<double>(), ch.luck);
    }
    EXPECT_TRUE(shipped["seasons"][1]["changes"].empty());
    // No awards is an empty array and not null, so a reader can loop over it without a check.
    EXPECT_EQ(shipped["awards"], nlohmann::json::array());

    const nlohmann::json drafted = player(k.drafted);
    const DraftPick& pick = report.draft[0].pick;
    EXPECT_EQ(drafted["status"], "active");
    EXPECT_EQ(drafted["draft"]["season"], 2);
    EXPECT_EQ(drafted["draft"]["round"], pick.round);
    EXPECT_EQ(drafted["draft"]["pick"], pick.pick);
    // The pick holds the team's number counted from 1, while the export gives its name: team 1 is
    // teams[0].
    EXPECT_EQ(drafted["draft"]["team"], league.teams[static_cast<std::size_t>(pick.team - 1)].name);
    EXPECT_EQ(drafted["seasons"].size(), 1u);

    const nlohmann::json retired = player(k.retired);
    EXPECT_EQ(retired["status"], "retired");
    // A retired player belongs to no team, which is written as null; his former one is found
    // through his seasons.
    EXPECT_TRUE(retired["team"].is_null());
    ASSERT_EQ(retired["seasons"].size(), 1u);
    EXPECT_EQ(retired["seasons"][0]["season"], 1);

    // CSV has no players file; a league without its team files none either.
    o.format = ExportFormat::csv;
    for (const ExportFile& f : buildExport(t.dir.path, o))
        EXPECT_NE(f.path.filename(), "players.json");
}

// Builds the whole site with default options, so both leagues are in it, and follows the links
// from page to page as a reader would. The league without a draft serves as the opposite case.
TEST(Career, TheSiteShowsTheDraftAndTheRatingsBySeason) {
    const Turned t;
    const LeagueHistory h = t.history();
    const OffseasonReport report = t.report();
    const Kinds k = kindsOf(h, report);
    const std::vector<ExportFile> files = buildSite(t.dir.path, {});
    // Gives an empty string for a page that wasn't built, so the checks below use empty() to mean
    // that there is no such page.
    auto page = [&files](const std::string& path) -> std::string {
        for (const ExportFile& f : files)
            if (f.path == fs::path(path)) return f.content;
        return "";
    };
    const std::string draft = page("COASTAL/draft.html");
    ASSERT_FALSE(draft.empty());
    EXPECT_NE(draft.find("Draft before season 2"), std::string::npos);
    for (const DraftSelection& d : report.draft) {
        const RegisteredPlayer* p = h.players.find(d.player);
        ASSERT_TRUE(p);
        // Linked to his page of this season.
        const std::size_t at = draft.find(">" + p->name + "</a>");
        ASSERT_NE(at, std::string::npos) << p->name;
        // at stands on the > that ends the opening tag. Searching backwards from there finds the
        // href of this same link, and 6 skips the characters of href=" itself. In <a
        // href="x.html">NAME</a> the target is then x.html.
        const std::size_t href = draft.rfind("href=\"", at) + 6;
        const std::string target = draft.substr(href, draft.find('"', href) - href);
        // The link is relative to the draft page, so the league's folder is put in front before
        // the page is looked up.
        EXPECT_FALSE(page("COASTAL/" + target).empty()) << target;
        EXPECT_NE(page("COASTAL/" + target).find(p->name), std::string::npos);
    }
    EXPECT_NE(page("COASTAL/index.html").find("href=\"draft.html\">Draft</a>"), std::string::npos);
    // The other league held no draft: no page, nothing in its bar.
    EXPECT_TRUE(page("MAPLE/draft.html").empty());
    EXPECT_EQ(page("MAPLE/index.html").find("draft.html"), std::string::npos);

    // The shipped player's page of this season: his ratings by season and each change.
    const PlayerCareer c = *playerCareer(h, k.shipped);
    // The page is known by its team prefix and by the player's name in the heading, so the rest of
    // the file name need not be worked out here.
    std::string player;
    for (const ExportFile& f : files)
        if (f.path.parent_path() == "COASTAL" &&
            f.path.filename().string().starts_with("player-GULLHAVN-") &&
            f.content.find("<h1>" + c.player.name + "</h1>") != std::string::npos)
            player = f.content;
    ASSERT_FALSE(player.empty());
    EXPECT_NE(player.find("<h2>Ratings by season</h2>"), std::string::npos);
    EXPECT_NE(player.find("Season 1</th>"), std::string::npos);
    for (const RatingChange& ch : c.seasons[0].changes)
        if (std::fabs(ch.change) > 1e-9) {
            // Here the whole breakdown must stand in one list item, where the card test looks for
            // its beginning.
            EXPECT_NE(player.find("<li>" + breakdownText(ch) + "</li>"), std::string::npos)
                << breakdownText(ch);
        }

    // Both pages pass tidy, where it is installed (the site's browser tests say so otherwise).
    if (std::system("command -v tidy >/dev/null 2>&1") != 0) return;
    for (const auto& [name, html] : {std::pair{"draft.html", draft}, {"player.html", player}}) {
        t.dir.write(name, html);
        const std::string report = (t.dir.path / "tidy.txt").string();
        // The exit status is 0 when tidy has neither errors nor warnings. Both of its streams go
        // to the file, so that the failure message can quote them.
        EXPECT_EQ(std::system(("tidy -errors -quiet '" + (t.dir.path / name).string() + "' >'" +
                               report + "' 2>&1")
                                  .c_str()),
                  0)
            << name << ": " << t.dir.read("tidy.txt");
        EXPECT_EQ(t.dir.read("tidy.txt"), "") << name;
    }
}
