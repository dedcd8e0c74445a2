#include "common/datareader.hpp"
#include "common/files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
        {"DUV.DAT", true},
        {"ravenhlt.tem", true},
        {"A B.SEA", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"..\\GAME.DAT", false},
        {"C:GAME.DAT", false},
        {"/etc/passwd", false},
        {"x..y", false},
        {"TAB\tNAME", false},
        {"AV.SEA.duvtmp123", false},
        {"x.DuvTmp", false},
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

namespace {

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// A league (DUV.DAT and L.LGE) whose teams keep their season files in `seasonFiles`: the files
// a group write may replace.
void writeLeagueOf(const fs::path& dir, const std::vector<std::string>& seasonFiles) {
    std::ofstream(dir / "DUV.DAT", std::ios::binary) << "1\r\nL.LGE\r\n";
    std::ofstream league(dir / "L.LGE", std::ios::binary);
    league << "LEAGUE\r\n" << seasonFiles.size() << "\r\n0\r\n36\r\n13\r\n";
    int t = 0;
    for (const std::string& name : seasonFiles) {
        ++t;
        league << "TEAM" << t << "\r\nThe Team\r\nT" << t << ".TM\r\n" << name << "\r\n";
    }
}

// The names in a directory, the league's own files (DUV.DAT, L.LGE) left out.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name != "DUV.DAT" && name != "L.LGE") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(Files, AReadOnlyFileIsNotWritten) {
    TempDir d("duv_files_readonly");
    fs::path target = d.path / "TEAM.SEA";
    std::ofstream(target, std::ios::binary) << "old\r\n";
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(target, "new\r\n", error));
    EXPECT_EQ(error, "TEAM.SEA is read-only, not written");
    EXPECT_EQ(slurp(target), "old\r\n");
    EXPECT_EQ(modeOf(target), 0444u);
    EXPECT_EQ(namesIn(d.path), std::vector<std::string>{"TEAM.SEA"});

    // In a group write, one read-only file keeps every file as it was.
    writeLeagueOf(d.path, {"OTHER.SEA", "TEAM.SEA"});
    fs::path other = d.path / "OTHER.SEA";
    std::ofstream(other, std::ios::binary) << "other\r\n";
    error.clear();
    EXPECT_EQ(writeFilesTogether(d.path, {{other, "x"}, {target, "y"}}, error),
              GroupWrite::unchanged);
    EXPECT_EQ(error, "TEAM.SEA is read-only, not written");
    EXPECT_EQ(slurp(other), "other\r\n");
    EXPECT_EQ(namesIn(d.path), (std::vector<std::string>{"OTHER.SEA", "TEAM.SEA"}));
}

TEST(Files, WritesKeepTheFilesPermissions) {
    TempDir d("duv_files_mode");
    fs::path a = d.path / "A.SEA", b = d.path / "B.SEA";
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
    ::chmod(a.c_str(), 0640);
    ::chmod(b.c_str(), 0604);
    writeLeagueOf(d.path, {"A.SEA", "B.SEA"});
    std::string error;
    ASSERT_TRUE(writeFileAtomically(a, "a2", error)) << error;
    EXPECT_EQ(modeOf(a), 0640u);
    ASSERT_EQ(writeFilesTogether(d.path, {{a, "a3"}, {b, "b3"}}, error), GroupWrite::written)
        << error;
    EXPECT_EQ(modeOf(a), 0640u);
    EXPECT_EQ(modeOf(b), 0604u);
    EXPECT_EQ(slurp(a), "a3");
    EXPECT_EQ(slurp(b), "b3");
    EXPECT_EQ(namesIn(d.path), (std::vector<std::string>{"A.SEA", "B.SEA"})) << "no journal left";
}

