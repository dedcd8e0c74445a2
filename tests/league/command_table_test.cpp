// Both programs' command tables: every command's help, and --league checked in one place with
// one message against DUV.DAT.
#include "common/app.hpp"
#include "league/commands.hpp"
#include "league/stats_commands.hpp"
#include "tests/support/fixture_league.hpp"

#include <CLI/CLI.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace duv;
using duv::testing::TempDir;

namespace {

// Both programs with their options, and what each command does with --league.
struct Programs {
    // The options are declared before the programs because members are initialised in declaration
    // order, and each program is built from its options object. The parser stores what it reads in
    // these objects, so a test parses a command line and then looks here for the result.
    BatchOptions duvOptions;
    StatsOptions statsOptions;
    Program duv = duvProgram(duvOptions);
    Program stats = duvstatsProgram(statsOptions);
    // The paths are joined when cases() runs, so a test that wants another directory has to set
    // this before it calls cases().
    std::string outDir = "."; // where export and site would write

    // An aggregate whose last two members have defaults, so a row can stop after `needed`: the row
    // for update does, which leaves `league` null and marks a command without --league.
    struct Case {
        const Program* program;
        std::string command;
        std::vector<std::string> needed; // the options the command cannot run without
        int* league = nullptr;           // where --league goes; null: it takes none
        int missing = 0;                 // the league without --league (0: every league)
    };
    // Builds the table anew on each call. The rows point into this object's programs and options,
    // so the Programs must outlive them and stay where it is. Within one program the rows follow
    // the order of its own command table, because the first test compares the two lists element by
    // element. A new command therefore needs its row at the same place here.
    std::vector<Case> cases() {
        return {
            {&duv, "simulate", {}, &duvOptions.simulate.league, 1},
            {&duv, "season", {}, &duvOptions.season.league, 1},
            {&duv, "schedule", {}, &duvOptions.schedule.league, 1},
            {&duv, "next", {}, &duvOptions.next.league, 1},
            {&duv, "playoffs", {}, &duvOptions.playoffs.league, 1},
            {&duv, "odds", {}, &duvOptions.odds.league, 1},
            {&duv, "seasons", {}, &duvOptions.seasons.league, 1},
            {&stats,
             "export",
             {"--out", outDir + "/export"},
             &statsOptions.exportOptions.league,
             0},
            {&stats, "update", {}},
            {&stats, "zero", {"--all"}, &statsOptions.zero.league, 1},
            {&stats, "standings", {}, &statsOptions.standingsLeague, 0},
            {&stats, "new-season", {}, &statsOptions.newSeasonLeague, 1},
            {&stats, "draft", {}, &statsOptions.draftLeague, 1},
            {&stats, "site", {"--out", outDir + "/site"}, &statsOptions.site.league, 0},
            {&stats, "player", {"1"}, &statsOptions.player.league, 1},
            {&stats, "boxscore", {"--game", "1"}, &statsOptions.boxScoreLeague, 1},
            {&stats, "awards", {}, &statsOptions.awardsLeague, 1},
            {&stats, "records", {}, &statsOptions.records.league, 1},
        };
    }
};

// Builds a full argument list without the program's name: the command first, then what it cannot
// run without, then what the test adds. For site with {"--league", "2"} and the default outDir
// this gives site --out ./site --league 2.
std::vector<std::string> args(const Programs::Case& c, std::vector<std::string> more) {
    std::vector<std::string> a{c.command};
    a.insert(a.end(), c.needed.begin(), c.needed.end());
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

} // namespace

// Keeps the case table complete. The other tests loop over cases(), so a command without a row
// would pass through them untested; here it fails, as does a row for a command that is gone.
TEST(CommandTable, EveryCommandOfBothProgramsHasACase) {
    Programs p;
    for (const Program* program : {&p.duv, &p.stats}) {
        std::vector<std::string> listed, covered;
        for (const Command& c : program->commands) listed.push_back(c.name);
        for (const Programs::Case& c : p.cases())
            if (c.program == program) covered.push_back(c.command);
        // Compares order as well as content, so a row in the wrong place, or one listed twice,
        // fails too.
        EXPECT_EQ(listed, covered) << program->main.name;
    }
}

namespace {

// Blank lines are kept as empty strings, which the functions below use to find where a paragraph
// ends. A single newline at the end of the text adds no empty line, so lines.back() is the last
// printed line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The paragraph after the usage line, its lines joined again.
std::string descriptionOf(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 2; i < lines.size() && !lines[i].empty(); ++i)
        text += (text.empty() ? "" : " ") + lines[i];
    return text;
}

// The command lines under "Examples:" (the lines of what they do are indented further).
std::vector<std::string> exampleLines(const std::vector<std::string>& lines) {
    std::vector<std::string> examples;
    auto line = std::find(lines.begin(), lines.end(), "Examples:");
    // Help without the heading gives an empty list, which the callers' checks on the number of
    // examples then catch.
    if (line == lines.end()) return examples;
    // The block ends at the first line that is not indented by two spaces, such as the blank line
    // after it. Within it the third character decides: "  duv next" yields "duv next", while a
    // line indented by more than two spaces is text about the example and is skipped.
    for (++line; line != lines.end() && line->rfind("  ", 0) == 0; ++line)
        if (line->size() > 2 && (*line)[2] != ' ') examples.push_back(line->substr(2));
    return examples;
}

// What the program's --help says of a command: the text beside its name and under it.
std::string listedText(const std::vector<std::string>& lines, const std::string& command) {
    // The width of the name column: the text about a command starts at this offset, both beside
    // the name and on the lines under it.
    constexpr std::size_t column = 26;
    // The space after the name makes the match exact. Without it, looking for season could also
    // find the row of seasons.
    auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.rfind("  " + command + " ", 0) == 0;
    });
    // A command that is not listed, or has nothing beside its name, gives an empty string. That
    // differs from the first sentence the caller expects, so the test fails there and nothing is
    // read past the end of the line.
    if (line == lines.end() || line->size() <= column) return {};
    std::string text = line->substr(column);
    // A continuation line is blank up to the column. The next command's row has its name after two
    // spaces, so it ends the loop.
    for (++line; line != lines.end() && line->rfind(std::string(column, ' '), 0) == 0; ++line)
        text += " " + line->substr(column);
    return text;
}

