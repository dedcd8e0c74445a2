// Both programs' command tables: every command's help, and --league checked in one place with
// one message against DUV.DAT.
#include "common/app.hpp"
#include "league/commands.hpp"
#include "league/stats_commands.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace duv;
using duv::testing::TempDir;

namespace {

// Both programs with their options, and what each command does with --league.
struct Programs {
    BatchOptions duvOptions;
    StatsOptions statsOptions;
    Program duv = duvProgram(duvOptions);
    Program stats = duvstatsProgram(statsOptions);
    std::string outDir = "."; // where export and site would write

    struct Case {
        const Program* program;
        std::string command;
        std::vector<std::string> needed; // the options the command cannot run without
        int* league = nullptr;           // where --league goes; null: it takes none
        int missing = 0;                 // the league without --league (0: every league)
    };
    std::vector<Case> cases() {
        return {
            {&duv, "simulate", {}, &duvOptions.simulate.league, 1},
            {&duv, "season", {}, &duvOptions.season.league, 1},
            {&duv, "schedule", {}, &duvOptions.schedule.league, 1},
            {&duv, "next", {}, &duvOptions.next.league, 1},
            {&duv, "playoffs", {}, &duvOptions.playoffs.league, 1},
            {&stats,
             "export",
             {"--out", outDir + "/export"},
             &statsOptions.exportOptions.league,
             0},
            {&stats, "update", {}},
            {&stats, "zero", {"--all"}, &statsOptions.zero.league, 1},
            {&stats, "standings", {}, &statsOptions.standingsLeague, 0},
            {&stats, "new-season", {}, &statsOptions.newSeasonLeague, 1},
            {&stats, "site", {"--out", outDir + "/site"}, &statsOptions.site.league, 0},
            {&stats, "boxscore", {"--game", "1"}},
        };
    }
};

std::vector<std::string> args(const Programs::Case& c, std::vector<std::string> more) {
    std::vector<std::string> a{c.command};
    a.insert(a.end(), c.needed.begin(), c.needed.end());
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

} // namespace

TEST(CommandTable, EveryCommandOfBothProgramsHasACase) {
    Programs p;
    for (const Program* program : {&p.duv, &p.stats}) {
        std::vector<std::string> listed, covered;
        for (const Command& c : program->commands) listed.push_back(c.name);
        for (const Programs::Case& c : p.cases())
            if (c.program == program) covered.push_back(c.command);
        EXPECT_EQ(listed, covered) << program->main.name;
    }
}

TEST(CommandTable, EveryCommandHasItsOwnHelpUnderTheProgramsName) {
    Programs p;
    for (const Program* program : {&p.duv, &p.stats}) {
        const std::string& name = program->main.name;
        CommandLineParser top(*program);
        const CommandLine all = top.parse({"--help"});
        ASSERT_EQ(all.action, CommandLine::Action::help);
        EXPECT_NE(all.helpText.find("Usage: " + name + " [OPTIONS] [COMMAND]"), std::string::npos)
            << all.helpText;
        EXPECT_NE(all.helpText.find(program->examples), std::string::npos) << all.helpText;
        for (const Command& c : program->commands) {
            EXPECT_NE(all.helpText.find("\n  " + c.name + " "), std::string::npos) << c.name;
            CommandLineParser parser(*program);
            const CommandLine cl = parser.parse({c.name, "--help"});
            ASSERT_EQ(cl.action, CommandLine::Action::help) << c.name << ": " << cl.error;
            const std::string& help = cl.helpText;
            EXPECT_EQ(help.find("Usage: " + name + " " + c.name + " [OPTIONS]"),
                      help.find("Usage:"))
                << help;
            // The command's description, and not the program's examples.
            EXPECT_EQ(help.rfind(c.help.substr(0, 20), 0), 0u) << help;
            EXPECT_EQ(help.find("Run '" + name + " COMMAND --help'"), std::string::npos) << help;
            EXPECT_EQ(help.find(name + " --dir ~/"), std::string::npos) << help;
            std::istringstream lines(help);
            for (std::string line; std::getline(lines, line);)
                EXPECT_LE(line.size(), 80u) << c.name << ": " << line;
        }
    }
}

TEST(CommandTable, LeagueIsAnyWholeNumberOnTheCommandLineAndBoundToItsCommand) {
    Programs p;
    for (const Programs::Case& c : p.cases()) {
        CommandLineParser parser(*c.program);
        if (!c.league) {
            EXPECT_EQ(parser.parse(args(c, {"--league", "1"})).action,
                      CommandLine::Action::usageError)
                << c.command;
            continue;
        }
        ASSERT_EQ(parser.parse(args(c, {})).action, CommandLine::Action::run) << c.command;
        EXPECT_EQ(*c.league, c.missing) << c.command;
        ASSERT_EQ(parser.parse(args(c, {"--league", "2"})).action, CommandLine::Action::run);
        EXPECT_EQ(*c.league, 2) << c.command;
        for (const char* bad : {"x", "-1", "0x2", "1.5", ""}) {
            const CommandLine cl = parser.parse(args(c, {"--league", bad}));
            EXPECT_EQ(cl.action, CommandLine::Action::usageError) << c.command << " " << bad;
            EXPECT_EQ(cl.error, std::string("--league: ") + bad + " is not a whole number");
        }
    }
}

TEST(CommandTable, ALeagueDuvDatDoesNotListStopsEveryCommandWithTheOneMessage) {
    TempDir dir("command-table");
    duv::testing::writeFixtureLeague(dir); // two leagues
    const duv::testing::Files before = duv::testing::snapshot(dir.path);
    const LeagueDir league{dir.path, LeagueDir::Source::option};
    const TerminalRunner noTerminal = [](const CommandLine&, const char*, const ProgramBody&,
                                         const RecordingOptions&) {
        ADD_FAILURE() << "the terminal was started";
        return 1;
    };
    Programs p;
    p.outDir = dir.path.string();
    for (const Programs::Case& c : p.cases()) {
        if (!c.league) continue;
        const std::string name = c.program->main.name + " " + c.command;
        for (const char* bad : {"0", "3", "9", "99999999999999999999"}) {
            CommandLineParser parser(*c.program);
            const CommandLine cl = parser.parse(args(c, {"--league", bad}));
            ASSERT_EQ(cl.action, CommandLine::Action::run) << name << ": " << cl.error;
            std::ostringstream out, err;
            EXPECT_EQ(parser.run(cl, CommandContext{cl, league, nullptr, out, err, noTerminal}), 2)
                << name << " " << bad;
            EXPECT_EQ(err.str(), name + ": --league must be 1..2 (DUV.DAT lists 2 leagues)\n"
                                        "Run with --help for more information.\n");
            EXPECT_EQ(out.str(), "");
        }
    }
    EXPECT_TRUE(duv::testing::snapshot(dir.path) == before);
}

TEST(CommandTable, TheLeaguesAProgramCanNameAreAtMostItsLimit) {
    TempDir dir("league-limit");
    std::string names = "12\r\n";
    for (int n = 1; n <= 12; ++n) names += "L" + std::to_string(n) + ".LGE\r\n";
    dir.write("DUV.DAT", names);
    struct Case {
        int league, limit, status;
        const char* message;
    } cases[] = {
        {9, 9, 0, ""},
        {10, 9, 2, "--league must be 1..9 (DUV.DAT lists 12 leagues)"},
        {12, 14, 0, ""},
        {13, 14, 2, "--league must be 1..12 (DUV.DAT lists 12 leagues)"},
        {0, 14, 2, "--league must be 1..12 (DUV.DAT lists 12 leagues)"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(checkLeagueNumber(dir.path, c.league, c.limit, "duv simulate", err), c.status)
            << c.league;
        EXPECT_EQ(err.str(), c.status == 0 ? std::string()
                                           : std::string("duv simulate: ") + c.message +
                                                 "\nRun with --help for more information.\n");
    }
    // DUV.DAT that cannot be read is the command's to report.
    dir.write("DUV.DAT", "junk\r\n");
    std::ostringstream err;
    EXPECT_EQ(checkLeagueNumber(dir.path, 5, 9, "duv simulate", err), 0);
    EXPECT_EQ(leagueRangeMessage(1, 1), "--league must be 1..1 (DUV.DAT lists 1 league)");
}

TEST(CommandTable, NewSeasonTakesTheOffseasonsSeedOrKeepsTheRosters) {
    Programs p;
    CommandLineParser parser(p.stats);
    ASSERT_EQ(parser.parse({"new-season", "--seed", "18446744073709551615"}).action,
              CommandLine::Action::run);
    EXPECT_EQ(p.statsOptions.newSeasonSeed, "18446744073709551615");
    EXPECT_FALSE(p.statsOptions.keepRosters);
    ASSERT_EQ(parser.parse({"new-season", "--keep-rosters"}).action, CommandLine::Action::run);
    EXPECT_TRUE(p.statsOptions.keepRosters);
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"new-season", "--seed", "x"},
          std::vector<std::string>{"new-season", "--seed", "-1"},
          std::vector<std::string>{"new-season", "--seed", "5", "--keep-rosters"}}) {
        CommandLineParser again(p.stats);
        EXPECT_EQ(again.parse(bad).action, CommandLine::Action::usageError) << bad.back();
    }
}
