#pragma once
// What a reader must refuse at a file's name, planted for the tests: special files, links and
// a sparse file larger than the reader's limit (made with ftruncate, never written).
#include <gtest/gtest.h>

#include <cstddef>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace duv::testing {

struct Planted {
    const char* what;
    const char* says; // a part of the reader's message
};

// The kinds plant() makes, each with what its reader says.
inline const std::vector<Planted>& plantedKinds() {
    static const std::vector<Planted> kinds = {
        {"a FIFO", "is not a regular file"},
        {"a link to /dev/zero", "is a symbolic link"},
        {"a directory", "is not a regular file"},
        {"a dangling link", "is a symbolic link"},
        {"a sparse file over the limit", "is too large for"},
    };
    return kinds;
}

// Replaces whatever stands at `path` with the kind named `what`; the sparse file holds
// `limit` + 1 bytes.
inline void plant(const std::string& what, const std::filesystem::path& path, std::size_t limit) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path.parent_path());
    if (what == "a FIFO") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else if (what == "a link to /dev/zero") {
        std::filesystem::create_symlink("/dev/zero", path);
    } else if (what == "a directory") {
        std::filesystem::create_directory(path);
    } else if (what == "a dangling link") {
        std::filesystem::create_symlink(path.parent_path() / "no-such-file", path);
    } else {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(limit + 1)), 0);
        ::close(fd);
    }
}

} // namespace duv::testing