// What the parser's relations between options would print, in no help.
void expectNoParserNoise(const std::string& help, const std::string& what) {
    for (const char* noise :
         {"Excludes", "Needs:", "REQUIRED", "[Option Group", "Exactly 1", "Positionals", " TEXT"})
        EXPECT_EQ(help.find(noise), std::string::npos) << what << ": " << noise << "\n" << help;
    // The limit keeps help readable on a terminal of 80 columns. It counts bytes, so a character
    // that takes several bytes in UTF-8 counts more than once.
    for (const std::string& line : linesOf(help))
        EXPECT_LE(line.size(), 80u) << what << ": " << line;
}

} // namespace

// Checks each command's help against its row in the command table, so the printed text and the
// table cannot drift apart. The table supplies the wording; the test fixes the layout around it:
// usage, blank line, description, examples, closing reference.
TEST(CommandTable, EveryCommandsHelpSaysWhatItDoesWithItsOwnExamples) {
    Programs p;
    for (const Program* program : {&p.duv, &p.stats}) {
        const std::string& name = program->main.name;
        for (const Command& c : program->commands) {
            const std::string what = name + " " + c.name;
            // A new parser for each command keeps the options of one parse from affecting the
            // next.
            CommandLineParser parser(*program);
            // The options a command needs are left out on purpose: export cannot run without
            // --out, yet asking for its help must still give help and not a usage error.
            const CommandLine cl = parser.parse({c.name, "--help"});
            ASSERT_EQ(cl.action, CommandLine::Action::help) << what << ": " << cl.error;
            const std::string& help = cl.helpText;
            const std::vector<std::string> lines = linesOf(help);
            // Stops the test before the fixed indexes below, which would read past the end of a
            // shorter help text.
            ASSERT_GT(lines.size(), 3u) << help;
            // "Usage: duv playoffs [OPTIONS]", then what it does in sentences.
            EXPECT_EQ(lines[0].rfind("Usage: " + what + " [OPTIONS]", 0), 0u) << help;
            EXPECT_EQ(lines[1], "") << help;
            EXPECT_EQ(descriptionOf(lines), c.help) << help;
            EXPECT_TRUE(c.help.ends_with(".")) << what;
            // The program's own help lists a command by this first sentence alone, so it has to be
            // a complete sentence too.
            EXPECT_TRUE(firstSentence(c.help).ends_with(".")) << what;
            expectNoParserNoise(help, what);
            // Two or three examples of this command and no other, then where to read more.
            const std::vector<std::string> examples = exampleLines(lines);
            EXPECT_GE(examples.size(), 2u) << help;
            EXPECT_LE(examples.size(), 3u) << help;
            // Compares with the table, so an example that is lost in printing, or laid out so that
            // exampleLines misses it, shows up as a difference in number.
            EXPECT_EQ(examples.size(), c.examples.size()) << help;
            // Either the bare command or the command followed by a space. The space matters where
            // one name begins another: "duv seasons" is no example of "duv season".
            for (const std::string& e : examples)
                EXPECT_TRUE(e == what || e.rfind(what + " ", 0) == 0) << what << ": " << e;
            EXPECT_EQ(lines.back(), "See " + name + "(6).") << help;
            // This hint belongs to the program's own help, where the next test requires it; in the
            // help of a single command it would send the reader back to where they are.
            EXPECT_EQ(help.find("Run '" + name + " COMMAND --help'"), std::string::npos) << help;
        }
    }
}

