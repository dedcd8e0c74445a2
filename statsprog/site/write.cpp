// The site written as a whole: built in a new directory beside the output, which then takes
// the output's place.
#include "statsprog/site.hpp"

#include "common/errors.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace duv {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what, const fs::path& path, const std::string& why) {
    throw FatalError(what + " " + path.string() + (why.empty() ? "" : ": " + why));
}

// A site written before: its index.html is a plain file carrying the site's mark.
bool isEarlierSite(const fs::path& dir) {
    std::error_code ec;
    const fs::path index = dir / "index.html";
    if (fs::symlink_status(index, ec).type() != fs::file_type::regular) return false;
    std::ifstream in(index, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head.find("<meta name=\"generator\" content=\"duvstats site\">") != std::string::npos;
}

// A new file (never an existing one, never through a link) holding `content`.
void writeNewFile(const fs::path& path, const std::string& content) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) fail("Cannot write", path, std::strerror(errno));
    std::size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int e = errno;
            ::close(fd);
            fail("Cannot write", path, std::strerror(e));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) fail("Cannot write", path, std::strerror(errno));
}

// Removes the temporary directory unless the write got through.
struct TempSite {
    fs::path path;
    bool keep = false;
    ~TempSite() {
        std::error_code ec;
        if (!keep && !path.empty()) fs::remove_all(path, ec);
    }
};

} // namespace

void writeSite(const fs::path& outArg, const std::vector<ExportFile>& files) {
    const fs::path out = outArg.has_filename() ? outArg : outArg.parent_path();
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(out, ec);
    const bool exists = st.type() != fs::file_type::not_found && st.type() != fs::file_type::none;
    if (st.type() == fs::file_type::symlink)
        fail("Not written: the output is a symbolic link (not followed):", out, "");
    if (exists && st.type() != fs::file_type::directory)
        fail("Not written: the output is not a directory:", out, "");
    if (exists && !fs::is_empty(out, ec) && !isEarlierSite(out))
        fail("Not written: the output directory holds files that are not a site made by "
             "duvstats:",
             out, "");
    fs::path parent = out.parent_path();
    if (parent.empty()) parent = ".";
    fs::create_directories(parent, ec);
    if (ec) fail("Cannot create", parent, ec.message());

    TempSite temp;
    const std::string base = "." + out.filename().string() + ".new-" + std::to_string(::getpid());
    for (int k = 0;; ++k) {
        fs::path candidate = parent / (base + (k ? "-" + std::to_string(k) : ""));
        if (fs::create_directory(candidate, ec)) {
            temp.path = candidate;
            break;
        }
        if (ec || k > 100) fail("Cannot create a directory beside", out, ec.message());
    }
    for (const ExportFile& f : files) {
        const fs::path path = temp.path / f.path;
        fs::create_directories(path.parent_path(), ec);
        if (ec) fail("Cannot create", path.parent_path(), ec.message());
        writeNewFile(path, f.content);
    }

    if (!exists) {
        if (::rename(temp.path.c_str(), out.c_str()) != 0)
            fail("Cannot move the new site to", out, std::strerror(errno));
        temp.keep = true;
        return;
    }
    // Swap the new site with the old one in one step where the system can, else in two.
    if (::renameat2(AT_FDCWD, temp.path.c_str(), AT_FDCWD, out.c_str(), RENAME_EXCHANGE) == 0) {
        return; // temp.path now holds the old site, removed by TempSite
    }
    TempSite old;
    old.path = parent / ("." + out.filename().string() + ".old-" + std::to_string(::getpid()));
    fs::remove_all(old.path, ec);
    if (::rename(out.c_str(), old.path.c_str()) != 0) {
        old.path.clear();
        fail("Cannot replace", out, std::strerror(errno));
    }
    if (::rename(temp.path.c_str(), out.c_str()) != 0) {
        int e = errno;
        if (::rename(old.path.c_str(), out.c_str()) == 0) old.keep = true;
        fail("Cannot move the new site to", out, std::strerror(e));
    }
    temp.keep = true;
}

} // namespace duv
