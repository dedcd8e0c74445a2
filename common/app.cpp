/*
 * Takes a program from its raw arguments to its exit status. CommandLineParser lets CLI11 parse
 * into its own strings and copies the outcome into a CommandLine, which answerCommandLine turns
 * into an exit status or into leave to go on. guardedMain puts a ProgramMessages in place of a
 * stream's buffer for the whole run, so that lines written there are named after the program.
 * Inside it, runGuarded turns the exceptions that end a program into a status or a launch request,
 * and execLaunch replaces the process with the program requested.
 */
#include "common/app.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <memory>
#include <ostream>
#include <regex>
#include <unistd.h>

namespace duv {

// The scan for digits refuses signs and spaces, so from_chars can fail only on overflow:
// 18446744073709551616 is one too many. On any failure value keeps what it held.
bool parseWholeNumber(std::string_view text, std::uint64_t& value) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    return ec == std::errc{} && end == text.data() + text.size();
}

// For CLI11 an empty string returned by the validator means the text is accepted. The bounds are
// captured by value because the validator is used long after this call has returned.
CLI::Validator wholeNumber(std::uint64_t lo, std::uint64_t hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            std::uint64_t value = 0;
            bool digits =
                !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            if (!digits) return text + " is not a whole number";
            // A number too large for 64 bits is reported as out of range, not as bad digits.
            // usageMessage looks for the words "must be ", so the two have to change together.
            if (!parseWholeNumber(text, value) || value < lo || value > hi)
                return "must be " + std::to_string(lo) + ".." + std::to_string(hi);
            return {};
        },
        "", "WHOLE NUMBER");
}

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
        // For "  --dir DIR    the league" the indent is 2, the gap starts at 11 and the text at
        // 15, so continuation lines start at 15. A text column at half the width or beyond is not
        // used, as it would leave too little room.
        if (indent > 0) {
            std::size_t gap = line.find("  ", indent);
            if (gap != std::string::npos) {
                std::size_t after = line.find_first_not_of(' ', gap);
                if (after != std::string::npos && after < width / 2) indent = after;
            }
        }
        while (line.size() > width) {
            // The search includes the position width itself, so the part before the space is at
            // most width long. If the only space lies within the indent, the first word is too
            // long and the cut moves to the space after it. Cutting within the indent would yield
            // the same line again without end. With no space left, the line stays too long.
            std::size_t cut = line.rfind(' ', width);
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
        // The last line gets a line end only if the text had one.
        if (eol < text.size()) out += '\n';
    }
    return out;
}

namespace {

// CLI11's help, wrapped to 80 columns.
class WrappingFormatter final : public CLI::Formatter {
  public:
    // A name column of 26 is below half of 80, so wrapHelp can take the start of the description
    // as the indent.
    WrappingFormatter() { column_width(26); }
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        return wrapHelp(CLI::Formatter::make_help(app, std::move(name), mode));
    }
};

const char* const dirHelp = "the league directory (default: DUV_HOME, else the current "
                            "directory when it holds DUV.DAT, else ~/.local/share/duv)";

// CLI11's messages, in this program's words where they differ: "--games must be 1..9" for a
// range, the arguments in the order given.
std::string usageMessage(const CLI::ParseError& e) {
    std::string text = e.what();
    const std::size_t mustBe = text.find(": must be ");
    // Only messages that begin with an option name lose the colon. Those about a positional
    // argument keep it.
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
        // Each match is used up, so an argument given twice is listed twice and one the parser
        // accepted is not listed again. Entries equal to no argument as typed follow at the end.
        extras.erase(found);
        text += (text.empty() ? "" : " ") + std::string(argv[i]);
    }
    for (const std::string& a : extras) text += (text.empty() ? "" : " ") + a;
    return (text.find(' ') == std::string::npos ? "The following argument was not expected: "
                                                : "The following arguments were not expected: ") +
           text;
}

} // namespace

// The name is moved into program_, so the code after that reads program_ and not the emptied
// parameter.
CommandLineParser::CommandLineParser(std::string program, std::string description, Seed seed)
    : program_(std::move(program)), app_(std::make_unique<CLI::App>(description, program_)) {
    app_->formatter(std::make_shared<WrappingFormatter>());
    app_->set_help_flag("-h,--help", "show this help and exit");
    app_->set_version_flag("--version", versionText(program_), "show the version and exit");
    app_->add_option("--dir", dirText_, dirHelp)->type_name("DIR");
    // The seed is kept as text so that "not given" differs from the seed 0. When --seed is
    // repeated, the last one counts.
    if (seed == Seed::offered)
        app_->add_option("--seed", seedText_,
                         "seed the random draws (same seed, same keys: same game; default: the "
                         "time of day)")
            ->type_name("N")
            ->check(wholeNumber(0, UINT64_MAX))
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // At most one subcommand, and none is allowed too: the programs then start their terminal
    // part.
    app_->require_subcommand(0, 1);
}

// Defaulted here, where CLI::App is a complete type, as destroying the unique_ptr requires.
CommandLineParser::~CommandLineParser() = default;

// --dir is added to the subcommand as well and fills the same string, so it may stand before or
// after the subcommand's name. The parser owns the returned App, so the reference is good only
// while the parser lives.
CLI::App& CommandLineParser::addSubcommand(const std::string& name,
                                           const std::string& description) {
    CLI::App* sub = app_->add_subcommand(name, description);
    sub->set_help_flag("-h,--help", "show this help and exit");
    sub->add_option("--dir", dirText_, dirHelp)->type_name("DIR");
    return *sub;
}

