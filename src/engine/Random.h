#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace Veldane::Engine {

// The game's one seeded random source. A fixed generator (PCG32, XSH-RR) and our own
// mappings onto ranges, so a seed plays the same game with every compiler and C++ library.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);

    // Uniform in [0, n); 0 when n <= 0 (and no draw is made).
    int Range(int n);
    // Uniform in [min, max); min when max <= min (and no draw is made).
    int Range(int min, int max);
    // Uniform in [0, 1), on a grid of 2^-24.
    float Value();
    // Uniform in [min, max); min when max <= min.
    float Range(float min, float max);

    // Swaps two uniformly drawn positions as many times as the list has entries.
    template <class T>
    void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            const int a = Range(n);
            const int b = Range(n);
            using std::swap;
            swap(list[a], list[b]);
        }
    }

    // The raw 32-bit output of the generator.
    uint32_t NextUInt();

private:
    // Uniform in [0, bound) for bound >= 1, without modulo bias.
    uint32_t Bounded(uint32_t bound);

    uint64_t state = 0;
    uint64_t increment = 0;
};

}  // namespace Veldane::Engine
