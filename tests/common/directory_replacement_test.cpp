// A directory replaced whole (DirectoryReplacement): killed (SIGKILL) at every step, with the
// exchange and with the two renames, the target holds the old or the new directory whole once
// the next replacement has begun; what an interrupted swap left is put right; no symbolic link
// at the target, the new or the aside name (or inside the old directory) is followed.
#include "common/files.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace duv;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// The entries below a directory (links not followed): a file by its bytes, a directory as
// "<dir>", a link as "-> " and what it names. Empty when the directory is missing.
using Tree = std::map<std::string, std::string>;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Tree treeOf(const fs::path& dir) {
    Tree tree;
    if (!fs::is_directory(fs::symlink_status(dir))) return tree;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(e.path(), dir).string();
        if (e.is_symlink())
            tree[rel] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            tree[rel] = "<dir>";
        else
            tree[rel] = slurp(e.path());
    }
    return tree;
}

const Tree oldTree{{"a.txt", "old a"}, {"sub", "<dir>"}, {"sub/b.txt", "old b"}};
const Tree newTree{
    {"a.txt", "new a"}, {"c.txt", "new c"}, {"deep", "<dir>"}, {"deep/d.txt", "new d"}};

// Makes `dir` hold `tree`.
void plant(const fs::path& dir, const Tree& tree) {
    fs::create_directories(dir);
    for (const auto& [name, text] : tree) {
        if (text == "<dir>")
            fs::create_directories(dir / name);
        else
            std::ofstream(dir / name, std::ios::binary) << text;
    }
}

// The names beside the target in its parent.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// True where the file system here exchanges two names in one step.
bool canExchange(const fs::path& dir) {
    fs::create_directories(dir / "x");
    fs::create_directories(dir / "y");
    const bool can = ::renameat2(AT_FDCWD, (dir / "x").c_str(), AT_FDCWD, (dir / "y").c_str(),
                                 RENAME_EXCHANGE) == 0;
    fs::remove(dir / "x");
    fs::remove(dir / "y");
    return can;
}

// The test's way of the replacement (the exchange or the two renames), put back at the end.
struct Mode {
    explicit Mode(bool exchange) { setDirectoryReplacementForTests(nullptr, exchange); }
    ~Mode() { setDirectoryReplacementForTests(nullptr, true); }
};

// Replaces `target` with newTree, whole.
void replace(const fs::path& target,
             DirectoryReplacement::Existing existing = DirectoryReplacement::Existing::replaced) {
    DirectoryReplacement r(target, existing);
    DirectoryReplacement::Failure failure;
    ASSERT_TRUE(r.begin(failure)) << failure.why;
    plant(r.path(), newTree);
    ASSERT_TRUE(r.swapIn(failure)) << failure.why;
    r.finish();
}

