/*
 * Checks the shared code around the programs' real work: reading arguments, answering help,
 * version and usage errors, marking error output with the program's name, and turning exceptions
 * into an exit status. Arguments become a CommandLine whose action says whether to run or to
 * answer; answerCommandLine turns the answer into text and a status. runGuarded runs a body and
 * may return a launch request. execLaunch carries such a request out by replacing the process, so
 * the test of a working launch needs a forked child.
 */
#include "common/app.hpp"

#include <CLI/CLI.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace duv;
using Action = CommandLine::Action;

// Seeds cover the whole unsigned 64-bit range: 18446744073709551615 (2^64 - 1) is taken, one more
// is refused. An unknown option turns even --help into a usage error, and --version followed by
// --help gives the version.
TEST(CommandLine, Options) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::optional<std::uint64_t> seed;
    } cases[] = {
        {{}, Action::run, std::nullopt},
        {{"--seed", "42"}, Action::run, 42},
        {{"--seed=7"}, Action::run, 7},
        {{"--seed", "0"}, Action::run, 0},
        {{"--seed", "18446744073709551615"}, Action::run, 18446744073709551615ull},
        {{"--help"}, Action::help, std::nullopt},
        {{"-h"}, Action::help, std::nullopt},
        {{"--version"}, Action::version, std::nullopt},
        {{"--seed", "3", "--help"}, Action::help, 3},
        {{"--version", "--help"}, Action::version, std::nullopt},
        {{"--seed"}, Action::usageError, std::nullopt},
        {{"--seed", "-1"}, Action::usageError, std::nullopt},
        {{"--seed", "0x10"}, Action::usageError, std::nullopt},
        {{"--seed", "+5"}, Action::usageError, std::nullopt},
        {{"--seed", "12x"}, Action::usageError, std::nullopt},
        {{"--seed="}, Action::usageError, std::nullopt},
        {{"--seed", "18446744073709551616"}, Action::usageError, std::nullopt},
        {{"--fast"}, Action::usageError, std::nullopt},
        {{"DUV.DAT"}, Action::usageError, std::nullopt},
        {{"--help", "--bogus"}, Action::usageError, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        CommandLine cl = parseCommandLine(c.args);
        EXPECT_EQ(cl.action, c.action) << shown;
        EXPECT_EQ(cl.seed, c.seed) << shown;
        EXPECT_EQ(cl.error.empty(), c.action != Action::usageError) << shown;
    }
}

