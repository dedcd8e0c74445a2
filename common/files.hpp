#pragma once
// File names read from data files are plain names in the league directory. These helpers
// refuse anything else and write files whole, so no failure leaves a half-written file.
#include <filesystem>
#include <string>
#include <string_view>

namespace duv {

// True when `name` is a plain file name: not empty, no path separator, no "..", no
// drive prefix, no control characters.
bool isPlainFileName(std::string_view name);

// Resolve a data file name in `dir`. Throws DataError when the name is not plain (the
// message names the file that held it: `source`). A name that does not exist exactly is
// matched case-insensitively against the directory's entries (DOS-era names); when nothing
// matches, the exact path is returned (opening it then reports "File not found").
std::filesystem::path resolveDataFile(const std::filesystem::path& dir, std::string_view name,
                                      std::string_view source = {});

// Write `content` to `path` through a temporary file in the same directory and a rename.
// Returns false and sets `error` on failure; the old file is then untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                         std::string& error);

} // namespace duv
