#include "common/app.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <ostream>
#include <unistd.h>

namespace duv {

namespace {
bool parseSeed(std::string_view text, std::uint64_t& seed) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    return ec == std::errc{} && end == text.data() + text.size();
}
} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    auto fail = [&cl](std::string message) {
        cl.action = CommandLine::Action::usageError;
        cl.error = std::move(message);
        cl.seed.reset();
        return cl;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            if (cl.action == CommandLine::Action::run) cl.action = CommandLine::Action::help;
        } else if (a == "--version") {
            if (cl.action == CommandLine::Action::run) cl.action = CommandLine::Action::version;
        } else if (a == "--seed" || a.starts_with("--seed=")) {
            std::string value;
            if (a == "--seed") {
                if (i + 1 >= args.size()) return fail("--seed needs a number");
                value = args[++i];
            } else {
                value = a.substr(7);
            }
            std::uint64_t seed = 0;
            if (!parseSeed(value, seed))
                return fail("--seed needs a whole number, not '" + value + "'");
            cl.seed = seed;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    return cl;
}

std::string usageText(std::string_view program) {
    std::string p(program);
    return "Usage: " + p +
           " [--seed N] [--help] [--version]\n"
           "Runs in the current directory, which holds the league's data files.\n"
           "  --seed N   seed the random draws with N (the same seed and keys replay a game)\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n";
}

std::string versionText(std::string_view program) {
    return std::string(program) + " " + DUV_VERSION;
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
