#pragma once
// The single source of random draws. Every draw is a 32-bit float uniform in [0, 1).
#include "common/rounding.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace duv {

class Random {
  public:
    virtual ~Random() = default;
    virtual float draw() = 0;
};

// The same arithmetic as pick on a draw already taken.
inline int pickFrom(float r, int n) {
    const float x = r * static_cast<float>(n) + 0.5f;
    // The usual case, 0 <= x < 2^23, rounded in line: 2^23 + x lies where floats are whole
    // numbers, so the addition rounds x to the nearest one, ties to even, as roundInt does
    // (both in the default rounding mode), and taking 2^23 away again is exact.
    constexpr float wholeFrom = 8388608.0f; // 2^23
    if (x >= 0.0f && x < wholeFrom) return static_cast<int>((x + wholeFrom) - wholeFrom);
    return roundInt(x);
}
// pick(n): a whole number 1..n from one draw r: r * n + 0.5 rounded half to even.
// Only a draw of exactly 0 gives 0.
inline int pick(Random& rng, int n) {
    return pickFrom(rng.draw(), n);
}

// Deterministic generator (xoshiro128**), seeded from a 64-bit value. Draws use the top
// 24 bits of each output, so the same seed gives the same floats on every compiler.
// Outputs are made `ahead` at a time with the state in registers, each also as its draw
// (the conversions made together, a few at an instruction), and handed out in order, so that a
// draw (made in line by Game::draw) costs a few instructions; the sequence is the generator's
// own whatever mix of draws and nextBits takes it.
class SeededRandom final : public Random {
  public:
    explicit SeededRandom(std::uint64_t seed);
    float draw() override { return next(); }
    float next() {
        if (taken_ == ahead) makeAhead();
        return draws_[taken_++];
    }
    std::uint32_t nextBits() {
        if (taken_ == ahead) makeAhead();
        return made_[taken_++];
    }
    // The draw of an output: 24 bits fill a float's mantissa exactly, so the result is
    // k / 2^24, always below 1.
    static float drawOf(std::uint32_t bits) {
        return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f);
    }

  private:
    static constexpr std::size_t ahead = 64;
    void makeAhead();
    std::uint32_t s_[4];
    std::size_t taken_ = ahead;
    std::array<std::uint32_t, ahead> made_{};
    std::array<float, ahead> draws_{}; // drawOf(made_[i])
};

// Seed from the time of day: seconds since midnight with their fraction.
std::uint64_t timeOfDaySeed();

// Test source: hands out the given draws in order. Taking more draws than scripted throws
// ScriptExhausted, so a test fails instead of reading garbage.
struct ScriptExhausted {};

// One step of splitmix64: advances x and returns the next well-mixed 64-bit value.
std::uint64_t splitmix(std::uint64_t& x);

class ScriptedRandom final : public Random {
  public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::vector<float> draws) : draws_(std::move(draws)) {}
    void push(float r) { draws_.push_back(r); }
    void push(std::initializer_list<float> rs) { draws_.insert(draws_.end(), rs); }
    float draw() override;
    // After the scripted draws, continue with a seeded generator instead of failing (for
    // tests that pin only the first draws, or none, of a longer run).
    void fallBackTo(std::uint64_t seed) { fallback_.emplace(seed); }
    std::size_t taken() const { return next_; }
    std::size_t remaining() const { return draws_.size() - next_; }

  private:
    std::vector<float> draws_;
    std::size_t next_ = 0;
    std::optional<SeededRandom> fallback_;
};

} // namespace duv
