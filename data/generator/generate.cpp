// duv_datagen <outdir> [seed]: writes every data file of the installation into <outdir>.
// The committed files in data/ are the output with the default seed.
#include "common/files.hpp"
#include "data/generator/datagen.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: duv_datagen <outdir> [seed]\n";
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::uint64_t seed = duv::datagen::defaultSeed;
    if (argc == 3) {
        char* end = nullptr;
        seed = std::strtoull(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0') {
            std::cerr << "duv_datagen: the seed must be a whole number\n";
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "duv_datagen: cannot create " << dir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    for (const auto& f : duv::datagen::generateAll(seed)) {
        std::string error;
        if (!duv::writeFileAtomically(dir / f.name, f.content, error)) {
            std::cerr << "duv_datagen: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
