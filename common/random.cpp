/*
 * Stretches a 64-bit seed through splitmix into four state words, which makeAhead advances a block
 * at a time into two parallel buffers sharing one read index. The clock supplies a seed, and a
 * scripted list can stand in for the generator.
 */
#include "common/random.hpp"

#include <bit>
#include <chrono>
#include <ctime>

namespace duv {

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

SeededRandom::SeededRandom(std::uint64_t seed) {
    std::uint64_t x = seed;
    // Declarators are evaluated left to right, so a is always the first output; swapping them
    // changes every seeded sequence.
    std::uint64_t a = splitmix(x), b = splitmix(x);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would stay zero forever, since the step only xors, shifts and rotates.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

// xoshiro128**: the next `ahead` outputs.
void SeededRandom::makeAhead() {
    std::uint32_t s0 = s_[0], s1 = s_[1], s2 = s_[2], s3 = s_[3];
    auto step = [&](std::uint32_t& out) {
        out = std::rotl(s1 * 5, 7) * 9;
        const std::uint32_t t = s1 << 9;
        s2 ^= s0;
        s3 ^= s1;
        s1 ^= s2;
        s0 ^= s3;
        s2 ^= t;
        s3 = std::rotl(s3, 11);
    };
    static_assert(ahead % 4 == 0);
    for (std::size_t i = 0; i < ahead; i += 4) { // four at a time: less loop overhead
        step(made_[i]);
        step(made_[i + 1]);
        step(made_[i + 2]);
        step(made_[i + 3]);
    }
    s_[0] = s0;
    s_[1] = s1;
    s_[2] = s2;
    s_[3] = s3;
    for (std::size_t i = 0; i < ahead; ++i) draws_[i] = drawOf(made_[i]);
    taken_ = 0;
}

std::uint64_t timeOfDaySeed() {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto sinceEpoch = duration_cast<microseconds>(now.time_since_epoch()).count();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Local 01:02:03.5 gives 3723 seconds, hence the seed 3723500000.
    std::uint64_t secs =
        static_cast<std::uint64_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    std::uint64_t micros = static_cast<std::uint64_t>(sinceEpoch % 1000000);
    return secs * 1000000ull + micros;
}

float ScriptedRandom::draw() {
    if (next_ >= draws_.size()) {
        // Fallback draws leave next_ alone, so taken() counts scripted ones only, and a later push
        // is served first.
        if (fallback_) return fallback_->draw();
        throw ScriptExhausted{};
    }
    return draws_[next_++];
}

} // namespace duv
