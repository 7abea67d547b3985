#pragma once
// The coin wallet ("TotalCoins"). Grants add without an upper bound, so the sum stops at the
// largest storable balance instead of wrapping round to a negative one.
#include <cstdint>
#include <limits>

#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

// Adds `amount` (negative to spend) to "TotalCoins" and returns the new balance.
inline int add_coins(int amount) {
    std::int64_t sum = static_cast<std::int64_t>(prefs().get_int(keys::TotalCoins)) + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) sum = std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) sum = std::numeric_limits<std::int32_t>::min();
    prefs().set_int(keys::TotalCoins, static_cast<std::int32_t>(sum));
    return static_cast<int>(sum);
}

}  // namespace tf
