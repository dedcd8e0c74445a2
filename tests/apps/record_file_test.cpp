// A batch run's records in one file (--records NAME.jsonl or NAME.jsonl.zst): the same records
// as the directory form, a line each, in game order for any number of jobs; read back by
// `duvstats boxscore FILE --game N`; written without following what stands at the name; a
// damaged or strange file named, never waited on.
#include "common/datareader.hpp"
#include "season/record_lines.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace duv;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// The status stays -1 when a program ends without a normal exit, as when a signal kills it, so no
// check for 0, 1 or 2 can mistake that for an exit code.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Binary mode keeps each byte as it stands. A file that is missing or empty gives an empty string
// and no error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs a program of the build in `dir` with `args` (the shipped league is DUV_DATA_DIR).
ProgramRun run(const TempDir& dir, const std::string& program, const std::string& args) {
    const fs::path exe = fs::path(DUV_BIN_DIR) / program;
    // The cd makes the relative names in `args` resolve inside the test's own directory, while
    // --dir points at the shipped league. `args` goes in unquoted so that the shell splits it into
    // words. Standard input is /dev/null, so a program that tries to read gets end of file instead
    // of waiting.
    const std::string command = "cd \"" + dir.path.string() + "\" && \"" + exe.string() +
                                "\" --dir \"" + std::string(DUV_DATA_DIR) + "\" " + args +
                                " </dev/null >run.out 2>run.err";
    ProgramRun r;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS turns it back into 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(dir.path / "run.out");
    r.err = readFile(dir.path / "run.err");
    return r;
}

bool built() {
    return fs::exists(fs::path(DUV_BIN_DIR) / "duv") &&
           fs::exists(fs::path(DUV_BIN_DIR) / "duvstats");
}

// The seed and the number of games are fixed, so each call should play the same six games, and
// what it returns can be compared between record forms and job counts. A failed run is reported
// with EXPECT, since ASSERT cannot be used in a function that returns a value.
std::string simulate(const TempDir& dir, const std::string& records, int jobs) {
    const ProgramRun r = run(dir, "duv",
                             "simulate --games 6 --seed 11 --quiet --jobs " + std::to_string(jobs) +
                                 " --records " + records);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

} // namespace

TEST(RecordFile, BothOneFileFormsHoldTheDirectorysRecordsInGameOrderForAnyJobs) {
    if (!built()) GTEST_SKIP() << "the programs are not built";
    TempDir dir("record-file");
    // A name with neither ending selects the directory form. Its records, made with one job, are
    // what both file forms are measured against.
    const std::string printed = simulate(dir, "dir", 1);
    for (int jobs : {1, 3}) {
        // The second round writes to the same two names, so it also replaces the files the first
        // round left.
        EXPECT_EQ(simulate(dir, "run.jsonl", jobs), printed);
        EXPECT_EQ(simulate(dir, "run.jsonl.zst", jobs), printed);
        std::istringstream lines(readFile(dir.path / "run.jsonl"));
        std::string line;
        int n = 0;
        while (std::getline(lines, line)) {
            ++n;
            std::ostringstream name;
            // setw holds for the next item only, so just the number is padded: game 4 gives
            // game-000004.json.
            name << "game-" << std::setw(6) << std::setfill('0') << n << ".json";
            // The two are compared as parsed JSON, so a difference in layout does not count; the
            // reads below must match the line exactly.
            EXPECT_EQ(nlohmann::json::parse(line),
                      nlohmann::json::parse(readFile(dir.path / "dir" / name.str())))
                << "game " << n << ", jobs " << jobs;
            EXPECT_EQ(readRecordFile(dir.path / "run.jsonl", n).record, line);
            EXPECT_EQ(readRecordFile(dir.path / "run.jsonl.zst", n).record, line);
        }
        EXPECT_EQ(n, 6);
        // Games count from 1. Asking for 0 picks none of them, but the count of records is still
        // returned.
        EXPECT_EQ(readRecordFile(dir.path / "run.jsonl.zst", 0).count, 6u);
        // A compressed record is a fraction of its text.
        EXPECT_LT(fs::file_size(dir.path / "run.jsonl.zst"), 6u * 10240u);
    }
    // The box score of game 4 is the directory's, from either file.
    const ProgramRun fromDir = run(dir, "duvstats", "boxscore dir/game-000004.json");
    ASSERT_EQ(fromDir.status, 0) << fromDir.err;
    for (const char* file : {"run.jsonl", "run.jsonl.zst"}) {
        const ProgramRun r = run(dir, "duvstats", std::string("boxscore ") + file + " --game 4");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, fromDir.out) << file;
        const ProgramRun none = run(dir, "duvstats", std::string("boxscore ") + file);
        EXPECT_EQ(none.status, 2);
        EXPECT_NE(none.err.find("holds 6 game records: name one with --game N"), std::string::npos)
            << none.err;
    }
    // A file that holds a single record takes no --game, even with the right number: this is
    // status 2.
    const ProgramRun wrong = run(dir, "duvstats", "boxscore dir/game-000004.json --game 4");
    EXPECT_EQ(wrong.status, 2) << wrong.err;
}

