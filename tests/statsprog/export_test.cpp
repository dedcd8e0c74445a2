// duvstats export: the files of a small league compared with expected files, the CSV quoting,
// and a bad season file that leaves nothing written.
#include "statsprog/export.hpp"

#include "tests/statsprog/stats_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace duv;
using namespace duv::testing;
namespace st = duv::stat;

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const std::filesystem::path expectedDir =
    std::filesystem::path(DUV_TESTS_DIR) / "statsprog" / "export_expected";

// Three teams: a comma and a quote in names, a negative statistic, and a team that has not
// played yet (all zeros).
struct ExportFixture : StatsFixture {
    ExportFixture() {
        writeLeague(3, 2);
        SeasonSpec one{"Team One", 2, 1, 0, 45, 30, {}};
        one.players = {
            {"Smith, John",
             {{st::passAttempts, 25},
              {st::passCompletions, 15},
              {st::passYards, 210},
              {st::passTouchdowns, 2},
              {st::passIntercepted, 1},
              {st::rushCarries, 3},
              {st::rushYards, -4},
              {st::rushLong, 2}}},
            {"Al \"Ace\" Ray",
             {{st::rushCarries, 12}, {st::rushYards, 61}, {st::rushLong, 17}, {st::tackles, 1}}},
            {"Kicker", {{st::convertAttempts, 3}, {st::convertsGood, 2}, {st::punts, 4}}},
        };
        writeSeason(1, one);
        SeasonSpec two{"Team Two", 1, 1, 1, 40, 41, {}};
        two.players = {
            {"Runner", {{st::rushCarries, 9}, {st::rushYards, 61}, {st::rushTouchdowns, 1}}},
            {"Linebacker", {{st::tackles, 7}, {st::sacks, 2}}},
        };
        writeSeason(2, two);
        writeSeason(3, SeasonSpec{"Team Three", 0, 0, 0, 0, 0, {{"Idle", {}}}});
    }
    std::vector<ExportFile> build(ExportFormat format, int league = 0) {
        ExportOptions o;
        o.format = format;
        o.league = league;
        return buildExport(dir.path, o);
    }
};

const ExportFile* find(const std::vector<ExportFile>& files, const std::string& path) {
    for (const ExportFile& f : files)
        if (f.path == path) return &f;
    return nullptr;
}

} // namespace

