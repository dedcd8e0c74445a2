#pragma once
// Generator of the installation's data files: the league directory DUV.DAT, the league
// files, one team file and one empty season statistics file per team, and GAME.DAT with
// the play tables. Everything is fictional and follows from one seed, so the files in
// data/ can be rebuilt exactly (duv_datagen, generate.cpp; the tests run the same code).
//
// The parts: tuning.hpp (the constants calibration changes), random.hpp (the draws),
// game_data (GAME.DAT), leagues (the leagues, their files and the roster places), players
// (ratings, names), teams (a roster and its empty season), text (the item writer of the files
// other than the team files, which common/team_file.hpp writes).
#include "data/generator/tuning.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace duv::datagen {

struct DataFile {
    std::string name;
    std::string content;
};

// Every file of the installation for `seed`: DUV.DAT, GAME.DAT, then per league its teams'
// team and season files and the league file;
// last COLOURS.DAT, the teams' colours.
std::vector<DataFile> generateAll(std::uint64_t seed = defaultSeed);

} // namespace duv::datagen
