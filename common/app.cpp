/*
 * Turns a table of commands into a running command line program. programMain builds a
 * CommandLineParser from the table, parses the arguments into a CommandLine, answers help, version
 * and usage errors at once, and only then looks for the league directory and runs the chosen
 * command. The parser's options write into text members and into variables owned by the caller's
 * option structs, so those must outlive the parser and hold their values only once parse has
 * returned. ProgramMessages stands in for a stream's buffer meanwhile and puts the program's name
 * before its lines. The rest ends a run in order: exceptions become exit statuses, and a launch
 * request replaces the process.
 */
#include "common/app.hpp"

#include "common/league.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <exception>
#include <memory>
#include <ostream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace duv {

// Takes decimal digits only: a sign, a space or an empty text gives false. A number beyond 64
// bits, such as 18446744073709551616, also gives false, and value then keeps what it held before.
bool parseWholeNumber(std::string_view text, std::uint64_t& value) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    return ec == std::errc{} && end == text.data() + text.size();
}

namespace {

bool allDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

// An empty string from the check means the value is good; other text is the error. The two
// messages separate form from range: with 1..9, "x" gives "x is not a whole number" and "12" gives
// "must be 1..9". Digits too many for 64 bits count as out of range, because allDigits has already
// passed them.
CLI::Validator wholeNumber(std::uint64_t lo, std::uint64_t hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            std::uint64_t value = 0;
            if (!allDigits(text)) return text + " is not a whole number";
            if (!parseWholeNumber(text, value) || value < lo || value > hi)
                return "must be " + std::to_string(lo) + ".." + std::to_string(hi);
            return {};
        },
        "", "WHOLE NUMBER");
}

// Breaks each line at spaces and indents the rest under the line's text. With width 20, "  -a
// alpha beta gamma delta" has its text at column 6 and its last space within the width at 16, so
// it becomes "  -a  alpha beta" and then "gamma delta" after six spaces.
std::string wrapHelp(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // Continuation lines start where the line's text does: after the option names and the
        // gap of two or more spaces that follows them, else at the line's own indent.
        std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) indent = 0;
        if (indent > 0) {
            std::size_t gap = line.find("  ", indent);
            if (gap != std::string::npos) {
                std::size_t after = line.find_first_not_of(' ', gap);
                // A text column at or beyond the middle would leave too little room for the
                // continuation lines, so such a line keeps its own indent.
                if (after != std::string::npos && after < width / 2) indent = after;
            }
        }
        while (line.size() > width) {
            std::size_t cut = line.rfind(' ', width);
            // No usable space within the width means that one word fills the line. Cutting inside
            // the indent would put the same word back on the next line and never finish, so the
            // cut moves on to the first space after the word, and a last word that is too long
            // stays whole.
            if (cut == std::string::npos || cut <= indent) cut = line.find(' ', width);
            if (cut == std::string::npos) break;
            out += line.substr(0, cut);
            out += '\n';
            std::size_t next = line.find_first_not_of(' ', cut);
            line = std::string(indent, ' ') + (next == std::string::npos ? "" : line.substr(next));
        }
        // Trailing spaces of a line that ended in the column gap are dropped.
        std::size_t last = line.find_last_not_of(' ');
        out += last == std::string::npos ? "" : line.substr(0, last + 1);
        // The line end is copied only where the input had one, so a text without a final newline
        // comes back without one.
        if (eol < text.size()) out += '\n';
    }
    return out;
}

// The full stop is kept and the space after it dropped. A text whose only full stop ends it has no
// ". " and comes back whole.
std::string firstSentence(const std::string& text) {
    const std::size_t end = text.find(". ");
    return end == std::string::npos ? text : text.substr(0, end + 1);
}

std::string manualPageName(std::string_view program) {
    return std::string(program) + "(" + std::to_string(manualSection) + ")";
}

