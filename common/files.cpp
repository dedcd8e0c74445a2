#include "common/files.hpp"

#include "common/datareader.hpp"

#include <cstdio>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace duv {

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127) return false;
    }
    return true;
}

namespace {
std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}
} // namespace

std::filesystem::path resolveDataFile(const std::filesystem::path& dir, std::string_view name,
                                      std::string_view source) {
    if (!isPlainFileName(name)) {
        std::string msg = "Refused file name " + quotedItem(name);
        if (!source.empty()) msg += " in " + std::string(source);
        msg += ": data files must be plain names in the league directory";
        throw DataError(msg);
    }
    std::filesystem::path exact = dir / std::string(name);
    std::error_code ec;
    if (std::filesystem::exists(exact, ec)) return exact;
    std::string want = upper(name);
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (upper(entry.path().filename().string()) == want) return entry.path();
    }
    return exact;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                         std::string& error) {
    std::filesystem::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "Cannot write " + path.filename().string();
            return false;
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            error = "Cannot write " + path.filename().string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        error = "Cannot replace " + path.filename().string();
        return false;
    }
    return true;
}

} // namespace duv
