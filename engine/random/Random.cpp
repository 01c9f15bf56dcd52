#include "engine/random/Random.h"

#include <algorithm>

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Draw from the 64-bit stream ourselves: library distributions differ between standard libraries, and a script
    // must replay the same on every build.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    do draw = generator_();
    while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    // 24 random bits give every float step in [0, 1], both ends included.
    const double unit = static_cast<double>(generator_() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit);
}

}  // namespace engine