namespace {

// CLI11's help, wrapped to 80 columns: the usage line, what the command does, its arguments
// and options, the commands (the program's, grouped by task, each by its first sentence) and
// the examples. The parser's relations between options ("Excludes: --seed", "Needs:
// --replay") are left out: an option's help says them in words where they matter.
class WrappingFormatter final : public CLI::Formatter {
  public:
    WrappingFormatter() {
        column_width(26);
        label("SUBCOMMAND", "COMMAND");
        label("Positionals", "Arguments");
    }
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        // The Sub form is returned unwrapped and without usage or footer.
        if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
        std::string out = make_usage(app, std::move(name));
        if (!app->get_description().empty()) out += "\n" + app->get_description() + "\n";
        out += make_positionals(app);
        out += make_groups(app, mode);
        out += make_subcommands(app, mode);
        out += "\n" + make_footer(app);
        return wrapHelp(out);
    }
    std::string make_option_opts(const CLI::Option* opt) const override {
        std::string out;
        // A type size of 0 marks a flag, which takes no value and so shows nothing after its name.
        if (opt->get_type_size() == 0) return out;
        if (!opt->get_type_name().empty()) out += " " + opt->get_type_name();
        if (opt->get_expected_max() == CLI::detail::expected_max_vector_size) out += " ...";
        if (opt->get_required()) out += " (required)";
        return out;
    }
    std::string make_subcommand(const CLI::App* sub) const override {
        std::stringstream out;
        CLI::detail::format_help(out, sub->get_name(), firstSentence(sub->get_description()),
                                 column_width_);
        return out.str();
    }
    // An option group ("Which teams"): its options under its name.
    std::string make_expanded(const CLI::App* sub) const override {
        // Option groups are CLI11 apps without a name; an app with a name is left to the base
        // formatter.
        if (!sub->get_name().empty()) return CLI::Formatter::make_expanded(sub);
        std::string out = "\n" + sub->get_group();
        if (sub->get_require_option_min() == 1 && sub->get_require_option_max() == 1)
            out += " (exactly one)";
        out += ":\n";
        for (const CLI::Option* opt : sub->get_options())
            if (opt != sub->get_help_ptr() && opt != sub->get_help_all_ptr())
                out += make_option(opt, false);
        return out;
    }
};

// "Examples:" and the command lines, each with what it does in a column beside it; a command
// line too long for that column has it on the next line, in the column. The column stays left
// of the middle, where wrapHelp indents a continuation line under it.
std::string examplesText(const std::vector<Example>& examples) {
    // Commands of 20 and 45 characters give a column of 24, from the first alone, since 2 + 45 + 2
    // passes the limit of 39. The first is padded to the column, and the second has its
    // explanation on the next line after 24 spaces.
    if (examples.empty()) return {};
    constexpr std::size_t widest = 39;
    std::size_t column = 0;
    for (const Example& e : examples)
        if (2 + e.command.size() + 2 <= widest) column = std::max(column, 2 + e.command.size() + 2);
    // Reached when no command fits beside its explanation; all explanations then go on lines of
    // their own at this small indent.
    if (column == 0) column = 6;
    std::string text = "Examples:\n";
    for (const Example& e : examples) {
        text += "  " + e.command;
        if (!e.what.empty()) {
            // This test also keeps the unsigned subtraction below from wrapping round: a command
            // that passes it is always at least two columns short of the column.
            if (2 + e.command.size() + 2 <= column)
                text += std::string(column - 2 - e.command.size(), ' ');
            else
                text += "\n" + std::string(column, ' ');
            text += e.what;
        }
        text += '\n';
    }
    return text;
}

const char* const dirHelp = "the league directory (default: DUV_HOME, else the current "
                            "directory when it holds DUV.DAT, else ~/.local/share/duv)";

// CLI11's messages, in this program's words where they differ: "--games must be 1..9" for a
// range, the arguments in the order given.
std::string usageMessage(const CLI::ParseError& e) {
    std::string text = e.what();
    const std::size_t mustBe = text.find(": must be ");
    // Erasing one character at the match removes just the colon. The message must start with "--",
    // so one about a positional argument keeps its colon.
    if (mustBe != std::string::npos && text.rfind("--", 0) == 0) text.erase(mustBe, 1);
    // "--games: 1 required N missing" -> "--games needs a value: N"
    static const std::regex missing("^(-[^:]+): 1 required (.+) missing$");
    return std::regex_replace(text, missing, "$1 needs a value: $2");
}

