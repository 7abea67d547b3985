#pragma once
// Adding to the stored coin counts. The store keeps 32-bit integers; a sum past their range stops
// at the limit instead of wrapping round to a negative wallet.
#include <cstdint>
#include <limits>

namespace tf {

inline std::int32_t add_coins(std::int32_t a, std::int32_t b) {
    const std::int64_t s = static_cast<std::int64_t>(a) + b;
    if (s > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (s < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(s);
}

}  // namespace tf