// The groups and their commands are spelled out here and not taken from the table, so moving a
// command to another group or adding one has to be confirmed in this list.
TEST(CommandTable, TheProgramsHelpListsItsCommandsByTask) {
    Programs p;
    const struct {
        const Program* program;
        // Each pair is a heading and the commands expected under it. The headings are looked for
        // in this order.
        std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    } cases[] = {
        {&p.duv,
         {{"Play games", {"simulate"}},
          {"Run a league", {"season", "schedule", "next", "playoffs", "odds", "seasons"}}}},
        {&p.stats,
         {{"Look at results",
           {"export", "standings", "site", "player", "boxscore", "awards", "records"}},
          {"Run a league", {"update", "zero", "new-season", "draft"}}}},
    };
    for (const auto& c : cases) {
        const std::string& name = c.program->main.name;
        CommandLineParser parser(*c.program);
        const CommandLine all = parser.parse({"--help"});
        ASSERT_EQ(all.action, CommandLine::Action::help);
        const std::string& help = all.helpText;
        const std::vector<std::string> lines = linesOf(help);
        EXPECT_EQ(lines[0], "Usage: " + name + " [OPTIONS] [COMMAND]") << help;
        EXPECT_EQ(descriptionOf(lines), c.program->main.help) << help;
        expectNoParserNoise(help, name);
        // Each group's heading, then its commands by the first sentence of their help, in the
        // table's order; no other command.
        std::size_t at = 0;
        // Counts the commands found under their headings. Compared with the size of the table at
        // the end, it shows a command that the table has and the groups above lack.
        std::size_t listed = 0;
        for (const auto& [group, commands] : c.groups) {
            // The search goes on from the previous heading, so headings printed in another order
            // are not found. The newlines and the colon around the name keep the same words inside
            // a sentence from matching.
            at = help.find("\n" + group + ":\n", at);
            ASSERT_NE(at, std::string::npos) << group << "\n" << help;
            for (const std::string& command : commands) {
                const auto row =
                    std::find_if(c.program->commands.begin(), c.program->commands.end(),
                                 [&](const Command& r) { return r.name == command; });
                // Must stop the test here, because row is dereferenced from the next line on.
                ASSERT_NE(row, c.program->commands.end()) << command;
                EXPECT_EQ(row->group, group) << command;
                const std::size_t line = help.find("\n  " + command + " ", at);
                ASSERT_NE(line, std::string::npos) << command << "\n" << help;
                // The command may have been found under a later heading, since the search only has
                // a start. The group's block ends at a blank line, so if the first blank line
                // after the heading is also the first one after the command, the two are in the
                // same block.
                EXPECT_EQ(help.find("\n\n", at + 1), help.find("\n\n", line)) << command;
                EXPECT_EQ(listedText(lines, command), firstSentence(row->help)) << help;
                ++listed;
            }
        }
        EXPECT_EQ(listed, c.program->commands.size()) << name;
        // An example of the program itself may be its bare name or have anything after it, a
        // command included, so only the first word is checked.
        for (const std::string& e : exampleLines(lines))
            EXPECT_TRUE(e == name || e.rfind(name + " ", 0) == 0) << e;
        EXPECT_EQ(exampleLines(lines).size(), c.program->main.examples.size()) << help;
        EXPECT_NE(help.find("Run '" + name + " COMMAND --help' for a command's options"),
                  std::string::npos)
            << help;
        EXPECT_EQ(lines.back(), "See " + name + "(6).") << help;
    }
}

