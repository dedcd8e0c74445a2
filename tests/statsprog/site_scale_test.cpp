// The site at many seasons: the records read one at a time. On the shipped league played
// through three seasons (two archived): the record book made from the player lines the reader
// keeps is the book made from every line, and the site's one pass over the records gives the
// records command's book; the site written page by page is the site built in memory, and a
// spoilt record of the history, found after box scores were written, leaves the old site. And
// the records listed one at a time come in the order of the pages.
#include "league/commands.hpp"
#include "league/new_season.hpp"
#include "season/game_record.hpp"
#include "statsprog/league_data.hpp"
#include "statsprog/records_command.hpp"
#include "statsprog/site.hpp"
#include "statsprog/site/model.hpp"
#include "tests/statsprog/site_fixture.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace duv;
using duv::testing::Files;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

const std::string leagueFile = "COASTAL.LGE";

// The COASTAL LEAGUE played through two seasons, each archived, and a third with its
// playoffs: made once.
const Files& playedSeasons() {
    static const Files files = [] {
        TempDir dir("site-scale");
        for (const auto& entry : fs::directory_iterator(DUV_DATA_DIR))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dir.path / entry.path().filename());
        std::ostringstream out, err;
        ScheduleOptions schedule;
        schedule.league = 2;
        schedule.seedText = "3";
        if (runSchedule(schedule, dir.path, out, err) != 0) ADD_FAILURE() << err.str();
        for (int season = 1; season <= 3; ++season) {
            SeasonOptions play;
            play.winProbabilityRollouts = 0; // not what these tests are about, and slow
            play.league = 2;
            play.seedText = std::to_string(season);
            play.progress = false;
            PlayoffsOptions playoffs;
            playoffs.winProbabilityRollouts = 0;
            playoffs.league = 2;
            playoffs.seedText = std::to_string(season);
            if (runScheduledSeason(play, dir.path, out, err) != 0 ||
                runPlayoffs(playoffs, dir.path, out, err) != 0)
                ADD_FAILURE() << err.str();
            if (season == 3) break;
            NewSeasonOptions next;
            next.league = 2;
            next.seed = static_cast<std::uint64_t>(season);
            next.autoDraft = true;
            if (runNewSeason(dir.path, next, out, err) != 0) ADD_FAILURE() << err.str();
        }
        return duv::testing::snapshot(dir.path);
    }();
    return files;
}

void restore(const TempDir& dir) {
    for (const auto& [name, text] : playedSeasons()) {
        fs::create_directories((dir.path / name).parent_path());
        dir.write(name, text);
    }
}

// The book as text: the league's records and every team's.
std::string bookText(const RecordBook& book) {
    std::string s = recordsText(book, leagueFile);
    for (std::size_t t = 1; t <= book.teams.size(); ++t)
        s += recordsText(book, leagueFile, static_cast<int>(t));
    return s;
}

// Every regular-season game of `folder`/GAMES with every player line, as the book takes them.
void addEveryLine(RecordSeason& season, const fs::path& folder, const LeagueFile& league) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder / "GAMES"))
        if (e.path().filename().string().starts_with("game-")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const GameRecord r = readGameRecord(path);
        RecordGame g;
        g.record = path.filename().string();
        g.number = std::stoi(path.stem().string().substr(5));
        for (std::size_t side = 0; side < 2; ++side) {
            for (int t = 1; t <= league.teamCount; ++t)
                if (league.teams[static_cast<std::size_t>(t - 1)].statsFileName ==
                    r.teams[side].statsFile)
                    g.team[side] = t;
            for (const GameRecord::Player& p : r.players[side]) {
                RecordGamePlayer line{p.name, {}};
                for (std::size_t c = 1; c <= statColumnCount; ++c) line.stats[c] = p.stats[c];
                g.players[side].push_back(std::move(line));
            }
        }
        season.games.push_back(std::move(g));
    }
}

} // namespace