TEST(CommandLine, UsageAndVersionTexts) {
    // The version is written out here and in the answer test below, so a new version number means
    // changing both.
    EXPECT_EQ(versionText("duv"), "duv 1.10");
    EXPECT_EQ(versionText("duvstats"), "duvstats 1.10");
    std::string usage = usageText("duvstats");
    EXPECT_EQ(usage.find("Usage: duvstats [OPTIONS]"), usage.find("Usage:")) << usage;
    for (const char* option : {"--seed N", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(CommandLine, SubcommandsHaveTheirOwnOptionsAndHelp) {
    CommandLineParser parser("duv", "The game.");
    int games = 1;
    // The option writes its value straight into games, not into the CommandLine, so games must
    // outlive the parser.
    parser.addSubcommand("simulate", "Plays games.").add_option("--games", games, "how many");
    {
        CommandLine cl = parser.parse({"simulate", "--games", "5"});
        EXPECT_EQ(cl.action, Action::run);
        EXPECT_EQ(cl.subcommand, "simulate");
        EXPECT_EQ(games, 5);
    }
    {
        CommandLine cl = parser.parse({"simulate", "--help"});
        EXPECT_EQ(cl.action, Action::help);
        EXPECT_NE(cl.helpText.find("--games"), std::string::npos) << cl.helpText;
    }
    {
        CommandLine cl = parser.parse({"--help"});
        EXPECT_NE(cl.helpText.find("simulate"), std::string::npos) << cl.helpText;
    }
    // Only the first element names its type, and the others take it over. The last case fails
    // because this parser knows no subcommand but simulate.
    for (std::vector<std::string> bad : {std::vector<std::string>{"simulate", "--bogus"},
                                         {"simulate", "--games", "x"},
                                         {"simulate", "--games"},
                                         {"replay"}}) {
        CommandLine cl = parser.parse(bad);
        EXPECT_EQ(cl.action, Action::usageError) << bad.back();
        EXPECT_FALSE(cl.error.empty());
        std::ostringstream out, err;
        EXPECT_EQ(answerCommandLine(cl, "duv", out, err), 2);
        EXPECT_EQ(err.str().rfind("duv: ", 0), 0u) << err.str();
        // One line of message and the hint, never the whole help.
        EXPECT_EQ(err.str().find('\n'), err.str().size() - 39) << err.str();
        EXPECT_TRUE(err.str().ends_with("\nRun with --help for more information.\n"));
        EXPECT_TRUE(out.str().empty());
    }
}

// --seed is missing from the help and refused as well. --dir is accepted before or after the
// subcommand and is empty when not given.
TEST(CommandLine, AProgramWithoutDrawsOffersNoSeedAndEveryProgramADirectory) {
    CommandLineParser parser("duvstats", "The season program.", CommandLineParser::Seed::none);
    parser.addSubcommand("export", "Exports.");
    EXPECT_EQ(parser.help().find("--seed"), std::string::npos);
    EXPECT_NE(parser.help().find("--dir DIR"), std::string::npos);
    EXPECT_EQ(parser.parse({"--seed", "3"}).action, Action::usageError);
    CommandLine cl = parser.parse({"export", "--dir", "/tmp/league"});
    EXPECT_EQ(cl.action, Action::run);
    EXPECT_EQ(cl.dir, "/tmp/league");
    EXPECT_EQ(parser.parse({"--dir", "x", "export"}).dir, "x");
    EXPECT_EQ(parser.parse({}).dir, "");
}

TEST(WrapHelp, LongLinesBreakAtSpacesUnderTheirDescription) {
    const std::string option =
        "  --games N               " + std::string(40, 'a') + " " + std::string(30, 'b') + " end";
    // Unbroken, the line would have 26 + 40 + 1 + 30 + 4 = 101 characters. It breaks at the space
    // before the second word, and the rest is indented by 26 to stay under the description.
    EXPECT_EQ(wrapHelp(option), "  --games N               " + std::string(40, 'a') + "\n" +
                                    std::string(26, ' ') + std::string(30, 'b') + " end");
    EXPECT_EQ(wrapHelp("short\n\nlines stay  \n"), "short\n\nlines stay\n");
    const std::string text = std::string(50, 'x') + " " + std::string(50, 'y');
    EXPECT_EQ(wrapHelp(text), std::string(50, 'x') + "\n" + std::string(50, 'y'));
    // A word longer than the line is left whole.
    EXPECT_EQ(wrapHelp(std::string(90, 'z')), std::string(90, 'z'));
}

// Plain lines get the program's name in front. Lines that already begin with it, the usage hint
// and the progress text after a carriage return stay as they are.
TEST(ProgramMessages, EveryLineNamesTheProgramAndAMissingFileItsDirectory) {
    std::ostringstream target;
    {
        // The inner block ends the filter's life before target is read, so the last line, which
        // has no newline, is out by then.
        ProgramMessages messages("duv", target);
        std::ostream& err = target; // writes now go through the filter
        err << "File not found GAME.DAT\n";
        err << "duv simulate: game 3: bad\n";
        err << "duv: --games: abc is not a whole number\n" << usageHint << '\n';
        err << "\r[##..] 2/4 games" << std::flush;
        // The directory is added only from this call on: GAME.DAT above gets just the program's
        // name, DUV.DAT below also the path and where it came from.
        messages.setLeagueDir({"/home/u/.local/share/duv", LeagueDir::Source::userDir});
        err << "\nFile not found DUV.DAT\n";
        err << "no line end";
    }
    EXPECT_EQ(target.str(),
              "duv: File not found GAME.DAT\n"
              "duv simulate: game 3: bad\n"
              "duv: --games: abc is not a whole number\n"
              "Run with --help for more information.\n"
              "\r[##..] 2/4 games\n"
              "duv: File not found DUV.DAT in /home/u/.local/share/duv (the user's league "
              "directory); choose another league directory with --dir DIR or DUV_HOME\n"
              "duv: no line end");
}

TEST(CommandLine, AnswersHelpAndVersionOnStandardOutput) {
    std::ostringstream out, err;
    EXPECT_EQ(answerCommandLine(parseCommandLine({"--version"}), "duv", out, err), 0);
    EXPECT_EQ(out.str(), "duv 1.10\n");
    EXPECT_FALSE(answerCommandLine(parseCommandLine({"--seed", "4"}), "duv", out, err));
    EXPECT_TRUE(err.str().empty());
}

// Each body leaves in a different way. EndOfInput is a normal end with status 0, ProgramExit
// passes its own status on, and errors give 1 with their text. A thrown int has no text and gets a
// general message.
TEST(RunGuarded, EveryWayOutRestoresOnceBeforeAnyMessage) {
    struct Case {
        const char* name;
        std::function<void()> body;
        int status;
        bool launch;
        std::string message;
    } cases[] = {
        {"return", [] {}, 0, false, ""},
        {"exit", [] { throw ProgramExit{130}; }, 130, false, ""},
        {"end of input", [] { throw EndOfInput{}; }, 0, false, ""},
        {"fatal", [] { throw FatalError("File not found"); }, 1, false, "File not found\n"},
        {"other", [] { throw std::runtime_error("disk full"); }, 1, false, "disk full\n"},
        {"unknown", [] { throw 5; }, 1, false, "Unexpected error\n"},
        {"launch",
         [] {
             throw LaunchRequest{"/bin/duvstats", "/league"};
         },
         0, true, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        int restores = 0;
        bool quietWhenRestored = false;
        RunResult r = runGuarded(
            c.body,
            [&] {
                ++restores;
                // Notes whether err was still empty at the restore step, since a message may only
                // come after it.
                quietWhenRestored = err.str().empty();
            },
            err);
        EXPECT_EQ(restores, 1) << c.name;
        EXPECT_TRUE(quietWhenRestored) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.launch.has_value(), c.launch) << c.name;
        EXPECT_EQ(err.str(), c.message) << c.name;
    }
}

TEST(RunGuarded, LaunchCarriesThePathAndDirectory) {
    std::ostringstream err;
    RunResult r = runGuarded(
        [] {
            throw LaunchRequest{"/opt/duv/duv", "/home/x/league"};
        },
        {}, err);
    ASSERT_TRUE(r.launch);
    EXPECT_EQ(r.launch->path, "/opt/duv/duv");
    EXPECT_EQ(r.launch->workingDir, "/home/x/league");
}

// execLaunch returns only when the launch failed. The second program exists, so that failure has
// to come from the working directory.
TEST(ExecLaunch, FailureIsReportedWithStatus1) {
    std::ostringstream err;
    EXPECT_EQ(execLaunch(LaunchRequest{"/nonexistent/duvstats", "."}, err), 1);
    EXPECT_NE(err.str().find("Cannot start /nonexistent/duvstats"), std::string::npos);
    std::ostringstream err2;
    EXPECT_EQ(execLaunch(LaunchRequest{"/bin/true", "/nonexistent-dir"}, err2), 1);
    EXPECT_NE(err2.str().find("/nonexistent-dir"), std::string::npos);
}

TEST(ExecLaunch, TheStartedProgramGetsTheSameLeagueDirectory) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("duv-launch-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "show-args";
    // The script records its directory and arguments. The unnamed stream closes at the end of the
    // statement, so the file is complete before it is run.
    std::ofstream(script) << "#!/bin/sh\necho \"$PWD $*\" > \"$PWD/args.txt\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ostringstream err;
        execLaunch(LaunchRequest{script.string(), dir.string()}, err);
        // Reached only if the launch failed. _exit ends the child without running the test
        // program's exit handlers, and 99 differs from the script's 0.
        _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(dir / "args.txt");
    std::string line;
    std::getline(in, line);
    // The --dir argument is added by the launch itself: the request held only the program's path
    // and the directory.
    EXPECT_EQ(line, dir.string() + " --dir " + dir.string());
    std::filesystem::remove_all(dir);
}

TEST(ExecutableDir, IsTheDirectoryOfTheRunningBinary) {
    // With no program name passed in, the directory has to be found another way. duv_tests is the
    // binary this test runs from, so renaming it breaks the check.
    std::filesystem::path dir = executableDir(nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir / "duv_tests")) << dir;
}
