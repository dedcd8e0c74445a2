// Writes the manual pages duv.6 and duvstats.6 from the programs' command tables and the
// hand-written pages and parts of a folder (docs/man): the build runs it.
//
//     duv_manpage DOCS_MAN_DIR OUT_DIR [NAME=VALUE ...]
//
// Each NAME=VALUE stands for @NAME@ in the pages ("DATADIR=/usr/share/duv").
#include "common/files.hpp"
#include "league/commands.hpp"
#include "league/stats_commands.hpp"
#include "tools/manpage/manual_page.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Throws when the file cannot be opened, and main turns that into exit code 1. Binary mode keeps
// the bytes as they are, line endings included.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writePage(const duv::Program& program, const fs::path& parts, const fs::path& out,
               const std::map<std::string, std::string>& words) {
    const std::string name = program.main.name;
    // The page is built completely before anything is written, so a missing part or an unknown
    // marker leaves the existing output file as it was.
    const std::string page = duv::manualPage(
        program, readText(parts / (name + ".6.in")),
        [&parts](const std::string& part) { return readText(parts / part); }, words);
    std::string error;
    if (!duv::writeFileAtomically(out / (name + "." + std::to_string(duv::manualSection)), page,
                                  error, duv::Durability::replaceable))
        throw std::runtime_error(error);
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> words;
    // Splits at the first '=', so "A=b=c" gives A the value "b=c" and "A=" gives it an empty one;
    // a repeated name keeps its last value. An argument without a name sets argc to 0, which both
    // ends this loop and leads to the usage text below.
    for (int i = 3; i < argc; ++i) {
        const std::string word = argv[i];
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0)
            argc = 0;
        else
            words[word.substr(0, equals)] = word.substr(equals + 1);
    }
    if (argc < 3) {
        std::cerr << "usage: duv_manpage DOCS_MAN_DIR OUT_DIR [NAME=VALUE ...]\n";
        return 2;
    }
    try {
        const fs::path parts = argv[1], out = argv[2];
        fs::create_directories(out);
        duv::BatchOptions duvOptions;
        duv::StatsOptions statsOptions;
        // The pages are written one after the other: if the second fails, the first is already in
        // place although the exit code is 1.
        writePage(duv::duvProgram(duvOptions), parts, out, words);
        writePage(duv::duvstatsProgram(statsOptions), parts, out, words);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "duv_manpage: " << e.what() << '\n';
        return 1;
    }
}
