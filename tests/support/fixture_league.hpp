#pragma once
// Writes a small league directory for tests: DUV.DAT, one or more league files, team files,
// season files and a GAME.DAT with simple but playable tables.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace duv::testing {

// Every file of a directory by name, with its bytes: two snapshots compare equal when no file
// was added, removed or changed.
using Files = std::map<std::string, std::string>;
inline Files snapshot(const std::filesystem::path& dir) {
    Files f;
    // Files of subdirectories (GAMES/) by their relative path; a directory itself reads as "".
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = e.path().lexically_relative(dir).generic_string();
        if (!e.is_regular_file()) {
            f[name] = "";
            continue;
        }
        std::ifstream in(e.path(), std::ios::binary);
        f[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return f;
}

// A fresh empty directory under the system temp directory, removed by the destructor.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& tag) {
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("duv-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

inline std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// A team file of n players named <prefix>1..<prefix>n with every rating 5 (gain-table
// columns in the low range), specialists 25..31 and formation 4.
inline std::string fixtureTeamFile(const std::string& prefix, int n = 40) {
    std::vector<std::string> l{std::to_string(n)};
    const char* offence[] = {"QB", "RB", "F", "SB", "WR", "WB", "SE", "T", "G", "C", "G", "T"};
    const char* defence[] = {"E", "T", "T", "E", "OLB", "MLB", "OLB", "CB", "CB", "DH", "S", "S"};
    for (int p = 1; p <= n; ++p) {
        std::string pos = p <= 12 ? offence[p - 1] : p <= 24 ? defence[p - 13] : "K";
        l.insert(l.end(), {"#" + std::to_string(p), prefix + std::to_string(p), pos, pos, "-"});
    }
    for (int p = 1; p <= n; ++p)
        for (int c = 1; c <= 40; ++c) l.push_back(c == 37 ? "0" : "5");
    for (int k = 1; k <= 7; ++k) l.push_back(std::to_string(24 + k));
    l.push_back("4,0,50");
    return crlf(l);
}

inline std::string fixtureGameData() {
    std::vector<std::string> l;
    for (int a = 1; a <= 84; ++a)
        for (int b = 1; b <= 10; ++b) l.push_back(std::to_string(a / 2 + b - 3));
    for (int m = 1; m <= 2; ++m)
        for (int k = 1; k <= 8; ++k)
            for (int j = 1; j <= 12; ++j) l.push_back(std::to_string(j * 100 / 12));
    for (int a = 1; a <= 13; ++a)
        for (int b = 1; b <= 8; ++b) l.push_back(std::to_string(b * 100 / 8));
    for (int a = 1; a <= 13; ++a)
        for (int b = 1; b <= 9; ++b) l.push_back(std::to_string(b * 100 / 9));
    for (int i = 1; i <= 9; ++i) {
        l.push_back("PENALTY " + std::to_string(i));
        l.push_back(i % 2 ? "5" : "10");
    }
    for (int i = 0; i <= 22; ++i) l.push_back("PLAY " + std::to_string(i));
    const char* offence[] = {"QB", "RB", "F", "SB", "WR", "WB", "SE", "T", "G", "C", "G", "T"};
    const char* defence[] = {"E", "T", "T", "E", "OLB", "MLB", "OLB", "CB", "CB", "DH", "S", "S"};
    for (int s = 0; s < 12; ++s) l.push_back(offence[s]);
    for (int k = 1; k <= 4; ++k)
        for (int s = 0; s < 12; ++s) l.push_back(defence[s]);
    return crlf(l);
}

inline std::string fixtureSeasonFile(const std::string& display, const std::string& prefix,
                                     int n = 40) {
    std::vector<std::string> l{display, " " + std::to_string(n) + " ", " 0 ", " 0 ", " 0 ", " 0 ",
                               " 0 "};
    for (int p = 1; p <= n; ++p) {
        l.push_back(prefix + std::to_string(p));
        for (int c = 1; c <= 60; ++c) l.push_back(" 0 ");
    }
    return crlf(l);
}

// League 1 "FIXTURE LEAGUE" with teams A (Aville, AV*.DAT) and B (Bton), league 2 with one
// team. `dir` is a TempDir or anything else with write(name, text).
template <class Dir> void writeFixtureLeague(const Dir& dir) {
    dir.write("DUV.DAT", crlf({"2", "ONE.LGE", "TWO.LGE"}));
    dir.write("ONE.LGE", crlf({"FIXTURE LEAGUE", "3",      "2",      "EAST",         "2",
                               "WEST",           "1",      "36",     "13",           "Aville",
                               "Aville Anchors", "AV.TM",  "AV.SEA", "Bton",         "Bton Badgers",
                               "BT.TM",          "BT.SEA", "Cford",  "Cford Comets", "CF.TM",
                               "CF.SEA"}));
    dir.write("TWO.LGE", crlf({"SECOND LEAGUE", "1", "1", "ONLY", "1", "36", "13", "Dlake",
                               "Dlake Drakes", "DL.TM", "DL.SEA"}));
    dir.write("AV.TM", fixtureTeamFile("Ava"));
    dir.write("BT.TM", fixtureTeamFile("Bob"));
    dir.write("CF.TM", fixtureTeamFile("Cal"));
    dir.write("DL.TM", fixtureTeamFile("Dan"));
    dir.write("AV.SEA", fixtureSeasonFile("Aville", "Ava"));
    dir.write("BT.SEA", fixtureSeasonFile("Bton", "Bob"));
    dir.write("CF.SEA", fixtureSeasonFile("Cford", "Cal"));
    dir.write("DL.SEA", fixtureSeasonFile("Dlake", "Dan"));
    dir.write("GAME.DAT", fixtureGameData());
}

} // namespace duv::testing
