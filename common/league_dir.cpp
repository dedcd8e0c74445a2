/*
 * Chooses the league directory, fills it from shipped data when it is the user's own, and makes it
 * current. The choice works on a plain struct of inputs and a callback, so it touches neither the
 * environment nor the disk itself; findLeagueDir supplies both. The chosen source travels with the
 * path so that later error messages can say where the directory came from.
 */
#include "common/league_dir.hpp"

#include "common/errors.hpp"

#include <cstdlib>
#include <system_error>

namespace duv {

namespace fs = std::filesystem;

std::string LeagueDir::describe() const {
    switch (source) {
    case Source::option: return "given by --dir";
    case Source::environment: return "given by DUV_HOME";
    case Source::currentDir: return "the current directory";
    case Source::userDir: return "the user's league directory";
    }
    return "";
}

// The first match wins. A directory from --dir or DUV_HOME is taken without asking holdsLeague, so
// a wrong one shows up only when it is entered or read, and never falls through to the next
// choice.
LeagueDir chooseLeagueDir(const LeagueDirInputs& in,
                          const std::function<bool(const fs::path&)>& holdsLeague) {
    if (!in.dirOption.empty()) return {in.dirOption, LeagueDir::Source::option};
    if (!in.duvHome.empty()) return {in.duvHome, LeagueDir::Source::environment};
    if (holdsLeague(in.currentDir)) return {in.currentDir, LeagueDir::Source::currentDir};
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    if (!in.xdgDataHome.empty() && fs::path(in.xdgDataHome).is_absolute())
        return {fs::path(in.xdgDataHome) / "duv", LeagueDir::Source::userDir};
    if (!in.home.empty())
        return {fs::path(in.home) / ".local" / "share" / "duv", LeagueDir::Source::userDir};
    throw FatalError("No league directory: the current directory holds no DUV.DAT and HOME is "
                     "not set; choose one with --dir DIR or DUV_HOME");
}

LeagueDirInputs leagueDirInputs(const std::string& dirOption) {
    auto env = [](const char* name) {
        // getenv gives null for an unset variable, and a std::string must not be built from null.
        // Unset and empty therefore look the same to chooseLeagueDir.
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    LeagueDirInputs in;
    in.dirOption = dirOption;
    in.duvHome = env("DUV_HOME");
    std::error_code ec;
    in.currentDir = fs::current_path(ec);
    // The current directory may have been removed or be unreadable; "." keeps later path joins
    // relative to it.
    if (ec) in.currentDir = ".";
    in.xdgDataHome = env("XDG_DATA_HOME");
    in.home = env("HOME");
    return in;
}

std::vector<fs::path> installedDataDirs(const fs::path& exeDir) {
    std::vector<fs::path> dirs;
#ifdef DUV_BUILD_BIN_DIR
    std::error_code ec;
    // With the error code, a build directory that does not exist counts as no match instead of
    // throwing.
    if (!exeDir.empty() && fs::equivalent(exeDir, DUV_BUILD_BIN_DIR, ec))
        dirs.emplace_back(DUV_SOURCE_DATA_DIR);
#endif
    // Worked out on the text alone, without following links: /usr/bin becomes /usr/share/duv.
    if (!exeDir.empty()) dirs.push_back((exeDir / ".." / "share" / "duv").lexically_normal());
#ifdef DUV_INSTALL_DATA_DIR
    dirs.emplace_back(DUV_INSTALL_DATA_DIR);
#endif
    return dirs;
}

int fillLeagueDir(const fs::path& dir, const std::vector<fs::path>& dataDirs) {
    std::error_code ec;
    const fs::path* source = nullptr;
    for (const fs::path& d : dataDirs)
        if (fs::is_regular_file(d / "DUV.DAT", ec)) {
            // Points into dataDirs, which outlives its use here.
            source = &d;
            break;
        }
    // Returns before anything is created, so no empty league directory is left behind when there
    // is no data to copy.
    if (!source) return 0;
    fs::create_directories(dir, ec);
    if (ec)
        throw FatalError("Cannot create the league directory " + dir.string() + ": " +
                         ec.message());
    int copied = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(*source, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::string name = e.path().filename().string();
        if (name == "README.md" || name.starts_with(".")) continue;
        const fs::path target = dir / name;
        // symlink_status looks at the link itself, so even a dangling link counts as present and
        // is not written through.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        // skip_existing covers a file that appears after the check above: it is kept, and that is
        // no error.
        fs::copy_file(e.path(), target, fs::copy_options::skip_existing, ec);
        if (ec)
            throw FatalError("Cannot copy " + name + " into " + dir.string() + ": " + ec.message());
        // Installed files may be read-only; the league's copies are the user's to change.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, ec);
        ++copied;
    }
    return copied;
}

LeagueDir findLeagueDir(const std::string& dirOption, const fs::path& exeDir) {
    LeagueDir dir = chooseLeagueDir(leagueDirInputs(dirOption), [](const fs::path& d) {
        std::error_code ec;
        return fs::is_regular_file(d / "DUV.DAT", ec);
    });
    // Runs each time the user's directory is chosen, not just the first. Files already there are
    // skipped, so a later run only brings back missing ones. Directories from the other sources
    // are never filled.
    if (dir.source == LeagueDir::Source::userDir)
        fillLeagueDir(dir.path, installedDataDirs(exeDir));
    return dir;
}

void enterLeagueDir(const LeagueDir& dir) {
    std::error_code ec;
    // Changes the directory of the whole process. A relative dir.path would be resolved from the
    // new place if this were called again.
    fs::current_path(dir.path, ec);
    if (ec)
        throw FatalError("Cannot use the league directory " + dir.path.string() + " (" +
                         dir.describe() + "): " + ec.message() +
                         "; choose another with --dir DIR or DUV_HOME");
}

std::string withLeagueDirHint(const std::string& message, const LeagueDir& dir) {
    // Recognises the error by its wording, so this text must stay in step with the message thrown
    // for a missing file.
    if (message.find("File not found") == std::string::npos) return message;
    return message + " in " + dir.path.string() + " (" + dir.describe() +
           "); choose another league directory with --dir DIR or DUV_HOME";
}

} // namespace duv