TEST(Files, ALinkedFileIsUpdatedAtItsTarget) {
    TempDir d("duv_files_link");
    fs::create_directories(d.path / "league");
    fs::create_directories(d.path / "shared" / "deeper");
    fs::path real = d.path / "shared" / "deeper" / "REAL.SEA";
    std::ofstream(real) << "old";
    ::chmod(real.c_str(), 0600);
    // A relative link, and a link to that link.
    fs::create_symlink("../shared/deeper/REAL.SEA", d.path / "league" / "LINK.SEA");
    fs::create_symlink("LINK.SEA", d.path / "league" / "CHAIN.SEA");
    EXPECT_EQ(writeTarget(d.path / "league" / "CHAIN.SEA"), real.lexically_normal());

    std::string error;
    ASSERT_TRUE(writeFileAtomically(d.path / "league" / "CHAIN.SEA", "one", error)) << error;
    EXPECT_TRUE(fs::is_symlink(d.path / "league" / "CHAIN.SEA"));
    EXPECT_TRUE(fs::is_symlink(d.path / "league" / "LINK.SEA"));
    EXPECT_EQ(slurp(real), "one");
    EXPECT_EQ(modeOf(real), 0600u);

    fs::path plain = d.path / "league" / "PLAIN.SEA";
    std::ofstream(plain) << "p";
    writeLeagueOf(d.path / "league", {"LINK.SEA", "PLAIN.SEA"});
    ASSERT_EQ(writeFilesTogether(d.path / "league",
                                 {{d.path / "league" / "LINK.SEA", "two"}, {plain, "p2"}}, error),
              GroupWrite::written)
        << error;
    EXPECT_TRUE(fs::is_symlink(d.path / "league" / "LINK.SEA"));
    EXPECT_EQ(slurp(real), "two");
    EXPECT_EQ(slurp(plain), "p2");
    EXPECT_EQ(namesIn(d.path / "shared" / "deeper"), std::vector<std::string>{"REAL.SEA"});

    // A read-only target behind a link is refused like a read-only file.
    ::chmod(real.c_str(), 0444);
    EXPECT_FALSE(writeFileAtomically(d.path / "league" / "LINK.SEA", "three", error));
    EXPECT_EQ(error, "LINK.SEA is read-only, not written");
    EXPECT_EQ(slurp(real), "two");

    // A dangling link gets its target created; a link loop is refused.
    fs::create_symlink("NEW.SEA", d.path / "league" / "DANGLING.SEA");
    ASSERT_TRUE(writeFileAtomically(d.path / "league" / "DANGLING.SEA", "new", error)) << error;
    EXPECT_EQ(slurp(d.path / "league" / "NEW.SEA"), "new");
    fs::create_symlink("LOOP2", d.path / "league" / "LOOP1");
    fs::create_symlink("LOOP1", d.path / "league" / "LOOP2");
    EXPECT_FALSE(writeFileAtomically(d.path / "league" / "LOOP1", "x", error));
    EXPECT_TRUE(fs::is_symlink(d.path / "league" / "LOOP1"));
}

// A group write stopped after `steps` durable steps, as a kill would leave it: the temporary
// files and the journal of a process that is gone.
struct InterruptedWrite {
    static inline int stopAfter = 0;
    struct Stop {};
    static void hook(int step) {
        if (step == stopAfter) throw Stop{};
    }
};

TEST(Files, AnInterruptedGroupWriteIsFinishedOrUndoneAtTheNextStart) {
    // Steps: the two new files, the journal, the two renames, the journal's removal.
    struct Case {
        int steps;
        bool newPair;
    } cases[] = {{1, false}, {2, false}, {3, true}, {4, true}, {5, true}, {6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stopped after step " + std::to_string(c.steps));
        TempDir d("duv_files_journal");
        fs::path a = d.path / "A.SEA", b = d.path / "B.SEA";
        std::ofstream(a) << "old a";
        std::ofstream(b) << "old b";
        std::ofstream(d.path / "KEEP.TMP") << "not ours";
        writeLeagueOf(d.path, {"A.SEA", "B.SEA"});
        InterruptedWrite::stopAfter = c.steps;
        setWriteStepHookForTests(&InterruptedWrite::hook);
        std::string error;
        try {
            writeFilesTogether(d.path, {{a, "new a"}, {b, "new b"}}, error);
            ADD_FAILURE() << "not stopped";
        } catch (const InterruptedWrite::Stop&) {
        }
        setWriteStepHookForTests(nullptr);
        // The process that wrote is gone: its id is one of ours (as after exec).
        EXPECT_EQ(recoverInterruptedWrites(d.path), "");
        EXPECT_EQ(slurp(a), c.newPair ? "new a" : "old a");
        EXPECT_EQ(slurp(b), c.newPair ? "new b" : "old b");
        EXPECT_EQ(namesIn(d.path), (std::vector<std::string>{"A.SEA", "B.SEA", "KEEP.TMP"}));
    }
}

TEST(Files, CleanUpRemovesOnlyTemporariesOfTheFilesTheProgramsWrite) {
    // Run with the league's lock held, so every temporary of a file the programs write is stale,
    // whatever process id it bears (a live one in another process namespace included). Nothing
    // else goes, and no scan follows a link.
    TempDir d("duv_files_stale");
    fs::create_directories(d.path / "elsewhere");
    fs::create_directories(d.path / "GAMES");
    std::ofstream(d.path / "elsewhere" / "T.SEA") << "t";
    std::ofstream(d.path / "elsewhere" / "victim") << "victim";
    std::ofstream(d.path / "A.SEA") << "a";
    fs::create_symlink(d.path / "elsewhere" / "T.SEA", d.path / "L.SEA");
    writeLeagueOf(d.path, {"A.SEA", "L.SEA"});
    const std::string live = ".duvtmp1", dead = ".duvtmp999999999";
    struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {"A.SEA" + dead, true},
        {"A.SEA" + live, true},
        {"STATS.DAT" + dead, true},
        {"STATS.JSON.duvtmp42", true},
        {"DUV.JNL" + live, true},
        {"FOLDS.LOG.duvtmp7", true},
        {"L.SCH.duvtmp7", true}, // the schedule file of L.LGE
        {"GAMES/game-0001.json" + dead, true},
        {"GAMES/notes.txt" + dead, false},
        {"B.SEA" + dead, false}, // no team's season file
        {"NOTES.TXT" + dead, false},
        {"X.duvtmp" + std::to_string(::getpid()), false},
        {"A.SEA.duvtmp", false},
        {"A.SEA.duvtmpx1", false},
        {"A.SEA.tmp123", false},
    };
    for (const Case& c : cases) std::ofstream(d.path / c.name) << "x";
    // A directory and a link named like temporaries are left, and so is what the link leads to.
    fs::create_directory(d.path / ("A.SEA.duvtmp77"));
    fs::create_symlink(d.path / "elsewhere" / "victim", d.path / ("STATS.DAT.duvtmp88"));
    // Beside the target of a linked season file: without a journal naming its writer, not
    // looked for (that would be a scan through a link).
    std::ofstream(d.path / "elsewhere" / ("T.SEA" + dead)) << "x";

    EXPECT_EQ(recoverInterruptedWrites(d.path), "");
    for (const Case& c : cases)
        EXPECT_EQ(!fs::exists(fs::symlink_status(d.path / c.name)), c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(d.path / "A.SEA.duvtmp77"));
    EXPECT_TRUE(fs::is_symlink(d.path / "STATS.DAT.duvtmp88"));
    EXPECT_EQ(slurp(d.path / "elsewhere" / "victim"), "victim");
    EXPECT_TRUE(fs::exists(d.path / "elsewhere" / ("T.SEA" + dead)));

    // GAMES as a link to another directory: never scanned.
    TempDir e("duv_files_games_link");
    fs::create_directories(e.path / "outside");
    std::ofstream(e.path / "outside" / ("game-0001.json" + dead)) << "theirs";
    fs::create_symlink(e.path / "outside", e.path / "GAMES");
    writeLeagueOf(e.path, {"A.SEA"});
    EXPECT_EQ(recoverInterruptedWrites(e.path), "");
    EXPECT_TRUE(fs::exists(e.path / "outside" / ("game-0001.json" + dead)));
}

