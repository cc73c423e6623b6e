/*
 * Produces a repeatable sequence from a seed and maps it onto integer and float ranges. Every draw
 * goes through NextUInt, which advances the state, so the order and number of calls decide what
 * later callers get.
 */
#include "engine/Random.h"

#include <cmath>

namespace Veldane::Engine {
namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// A fixed stream: the seed alone picks the sequence.
constexpr uint64_t kStream = 54;
}  // namespace

void Random::Seed(uint64_t seed) {
    state = 0;
    // The increment must be odd for the state to pass through all 2^64 values; stream 54 gives
    // 109.
    increment = (kStream << 1u) | 1u;
    NextUInt();
    state += seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    const uint64_t old = state;
    state = old * kMultiplier + increment;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined for 32 bits, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Random::Bounded(uint32_t bound) {
    // Multiply-and-shift with rejection of the short first interval (Lemire).
    uint64_t m = static_cast<uint64_t>(NextUInt()) * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound by unsigned wrap-around: bound 6 gives 4, so low halves 0 to 3
        // are drawn again.
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32u);
}

int Random::Range(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(Bounded(static_cast<uint32_t>(n)));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first because the difference can overflow an int: from -2000000000 to 2000000000 it
    // is 4000000000.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Bounded(span)));
}

float Random::Value() {
    return static_cast<float>(NextUInt() >> 8u) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    const float r = min + (max - min) * Value();
    // Rounding can land on max for wide ranges; the interval stays half-open.
    return r < max ? r : std::nextafter(max, min);
}

}  // namespace Veldane::Engine
