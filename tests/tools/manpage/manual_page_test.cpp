// The manual pages made from the command tables: every option any --help shows is in the page,
// under its command, with its help; a new option or command gets there by itself.
#include "common/keyboard.hpp"
#include "league/commands.hpp"
#include "league/stats_commands.hpp"
#include "tools/manpage/manual_page.hpp"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

using namespace duv;
namespace fs = std::filesystem;

namespace {

// The tests read the same hand-written pages that ship in docs/man, so editing one of those pages
// can make a test here fail.
const fs::path manDir = fs::path(DUV_TESTS_DIR) / ".." / "docs" / "man";

// Throws when the file cannot be opened, so a missing page is reported by its path and not as a
// long list of options that were not found. Binary mode keeps the line ends as they are in the
// file.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Values for the markers `@DATADIR@` and `@DOCDIR@`.
// BothPagesHoldTheirSectionsAndOnlyMacrosTheyKnow looks for the first path literally, so the two
// must change together.
const std::map<std::string, std::string> words = {{"DATADIR", "/usr/share/duv"},
                                                  {"DOCDIR", "/usr/share/doc/duv"}};

// The page of `program` from the hand-written pages of docs/man, as the build makes it.
std::string pageOf(const Program& program) {
    // For a program named duv this reads duv.6.in. Parts that the page includes come through the
    // lambda from the same directory, and one that cannot be read throws out of readText.
    return manualPage(
        program, readText(manDir / (program.main.name + ".6.in")),
        [](const std::string& part) { return readText(manDir / part); }, words);
}

// From the line `start` to the next line that starts with `end` (or the end of the page).
std::string between(const std::string& page, const std::string& start, const std::string& end) {
    // The result begins with `start` itself. A `start` that is not found gives an empty string,
    // which the callers take as "not in the page".
    const std::size_t from = page.find(start);
    if (from == std::string::npos) return {};
    // The search begins behind `start`, so that its own text cannot end the piece. The newline in
    // front ties `end` to the beginning of a line.
    const std::size_t to = page.find("\n" + end, from + start.size());
    return page.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The newlines on both sides make the whole heading line match, so a longer heading that begins
// with the same word is not taken. The end is `.SH ` and not `.SS`, so subsections stay part of
// the section.
std::string section(const std::string& page, const std::string& name) {
    return between(page, "\n.SH " + name + "\n", ".SH ");
}

// A command's entry in COMMANDS: from its line to the end of its indented block.
std::string commandEntry(const std::string& page, const std::string& program,
                         const std::string& command) {
    // Looking inside COMMANDS alone keeps the command's line in SYNOPSIS from being taken for its
    // entry. The `\fR` straight after the name stops a command from matching a longer one that
    // begins with it.
    return between(section(page, "COMMANDS"),
                   ".TP\n\\fB" + roffText(program + " " + command) + "\\fR", ".RE");
}

// CLI11 keeps an option group as a subcommand without a name, so the options of a command's groups
// are gathered here beside its own. Named subcommands are not entered.
std::vector<const CLI::Option*> optionsOf(const CLI::App& command) {
    std::vector<const CLI::Option*> options;
    for (const CLI::Option* opt : command.get_options()) options.push_back(opt);
    // The empty filter asks CLI11 for every subcommand that was defined; the call without an
    // argument would give only those parsed from a command line, and nothing is parsed here.
    for (const CLI::App* group : command.get_subcommands({}))
        if (group->get_name().empty())
            for (const CLI::Option* opt : group->get_options())
                if (opt != group->get_help_ptr()) options.push_back(opt);
    return options;
}

// The name an option is typed as: its first long name, else its first short one, else the
// argument's.
std::string typedName(const CLI::Option* opt) {
    // CLI11 stores the names without their dashes, so they are put back: an option declared as
    // `-r,--runs` gives `--runs`.
    if (!opt->get_lnames().empty()) return "--" + opt->get_lnames().front();
    if (!opt->get_snames().empty()) return "-" + opt->get_snames().front();
    return opt->get_name(true, false);
}

// Every option of the program's --help and of each command's is in `page`: the program's under
// OPTIONS, a command's in its entry, each with its help; an option every command takes as the
// program does (--dir, --help) under OPTIONS and named at the head of COMMANDS.
void expectEveryOptionIn(const std::string& page, const Program& program) {
    const std::string& name = program.main.name;
    // The parser is built from the same table as the page, and what it holds is the measure of
    // what the page must show.
    CommandLineParser parser(program);
    const std::string options = section(page, "OPTIONS");
    const std::string commands = section(page, "COMMANDS");
    const std::string synopsis = section(page, "SYNOPSIS");
    // Without these sections every later search would fail too. ASSERT leaves only this helper, so
    // the caller goes on with its next program.
    ASSERT_FALSE(options.empty()) << name;
    ASSERT_FALSE(commands.empty()) << name;
    for (const CLI::Option* opt : parser.app().get_options()) {
        // Names and help are escaped with roffText before the search, because the page holds them
        // escaped: `--dir` stands there as `\-\-dir`.
        EXPECT_NE(options.find(roffText(typedName(opt))), std::string::npos)
            << name << ": " << typedName(opt);
        EXPECT_NE(options.find(roffText(opt->get_description())), std::string::npos)
            << name << ": " << typedName(opt);
    }
    int listed = 0;
    for (const CLI::App* command : parser.app().get_subcommands({})) {
        // A subcommand without a name is an option group of the program and not a command, so it
        // neither needs an entry nor counts in `listed`.
        if (command->get_name().empty()) continue;
        ++listed;
        const std::string what = name + " " + command->get_name();
        EXPECT_NE(synopsis.find("\\fB" + roffText(what) + "\\fR"), std::string::npos) << what;
        const std::string entry = commandEntry(page, name, command->get_name());
        ASSERT_FALSE(entry.empty()) << what;
        EXPECT_NE(entry.find(roffText(command->get_description())), std::string::npos) << what;
        for (const CLI::Option* opt : optionsOf(*command)) {
            const std::string typed = roffText(typedName(opt));
            // The closing `\fR` makes the name match to its end, so `--run` is not found in
            // `--runs`. An option found here must have its help in the same entry.
            if (entry.find(typed + "\\fR") != std::string::npos) {
                EXPECT_NE(entry.find(roffText(opt->get_description())), std::string::npos)
                    << what << " " << typedName(opt);
                continue;
            }
            // An option missing from the entry is accepted only if the program has one of the same
            // name and the same help. The null check is an ASSERT because `own` is dereferenced
            // next.
            const CLI::Option* own = parser.app().get_option_no_throw(opt->get_name());
            ASSERT_TRUE(own != nullptr) << what << ": " << typedName(opt) << " is not in the page";
            EXPECT_EQ(own->get_description(), opt->get_description()) << what << " " << typed;
            // The head of COMMANDS is the text before its first `.SS`. If there is no `.SS`, find
            // gives npos and substr takes the whole section.
            EXPECT_NE(commands.substr(0, commands.find(".SS")).find(typed), std::string::npos)
                << what << " " << typedName(opt);
        }
    }
    // Guards the loop above: if the parser offered no commands, or fewer than the table has, its
    // checks would pass without having looked at them.
    EXPECT_EQ(listed, static_cast<int>(program.commands.size())) << name;
    for (const Command& c : program.commands) {
        const std::string entry = commandEntry(page, name, c.name);
        for (const Example& e : c.examples) {
            // The example and its explanation must stand on neighbouring lines, as in `\fBduv
            // planted \-\-runs 9\fR` followed by `nine seasons`.
            EXPECT_NE(entry.find("\\fB" + roffText(e.command) + "\\fR\n" + roffText(e.what)),
                      std::string::npos)
                << e.command;
        }
    }
    for (const Example& e : program.main.examples)
        EXPECT_NE(section(page, "EXAMPLES").find("\\fB" + roffText(e.command) + "\\fR"),
                  std::string::npos)
            << e.command;
}

// Members are initialised in the order they are declared, so the option structs must stay above
// the programs made from them.
struct Programs {
    BatchOptions duvOptions;
    StatsOptions statsOptions;
    Program duv = duvProgram(duvOptions);
    Program stats = duvstatsProgram(statsOptions);
};

} // namespace

TEST(ManualPage, RoffTextEscapesWhatRoffWouldTakeAsItsOwn) {
    const struct {
        const char* text;
        const char* roff;
    } cases[] = {
        {"plain words", "plain words"},
        {"--games N", "\\-\\-games N"},
        {"2(n-1)", "2(n\\-1)"},
        {"C:\\DUV", "C:\\eDUV"},
        {".SH not a heading", "\\&.SH not a heading"},
        {"'quoted", "\\&'quoted"},
        {"one\n.two\nthree.", "one\n\\&.two\nthree."},
        {"", ""},
    };
    // `\&` is wanted only where a dot or an apostrophe begins a line: in "one\n.two\nthree." the
    // dot before "two" gets it and the one that ends the text does not.
    for (const auto& c : cases) EXPECT_EQ(roffText(c.text), c.roff) << c.text;
}

TEST(ManualPage, EveryOptionOfEveryHelpIsInTheProgramsPage) {
    Programs p;
    for (const Program* program : {&p.duv, &p.stats}) {
        // Names the program in each failure reported from the shared helper.
        SCOPED_TRACE(program->main.name);
        expectEveryOptionIn(pageOf(*program), *program);
    }
}

TEST(ManualPage, ANewOptionOrCommandOfTheTableIsInThePageByItself) {
    Programs p;
    bool quiet = false;
    int runs = 0;
    // A copy, so that p.duv stays as it was for the comparison at the end.
    Program program = p.duv;
    for (Command& c : program.commands) {
        if (c.name != "simulate") continue;
        // The old function is kept by value and called first, so the command keeps its own options
        // and gains one. `quiet` is captured by reference and must outlive the parsers made from
        // this table.
        auto options = c.addOptions;
        c.addOptions = [options, &quiet](CommandOptions& o) {
            options(o);
            o.app.add_flag("--planted", quiet, "print nothing but the summary");
        };
    }
    // The command is never run, only described, so `run` can be null.
    program.commands.push_back(
        {.name = "planted",
         .group = "Look at results",
         .help = "Prints each team's chances to win the league.",
         .examples = {{"duv planted --runs 9", "nine seasons"},
                      {"duv planted", "a thousand seasons"}},
         .addOptions =
             [&runs](CommandOptions& o) {
                 o.app.add_option("--runs", runs, "how many seasons")->type_name("N");
             },
         .run = nullptr});
    const std::string page = pageOf(program);
    expectEveryOptionIn(page, program);
    // A flag takes no value, so its help follows on the line straight after its name.
    EXPECT_NE(commandEntry(page, "duv", "simulate").find("\\fB\\-\\-planted\\fR\nprint nothing"),
              std::string::npos);
    // Asks for more than being listed: the command must be the first entry under the heading of
    // its group.
    EXPECT_NE(section(page, "COMMANDS").find(".SS Look at results\n.TP\n\\fBduv planted\\fR"),
              std::string::npos);
    // The page of the unchanged table must not hold the word, which shows that the matches above
    // come from the planted entries and not from the hand-written text.
    EXPECT_EQ(pageOf(p.duv).find("planted"), std::string::npos);
}

TEST(ManualPage, BothPagesHoldTheirSectionsAndOnlyMacrosTheyKnow) {
    Programs p;
    // The names are without their leading dot. The first one, `\"`, begins a roff comment.
    const std::set<std::string> macros = {"\\\"", "TH", "SH", "SS", "TP", "PP", "IP",
                                          "RS",   "RE", "B",  "I",  "BR", "BI", "IB",
                                          "RB",   "RI", "IR", "nf", "fi", "br", "nh"};
    const struct {
        const Program* program;
        std::vector<std::string> own; // its sections besides every page's
    } cases[] = {{&p.duv, {"KEYS"}}, {&p.stats, {"THE MENU"}}};
    for (const auto& c : cases) {
        const std::string page = pageOf(*c.program);
        const std::string& name = c.program->main.name;
        std::vector<std::string> sections = {"NAME",
                                             "SYNOPSIS",
                                             "DESCRIPTION",
                                             "OPTIONS",
                                             "COMMANDS",
                                             "RUNNING A LEAGUE",
                                             "THE LEAGUE DIRECTORY",
                                             "EXIT STATUS",
                                             "ENVIRONMENT",
                                             "FILES",
                                             "EXAMPLES",
                                             "SEE ALSO"};
        sections.insert(sections.end(), c.own.begin(), c.own.end());
        for (const std::string& s : sections)
            EXPECT_NE(page.find("\n.SH " + s + "\n"), std::string::npos) << name << ": " << s;
        EXPECT_NE(page.find(".TH " + upperText(name) + " 6 \"2026\" \"" + versionText(name) + "\""),
                  std::string::npos)
            << name;
        // An `@` left over would be a marker that was not filled, so the pages cannot use the
        // character for anything else.
        EXPECT_EQ(page.find('@'), std::string::npos) << name;
        EXPECT_NE(page.find("/usr/share/duv"), std::string::npos) << name;
        std::istringstream lines(page);
        for (std::string line; std::getline(lines, line);) {
            // Roff reads a line that begins with a dot or an apostrophe as a request; all other
            // lines are text.
            if (line.empty() || (line[0] != '.' && line[0] != '\'')) continue;
            // `.SH NAME` has its space at 3, so two characters are taken: `SH`. For `.TP` find
            // gives npos, and the length is then large enough to take the whole rest, `TP`.
            const std::string macro = line.substr(1, line.find(' ') - 1);
            EXPECT_TRUE(macros.count(macro)) << name << ": " << line;
        }
    }
    // The keys of the game are in duv's page: the set-up screen, the play menus, the line-up
    // screen and the replay.
    const std::string keys = section(pageOf(p.duv), "KEYS");
    for (const char* part : {".SS The title and set-up screens", ".SS The line-up screens",
                             ".SS Calling plays", ".SS After the game", ".SS Watching a replay"})
        EXPECT_NE(keys.find(part), std::string::npos) << part;
}

TEST(ManualPage, AMarkerThePageCannotFillStopsTheBuild) {
    Programs p;
    // Refuses every part, so a page with an include must fail, and the second case shows that the
    // reader's own message comes through unchanged.
    const auto noPart = [](const std::string& name) -> std::string {
        throw std::runtime_error("no part " + name);
    };
    const struct {
        const char* page;
        const char* error;
    } cases[] = {
        {".SH X\n@NOPE@\n", "unknown marker @NOPE@"},
        {"@include keys.roff@\n", "no part keys.roff"},
        {"installed in @DATADIR@\n", "no value for @DATADIR@"},
    };
    for (const auto& c : cases) {
        try {
            manualPage(p.duv, c.page, noPart);
            // Reached only when manualPage returns, that is, when it accepted a marker it should
            // refuse.
            ADD_FAILURE() << c.page;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.page;
        }
    }
    // The counterpart of the last case: the same marker is filled once a value is given. The
    // expected text holds the version literally and has to follow it.
    EXPECT_EQ(manualPage(p.duv, "@VERSION@ in @DATADIR@\n", noPart, {{"DATADIR", "/opt"}}),
              "duv 1.10 in /opt\n");
}