// "The following arguments were not expected: one two", in the order they were given (CLI11
// keeps them last first).
std::string unexpectedArguments(int argc, const char* const* argv,
                                std::vector<std::string> extras) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        auto found = std::find(extras.begin(), extras.end(), argv[i]);
        if (found == extras.end()) continue;
        // Each match is taken out of the local copy, so an argument given twice is listed twice
        // and not more. Whatever matches no argv entry is added after the loop.
        extras.erase(found);
        text += (text.empty() ? "" : " ") + std::string(argv[i]);
    }
    for (const std::string& a : extras) text += (text.empty() ? "" : " ") + a;
    return (text.find(' ') == std::string::npos ? "The following argument was not expected: "
                                                : "The following arguments were not expected: ") +
           text;
}

// What an empty value of a path or name option would have named.
std::string namedThing(const CLI::Option& option) {
    // Uses the type name shown in the help, or the option's own name where it has none, as
    // takesPathOrName does for positional arguments. The kinds not tested here, DIR and OUT, fall
    // through to "directory".
    const std::string kind =
        option.get_type_name().empty() ? option.get_name() : option.get_type_name();
    if (kind == "FILE") return "file";
    if (kind == "T" || kind == "TEAM") return "team";
    return "directory";
}

// The first path or name option given an empty value among those of `app` and of the command
// chosen, with their option groups: its message, else "".
std::string emptyPathOrName(const CLI::App& app) {
    // A work list that grows while it is walked, hence the index instead of iterators, which
    // push_back could invalidate. Called without a filter, get_subcommands gives the commands
    // chosen on the command line; with one, it gives the matching apps whether chosen or not,
    // which is how the nameless option groups are reached.
    std::vector<const CLI::App*> apps{&app};
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const CLI::App* a = apps[i];
        for (const CLI::App* sub : a == &app ? a->get_subcommands() : std::vector<CLI::App*>{})
            apps.push_back(sub);
        for (const CLI::App* group :
             a->get_subcommands([](const CLI::App* s) { return s->get_name().empty(); }))
            apps.push_back(group);
        for (const CLI::Option* option : a->get_options()) {
            // An option that was not given is passed over, so an empty default is no error.
            if (!takesPathOrName(*option) || option->count() == 0) continue;
            for (const std::string& value : option->results())
                if (value.empty())
                    return option->get_name() + ": an empty value names no " + namedThing(*option);
        }
    }
    return {};
}

} // namespace