namespace {

// The words of an example as a shell would pass them (quotes removed), without a redirection.
std::vector<std::string> shellWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // Tracked apart from `word`, because a word can be empty and still count: a pair of quotes
    // with nothing between them is an empty argument, while two spaces in a row are no argument at
    // all.
    bool inWord = false;
    char quote = 0;
    for (char ch : line) {
        // Inside quotes only the same quote character ends the quotation; spaces and the other
        // kind of quote are ordinary text. So a "b c" d gives the three words a, b c and d.
        if (quote) {
            if (ch == quote)
                quote = 0;
            else
                word += ch;
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
            inWord = true;
        } else if (ch == ' ') {
            // Only a word that was started is stored, so leading and repeated spaces add nothing.
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    // The last word has no space after it to store it in the loop.
    if (inWord) words.push_back(word);
    // Cuts the list at a word that is just ">", together with the file name after it, since the
    // shell would handle those and the program would not see them. Without such a word, find
    // returns the end and nothing is erased.
    const auto redirect = std::find(words.begin(), words.end(), ">");
    words.erase(redirect, words.end());
    return words;
}

} // namespace

// Keeps the printed examples usable: each is split as a shell would do it and given to the real
// parser. Nothing is run, so the files an example names need not exist.
TEST(CommandTable, EveryExampleIsACommandLineItsProgramTakes) {
    Programs p;
    for (const Program* program : {&p.duv, &p.stats}) {
        const std::string& name = program->main.name;
        std::vector<std::pair<std::string, Example>> examples; // the command, the example
        // The program's own examples carry an empty command name, which turns off the subcommand
        // check below: they may use any command or none.
        for (const Example& e : program->main.examples) examples.push_back({"", e});
        for (const Command& c : program->commands)
            for (const Example& e : c.examples) examples.push_back({c.name, e});
        for (const auto& [command, e] : examples) {
            std::vector<std::string> words = shellWords(e.command);
            // An empty list would make front() and the erase below undefined, so the test stops
            // here.
            ASSERT_FALSE(words.empty());
            EXPECT_EQ(words.front(), name) << e.command;
            EXPECT_FALSE(e.what.empty()) << e.command;
            // The parser expects the arguments alone, without the program's name in front.
            words.erase(words.begin());
            CommandLineParser parser(*program);
            const CommandLine cl = parser.parse(words);
            EXPECT_EQ(cl.action, CommandLine::Action::run) << e.command << ": " << cl.error;
            // An example listed under one command must not turn out to run another.
            if (!command.empty()) {
                EXPECT_EQ(cl.subcommand, command) << e.command;
            }
        }
    }
}

// Covers the form of the number only. Whether the league exists is not known while parsing; that
// check comes when the command is run and has its own test below.
TEST(CommandTable, LeagueIsAnyWholeNumberOnTheCommandLineAndBoundToItsCommand) {
    Programs p;
    for (const Programs::Case& c : p.cases()) {
        CommandLineParser parser(*c.program);
        // A command without --league must refuse it and not ignore it, or a user would think the
        // command was limited to that league.
        if (!c.league) {
            EXPECT_EQ(parser.parse(args(c, {"--league", "1"})).action,
                      CommandLine::Action::usageError)
                << c.command;
            continue;
        }
        // The parse without --league comes first, because it shows the value the command starts
        // from; after the next parse the bound variable holds 2.
        ASSERT_EQ(parser.parse(args(c, {})).action, CommandLine::Action::run) << c.command;
        EXPECT_EQ(*c.league, c.missing) << c.command;
        ASSERT_EQ(parser.parse(args(c, {"--league", "2"})).action, CommandLine::Action::run);
        EXPECT_EQ(*c.league, 2) << c.command;
        // Each of these is text that a lenient conversion might accept in part or as a number:
        // "1.5" and "0x2" begin with digits, and "-1" could be taken for an option.
        for (const char* bad : {"x", "-1", "0x2", "1.5", ""}) {
            const CommandLine cl = parser.parse(args(c, {"--league", bad}));
            EXPECT_EQ(cl.action, CommandLine::Action::usageError) << c.command << " " << bad;
            // The message repeats the value as typed. For the empty value that leaves two spaces
            // in a row: "--league:  is not a whole number".
            EXPECT_EQ(cl.error, std::string("--league: ") + bad + " is not a whole number");
        }
    }
}

// Runs each command that takes --league against a directory with two leagues and expects the same
// refusal from all of them: status 2, one message under the command's own name, nothing on
// standard output and no file changed.
TEST(CommandTable, ALeagueDuvDatDoesNotListStopsEveryCommandWithTheOneMessage) {
    TempDir dir("command-table");
    duv::testing::writeFixtureLeague(dir); // two leagues
    // Taken after the fixture is written and compared at the end, so a command that writes
    // anything before it checks the league fails the test.
    const duv::testing::Files before = duv::testing::snapshot(dir.path);
    const LeagueDir league{dir.path, LeagueDir::Source::option};
    // Stands in for the terminal: a refused command must stop before it would open one. If it is
    // called anyway, it records a failure, and its status 1 differs from the expected 2.
    const TerminalRunner noTerminal = [](const CommandLine&, const char*, const ProgramBody&,
                                         const RecordingOptions&) {
        ADD_FAILURE() << "the terminal was started";
        return 1;
    };
    Programs p;
    // Puts the output of export and site inside the directory that is compared, so a directory
    // they created before refusing would be noticed.
    p.outDir = dir.path.string();
    for (const Programs::Case& c : p.cases()) {
        if (!c.league) continue;
        const std::string name = c.program->main.name + " " + c.command;
        // With two leagues, 3 is the first number too high and 0 the last one too low. A typed 0
        // is refused even by export, standings and site, where 0 without the option means every
        // league. The last value is larger than 64 bits can hold and must still give the range
        // message.
        for (const char* bad : {"0", "3", "9", "99999999999999999999"}) {
            CommandLineParser parser(*c.program);
            const CommandLine cl = parser.parse(args(c, {"--league", bad}));
            // All these values are whole numbers, so parsing succeeds; the refusal has to come
            // from run().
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

// The upper end of the range is the smaller of two numbers: the leagues DUV.DAT lists and the
// limit the caller passes. The message names that end, but gives the full count of leagues beside
// it.
TEST(CommandTable, TheLeaguesAProgramCanNameAreAtMostItsLimit) {
    TempDir dir("league-limit");
    std::string names = "12\r\n";
    // Writes the names of twelve league files after the count, without the files themselves, so
    // the check can rest on the list alone.
    for (int n = 1; n <= 12; ++n) names += "L" + std::to_string(n) + ".LGE\r\n";
    dir.write("DUV.DAT", names);
    struct Case {
        // The league asked for, the caller's limit and the expected status. With 12 leagues
        // listed, league 10 under limit 9 is refused with 1..9, while 13 under limit 14 is refused
        // with 1..12.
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
    // Status 0 lets the command go on and meet the unreadable file itself. A range message here
    // would need a number of leagues that nobody could read.
    EXPECT_EQ(checkLeagueNumber(dir.path, 5, 9, "duv simulate", err), 0);
    // One league takes the singular, and the range is still written with both ends.
    EXPECT_EQ(leagueRangeMessage(1, 1), "--league must be 1..1 (DUV.DAT lists 1 league)");
}

TEST(CommandTable, NewSeasonTakesTheOffseasonsSeedOrKeepsTheRosters) {
    Programs p;
    CommandLineParser parser(p.stats);
    ASSERT_EQ(parser.parse({"new-season", "--seed", "18446744073709551615"}).action,
              CommandLine::Action::run);
    // This is the largest unsigned 64-bit number, so the whole range of seeds is accepted. The
    // option is kept as text and compared as text.
    EXPECT_EQ(p.statsOptions.newSeasonSeed, "18446744073709551615");
    EXPECT_FALSE(p.statsOptions.keepRosters);
    // The same parser is used again, and the --seed of the first parse does not count against this
    // one, although the two options are refused when they are given together.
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

namespace {

// Every option of `program` that names a file, a directory or a team, as "command option"
// ("" for the program's own).
std::vector<std::string> pathOrNameOptions(const Program& program) {
    // The options are read from the parser itself, so an option added to a program appears here
    // without anyone listing it.
    CommandLineParser parser(program);
    std::vector<std::string> found;
    const CLI::App& root = parser.app();
    std::vector<std::pair<std::string, const CLI::App*>> apps{{"", &root}};
    // The empty filter matters: in CLI11 it returns all subcommands, whereas the call without an
    // argument returns only those that were parsed, and nothing has been parsed here.
    for (const CLI::App* sub : root.get_subcommands(std::function<bool(const CLI::App*)>{}))
        apps.push_back({sub->get_name(), sub});
    // Goes by index because the loop adds to the vector it walks; growing it may move the
    // elements, which would invalidate an iterator. For the same reason the next line copies the
    // pair and does not refer to it.
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const auto [command, app] = apps[i];
        // CLI11 keeps an option group as a subcommand without a name. Its options belong to the
        // command around it, so the group is queued under that command's name and read in a later
        // round.
        for (const CLI::App* group :
             app->get_subcommands([](const CLI::App* s) { return s->get_name().empty(); }))
            apps.push_back({command, group});
        for (const CLI::Option* option : app->get_options())
            if (takesPathOrName(*option)) found.push_back(command + " " + option->get_name());
    }
    // The order of discovery means nothing; the caller compares this with a sorted list.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

// An empty value typically comes from an unset shell variable. It has to be refused by name while
// parsing, before a command could take it for the current directory or for no choice. The test
// first proves that its table covers all such options, then tries each row.
TEST(CommandTable, AnEmptyPathOrNameIsAUsageErrorNamingTheOptionForEveryCommand) {
    Programs p;
    struct Case {
        const Program* program;
        // Its first element, if there is one, is taken as the command's name; an empty list means
        // an option of the program itself.
        std::vector<std::string> before; // the command and what it needs
        std::string option;              // given an empty value, then "X" ("": the positional)
        const char* names;
        std::vector<std::string> after = {}; // what the option needs
    };
    // --human has a second row in which a good value comes first, because the option can be
    // repeated and an empty value must be caught in a later place too.
    std::vector<Case> cases = {
        {&p.duv, {}, "--record", "file"},
        {&p.duv, {}, "--replay", "file"},
        {&p.duv, {}, "--records", "directory", {"--replay", "game.rec", "--headless"}},
        {&p.duv, {"simulate"}, "--visitors", "team"},
        {&p.duv, {"simulate"}, "--home", "team"},
        {&p.duv, {"simulate"}, "--records", "directory"},
        {&p.duv, {"schedule"}, "--human", "team"},
        {&p.duv, {"schedule", "--human", "A"}, "--human", "team"},
        {&p.stats, {"export"}, "--out", "directory"},
        {&p.stats, {"zero"}, "--team", "team"},
        {&p.stats, {"site"}, "--out", "directory"},
        {&p.stats, {"boxscore"}, "", "file"}, // its FILE
        {&p.stats, {"records"}, "--team", "team"},
    };
    // --dir, of each program and each of its commands.
    for (const Program* program : {&p.duv, &p.stats})
        cases.push_back({program, {}, "--dir", "directory"});
    // Uses each command's needed options as well, so that the only thing left to refuse is the
    // empty directory.
    for (const Programs::Case& c : p.cases())
        cases.push_back(Case{c.program, args(c, std::vector<std::string>{}), "--dir", "directory"});

    // The table covers every such option of both programs.
    for (const Program* program : {&p.duv, &p.stats}) {
        std::vector<std::string> covered;
        for (const Case& c : cases) {
            const std::string command = c.before.empty() ? "" : c.before[0];
            if (c.program == program)
                covered.push_back(command + " " + (c.option.empty() ? "FILE" : c.option));
        }
        // Several rows may test one option, as with --human, so repeats are removed; unique only
        // drops neighbours, which is why the sort comes first.
        std::sort(covered.begin(), covered.end());
        covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
        // Works in both directions: a new path or name option without a row fails, and so does a
        // row for an option that no longer exists.
        EXPECT_EQ(covered, pathOrNameOptions(*program)) << program->main.name;
    }

    for (const Case& c : cases) {
        const std::string program = c.program->main.name;
        const std::string command = c.before.empty() ? "" : c.before[0];
        const std::string option = c.option.empty() ? "FILE" : c.option;
        // The same line is tried with an empty value and with "X". The second must parse, which
        // proves that the rest of the line is complete and that the refusal of the first is due to
        // the empty value alone.
        for (const std::string& value : {std::string(), std::string("X")}) {
            std::vector<std::string> a = c.before;
            // A positional has no name to write, so its value follows the command directly: for
            // boxscore the arguments are boxscore and the empty string.
            if (!c.option.empty()) a.push_back(c.option);
            a.push_back(value);
            a.insert(a.end(), c.after.begin(), c.after.end());
            CommandLineParser parser(*c.program);
            const CommandLine cl = parser.parse(a);
            std::ostringstream out, err;
            const std::string what = program + " " + command + " " + option + " '" + value + "'";
            if (!value.empty()) {
                EXPECT_EQ(cl.action, CommandLine::Action::run) << what << ": " << cl.error;
                continue;
            }
            // Goes through the function that answers for a command line that is not to be run, so
            // the exit status and the printed text are checked, not just the parser's result.
            EXPECT_EQ(answerCommandLine(cl, program, out, err), 2) << what;
            // The command's name appears only if there is one: "duv: --record: an empty value
            // names no file", but "duv schedule: --human: an empty value names no team".
            EXPECT_EQ(err.str(), program + (command.empty() ? "" : " " + command) + ": " + option +
                                     ": an empty value names no " + c.names +
                                     "\nRun with --help for more information.\n")
                << what;
            EXPECT_TRUE(out.str().empty()) << what;
        }
    }
}