// Replaces `target` with newTree in a child killed right after step `step`; true when the
// kill came.
bool replaceKilledAfter(const fs::path& target, int step, bool exchange) {
    static int at = 0;
    at = step;
    const pid_t pid = ::fork();
    if (pid == 0) {
        setDirectoryReplacementForTests(
            [](int s) {
                if (s == at) ::raise(SIGKILL);
            },
            exchange);
        DirectoryReplacement r(target);
        DirectoryReplacement::Failure failure;
        if (r.begin(failure)) {
            plant(r.path(), newTree);
            if (r.swapIn(failure)) r.finish();
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The next replacement's start resolves what an interrupted one left; left unfinished, it
// removes its own new directory. Returns the target's tree in between.
Tree afterTheNextBegin(const fs::path& target) {
    DirectoryReplacement next(target);
    DirectoryReplacement::Failure failure;
    EXPECT_TRUE(next.begin(failure)) << failure.why;
    EXPECT_TRUE(treeOf(next.path()).empty());
    return treeOf(target);
}

} // namespace

TEST(DirectoryReplacement, AKillAtAnyStepLeavesTheOldOrTheNewDirectory) {
    TempDir root("dir-replace-kill");
    const fs::path target = root.path / "site";
    const bool exchange = canExchange(root.path);
    if (!exchange) std::cout << "[          ] no exchange here: only the two renames are tried\n";
    const Tree none;
    struct Case {
        bool exchange;
        bool hadOld;
        int step;          // killed after it
        bool missingAfter; // the target missing until the next begin (between the renames)
        const Tree& expected;
    } cases[] = {
        // The exchange: 0 begun, 1 flushed, 2 exchanged, 3 old removed.
        {true, true, 0, false, oldTree},
        {true, true, 1, false, oldTree},
        {true, true, 2, false, newTree},
        {true, true, 3, false, newTree},
        // The two renames: 0 begun, 1 flushed, 2 old aside, 3 new in, 4 old removed.
        {false, true, 0, false, oldTree},
        {false, true, 1, false, oldTree},
        {false, true, 2, true, oldTree},
        {false, true, 3, false, newTree},
        {false, true, 4, false, newTree},
        // No old directory: 0 begun, 1 flushed, 2 renamed in, 3 done.
        {true, false, 0, false, none},
        {true, false, 1, false, none},
        {true, false, 2, false, newTree},
        {true, false, 3, false, newTree},
    };
    for (const Case& c : cases) {
        if (c.exchange && c.hadOld && !exchange) continue;
        SCOPED_TRACE(std::string(c.exchange ? "exchange" : "two renames") +
                     (c.hadOld ? "" : ", no old one") + ", killed after step " +
                     std::to_string(c.step));
        fs::remove_all(root.path);
        fs::create_directories(root.path);
        if (c.hadOld) plant(target, oldTree);
        ASSERT_TRUE(replaceKilledAfter(target, c.step, c.exchange)) << "step not reached";
        const Tree now = treeOf(target);
        if (c.missingAfter)
            EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        else
            EXPECT_TRUE(now == oldTree || now == newTree || (!c.hadOld && now.empty()));
        EXPECT_TRUE(afterTheNextBegin(target) == c.expected);
        EXPECT_EQ(namesIn(root.path), c.expected.empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{"site"})
            << "nothing left beside the target";
        // And the next replacement goes through.
        replace(target);
        EXPECT_TRUE(treeOf(target) == newTree);
        EXPECT_EQ(namesIn(root.path), std::vector<std::string>{"site"});
    }
}

TEST(DirectoryReplacement, LeftoversOfAnInterruptedSwapAreResolved) {
    TempDir root("dir-replace-leftover");
    const fs::path target = root.path / "out";
    const fs::path fresh = root.path / ".out.duvnew", aside = root.path / ".out.duvold";
    const Tree half{{"a.txt", "new a"}};
    const Tree none;
    struct Case {
        const char* what;
        const Tree *atTarget, *atFresh, *atAside; // null: missing
        const Tree& expected;
    } cases[] = {
        {"killed between the two renames", nullptr, &newTree, &oldTree, oldTree},
        {"killed between the renames, before the new one was whole", nullptr, &half, &oldTree,
         oldTree},
        {"killed before the old one moved aside was removed", &newTree, nullptr, &oldTree, newTree},
        {"killed before the exchanged old one was removed", &newTree, &oldTree, nullptr, newTree},
        {"killed while the new one was filled", &oldTree, &half, nullptr, oldTree},
        {"killed while the first one was filled", nullptr, &half, nullptr, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root.path);
        fs::create_directories(root.path);
        if (c.atTarget) plant(target, *c.atTarget);
        if (c.atFresh) plant(fresh, *c.atFresh);
        if (c.atAside) plant(aside, *c.atAside);
        {
            DirectoryReplacement next(target);
            DirectoryReplacement::Failure failure;
            ASSERT_TRUE(next.begin(failure)) << failure.why;
            EXPECT_TRUE(treeOf(target) == c.expected);
            EXPECT_FALSE(fs::exists(aside));
            EXPECT_TRUE(treeOf(fresh).empty()) << "the new directory is made afresh";
        }
        EXPECT_TRUE(treeOf(target) == c.expected) << "an abandoned replacement changes nothing";
        EXPECT_FALSE(fs::exists(fresh));
    }
}

TEST(DirectoryReplacement, NoLinkIsFollowed) {
    TempDir root("dir-replace-links"), outside("dir-replace-outside");
    const Tree precious{{"keep.txt", "mine"}, {"inner", "<dir>"}, {"inner/x.txt", "x"}};
    plant(outside.path, precious);
    const fs::path target = root.path / "out";
    const fs::path fresh = root.path / ".out.duvnew", aside = root.path / ".out.duvold";
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"the target a link to a directory elsewhere",
         [&] { fs::create_directory_symlink(outside.path, target); }},
        {"the new name a link",
         [&] {
             plant(target, oldTree);
             fs::create_directory_symlink(outside.path, fresh);
         }},
        {"the aside name a link",
         [&] {
             plant(target, oldTree);
             fs::create_directory_symlink(outside.path, aside);
         }},
        {"the aside name a link, the target missing",
         [&] { fs::create_directory_symlink(outside.path, aside); }},
        {"links in the old directory",
         [&] {
             plant(target, oldTree);
             fs::create_directory_symlink(outside.path, target / "linked");
             fs::create_symlink(outside.path / "keep.txt", target / "sub" / "file");
         }},
    };
    for (bool exchange : {true, false}) {
        Mode mode(exchange);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (exchange ? "" : ", two renames"));
            fs::remove_all(root.path);
            fs::create_directories(root.path);
            c.make();
            replace(target);
            EXPECT_TRUE(treeOf(target) == newTree);
            EXPECT_EQ(namesIn(root.path), std::vector<std::string>{"out"});
            EXPECT_TRUE(treeOf(outside.path) == precious);
        }
    }

    // Where the target must not exist, a link there stays and the new directory goes.
    fs::remove_all(root.path);
    fs::create_directories(root.path);
    fs::create_directory_symlink(outside.path, target);
    DirectoryReplacement r(target, DirectoryReplacement::Existing::refused);
    DirectoryReplacement::Failure failure;
    ASSERT_TRUE(r.begin(failure)) << failure.why;
    plant(r.path(), newTree);
    EXPECT_FALSE(r.swapIn(failure));
    EXPECT_EQ(failure.step, DirectoryReplacement::Step::move);
    EXPECT_EQ(failure.path, target);
    r.finish();
    EXPECT_EQ(fs::read_symlink(target), outside.path);
    EXPECT_EQ(namesIn(root.path), std::vector<std::string>{"out"});
    EXPECT_TRUE(treeOf(outside.path) == precious);
}