// The placeholder in the help decides this: an option with type_name "DIR" has its empty values
// refused by parse, and renaming the placeholder to one outside the list drops that check. A
// positional argument without a type name is judged by its own name.
bool takesPathOrName(const CLI::Option& option) {
    static const std::vector<std::string> kinds{"DIR", "FILE", "OUT", "T", "TEAM"};
    const std::string& type = option.get_type_name();
    const std::string kind = type.empty() && option.get_positional() ? option.get_name() : type;
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Sets up what the programs share: help, version, --dir and, if offered, --seed. Both options are
// kept as text, and parse turns them into a CommandLine. Repeating --seed is allowed and the last
// one counts. At most one command may be given; with none, the program itself runs.
CommandLineParser::CommandLineParser(std::string program, std::string description, Seed seed)
    : program_(std::move(program)), app_(std::make_unique<CLI::App>(description, program_)) {
    app_->formatter(std::make_shared<WrappingFormatter>());
    app_->set_help_flag("-h,--help", "show this help and exit");
    app_->set_version_flag("--version", versionText(program_), "show the version and exit");
    app_->add_option("--dir", dirText_, dirHelp)->type_name("DIR");
    if (seed == Seed::offered)
        app_->add_option("--seed", seedText_,
                         "seed the random draws (same seed, same keys: same game; default: the "
                         "time of day)")
            ->type_name("N")
            ->check(wholeNumber(0, UINT64_MAX))
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app_->require_subcommand(0, 1);
}

// A command of the table, as the parser keeps it for the run.
struct CommandLineParser::Entry {
    std::string name; // empty: the program itself
    std::function<int(const CommandContext&)> run;
    const CLI::Option* league = nullptr; // its --league, when it takes one
    // Points at the caller's variable, which the option's callback fills during parsing; run reads
    // it afterwards. Set together with league by CommandOptions::league.
    const int* leagueValue = nullptr;
};

CommandLineParser::CommandLineParser(const Program& program)
    : CommandLineParser(program.main.name, program.main.help, program.seed) {
    leagueLimit_ = program.leagueLimit;
    // The program itself must be the first entry, as its league fields are filled in through
    // front() below. Its empty name is also what run looks up when no command was given.
    entries_.push_back({"", program.main.run});
    const std::string manual = "See " + manualPageName(program_) + ".";
    for (const Command& command : program.commands) {
        CLI::App& sub = addSubcommand(command.name, command.help);
        if (!command.group.empty()) sub.group(command.group);
        CommandOptions options{sub};
        if (command.addOptions) command.addOptions(options);
        sub.footer(examplesText(command.examples) + manual);
        entries_.push_back({command.name, command.run, options.leagueOption, options.leagueValue});
    }
    // The program's own options may refer to its commands (an option no command takes).
    CommandOptions own{*app_};
    if (program.main.addOptions) program.main.addOptions(own);
    entries_.front().league = own.leagueOption;
    entries_.front().leagueValue = own.leagueValue;
    app_->footer(examplesText(program.main.examples) + "Run '" + program_ +
                 " COMMAND --help' for a command's options and examples.\n" + manual);
}

// Defaulted here because destroying the entries needs the complete Entry type, which is defined
// above in this file.
CommandLineParser::~CommandLineParser() = default;

CLI::App& CommandLineParser::addSubcommand(const std::string& name,
                                           const std::string& description) {
    CLI::App* sub = app_->add_subcommand(name, description);
    sub->group("Commands");
    // A command's help shows its own examples, not the program's.
    sub->footer(std::string());
    sub->set_help_flag("-h,--help", "show this help and exit");
    // Shares its target with the program's own --dir, so the directory can be given before or
    // after the command's name and parse reads one place.
    sub->add_option("--dir", dirText_, dirHelp)->type_name("DIR");
    return *sub;
}

// Finds the entry by name, checks --league, then runs the command. The check is made only when the
// option was given, so a default league number reaches the command unchecked. A bad number ends
// the run with the usage error's status before the command has started.
int CommandLineParser::run(const CommandLine& cl, const CommandContext& run) const {
    auto chosen = std::find_if(entries_.begin(), entries_.end(),
                               [&cl](const Entry& e) { return e.name == cl.subcommand; });
    if (chosen == entries_.end())
        return usageError(program_, "no such command '" + cl.subcommand + "'", run.err);
    const std::string name = program_ + (chosen->name.empty() ? "" : " " + chosen->name);
    if (chosen->league && chosen->league->count() > 0)
        if (int status =
                checkLeagueNumber(run.dir(), *chosen->leagueValue, leagueLimit_, name, run.err))
            return status;
    return chosen->run(run);
}

// Makes target the place for --league and records option and target for the parser's later check.
// Without the option, target keeps its initial value, which serves as the default. A number too
// large for int, such as 3000000000, is stored as INT_MAX instead of wrapping to some other
// number.
void CommandOptions::league(int& target, Missing missing) {
    leagueValue = &target;
    leagueOption =
        app.add_option_function<std::string>(
               "--league",
               [&target](const std::string& text) {
                   // Beyond any league either way: the run's check gives the message.
                   std::uint64_t value = 0;
                   target = parseWholeNumber(text, value) && value <= INT_MAX
                                ? static_cast<int>(value)
                                : INT_MAX;
               },
               missing == Missing::firstLeague
                   ? "the league's number in DUV.DAT (default 1)"
                   : "the league's number in DUV.DAT (default: every league)")
            ->type_name("N")
            ->check(CLI::Validator(
                [](std::string& text) -> std::string {
                    return allDigits(text) ? std::string() : text + " is not a whole number";
                },
                "", "WHOLE NUMBER"));
}

// The command's own seed wins over the program's --seed; the result is empty when neither was
// given.
std::string CommandContext::seedText(const std::string& own) const {
    if (!own.empty() || !line.seed) return own;
    return std::to_string(*line.seed);
}

int CommandContext::onTerminal(const ProgramBody& body, const RecordingOptions& rec) const {
    enterLeagueDir(league);
    return terminal(line, argv0, body, rec);
}

int programMain(const Program& program, int argc, char** argv, const TerminalRunner& terminal) {
    const std::string& name = program.main.name;
    return guardedMain(name, [&](ProgramMessages& messages) {
        CommandLineParser parser(program);
        const CommandLine cl = parser.parse(argc, argv);
        // Help, version and usage errors are answered before any league directory is looked for,
        // so they work without one.
        if (auto status = answerCommandLine(cl, name, std::cout, std::cerr)) return *status;
        const char* argv0 = argc > 0 ? argv[0] : nullptr;
        const LeagueDir league = findLeagueDir(cl.dir, executableDir(argv0));
        // Set before the command runs, so that its messages can carry the hint about the
        // directory; lines written earlier go out without it.
        messages.setLeagueDir(league);
        return parser.run(cl, CommandContext{cl, league, argv0, std::cout, std::cerr, terminal});
    });
}

// With 3 choosable and 5 listed: "--league must be 1..3 (DUV.DAT lists 5 leagues)".
std::string leagueRangeMessage(std::size_t choosable, std::size_t listed) {
    return "--league must be 1.." + std::to_string(choosable) + " (DUV.DAT lists " +
           std::to_string(listed) + (listed == 1 ? " league)" : " leagues)");
}

// Returns 0 for a number that may be used, else prints the range and returns the usage error's
// status. The upper end is the smaller of the leagues listed and the program's limit: 5 listed
// with a limit of 3 allows 1..3.
int checkLeagueNumber(const std::filesystem::path& dir, int league, int limit,
                      std::string_view program, std::ostream& err) {
    std::size_t listed = 0;
    try {
        listed = readLeagueDirectory(dir).size();
    } catch (const std::exception&) {
        // A directory that cannot be read says nothing about the number, so the command goes on
        // and meets the problem itself.
        return 0;
    }
    const std::size_t choosable = std::min(listed, static_cast<std::size_t>(limit));
    // The test for at least 1 comes first: cast to an unsigned type, a negative number would
    // become a huge one.
    if (league >= 1 && static_cast<std::size_t>(league) <= choosable) return 0;
    return usageError(program, leagueRangeMessage(choosable, listed), err);
}

std::string CommandLineParser::help() const {
    return app_->help();
}

// The pointers refer to the strings in args and to program_, both of which outlast the call. The
// program's name fills argv[0], which is not parsed as an argument.
CommandLine CommandLineParser::parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv{program_.c_str()};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return parse(static_cast<int>(argv.size()), argv.data());
}

