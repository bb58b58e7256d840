// Random spins for the simulation: xoshiro256** seeded through SplitMix64, and
// numbers 0 to 36 drawn without bias by Lemire's multiply-and-reject method.
#pragma once

#include <array>
#include <cstdint>

namespace sim {

// SplitMix64 (Steele, Lea, Flood): used only to expand a 64-bit key into a full
// xoshiro state, as the xoshiro authors recommend.
class SplitMix64 {
public:
    explicit constexpr SplitMix64(std::uint64_t state) noexcept
        : state_(state)
    {
    }

    constexpr std::uint64_t Next() noexcept
    {
        state_ += 0x9E3779B97F4A7C15U;
        return Mix(state_);
    }

    // The bijective finaliser of SplitMix64.
    static constexpr std::uint64_t Mix(std::uint64_t z) noexcept
    {
        z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9U;
        z = (z ^ (z >> 27U)) * 0x94D049BB133111EBU;
        return z ^ (z >> 31U);
    }

private:
    std::uint64_t state_;
};

// xoshiro256** 1.0 (Blackman, Vigna).
class Xoshiro256StarStar {
public:
    explicit constexpr Xoshiro256StarStar(SplitMix64 seeder) noexcept
        : s_{seeder.Next(), seeder.Next(), seeder.Next(), seeder.Next()}
    {
    }

    constexpr std::uint64_t Next() noexcept
    {
        const std::uint64_t result = Rotl(s_[1] * 5U, 7) * 9U;
        const std::uint64_t t = s_[1] << 17U;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }

private:
    static constexpr std::uint64_t Rotl(std::uint64_t x, int k) noexcept
    {
        return (x << static_cast<unsigned>(k)) | (x >> static_cast<unsigned>(64 - k));
    }

    std::array<std::uint64_t, 4> s_;
};

// The spins of one game: a generator whose state depends only on the run's seed and
// the game's index, so a game plays the same numbers whichever thread plays it.
class SpinGenerator {
public:
    static constexpr std::uint32_t Numbers = 37; // 0 to 36

    constexpr SpinGenerator(std::uint64_t seed, std::uint64_t gameIndex) noexcept
        : rng_(SplitMix64(SplitMix64::Mix(seed) ^ SplitMix64::Mix(gameIndex ^ 0x6A09E667F3BCC909U)))
    {
    }

    // A number from 0 to 36, each with probability 1/37 exactly (Lemire 2019): the
    // upper 32 bits of a draw times 37, rejecting the 2^32 mod 37 low products that
    // would favour some results.
    constexpr std::int32_t Next() noexcept
    {
        constexpr std::uint32_t Threshold = (0U - Numbers) % Numbers; // 2^32 mod 37
        while (true) {
            const auto draw = static_cast<std::uint32_t>(rng_.Next() >> 32U);
            const std::uint64_t product = std::uint64_t{draw} * Numbers;
            if (static_cast<std::uint32_t>(product) >= Threshold) {
                return static_cast<std::int32_t>(product >> 32U);
            }
        }
    }

private:
    Xoshiro256StarStar rng_;
};

} // namespace sim
