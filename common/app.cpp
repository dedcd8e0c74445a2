#include "common/app.hpp"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <ostream>
#include <unistd.h>

namespace duv {

bool parseWholeNumber(std::string_view text, std::uint64_t& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

CommandLineParser::CommandLineParser(std::string program, std::string description)
    : program_(std::move(program)), app_(std::make_unique<CLI::App>(description, program_)) {
    app_->set_help_flag("-h,--help", "show this help and exit");
    app_->set_version_flag("--version", versionText(program_), "show the version and exit");
    app_->add_option("--seed", seedText_,
                     "seed the random draws (same seed, same keys: same game; default: the "
                     "time of day)")
        ->type_name("N")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app_->require_subcommand(0, 1);
    app_->footer("Runs in the current directory, which holds the league's data files.");
}

CommandLineParser::~CommandLineParser() = default;

CLI::App& CommandLineParser::addSubcommand(const std::string& name,
                                           const std::string& description) {
    CLI::App* sub = app_->add_subcommand(name, description);
    sub->set_help_flag("-h,--help", "show this help and exit");
    return *sub;
}

std::string CommandLineParser::help() const {
    return app_->help();
}

CommandLine CommandLineParser::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    seedText_.clear();
    auto fail = [&cl, this](std::string message) {
        cl = CommandLine{};
        cl.action = CommandLine::Action::usageError;
        cl.error = std::move(message);
        cl.helpText = app_->help(); // the usage of the subcommand in question, if any
        return cl;
    };
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app_->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        cl.action = CommandLine::Action::help;
        cl.helpText = app_->help();
    } catch (const CLI::CallForAllHelp&) {
        cl.action = CommandLine::Action::help;
        cl.helpText = app_->help("", CLI::AppFormatMode::All);
    } catch (const CLI::CallForVersion& e) {
        cl.action = CommandLine::Action::version;
        cl.helpText = e.what();
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    // An argument nobody takes is an error even next to --help or --version.
    if (cl.action != CommandLine::Action::run && app_->remaining_size(true) > 0) {
        std::string extras;
        for (const std::string& a : app_->remaining(true))
            extras += (extras.empty() ? "" : " ") + a;
        return fail("The following arguments were not expected: " + extras);
    }
    for (const CLI::App* sub : app_->get_subcommands()) cl.subcommand = sub->get_name();
    if (app_->get_option("--seed")->count() > 0) {
        std::uint64_t seed = 0;
        if (!parseWholeNumber(seedText_, seed))
            return fail("--seed needs a whole number, not '" + seedText_ + "'");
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

std::optional<int> answerCommandLine(const CommandLine& cl, std::string_view program,
                                     std::ostream& out, std::ostream& err) {
    switch (cl.action) {
    case CommandLine::Action::help: out << cl.helpText; return 0;
    case CommandLine::Action::version: out << cl.helpText << '\n'; return 0;
    case CommandLine::Action::usageError:
        err << program << ": " << cl.error << '\n' << cl.helpText;
        return 2;
    case CommandLine::Action::run: break;
    }
    return std::nullopt;
}

RunResult runGuarded(const std::function<void()>& body, const std::function<void()>& restore,
                     std::ostream& err) {
    RunResult result;
    bool restored = false;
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
    err.flush();
    std::string path = request.path;
    char* argv[] = {path.data(), nullptr};
    execv(path.c_str(), argv);
    err << "Cannot start " << request.path << ": " << std::strerror(errno) << '\n';
    return 1;
}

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

} // namespace duv