CommandLine CommandLineParser::parse(int argc, const char* const* argv) {
    CommandLine cl;
    // The texts are members, so a second parse with the same parser would otherwise see the first
    // one's values.
    seedText_.clear();
    dirText_.clear();
    // Replaces everything gathered so far, so an error result carries no help text, command or
    // seed from before the failure.
    auto fail = [&cl](std::string message) {
        cl = CommandLine{};
        cl.action = CommandLine::Action::usageError;
        cl.error = std::move(message);
        return cl;
    };
    // CLI11 reports help and version as exceptions too, and their classes derive from ParseError.
    // The handler for ParseError must therefore stay last, or a request for help would become a
    // usage error.
    try {
        app_->parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        cl.action = CommandLine::Action::help;
        // The help of the subcommand asked about, else of the program.
        const CLI::App* shown = app_.get();
        for (const CLI::App* sub : app_->get_subcommands()) shown = sub;
        // "Usage: duv playoffs [OPTIONS]"
        cl.helpText = shown->help(shown == app_.get() ? "" : program_);
    } catch (const CLI::CallForAllHelp&) {
        cl.action = CommandLine::Action::help;
        cl.helpText = app_->help("", CLI::AppFormatMode::All);
    } catch (const CLI::CallForVersion& e) {
        cl.action = CommandLine::Action::version;
        cl.helpText = e.what();
    } catch (const CLI::ExtrasError&) {
        return fail(unexpectedArguments(argc, argv, app_->remaining(true)));
    } catch (const CLI::ParseError& e) {
        return fail(usageMessage(e));
    }
    // An argument nobody takes is an error even next to --help or --version.
    if (cl.action != CommandLine::Action::run && app_->remaining_size(true) > 0)
        return fail(unexpectedArguments(argc, argv, app_->remaining(true)));
    // At most one command can have been chosen, so the loop sets one name or leaves it empty.
    for (const CLI::App* sub : app_->get_subcommands()) cl.subcommand = sub->get_name();
    if (std::string empty = emptyPathOrName(*app_); !empty.empty()) {
        // Saved first because fail resets cl. answerCommandLine needs the name to start the
        // message with the program and the command.
        std::string command = cl.subcommand;
        fail(std::move(empty));
        cl.subcommand = std::move(command); // the message names the command
        return cl;
    }
    cl.dir = dirText_;
    if (!seedText_.empty()) {
        std::uint64_t seed = 0;
        if (!parseWholeNumber(seedText_, seed))
            return fail("--seed: " + seedText_ + " is not a whole number");
        cl.seed = seed;
    }
    return cl;
}

