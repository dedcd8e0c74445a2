#include "season/fingerprint.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

namespace duv {

std::string statsFingerprint(std::string_view bytes) {
    constexpr std::uint64_t prime = 1099511628211ull;
    std::uint64_t h = 14695981039346656037ull;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // FNV-1a byte by byte, eight bytes loaded at a time where the lowest byte of a word is the
    // first (the same hash, fewer instructions).
    if constexpr (std::endian::native == std::endian::little)
        for (; left >= 8; p += 8, left -= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            for (int i = 0; i < 8; ++i, w >>= 8) h = (h ^ (w & 0xff)) * prime;
        }
    for (; left > 0; ++p, --left) h = (h ^ static_cast<unsigned char>(*p)) * prime;
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) text[static_cast<std::size_t>(i)] = digits[h & 15];
    return text;
}

} // namespace duv