TEST(SiteScale, TheLinesKeptAndTheSitesOnePassGiveTheWholeBook) {
    TempDir dir("site-scale-book");
    restore(dir);
    const LeagueFile league = readLeagueData(dir.path, leagueFile).league;

    RecordsInput every = readRecordsInput(dir.path, leagueFile, false);
    ASSERT_EQ(every.seasons.size(), 3U);
    addEveryLine(every.seasons[0], dir.path / "HISTORY/COASTAL-1", league);
    addEveryLine(every.seasons[1], dir.path / "HISTORY/COASTAL-2", league);
    addEveryLine(every.seasons[2], dir.path, league);
    std::size_t lines = 0;
    for (const RecordSeason& s : every.seasons)
        for (const RecordGame& g : s.games) lines += g.players[0].size() + g.players[1].size();
    const std::string whole = bookText(recordBook(every));
    EXPECT_NE(whole.find("records of seasons 1-3"), std::string::npos) << whole;

    const RecordsInput kept = readRecordsInput(dir.path, leagueFile);
    std::size_t keptLines = 0;
    for (const RecordSeason& s : kept.seasons)
        for (const RecordGame& g : s.games) keptLines += g.players[0].size() + g.players[1].size();
    EXPECT_LT(keptLines * 4, lines); // most lines can never hold a record
    EXPECT_EQ(bookText(recordBook(kept)), whole);

    // The site reads the records once, a season at a time, for its pages and the book alike.
    site::SiteLeagues sl = site::readLeagues(dir.path, 2);
    ASSERT_EQ(sl.leagues.size(), 1U);
    site::LeagueSite& current = sl.leagues[0];
    ASSERT_EQ(current.archived.size(), 2U);
    std::size_t boxScores = 0;
    auto made = [&](const site::LeagueSite&, const site::GameRef& ref) {
        ++boxScores;
        EXPECT_FALSE(ref.game->plays.empty()); // held while the box score is made
    };
    for (site::LeagueSite& past : current.archived) {
        site::readSeasonRecords(past.recordsDir, past.recordsShown, {&past}, {&sl.books[0]}, made);
        EXPECT_TRUE(past.games.front().game->plays.empty());
        EXPECT_FALSE(past.games.front().game->visitors.players.empty());
        site::dropRecordDetails(past);
        EXPECT_TRUE(past.games.front().game->visitors.players.empty());
        EXPECT_EQ(past.recordRef(past.games.back().game->recordName), &past.games.back());
    }
    site::readSeasonRecords(dir.path, "", {&current}, {&sl.books[0]}, made);
    EXPECT_EQ(boxScores,
              current.games.size() + current.playoffs.size() + current.archived[0].games.size() +
                  current.archived[0].playoffs.size() + current.archived[1].games.size() +
                  current.archived[1].playoffs.size());
    sl.books[0].finish();
    EXPECT_EQ(bookText(*current.recordBook), whole);
}

TEST(SiteScale, PagesWrittenAsMadeAreTheSiteAndASpoiltRecordLeavesTheOld) {
    TempDir dir("site-scale-write");
    restore(dir);
    const std::vector<ExportFile> built = buildSite(dir.path, {});
    SiteOptions options;
    options.out = dir.path / "out";
    std::ostringstream out, err;
    ASSERT_EQ(runSite(dir.path, options, out, err), 0) << err.str();
    std::size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(options.out))
        if (e.is_regular_file()) ++files;
    EXPECT_EQ(files, built.size());
    for (const ExportFile& f : built) {
        std::ifstream in(options.out / f.path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(text, f.content) << f.path;
    }

    // The last record of the second archived season is read after the first season's pages
    // and its own box scores were written: the old site stays, nothing is left beside it.
    const fs::path spoilt = dir.path / "HISTORY/COASTAL-2/GAMES";
    std::string last;
    for (const auto& e : fs::directory_iterator(spoilt))
        if (e.path().filename().string() > last) last = e.path().filename().string();
    { std::ofstream(spoilt / last, std::ios::trunc) << "{\"league\": \"COASTAL.LGE\"}\n"; }
    std::ostringstream out2, err2;
    EXPECT_EQ(runSite(dir.path, options, out2, err2), 1);
    EXPECT_EQ(err2.str(),
              "Bad game record HISTORY/COASTAL-2/GAMES/" + last + ": quarters is missing\n");
    std::size_t after = 0;
    for (const auto& e : fs::recursive_directory_iterator(options.out))
        if (e.is_regular_file()) ++after;
    EXPECT_EQ(after, files);
    std::size_t beside = 0;
    for (const auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().find("out") != std::string::npos) ++beside;
    EXPECT_EQ(beside, 1U);
}

TEST(SiteScale, RecordsComeInTheOrderOfThePagesWhateverTheFolderLists) {
    // The fold's records by number (then name), the playoffs after them by league, number
    // and name; names that are no fold's or playoff's record are passed over.
    duv::testing::SiteFixture f;
    auto write = [&f](const std::string& name, const char* league) {
        auto r = duv::testing::SiteFixture::record(7, 3, {7, 0, 0, 0}, {0, 3, 0, 0});
        r["league"] = league;
        f.writeRecord(name, r);
    };
    write("playoff-Z-1.json", "B.LGE");
    write("playoff-A-2.json", "A.LGE");
    write("playoff-A-1.json", "B.LGE");
    write("game-0010.json", "A.LGE");
    write("game-10.json", "A.LGE");
    write("game-0002.json", "B.LGE");
    write("game-x.json", "A.LGE");
    write("notes.json", "A.LGE");
    std::vector<std::string> names;
    for (const site::GameRecord& g : site::readGameRecords(f.dir.path))
        names.push_back(g.recordName + " " + std::to_string(g.number));
    EXPECT_EQ(names, (std::vector<std::string>{"game-0002.json 2", "game-0010.json 10",
                                               "game-10.json 10", "playoff-A-2.json 2",
                                               "playoff-A-1.json 1", "playoff-Z-1.json 1"}));
}