// Uses a parser without a command table, so just the options common to the programs are known to
// it.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLineParser parser("duv", "");
    return parser.parse(args);
}

std::string usageText(std::string_view program) {
    CommandLineParser parser(std::string(program), "");
    return parser.help();
}

std::string versionText(std::string_view program) {
    return std::string(program) + " " + DUV_VERSION;
}

// An exit status means the program is finished; nullopt means there is a command to run. Help and
// version go to out with status 0, a usage error to err with status 2.
std::optional<int> answerCommandLine(const CommandLine& cl, std::string_view program,
                                     std::ostream& out, std::ostream& err) {
    switch (cl.action) {
    case CommandLine::Action::help: out << cl.helpText; return 0;
    case CommandLine::Action::version: out << cl.helpText << '\n'; return 0;
    case CommandLine::Action::usageError:
        return usageError(cl.subcommand.empty() ? std::string(program)
                                                : std::string(program) + " " + cl.subcommand,
                          cl.error, err);
    case CommandLine::Action::run: break;
    }
    return std::nullopt;
}

// Status 2 tells a wrong command line apart from a failed run, for which guardedMain and
// runGuarded give 1.
int usageError(std::string_view program, const std::string& message, std::ostream& err) {
    err << program << ": " << message << '\n' << usageHint << '\n';
    return 2;
}

// Installs itself as the stream's buffer and keeps the old one, through which emit and sync write
// on. The stream must outlive this object.
ProgramMessages::ProgramMessages(std::string program, std::ostream& target)
    : program_(std::move(program)), target_(target), saved_(target.rdbuf(this)) {}

ProgramMessages::~ProgramMessages() {
    // An unfinished last line still goes out, without a line end. Giving the old buffer back keeps
    // the stream from pointing at a destroyed object.
    if (!line_.empty()) emit(false);
    target_.rdbuf(saved_);
}

// No put area is set up, so characters arrive here singly and gather in line_ until a line end
// sends them on as one message.
int ProgramMessages::overflow(int c) {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n')
        emit(true);
    else
        line_ += static_cast<char>(c);
    return c;
}