TEST(Files, ADamagedJournalIsReportedAndLeftAlone) {
    TempDir d("duv_files_damaged");
    std::ofstream(d.path / "DUV.JNL") << "DUV JOURNAL 1\n999999999\nA.SEA\n"; // no END
    std::ofstream(d.path / "A.SEA.duvtmp999999999") << "new";
    std::ofstream(d.path / "A.SEA") << "old";
    EXPECT_EQ(recoverInterruptedWrites(d.path), "DUV.JNL is damaged - remove it by hand");
    EXPECT_EQ(slurp(d.path / "A.SEA"), "old");
    EXPECT_EQ(namesIn(d.path),
              (std::vector<std::string>{"A.SEA", "A.SEA.duvtmp999999999", "DUV.JNL"}));
}

namespace {

// Every file under `dir` (links not followed) with its bytes; a link by what it names.
std::map<std::string, std::string> treeOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path rel = fs::relative(it->path(), dir);
        if (it->is_symlink())
            files[rel.string()] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            files[rel.string()] = slurp(it->path());
        else if (it->is_directory())
            files[rel.string()] = "<dir>";
        else
            files[rel.string()] = "<other>";
    }
    return files;
}

} // namespace

TEST(Files, AJournalNamingAnythingButTheLeaguesOwnFilesIsDamaged) {
    // A league with season files A.SEA and B.SEA; beside it a directory with someone's notes.
    TempDir root("duv_files_crafted");
    const fs::path d = root.path / "league", outside = root.path / "outside";
    fs::create_directories(d / "GAMES");
    fs::create_directories(outside);
    writeLeagueOf(d, {"A.SEA", "B.SEA"});
    for (const char* name : {"A.SEA", "B.SEA", "GAME.DAT", "T1.TM"})
        std::ofstream(d / name) << "old " << name;
    std::ofstream(outside / "notes.txt") << "notes";
    const std::string pid = "999999999";
    auto temporaryOf = [&](const fs::path& p) {
        fs::path t = p;
        t += ".duvtmp" + pid;
        return t;
    };
    struct Case {
        std::string entries;           // the journal's names, one a line
        std::vector<fs::path> planted; // files the crafted journal would rename into place
    } cases[] = {
        {"../outside/notes.txt", {outside / "notes.txt"}},
        {(outside / "notes.txt").string(), {outside / "notes.txt"}},
        {"GAME.DAT", {d / "GAME.DAT"}},
        {"DUV.DAT", {d / "DUV.DAT"}},
        {"L.LGE", {d / "L.LGE"}},
        {"T3.TM", {d / "T3.TM"}}, // a team file of no team of the league
        {"GAMES/../GAME.DAT", {d / "GAME.DAT"}},
        {"GAMES/notes.txt", {d / "GAMES" / "notes.txt"}},
        {"C.SEA", {d / "C.SEA"}},
        {"A.SEA\nGAME.DAT", {d / "A.SEA", d / "GAME.DAT"}}, // one bad name spoils the journal
        {"A.SEA\n", {d / "A.SEA"}},                         // an empty line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        std::ofstream(d / "DUV.JNL") << "DUV JOURNAL 1\n" << pid << "\n" << c.entries << "\nEND\n";
        for (const fs::path& p : c.planted) std::ofstream(temporaryOf(p)) << "planted";
        const auto before = treeOf(root.path);
        EXPECT_EQ(recoverInterruptedWrites(d), "DUV.JNL is damaged - remove it by hand");
        EXPECT_TRUE(treeOf(root.path) == before) << "nothing renamed or removed";
        for (const fs::path& p : c.planted) fs::remove(temporaryOf(p));
    }

    // Journals that are no regular file of at most 64 KiB: read without waiting or growing.
    fs::remove(d / "DUV.JNL");
    std::ofstream(temporaryOf(d / "A.SEA")) << "planted";
    std::string big = "DUV JOURNAL 1\n" + pid + "\n";
    while (big.size() <= 64 * 1024) big += "A.SEA\n";
    big += "END\n";
    struct Special {
        const char* what;
        std::function<void(const fs::path&)> make;
    } specials[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a link to a good journal",
         [&](const fs::path& p) {
             std::ofstream(outside / "j") << "DUV JOURNAL 1\n" << pid << "\nA.SEA\nEND\n";
             fs::create_symlink(outside / "j", p);
         }},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
        {"over 64 KiB", [&](const fs::path& p) { std::ofstream(p) << big; }},
        {"cut short", [&](const fs::path& p) { std::ofstream(p) << "DUV JOURNAL 1\n"
                                                                << pid; }},
    };
    for (const Special& s : specials) {
        SCOPED_TRACE(s.what);
        s.make(d / "DUV.JNL");
        const auto before = treeOf(root.path);
        EXPECT_EQ(recoverInterruptedWrites(d), "DUV.JNL is damaged - remove it by hand");
        EXPECT_TRUE(treeOf(root.path) == before);
        fs::remove(d / "DUV.JNL");
        fs::remove(outside / "j");
    }

    // The league's own files are finished: a season file, the fold log, a schedule and a
    // game record.
    std::ofstream(d / "DUV.JNL") << "DUV JOURNAL 1\n"
                                 << pid << "\nA.SEA\nFOLDS.LOG\nL.SCH\nGAMES/game-0001.json\nEND\n";
    for (const fs::path& p : {d / "FOLDS.LOG", d / "L.SCH", d / "GAMES" / "game-0001.json"})
        std::ofstream(temporaryOf(p)) << "new";
    EXPECT_EQ(recoverInterruptedWrites(d), "");
    EXPECT_EQ(slurp(d / "A.SEA"), "planted");
    EXPECT_EQ(slurp(d / "FOLDS.LOG"), "new");
    EXPECT_EQ(slurp(d / "L.SCH"), "new");
    EXPECT_EQ(slurp(d / "GAMES" / "game-0001.json"), "new");
    EXPECT_FALSE(fs::exists(d / "DUV.JNL"));
    EXPECT_EQ(slurp(outside / "notes.txt"), "notes");
}

TEST(Files, AGroupWriteRefusesFilesTheJournalCouldNotName) {
    TempDir d("duv_files_group_names");
    writeLeagueOf(d.path, {"A.SEA"});
    std::ofstream(d.path / "A.SEA") << "a";
    std::ofstream(d.path / "GAME.DAT") << "g";
    for (const fs::path& other :
         {d.path / "GAME.DAT", d.path / "sub" / "A.SEA", d.path / "GAMES" / "game-0001.json"}) {
        SCOPED_TRACE(other.string());
        std::string error;
        EXPECT_EQ(writeFilesTogether(d.path, {{d.path / "A.SEA", "new"}, {other, "x"}}, error),
                  GroupWrite::unchanged);
        EXPECT_NE(error.find(other.filename().string()), std::string::npos) << error;
        EXPECT_EQ(slurp(d.path / "A.SEA"), "a");
        EXPECT_EQ(slurp(d.path / "GAME.DAT"), "g");
    }
}
