/*
 * Carries out the platform services that touch the system: writing output files, printing listings
 * and finding and starting the other program. SystemPrinter opens its target at the first printed
 * line, remembers a failure, and reports it from finish(), which also readies it for the next
 * listing. SystemLauncher looks a program up by its normalised name and leaves by throwing
 * LaunchRequest, so only a failed lookup returns to the caller.
 */
#include "common/platform.hpp"

#include "common/errors.hpp"
#include "common/files.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace duv {

// With `io.output` set, true means only that the contents were accepted; HeldBackFiles, for one,
// puts them into place later, at commit.
bool writeOutputFile(const Platform& io, const std::filesystem::path& path,
                     std::string_view content, std::string& error) {
    if (io.output) return io.output->write(path, content, error);
    return writeFileAtomically(path, content, error);
}

// ---- Printer --------------------------------------------------------------------------------

SystemPrinter::SystemPrinter(std::string target) : target_(std::move(target)) {}

SystemPrinter::~SystemPrinter() {
    finish();
}

namespace {
// While a listing goes down a pipe, a reader that quits early must not kill the program with
// SIGPIPE; the failed write is reported by finish() instead. The disposition is changed only
// after popen has started the command, so the command itself keeps the default.
void (*ignoreBrokenPipe())(int) {
    return std::signal(SIGPIPE, SIG_IGN);
}
} // namespace

void SystemPrinter::printLine(std::string_view line) {
    if (failed_) return;
    if (!out_) {
        if (!target_.empty() && target_.front() == '|') {
            std::string command = target_.substr(1);
            if (command.find_first_not_of(' ') == std::string::npos) {
                failed_ = true;
                return;
            }
            // Empties the buffers of all open output streams first, so that text already written
            // comes out ahead of the command's own output.
            std::fflush(nullptr);
            out_ = popen(command.c_str(), "w");
            pipe_ = true;
            if (out_) savedPipeHandler_ = ignoreBrokenPipe();
        } else {
            out_ = target_.empty() ? nullptr : std::fopen(target_.c_str(), "ab");
            pipe_ = false;
        }
        if (!out_) {
            failed_ = true;
            return;
        }
    }
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() ||
        std::fwrite("\r\n", 1, 2, out_) != 2)
        failed_ = true;
}

bool SystemPrinter::finish() {
    bool ok = !failed_;
    if (out_) {
        if (std::fflush(out_) != 0) ok = false;
        if (pipe_) {
            int status = pclose(out_);
            // The shell starts even when the command does not exist, so popen alone proves little;
            // its exit status 127 shows up here. A command ended by a signal counts as failed too.
            if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
            // Restored only after pclose, since the flush and the close may still write into a
            // broken pipe.
            if (savedPipeHandler_ != SIG_ERR) std::signal(SIGPIPE, savedPipeHandler_);
        } else if (std::fclose(out_) != 0) {
            ok = false;
        }
        out_ = nullptr;
    }
    failed_ = false; // the next listing tries again
    return ok;
}

std::string defaultPrinterTarget(const std::filesystem::path& leagueDir) {
    // An empty DUV_PRINTER counts as unset.
    if (const char* env = std::getenv("DUV_PRINTER"); env && *env) return env;
    return (leagueDir / "PRINTOUT.TXT").string();
}

// ---- Launcher -------------------------------------------------------------------------------

namespace {
// A directory can pass the X_OK test as well, hence the check for a regular file. A missing path
// gives false, not an exception.
bool isExecutableFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
}

// "DUVSTATS.EXE" names the program "duvstats" here.
std::string programFileName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.size() > 4 && name.ends_with(".exe")) name.resize(name.size() - 4);
    return name;
}
} // namespace

// The program's own directory wins over PATH; an empty path means not found. A name with a slash
// is refused, so a lookup cannot leave those directories.
std::filesystem::path SystemLauncher::resolve(const std::string& program) const {
    std::string name = programFileName(program);
    if (name.empty() || name.find('/') != std::string::npos) return {};
    if (!selfDir_.empty() && isExecutableFile(selfDir_ / name)) return selfDir_ / name;
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string_view rest = path;
    while (true) {
        std::size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        // Empty PATH entries are skipped: "/usr/bin::/bin" tries two directories.
        if (!dir.empty()) {
            std::filesystem::path candidate = std::filesystem::path(dir) / name;
            if (isExecutableFile(candidate)) return candidate;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

bool SystemLauncher::launch(const std::string& program, std::string& error) {
    std::filesystem::path found = resolve(program);
    if (found.empty()) {
        error = "Cannot start " + programFileName(program) + ": program not found";
        return false;
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(found, ec);
    if (ec) absolute = found;
    // This call sets `ec` afresh, so the test below concerns the current directory alone and falls
    // back to ".".
    std::filesystem::path here = std::filesystem::current_path(ec);
    throw LaunchRequest{absolute.string(), ec ? std::string(".") : here.string()};
}

} // namespace duv