TEST(DirectoryReplacement, UndoPutsTheOldDirectoryBack) {
    // Two replacements in one parent at once (as an export of two leagues): the first swapped
    // in, then undone because the second could not be; a first-time directory goes again.
    TempDir root("dir-replace-undo");
    for (bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchange" : "two renames");
        Mode mode(exchange);
        fs::remove_all(root.path);
        fs::create_directories(root.path);
        plant(root.path / "ONE", oldTree);
        {
            DirectoryReplacement one(root.path / "ONE"), two(root.path / "TWO");
            DirectoryReplacement::Failure failure;
            ASSERT_TRUE(one.begin(failure)) << failure.why;
            ASSERT_TRUE(two.begin(failure)) << failure.why;
            plant(one.path(), newTree);
            plant(two.path(), newTree);
            ASSERT_TRUE(one.swapIn(failure)) << failure.why;
            ASSERT_TRUE(two.swapIn(failure)) << failure.why;
            EXPECT_TRUE(treeOf(root.path / "ONE") == newTree);
            one.undo();
            two.undo();
        }
        EXPECT_TRUE(treeOf(root.path / "ONE") == oldTree);
        EXPECT_EQ(namesIn(root.path), std::vector<std::string>{"ONE"});
    }
}

// A run's scratch directory lies inside the parent it is made for and goes when the run is
// done; one a killed run left goes with the next that makes one there, or with the recovery of
// the league directory, never one a living run holds, and nothing is removed through a link.
TEST(ScratchDirectory, IsMadeInItsParentAndWhatAKilledRunLeftIsRemoved) {
    TempDir root("scratch"), outside("scratch-outside");
    outside.write("precious.txt", "precious");
    fs::path made;
    {
        ScratchDirectory scratch;
        std::string why;
        ASSERT_TRUE(scratch.create(root.path, "playoff", why)) << why;
        made = scratch.path();
        EXPECT_EQ(made.parent_path(), root.path);
        EXPECT_EQ(made.filename().string(), ".playoff.duvscratch" + std::to_string(::getpid()));
        std::ofstream(made / "DUV.DAT") << "1";
    }
    EXPECT_FALSE(fs::exists(made));

    // A killed run's directory, holding a link out; one a living run holds; a user's link and
    // directory of such a name.
    const fs::path killed = root.path / ".playoff.duvscratch99999";
    pid_t child = ::fork();
    if (child == 0) {
        ScratchDirectory scratch;
        std::string why;
        if (!scratch.create(root.path, "playoff", why)) ::_exit(1);
        fs::create_symlink(outside.path / "precious.txt", scratch.path() / "link");
        std::ofstream(scratch.path() / "GAME.DAT") << "x";
        fs::rename(scratch.path(), killed);
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(killed / "GAME.DAT"));
    fs::create_directory_symlink(outside.path, root.path / ".other.duvscratch4242");
    ScratchDirectory living;
    std::string why;
    ASSERT_TRUE(living.create(root.path, "living", why)) << why;

    ScratchDirectory next;
    ASSERT_TRUE(next.create(root.path, "playoff", why)) << why;
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(living.path()));
    EXPECT_TRUE(fs::is_symlink(root.path / ".other.duvscratch4242"));
    EXPECT_EQ(outside.read("precious.txt"), "precious");

    // The recovery of a league directory removes one too.
    fs::create_directories(killed / "inner");
    recoverInterruptedWrites(root.path);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(living.path()));
    EXPECT_TRUE(fs::exists(next.path()));
}