// An unfinished ordinary line is held back, because std::cerr flushes after each insertion.
// Without that, usageError's first piece, "duv", would go out as "duv: duv" and its next, ": ", as
// "duv: : ".
int ProgramMessages::sync() {
    // A progress bar is drawn over itself without a line end: it goes out at once.
    if (!line_.empty() && line_[0] == '\r') emit(false);
    return saved_ && saved_->pubsync() == -1 ? -1 : 0;
}

// With the program "duv", "No such file" becomes "duv: No such file", while "duv: x" and "duv
// season: x" already name it and stay. Empty lines and progress lines starting with a carriage
// return pass unchanged.
void ProgramMessages::emit(bool newline) {
    std::string text = std::move(line_);
    // A moved-from string has no guaranteed content, so it is emptied before the next line
    // gathers.
    line_.clear();
    if (!text.empty() && text[0] != '\r') {
        // The usage hint belongs to the line before it.
        const bool named = text.rfind(program_ + ":", 0) == 0 ||
                           text.rfind(program_ + " ", 0) == 0 || text.rfind(usageHint, 0) == 0;
        if (!named) text = program_ + ": " + text;
        if (dir_) text = withLeagueDirHint(text, *dir_);
    }
    if (newline) text += '\n';
    if (saved_) saved_->sputn(text.data(), static_cast<std::streamsize>(text.size()));
}

// Runs body and turns the way it ended into a result. The restore step, which may be empty, runs
// before any message is written, so the text is not printed while the body's set-up is still in
// force.
RunResult runGuarded(const std::function<void()>& body, const std::function<void()>& restore,
                     std::ostream& err) {
    RunResult result;
    bool restored = false;
    auto giveBack = [&] {
        if (!restored) {
            // Marked before the call: if restore itself throws after a normal end, the handler
            // that catches it does not call it again.
            restored = true;
            if (restore) restore();
        }
    };
    try {
        body();
        giveBack();
    } catch (const ProgramExit& e) {
        giveBack();
        result.status = e.status;
    } catch (const EndOfInput&) {
        giveBack();
        result.status = 0;
    } catch (const LaunchRequest& l) {
        giveBack();
        result.launch = l;
    } catch (const std::exception& e) {
        giveBack();
        err << e.what() << '\n';
        result.status = 1;
    } catch (...) {
        giveBack();
        err << "Unexpected error\n";
        result.status = 1;
    }
    return result;
}

// On success this does not return, as execv replaces the process; returning 1 means the directory
// change or the start failed.
int execLaunch(const LaunchRequest& request, std::ostream& err) {
    if (!request.workingDir.empty() && chdir(request.workingDir.c_str()) != 0) {
        err << "Cannot change to " << request.workingDir << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    // Output still in a buffer would be lost when the process is replaced.
    err.flush();
    std::string path = request.path;
    std::string dirOption = "--dir";
    std::string dir = request.workingDir.empty() ? std::string(".") : request.workingDir;
    char* argv[] = {path.data(), dirOption.data(), dir.data(), nullptr};
    execv(path.c_str(), argv);
    err << "Cannot start " << request.path << ": " << std::strerror(errno) << '\n';
    return 1;
}

// Asks Linux for the running program's path first. The fallback needs a slash in argv0 and
// resolves it against the current directory, so it holds only while that is still the starting
// directory. A bare name gives an empty path, since it does not say where the program was found.
std::filesystem::path executableDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.parent_path();
    if (argv0 && std::strchr(argv0, '/')) {
        std::filesystem::path p = std::filesystem::absolute(argv0, ec);
        if (!ec) return p.lexically_normal().parent_path();
    }
    return {};
}

int guardedMain(const std::string& program,
                const std::function<int(ProgramMessages& messages)>& run) {
    // Declared outside the try block so that it is still in place while the handlers below write
    // their messages; it is taken down when the function returns.
    ProgramMessages messages(program);
    try {
        return run(messages);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
    } catch (...) {
        std::cerr << "unexpected error\n";
    }
    return 1;
}

} // namespace duv
