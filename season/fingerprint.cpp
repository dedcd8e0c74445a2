/*
 * Turns the bytes of a statistics file into a text key and checks whether a given text has the
 * form of such a key. New keys take one XXH3 pass, while a key without the prefix is compared with
 * a 64-bit FNV-1a hash. StatsFingerprints keeps only a view of the bytes, so they must outlive it,
 * and it puts off the older hash until a key of that form is asked about.
 */
#include "season/fingerprint.hpp"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace duv {

namespace {

constexpr std::string_view prefix = "xxh3-";

void appendHex(std::string& text, std::uint64_t h) {
    static constexpr char digits[] = "0123456789abcdef";
    const std::size_t at = text.size();
    text.resize(at + 16);
    // Fills from the last digit back, lowest four bits first, so leading zeros stay: 0x1f gives
    // fourteen zeros and then "1f".
    for (int i = 15; i >= 0; --i, h >>= 4) text[at + static_cast<std::size_t>(i)] = digits[h & 15];
}

bool isHex16(std::string_view text) {
    if (text.size() != 16) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace

std::string statsFingerprint(std::string_view bytes) {
    std::string text(prefix);
    appendHex(text, XXH3_64bits(bytes.data(), bytes.size()));
    return text;
}

std::string olderStatsFingerprint(std::string_view bytes) {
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
    // The cast keeps a byte of 0x80 or more from spreading its sign into the upper bits of the
    // hash.
    for (; left > 0; ++p, --left) h = (h ^ static_cast<unsigned char>(*p)) * prime;
    std::string text;
    appendHex(text, h);
    return text;
}

bool isOlderStatsFingerprint(std::string_view text) {
    return isHex16(text);
}

bool isStatsFingerprint(std::string_view text) {
    if (text.starts_with(prefix)) return isHex16(text.substr(prefix.size()));
    return isHex16(text);
}

StatsFingerprints::StatsFingerprints(std::string_view bytes, std::string made)
    : bytes_(bytes), fingerprint_(made.empty() ? statsFingerprint(bytes) : std::move(made)) {}

bool StatsFingerprints::names(std::string_view fingerprint) {
    if (fingerprint == fingerprint_) return true;
    if (!isOlderStatsFingerprint(fingerprint)) return false;
    // Empty means not made yet, as a made one has 16 digits.
    if (older_.empty()) older_ = olderStatsFingerprint(bytes_);
    return fingerprint == older_;
}

} // namespace duv
