/*
 * Both draws advance the one seeded generator, so results depend on the seed and on the order of
 * calls; an empty range draws nothing.
 */
#include "platform/core/Time.h"

namespace tf {

int Time::random_range(int min, int max) {
    if (max <= min) return min;
    // This distribution includes both ends, so max - 1 keeps max out: (0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(rng);
}

float Time::random_range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(rng);
}

}  // namespace tf