TEST(ExportCsv, FieldsAreQuotedByRfc4180) {
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {{"Plain", "Plain"},
                 {"Smith, John", "\"Smith, John\""},
                 {"Al \"Ace\" Ray", "\"Al \"\"Ace\"\" Ray\""},
                 {"two\r\nlines", "\"two\r\nlines\""},
                 {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(csvField(c.text), c.field) << c.text;
}

TEST(Export, EveryTeamStandingsAndFourteenLeadersTablesPerLeague) {
    ExportFixture f;
    std::vector<ExportFile> files = f.build(ExportFormat::csv);
    ASSERT_EQ(files.size(), 3u + 1u + 14u);
    EXPECT_EQ(files[0].path, "TEST/team-S1.csv");
    EXPECT_EQ(files[3].path, "TEST/standings.csv");
    EXPECT_EQ(files[4].path, "TEST/leaders-01-passing.csv");
    EXPECT_EQ(files[12].path, "TEST/leaders-09-ko-returns.csv");
    EXPECT_EQ(files[17].path, "TEST/leaders-14-fumble-returns.csv");
}

TEST(Export, FilesMatchTheExpectedCsvAndJson) {
    ExportFixture f;
    for (ExportFormat format : {ExportFormat::csv, ExportFormat::json}) {
        std::vector<ExportFile> files = f.build(format);
        const std::string ext = format == ExportFormat::csv ? ".csv" : ".json";
        for (const char* name : {"team-S1", "team-S3", "standings", "leaders-01-passing",
                                 "leaders-02-rushing", "leaders-07-convert"}) {
            const ExportFile* file = find(files, "TEST/" + std::string(name) + ext);
            ASSERT_NE(file, nullptr) << name << ext;
            EXPECT_EQ(file->content, readFile(expectedDir / (std::string(name) + ext)))
                << name << ext;
        }
    }
}

TEST(Export, WritesIntoANewDirectoryAndReplacesOldFiles) {
    ExportFixture f;
    ExportOptions o;
    o.out = f.dir.path / "out" / "deeper";
    std::ostringstream out, err;
    ASSERT_EQ(runExport(f.dir.path, o, out, err), 0) << err.str();
    EXPECT_EQ(readFile(o.out / "TEST" / "standings.csv"), readFile(expectedDir / "standings.csv"));
    f.writeSeason(3, SeasonSpec{"Team Three", 5, 0, 0, 99, 1, {{"Idle", {}}}});
    ASSERT_EQ(runExport(f.dir.path, o, out, err), 0) << err.str();
    EXPECT_NE(readFile(o.out / "TEST" / "standings.csv").find("Team Three,5,0,0,99,1,10"),
              std::string::npos);
    std::size_t count = 0;
    for (const auto& e : std::filesystem::directory_iterator(o.out / "TEST")) {
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
        ++count;
    }
    EXPECT_EQ(count, 18u);
}

TEST(Export, ABadSeasonFileIsNamedAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::string content; // empty: the file is removed
        const char* message;
    } cases[] = {
        {"missing", "", "File not found S2.SEA"},
        {"short", crlf({"Team Two", " 1 ", " 0 "}), "S2.SEA"},
        {"not a number", crlf({"Team Two", " 0 ", " x ", " 0 ", " 0 ", " 0 ", " 0 "}), "S2.SEA"},
    };
    for (const Case& c : cases) {
        ExportFixture f;
        if (c.content.empty())
            std::filesystem::remove(f.dir.path / "S2.SEA");
        else
            f.dir.write("S2.SEA", c.content);
        ExportOptions o;
        o.out = f.dir.path / "out";
        std::ostringstream out, err;
        EXPECT_EQ(runExport(f.dir.path, o, out, err), 1) << c.what;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
        EXPECT_FALSE(std::filesystem::exists(o.out)) << c.what;
    }
}

TEST(Export, ALeagueNumberOutsideDuvDatIsRefused) {
    ExportFixture f;
    EXPECT_EQ(f.build(ExportFormat::csv, 1).size(), 18u);
    ExportOptions o;
    o.league = 2;
    o.out = f.dir.path / "out";
    std::ostringstream out, err;
    EXPECT_EQ(runExport(f.dir.path, o, out, err), 1);
    EXPECT_EQ(err.str(), "No league 2: DUV.DAT lists 1 league\n");
}

TEST(Export, TwoSeasonFilesOfOneNameGetAFileEach) {
    StatsFixture f;
    f.dir.write("DUV.DAT", crlf({"1", "TWIN.LGE"}));
    f.dir.write("TWIN.LGE",
                crlf({"TWIN LEAGUE", "2", "1", "ALL", "2", "36", "13", "Reds", "The Reds", "R.TM",
                      "CLUB.SEA", "Blues", "The Blues", "B.TM", "CLUB.DAT"}));
    f.dir.write("CLUB.SEA", SeasonSpec{"Reds", 0, 0, 0, 0, 0, {{"Red", {}}}}.text());
    f.dir.write("CLUB.DAT", SeasonSpec{"Blues", 0, 0, 0, 0, 0, {{"Blue", {}}}}.text());
    std::vector<ExportFile> files = buildExport(f.dir.path, ExportOptions{});
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(files[0].path, "TWIN/team-CLUB.csv");
    EXPECT_EQ(files[1].path, "TWIN/team-02-CLUB.csv");
    EXPECT_NE(files[1].content.find("Blues,Blue,"), std::string::npos);
}

TEST(Export, ReadsTheLeagueFileAsTheSeasonProgramDoes) {
    // A team-file name with a path and a line-up count that is not a number: fields the season
    // program never uses, so its screens and its export take the league as it is.
    ExportFixture f;
    std::string league = f.dir.read("TEST.LGE");
    league.replace(league.find("T1.TM"), 5, "../T1.TM");
    league.replace(league.find("\r\n36\r\n"), 6, "\r\nMANY\r\n");
    f.dir.write("TEST.LGE", league);
    std::vector<ExportFile> files = f.build(ExportFormat::csv);
    ASSERT_EQ(files.size(), 3u + 1u + 14u);
    const ExportFile* standings = find(files, "TEST/standings.csv");
    ASSERT_NE(standings, nullptr);
    EXPECT_EQ(standings->content, readFile(expectedDir / "standings.csv"));
}
