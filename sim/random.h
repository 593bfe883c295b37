// The one random generator of the world: SplitMix64. Its whole state is one 64-bit number.
#pragma once

#include <cstdint>

namespace tirhan {

class Random {
public:
    Random() = default;
    explicit Random(std::uint64_t state) : state_(state) {}

    // Reseeding with S sets the state to S; the program starts from state 0.
    void Reseed(std::uint64_t seed) { state_ = seed; }
    std::uint64_t State() const { return state_; }

    // One output of the generator.
    std::uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // random(n): a whole number in 0..n-1 from exactly one output; random(0) is 0 and still
    // takes an output.
    std::uint32_t Below(std::uint32_t n) {
        return static_cast<std::uint32_t>(((Next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
    }

private:
    std::uint64_t state_ = 0;
};

}  // namespace tirhan
