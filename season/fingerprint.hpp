#pragma once
// The fingerprint of a game statistics file, a hash of its bytes: "xxh3-" and the 16 hex
// digits of its 64-bit XXH3 hash. The fold log keys folded games by it, and a game record
// names the STATS.DAT it belongs to by it.
//
// Logs and records written before hold the older form: 16 hex digits of a 64-bit FNV-1a hash.
// A byte-at-a-time hash of a 27 KB file cost as much as a third of a game; both forms are
// still recognised, so a game folded before is never folded again.
#include <string>
#include <string_view>

namespace duv {

std::string statsFingerprint(std::string_view bytes);
// The older form of the fingerprint of the same bytes.
std::string olderStatsFingerprint(std::string_view bytes);

// Either form: "xxh3-" and 16 lower-case hex digits, or the 16 digits alone (older).
bool isStatsFingerprint(std::string_view text);
bool isOlderStatsFingerprint(std::string_view text);

// The fingerprints one STATS.DAT's bytes may be named by. The older form is made only when a
// fingerprint of that form is met.
class StatsFingerprints {
  public:
    // `made`: statsFingerprint(bytes) when made already (it is then not made again).
    explicit StatsFingerprints(std::string_view bytes, std::string made = {});
    const std::string& fingerprint() const { return fingerprint_; }
    // Whether `fingerprint` (either form) is that of the bytes.
    bool names(std::string_view fingerprint);

  private:
    std::string_view bytes_;
    std::string fingerprint_, older_;
};

} // namespace duv