TEST(RecordFile, TheNameIsReplacedNeverWrittenThroughAndLeftoversAreRemoved) {
    if (!built()) GTEST_SKIP() << "the programs are not built";
    TempDir dir("record-file-planted"), outside("record-file-outside");
    outside.write("precious.txt", "precious");
    // Writing through this link would change precious.txt in the other directory, which is checked
    // after the runs.
    fs::create_symlink(outside.path / "precious.txt", dir.path / "run.jsonl");
    fs::create_symlink("/dev/zero", dir.path / "run.jsonl.zst");
    dir.write("run.jsonl.duvtmp99999", "{\"cut");                // a killed run's
    dir.write("notes.jsonl.duvtmp1", "another file's leftover"); // not this name's
    simulate(dir, "run.jsonl", 2);
    simulate(dir, "run.jsonl.zst", 2);
    EXPECT_EQ(outside.read("precious.txt"), "precious");
    // symlink_status looks at the name itself. fs::status would follow a link that was still there
    // and report the regular file behind it.
    EXPECT_EQ(fs::symlink_status(dir.path / "run.jsonl").type(), fs::file_type::regular);
    EXPECT_EQ(fs::symlink_status(dir.path / "run.jsonl.zst").type(), fs::file_type::regular);
    EXPECT_FALSE(fs::exists(dir.path / "run.jsonl.duvtmp99999"));
    EXPECT_TRUE(fs::exists(dir.path / "notes.jsonl.duvtmp1"));
    // A directory at the name is refused before a game is played.
    fs::create_directory(dir.path / "taken.jsonl");
    const ProgramRun r = run(dir, "duv", "simulate --games 2 --seed 1 --records taken.jsonl");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("taken.jsonl: it is a directory"), std::string::npos) << r.err;
    // Empty output shows that the refusal came before any game's line was printed.
    EXPECT_EQ(r.out, "");
}

// readRecordFile is called within the test itself, so this needs no built programs and has no
// skip.
TEST(RecordFile, WhatCannotBeReadIsNamedAndNeverWaitedOn) {
    TempDir dir("record-file-read");
    dir.write("two.jsonl", "{\"a\":1}\n{\"b\":2}\n");
    dir.write("cut.jsonl", "{\"a\":1}\n{\"b\":");
    dir.write("bad.jsonl.zst", "this is not compressed\n");
    // Nothing ever writes to this pipe, so a plain open for reading would block and hang the test.
    ASSERT_EQ(::mkfifo((dir.path / "fifo.jsonl").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.path / "zero.jsonl.zst");
    fs::create_directory(dir.path / "folder.jsonl");
    struct Case {
        const char* file;
        // Counted from 1, with 0 for the whole file: that is how cut.jsonl reports its damage
        // without game 2 being asked for.
        std::uint64_t game;
        const char* says;
    } cases[] = {
        {"missing.jsonl", 1, "File not found"},
        {"two.jsonl", 3, "holds 2 game records: no game 3"},
        {"cut.jsonl", 2, "cut short inside game 2"},
        {"cut.jsonl", 0, "cut short inside game 2"},
        {"bad.jsonl.zst", 1, "not a zstd file"},
        {"fifo.jsonl", 1, "is not a regular file"},
        {"zero.jsonl.zst", 1, "is a symbolic link (not followed)"},
        {"folder.jsonl", 1, "is not a regular file"},
    };
    for (const Case& c : cases) {
        try {
            readRecordFile(dir.path / c.file, c.game);
            ADD_FAILURE() << c.file << ": no error";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.says), std::string::npos) << c.file << ": " << what;
            EXPECT_NE(what.find(c.file), std::string::npos) << what;
        }
    }
    // Damage affects only reads that reach it: game 1 of cut.jsonl is still returned, though game
    // 2 breaks off.
    EXPECT_EQ(readRecordFile(dir.path / "two.jsonl", 2).record, "{\"b\":2}");
    EXPECT_EQ(readRecordFile(dir.path / "cut.jsonl", 1).record, "{\"a\":1}");
}
