// The site written as a whole: its pages written in a new directory beside the output as they
// come, which then takes the output's place (common/files.hpp, DirectoryReplacement).
#include "statsprog/site.hpp"

#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/progress.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace duv {

namespace {

namespace fs = std::filesystem;

// Does not return, which the switch in finish() relies on: its cases have no break.
[[noreturn]] void fail(const std::string& what, const fs::path& path, const std::string& why) {
    throw FatalError(what + " " + path.string() + (why.empty() ? "" : ": " + why));
}

// A site written before: its index.html is a plain file carrying the site's mark.
bool isEarlierSite(const fs::path& dir) {
    // With an error code, a missing index.html gives false here and does not throw. The link
    // itself is examined, so a symbolic link does not count as a plain file.
    std::error_code ec;
    const fs::path index = dir / "index.html";
    if (fs::symlink_status(index, ec).type() != fs::file_type::regular) return false;
    std::ifstream in(index, std::ios::binary);
    // The mark must stand within the first 4096 bytes; a shorter file is cut to what was read.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head.find("<meta name=\"generator\" content=\"duvstats site\">") != std::string::npos;
}

} // namespace

// "out/" has no file name, so its parent "out" is taken; otherwise the directory beside it would
// be sought inside it.
SiteWriter::SiteWriter(const fs::path& outArg)
    : out_(outArg.has_filename() ? outArg : outArg.parent_path()) {
    const fs::path& out = out_;
    std::error_code ec;
    // The checks run before anything is created, so a refused output leaves the disk as it was.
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
    // A bare name such as "out" has an empty parent, which stands for the working directory.
    fs::path parent = out.parent_path();
    if (parent.empty()) parent = ".";
    fs::create_directories(parent, ec);
    if (ec) fail("Cannot create", parent, ec.message());

    site_ = std::make_unique<DirectoryReplacement>(out);
    DirectoryReplacement::Failure failure;
    if (!site_->begin(failure)) fail("Cannot create a directory beside", out, failure.why);
}

// unique_ptr needs the complete DirectoryReplacement to destroy it, and this file includes it.
SiteWriter::~SiteWriter() = default;

void SiteWriter::write(const fs::path& relative, const std::string& content) {
    // The path must be relative: joining an absolute one would drop the new directory's path.
    const fs::path path = site_->path() / relative;
    // Remembering the last folder spares a directory call for each further page in it.
    if (fs::path dir = path.parent_path(); dir != lastDir_) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) fail("Cannot create", dir, ec.message());
        lastDir_ = std::move(dir);
    }
    if (std::string why; !writeNewFile(path, content, why)) fail("Cannot write", path, why);
}

void SiteWriter::finish() {
    DirectoryReplacement::Failure failure;
    // The step that failed picks the message; site_->finish() is reached only after a successful
    // swap.
    if (!site_->swapIn(failure)) {
        switch (failure.step) {
        case DirectoryReplacement::Step::flush: fail("Cannot write", failure.path, failure.why);
        case DirectoryReplacement::Step::aside: fail("Cannot replace", out_, failure.why);
        default: fail("Cannot move the new site to", out_, failure.why);
        }
    }
    site_->finish();
}

// A page that cannot be written throws before finish(), so the new site is not swapped in.
void writeSite(const fs::path& out, const std::vector<ExportFile>& files, Progress* progress) {
    SiteWriter site(out);
    for (const ExportFile& f : files) {
        site.write(f.path, f.content);
        if (progress) progress->advance();
    }
    site.finish();
}

} // namespace duv
