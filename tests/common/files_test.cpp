#include "common/datareader.hpp"
#include "common/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace duv;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& name) : path(fs::temp_directory_path() / name) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

TEST(Files, PlainNames) {
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {
        {"DUV.DAT", true},     {"ravenhlt.tem", true}, {"A B.SEA", true},
        {"", false},           {".", false},           {"..", false},
        {"../x", false},       {"a/b", false},         {"..\\GAME.DAT", false},
        {"C:GAME.DAT", false}, {"/etc/passwd", false}, {"x..y", false},
        {"TAB\tNAME", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name;
}

TEST(Files, RefusesPathsNamedInDataFiles) {
    TempDir d("duv_files_refuse");
    for (const char* bad : {"../x", "a/b", "/abs.TEM"}) {
        try {
            resolveDataFile(d.path, bad, "MAPLE.LGE");
            ADD_FAILURE() << bad << " was accepted";
        } catch (const DataError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find(bad), std::string::npos) << m;
            EXPECT_NE(m.find("MAPLE.LGE"), std::string::npos) << m;
        }
    }
}

TEST(Files, MatchesNamesWithoutRegardToCase) {
    TempDir d("duv_files_case");
    std::ofstream(d.path / "Ravenhlt.Tem") << "x";
    std::ofstream(d.path / "GAME.DAT") << "y";
    EXPECT_EQ(resolveDataFile(d.path, "RAVENHLT.TEM").filename(), "Ravenhlt.Tem");
    EXPECT_EQ(resolveDataFile(d.path, "ravenhlt.tem").filename(), "Ravenhlt.Tem");
    EXPECT_EQ(resolveDataFile(d.path, "GAME.DAT").filename(), "GAME.DAT");
    // Nothing matches: the exact path comes back and opening it reports the name.
    fs::path missing = resolveDataFile(d.path, "NOWHERE.SEA");
    EXPECT_EQ(missing, d.path / "NOWHERE.SEA");
    try {
        DataReader in(missing, "NOWHERE.SEA");
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "File not found NOWHERE.SEA");
    }
}

TEST(Files, AtomicWriteReplacesWholeOrNothing) {
    TempDir d("duv_files_atomic");
    fs::path target = d.path / "TEAM.SEA";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(target, "first\r\n", error)) << error;
    ASSERT_TRUE(writeFileAtomically(target, "second\r\n", error)) << error;
    EXPECT_EQ(slurp(target), "second\r\n");
    int files = 0;
    for (const auto& e : fs::directory_iterator(d.path)) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file is left behind";

    // The temporary file cannot be created: the old contents stay and the error names it.
    fs::path tmp = target;
    tmp += ".duvtmp" + std::to_string(::getpid());
    fs::create_directory(tmp);
    error.clear();
    EXPECT_FALSE(writeFileAtomically(target, "third\r\n", error));
    EXPECT_NE(error.find("TEAM.SEA"), std::string::npos) << error;
    EXPECT_EQ(slurp(target), "second\r\n");
    fs::remove(tmp);

    // A directory that does not exist: failure, nothing created.
    error.clear();
    EXPECT_FALSE(writeFileAtomically(d.path / "missing" / "X.SEA", "x", error));
    EXPECT_FALSE(error.empty());
}
