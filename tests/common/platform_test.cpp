/*
 * Checks the two services that reach the operating system: printing to a file or a piped command,
 * and finding and starting another program. Printed lines go to a target given as text, and finish
 * is where a listing is completed and its success or failure reported. The launcher resolves a
 * program name to a path, then hands control over by throwing LaunchRequest. Helpers provide
 * throwaway directories and put changed environment variables back, because the environment is
 * shared by the whole process.
 */
#include "common/errors.hpp"
#include "common/platform.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>

using namespace duv;
namespace fs = std::filesystem;

namespace {

// A fresh directory, removed with its contents afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable string.
        std::string pattern = (fs::temp_directory_path() / "duv-platform-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sets an environment variable for one test and puts the old value back.
struct EnvVar {
    std::string name;
    // Empty means the variable was not set, which differs from set to an empty string; the
    // destructor then unsets it. The value is copied, since a later setenv may invalidate what
    // getenv returned.
    std::optional<std::string> old;
    EnvVar(std::string n, const char* value) : name(std::move(n)) {
        if (const char* v = std::getenv(name.c_str())) old = v;
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    ~EnvVar() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

void makeFile(const fs::path& p, bool executable) {
    std::ofstream(p) << "#!/bin/sh\n";
    chmod(p.c_str(), executable ? 0755 : 0644);
}

} // namespace

TEST(SystemPrinter, AppendsLinesWithCrLfToAFile) {
    TempDir dir;
    fs::path out = dir.path / "PRINTOUT.TXT";
    {
        SystemPrinter p(out.string());
        p.printLine("FIRST GAME");
        p.printLine("");
        EXPECT_TRUE(p.finish());
        // finish ends a listing but not the printer: printing may go on and adds to the same file.
        p.printLine("SECOND");
        EXPECT_TRUE(p.finish());
    }
    SystemPrinter later(out.string()); // a later run adds to the same file
    later.printLine("THIRD");
    EXPECT_TRUE(later.finish());
    EXPECT_EQ(readFile(out), "FIRST GAME\r\n\r\nSECOND\r\nTHIRD\r\n");
}

TEST(SystemPrinter, NothingPrintedCreatesNoFile) {
    TempDir dir;
    SystemPrinter p((dir.path / "PRINTOUT.TXT").string());
    EXPECT_TRUE(p.finish());
    EXPECT_FALSE(fs::exists(dir.path / "PRINTOUT.TXT"));
}

TEST(SystemPrinter, PipesToACommand) {
    TempDir dir;
    fs::path out = dir.path / "piped.txt";
    SystemPrinter p("|cat > '" + out.string() + "'");
    p.printLine("LINE 1");
    p.printLine("LINE 2");
    // The file is read right after this, so finish has to wait until the command has ended.
    EXPECT_TRUE(p.finish());
    EXPECT_EQ(readFile(out), "LINE 1\r\nLINE 2\r\n");
}

TEST(SystemPrinter, FailuresAreReportedByFinish) {
    TempDir dir;
    // The last case sends 20000 lines of 33 bytes with CR LF, 660,000 bytes in all, far above the
    // default 64 KiB pipe buffer of Linux, so the writer meets the closed pipe and must not be
    // killed by SIGPIPE.
    struct Case {
        std::string target;
        int lines;
    } cases[] = {
        {(dir.path / "no-such-dir" / "PRINTOUT.TXT").string(), 3}, // cannot open
        {dir.path.string(), 3},                                    // a directory
        {"", 3},                                                   // no target
        {"|", 3},                                                  // no command
        {"|exit 3", 3},                                            // command fails
        {"|true", 20000},                                          // reader quits early
    };
    for (const Case& c : cases) {
        SystemPrinter p(c.target);
        for (int i = 0; i < c.lines; ++i) p.printLine("SOME STATISTICS LINE 0123456789");
        EXPECT_FALSE(p.finish()) << c.target;
    }
    // The next listing tries again and succeeds when the target works.
    fs::path out = dir.path / "ok.txt";
    SystemPrinter p(out.string());
    EXPECT_TRUE(p.finish());
    p.printLine("OK");
    EXPECT_TRUE(p.finish());
}

TEST(SystemPrinter, DefaultTargetIsPrintoutInTheLeagueDirectoryUnlessSet) {
    {
        EnvVar unset("DUV_PRINTER", nullptr);
        EXPECT_EQ(defaultPrinterTarget("/league"), "/league/PRINTOUT.TXT");
    }
    {
        EnvVar empty("DUV_PRINTER", "");
        EXPECT_EQ(defaultPrinterTarget("."), "./PRINTOUT.TXT");
    }
    {
        EnvVar set("DUV_PRINTER", "|lpr");
        EXPECT_EQ(defaultPrinterTarget("."), "|lpr");
    }
}

TEST(SystemLauncher, FindsTheSiblingProgramFirstThenPath) {
    TempDir self, onPath;
    makeFile(self.path / "duvstats", true);
    makeFile(onPath.path / "duvstats", true);
    makeFile(onPath.path / "duv", true);
    makeFile(self.path / "duv", false); // not executable: skipped
    // PATH starts with a missing directory, so the search must go on to the next entry.
    EnvVar path("PATH", ("/nonexistent:" + onPath.path.string()).c_str());

    SystemLauncher launcher(self.path);
    EXPECT_EQ(launcher.resolve("duvstats"), self.path / "duvstats");
    EXPECT_EQ(launcher.resolve("DUVSTATS.EXE"), self.path / "duvstats");
    EXPECT_EQ(launcher.resolve("duv"), onPath.path / "duv");
    // A name with a path part resolves to an empty path instead of being searched for.
    EXPECT_EQ(launcher.resolve("../duv"), fs::path());

    std::string error;
    try {
        // Success leaves by exception; a normal return means the program could not be started.
        launcher.launch("DUVSTATS", error);
        FAIL() << "launch returned";
    } catch (const LaunchRequest& request) {
        EXPECT_EQ(request.path, (self.path / "duvstats").string());
        EXPECT_EQ(request.workingDir, fs::current_path().string());
    }
}

TEST(SystemLauncher, MissingProgramReturnsFalseWithAMessage) {
    TempDir self, empty;
    EnvVar path("PATH", empty.path.c_str());
    SystemLauncher launcher(self.path);
    std::string error;
    EXPECT_FALSE(launcher.launch("DUV", error));
    EXPECT_EQ(error, "Cannot start duv: program not found");

    // Destructors run in reverse order: noPath puts back the empty directory, then path puts back
    // the original PATH.
    EnvVar noPath("PATH", nullptr);
    // The braces matter: with parentheses this line would declare a function.
    SystemLauncher nowhere{fs::path()};
    error.clear();
    EXPECT_FALSE(nowhere.launch("duvstats", error));
    EXPECT_FALSE(error.empty());
}