std::string CommandLineParser::help() const {
    return app_->help();
}

// The pointers refer to program_ and args, which both outlive the call. The program's name takes
// the place of argv[0], which is not parsed as an argument.
CommandLine CommandLineParser::parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv{program_.c_str()};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return parse(static_cast<int>(argv.size()), argv.data());
}

CommandLine CommandLineParser::parse(int argc, const char* const* argv) {
    CommandLine cl;
    // Cleared so that a second parse with the same parser does not inherit a seed or directory
    // from the first.
    seedText_.clear();
    dirText_.clear();
    // Starts again from an empty CommandLine, so a usage error carries nothing of what was parsed
    // before it.
    auto fail = [&cl](std::string message) {
        cl = CommandLine{};
        cl.action = CommandLine::Action::usageError;
        cl.error = std::move(message);
        return cl;
    };
    // CLI11's requests for help and the version are ParseErrors too, as is ExtrasError, so the
    // general handler has to come last.
    try {
        app_->parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        cl.action = CommandLine::Action::help;
        // The help of the subcommand asked about, else of the program.
        const CLI::App* shown = app_.get();
        // Without a filter get_subcommands lists those found on the command line, at most one
        // here.
        for (const CLI::App* sub : app_->get_subcommands()) shown = sub;
        cl.helpText = shown->help();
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
    for (const CLI::App* sub : app_->get_subcommands()) cl.subcommand = sub->get_name();
    cl.dir = dirText_;
    if (!seedText_.empty()) {
        std::uint64_t seed = 0;
        if (!parseWholeNumber(seedText_, seed))
            return fail("--seed: " + seedText_ + " is not a whole number");
        cl.seed = seed;
    }
    return cl;
}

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

// A returned value is the exit status and ends the program, and nullopt tells the caller to go on.
// Help and the version go to out with 0, a usage error to err with 2.
std::optional<int> answerCommandLine(const CommandLine& cl, std::string_view program,
                                     std::ostream& out, std::ostream& err) {
    switch (cl.action) {
    case CommandLine::Action::help: out << cl.helpText; return 0;
    case CommandLine::Action::version: out << cl.helpText << '\n'; return 0;
    case CommandLine::Action::usageError: return usageError(program, cl.error, err);
    case CommandLine::Action::run: break;
    }
    return std::nullopt;
}

int usageError(std::string_view program, const std::string& message, std::ostream& err) {
    err << program << ": " << message << '\n' << usageHint << '\n';
    return 2;
}

// rdbuf(this) installs this object as the stream's buffer and returns the former one, which emit
// writes to and the destructor puts back. The stream must therefore outlive this object.
ProgramMessages::ProgramMessages(std::string program, std::ostream& target)
    : program_(std::move(program)), target_(target), saved_(target.rdbuf(this)) {}

ProgramMessages::~ProgramMessages() {
    if (!line_.empty()) emit(false);
    target_.rdbuf(saved_);
}

// Characters are held until the line ends, because emit judges a line by how it begins. An eof
// argument carries no character and is answered with success.
int ProgramMessages::overflow(int c) {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n')
        emit(true);
    else
        line_ += static_cast<char>(c);
    return c;
}

// Other unfinished lines are kept back on a flush, so that they are named once, as a whole.
int ProgramMessages::sync() {
    // A progress bar is drawn over itself without a line end: it goes out at once.
    if (!line_.empty() && line_[0] == '\r') emit(false);
    return saved_ && saved_->pubsync() == -1 ? -1 : 0;
}

void ProgramMessages::emit(bool newline) {
    std::string text = std::move(line_);
    // A moved-from string has no specified content, so it is emptied before the next line is
    // collected.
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

RunResult runGuarded(const std::function<void()>& body, const std::function<void()>& restore,
                     std::ostream& err) {
    RunResult result;
    bool restored = false;
    // restore runs once on every path, and before a message is written to err. The flag is set
    // first, so a restore that throws after body is not called again by the handler.
    auto giveBack = [&] {
        if (!restored) {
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
        // A launch is only noted here and handed to the caller, after restore has run.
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

int execLaunch(const LaunchRequest& request, std::ostream& err) {
    if (!request.workingDir.empty() && chdir(request.workingDir.c_str()) != 0) {
        err << "Cannot change to " << request.workingDir << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    // execv does not return when it succeeds, so pending output has to be flushed before it. The
    // lines after the call are reached only on failure.
    err.flush();
    // execv wants pointers to non-const characters and a null pointer at the end, hence the local
    // copies.
    std::string path = request.path;
    std::string dirOption = "--dir";
    std::string dir = request.workingDir.empty() ? std::string(".") : request.workingDir;
    char* argv[] = {path.data(), dirOption.data(), dir.data(), nullptr};
    execv(path.c_str(), argv);
    err << "Cannot start " << request.path << ": " << std::strerror(errno) << '\n';
    return 1;
}

std::filesystem::path executableDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.parent_path();
    // A bare name was found through PATH and says nothing about its directory, so the result is
    // then empty. Started as ./bin/duv in /home/u, the fallback gives /home/u/bin.
    if (argv0 && std::strchr(argv0, '/')) {
        std::filesystem::path p = std::filesystem::absolute(argv0, ec);
        if (!ec) return p.lexically_normal().parent_path();
    }
    return {};
}

int guardedMain(const std::string& program,
                const std::function<int(ProgramMessages& messages)>& run) {
    // Declared outside the try block so that it is still in place when the handlers write their
    // messages.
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
