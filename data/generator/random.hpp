#pragma once
// The data generator's random numbers: a SplitMix64 sequence and the few draws made from it,
// independent of the standard library's distributions, so one seed gives the same files with
// every compiler and library.
#include <array>
#include <cstdint>

namespace duv::datagen {

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int range(int lo, int hi) { // lo..hi inclusive
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    template <std::size_t N> int weighted(const std::array<int, N>& w) { // index 0..N-1
        int total = 0;
        for (int x : w) total += x;
        int r = range(1, total);
        for (std::size_t i = 0; i < N; ++i) {
            r -= w[i];
            if (r <= 0) return static_cast<int>(i);
        }
        return static_cast<int>(N) - 1;
    }

  private:
    std::uint64_t state_;
};

} // namespace duv::datagen
