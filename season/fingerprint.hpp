#pragma once
// The fingerprint of a game statistics file: 16 hex digits of a 64-bit FNV-1a hash of its
// bytes. The fold log keys folded games by it, and a game record names the STATS.DAT it
// belongs to by it.
#include <string>
#include <string_view>

namespace duv {

std::string statsFingerprint(std::string_view bytes);

} // namespace duv
